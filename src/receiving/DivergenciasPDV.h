#pragma once
// The till price check apart from its window: the till's product table (`Produto` in the till's
// folder, setting FAUNORA_PDV_DIR) compared with the catalogue's prices and tax codes, the rows of
// differences, the report mailed to the fixed recipients and its subject.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QDateTime;

namespace faunora {

class SqlSession;

// One record of the till's table: the code as the till writes it and as a whole number (nothing when
// it is none), the description (empty when the table has none), price and tax code as they stand.
struct ProdutoDoPdv {
    QString codigo;
    std::optional<qint64> chave;
    QString descr;
    QVariant preco;
    QString tribut;
};

// The till's table read whole, in its order (fields Codigo, Preco, Tribut; Descr when present). A
// missing or damaged table, or one without those fields, raises std::runtime_error naming it.
QList<ProdutoDoPdv> leProdutosDoPdv(const QString& caminho);

// The catalogue's price and tax code (NULL when it has none) of the products with these codes.
struct PrecoDoCatalogo {
    double preco = 0;
    QVariant tribut;
};
QHash<qint64, PrecoDoCatalogo> precosDoCatalogo(SqlSession& db, const QList<ProdutoDoPdv>& produtos);

// The grid's header row: "Codigo", "Descr", "PDV", "Live", "Tipo".
const QStringList& cabecalhoDivergencias();
// The rows of differences in the till's order, each Codigo, Descr, the till's value, the catalogue's,
// and "PRECO" or "TRIBUTO ECF": a price that differs at two decimals ("0.00"), then a tax code that
// the catalogue has not (NULL or empty) or that differs as written (letter case and blanks count). A
// product the catalogue lacks, and a till code that is no whole number (logged), give no row.
QList<QStringList> divergenciasDoPdv(const QList<ProdutoDoPdv>& produtos, const QHash<qint64, PrecoDoCatalogo>& catalogo);

// The mailed report: "Foram encontrados erros de sincronia no PDV", the store label, two empty lines,
// then each grid row (the header first) with its cells 0, 3, 2, 1 and 4 joined by ";"; CR LF ends
// every line.
QString relatorioDivergencias(const QString& rotuloLoja, const QList<QStringList>& linhas);

// "Divergencias de Preços no PDV [dd/mm/yyyy-hh:mm:ss]".
QString assuntoDivergencias(const QDateTime& momento);

// The recipients of the report in their order: setting FAUNORA_PRECO_PDV_EMAILS (addresses separated
// by ";"), by default the chain's four mailboxes.
QStringList destinatariosDivergencias();

} // namespace faunora
