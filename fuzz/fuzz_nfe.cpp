// The NF-e reader on arbitrary data, from the XML guard to the rows: it reads a file, refuses it with a
// reason (always one the guard does not pass: nested too deep, a document type, an element of too
// many attributes, a token too long, not readable to its end under the parser's rules) or skips it,
// never reads outside the data; it gives at most the 990 items of an NF-e, every row with the grid's
// 44 cells, labels change only when the file is an invoice, and an invoice read has an access key
// (letters in the issuer's CNPJ included).
// fuzz-qt: Core Gui Xml
// fuzz-sources: receiving/NfeReader.cpp receiving/NotaGrid.cpp core/routines/Cnpj.cpp platform/VbFormat.cpp platform/Settings.cpp platform/XmlDepth.cpp
#include "platform/XmlDepth.h"
#include "receiving/NfeReader.h"
#include "receiving/NotaGrid.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    NotaRotulos rotulos;
    const NotaRotulos antes = rotulos;
    const NfeIgnoradas ignoradas{QStringLiteral("11222333000101"), {QStringLiteral("99888777")}};
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const NfeLida lida = lerNfe(xml, rotulos, ignoradas);
    if (!guardXml(xml, XmlNamespaces::Off).sound() && lida.resultado != NfeResultado::Recusada)
        abort();
    if (lida.linhas.size() > 990)
        abort();
    for (const QStringList& linha : lida.linhas)
        if (linha.size() != kNotaColunas)
            abort();
    if (lida.resultado == NfeResultado::Recusada
        && (lida.motivo.isEmpty() || !lida.linhas.isEmpty() || rotulos.chave != antes.chave || rotulos.numero != antes.numero))
        abort();
    if (lida.resultado == NfeResultado::Ignorada && !lida.linhas.isEmpty())
        abort();
    if (lida.resultado == NfeResultado::Lida && !chaveDeAcessoValida(rotulos.chave))
        abort();
    if (lida.resultado == NfeResultado::NaoENota
        && (!lida.linhas.isEmpty() || rotulos.chave != antes.chave || rotulos.numero != antes.numero))
        abort();
    return 0;
}
