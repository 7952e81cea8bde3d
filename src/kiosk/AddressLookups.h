#pragma once
// The two look-ups that complete a sign-up's address: the postal-code service (an address for a CEP,
// asked over HTTP, answered in XML) and the IBGE code of a city by its name (`cidades_ibge`).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/XmlDepth.h"

namespace faunora {

// What the postal-code service answered, read as the sign-up fills its fields.
struct RespostaCep {
    // The texts of the elements "cep", "logradouro", "bairro", "localidade", "uf" and "ibge", in that
    // order, up to the first one the answer lacks. Street, district and city come without apostrophes.
    QStringList valores;
    bool erro = false; // the service said it does not know the code (element "erro")

    // Every element was there and the service knew the code.
    bool completa() const { return !erro && valores.size() == 6; }
};

// What one answer may cost as it is read: elements, attributes and characters of text, far past any
// answer of the service (a dozen elements) and far short of what its 256 KiB could hold.
XmlLimits limitesDaRespostaCep();

// Reads one answer as a stream through the XML guard: each element by name anywhere in the document,
// the first of a name. An answer that is not XML, declares a document type (so that no entity is ever
// expanded), nests deeper than kXmlDepthLimit or passes limitesDaRespostaCep() or
// kXmlNamespacesInScope (platform/XmlDepth.h), yields nothing.
RespostaCep lerRespostaCep(const QByteArray& xml);

// Asks the service (FAUNORA_CEP_URL, "/ws/", the eight digits, "/xml/"; at most FAUNORA_CEP_TIMEOUT
// seconds) for the code. A code that is not eight digits is not asked for; a failed request, or an
// answer nested too deep or past its limits, yields nothing, and its cause goes to the run log.
RespostaCep consultaCep(const QString& cep);

// The IBGE code of the city of that name as the database compares names (the text as typed, bound),
// or nothing when `cidades_ibge` does not hold it.
std::optional<QString> codigoIbgeDaCidade(const QString& cidade);

} // namespace faunora
