#pragma once
// Reading one supplier NF-e (the Brazilian electronic invoice, an XML file) into the texts of the
// invoice grid: the header labels (key, number, issuer, addressee) and one row of 44 cells per
// item (`det`). Only the elements the check uses are read; elements are found by name anywhere in
// the document, without regard to a namespace prefix, and entities outside the file are never read.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

// The header labels of the invoice check screen, the design captions until a file is read. Each
// file's labels start empty: one whose element the file lacks (an NFC-e without addressee) stays
// empty, never another invoice's value.
struct NotaRotulos {
    QString chave = QStringLiteral("Chave");
    QString numero = QStringLiteral("Numero da Nota");
    QString cnpj = QStringLiteral("CNPJ");
    QString razaoSocial = QStringLiteral("Razão Social");
    QString destCnpj = QStringLiteral("CNPJ");
    QString destRazaoSocial = QStringLiteral("Destinatario");
    QString destEndereco = QStringLiteral("Endereço");

    static NotaRotulos vazios() { return {QString(), QString(), QString(), QString(), QString(), QString(), QString()}; }
};

// Invoices that are not checked: those addressed to one CNPJ, and those issued under one of a few
// CNPJ roots (settings FAUNORA_NFE_SKIP_RECIPIENT_CNPJ and FAUNORA_NFE_SKIP_ISSUER_ROOT_1 to _3).
// An empty value matches nothing.
struct NfeIgnoradas {
    QString destinatario;
    QStringList raizesEmitente;

    bool ignora(const NotaRotulos& rotulos) const;
    static NfeIgnoradas dasConfiguracoes();
};

enum class NfeResultado {
    Recusada, // nested too deep, too large, not well-formed, no access key, or a value the check computes with is no number: nothing changes
    NaoENota, // well-formed but no invoice (an event, a reply, a CT-e): nothing changes
    Ignorada, // an invoice that is not checked: labels read, no rows
    Lida,
};

struct NfeLida {
    NfeResultado resultado = NfeResultado::Recusada;
    QString motivo;            // why it was refused, in words for the message box
    QList<QStringList> linhas; // one per item, 44 cells, the label columns filled
};

// The largest file the check reads, far beyond any NF-e; the reader's budget of bytes too.
inline constexpr qint64 kMaiorNota = 20 * 1024 * 1024;

// Whether `id` (the `Id` of `infNFe`) names an invoice: "NFe" and the 44 characters of its access key
// as the NF-e layout writes them today: digits, but for the issuer's CNPJ (characters 7 to 20), whose
// first 12 may be capital letters (core/routines/Cnpj.h). The key's check digit is not computed: what
// tells one invoice from another is its 44 characters.
bool chaveDeAcessoValida(const QString& id);

// That form as the messages say it ("NFe seguido dos 44 caracteres da chave: ...").
QString formaDaChaveDeAcesso();

// Reads the file's bytes. Before any document is built the whole text passes the XML guard
// (platform/XmlDepth.h) with the invoice's budget: a file nested deeper than kXmlDepthLimit, with a
// document type, past 100,000 elements (comments and processing instructions, which the document
// keeps too, counted as elements) or attributes or 2,000,000 characters of text, or of more than 990
// items (det) is refused. An invoice to check without a valid access key (chaveDeAcessoValida) is
// refused too: the key is what its record is known by. The labels become the file's only when it is
// an invoice and not refused.
NfeLida lerNfe(const QByteArray& xml, NotaRotulos& rotulos, const NfeIgnoradas& ignoradas);

} // namespace faunora
