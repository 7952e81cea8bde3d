/*
 * Finds where the till's product table and the catalogue disagree on price or tax code, and
 * prepares the report about it. The table is read whole, the catalogue is asked only for the codes
 * it holds, and the two are then compared in memory. The comparison gives rows of five cells whose
 * order the header and the report both rely on, so a change to it must be made in all three. Text,
 * subject and recipients go back to the caller; nothing is sent from here.
 */
#include "receiving/DivergenciasPDV.h"

#include "core/routines/DecimalText.h"
#include "core/routines/ErpTables.h"
#include "platform/ChunkedStatements.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QDateTime>
#include <QSet>

namespace faunora {

namespace {

const QString kDuasCasas = QStringLiteral("0.00");
const QString kQuebra = QStringLiteral("\r\n");

// The till's price as the check compares it: a number at two decimals ("12,50"); anything else as it
// stands (an empty price, a text that is no number), so that it differs.
QString precoDoPdvEmTexto(const QVariant& preco)
{
    const std::optional<DecimalText> numero = readNumberBR(preco);
    return numero ? Format(numero->value, kDuasCasas) : textoDaTabela(preco);
}

} // namespace

QList<ProdutoDoPdv> leProdutosDoPdv(const QString& caminho)
{
    const DbfTable tabela =
        leTabelaDbf(caminho, {QStringLiteral("Codigo"), QStringLiteral("Preco"), QStringLiteral("Tribut")}, {QStringLiteral("Descr")});
    // Descr is the one optional field: its index is negative when the table lacks it, which the
    // loop below turns into an empty description.
    const int codigo = tabela.field(QStringLiteral("Codigo")), descr = tabela.field(QStringLiteral("Descr")),
              preco = tabela.field(QStringLiteral("Preco")), tribut = tabela.field(QStringLiteral("Tribut"));
    QList<ProdutoDoPdv> produtos;
    produtos.reserve(tabela.records().size());
    for (const QVariantList& r : tabela.records())
        produtos << ProdutoDoPdv{textoDaTabela(r.value(codigo)), codigoDaTabela(r.value(codigo)),
                                 descr < 0 ? QString() : textoDaTabela(r.value(descr)), r.value(preco),
                                 textoDaTabela(r.value(tribut))};
    return produtos;
}

QHash<qint64, PrecoDoCatalogo> precosDoCatalogo(SqlSession& db, const QList<ProdutoDoPdv>& produtos)
{
    QSet<qint64> vistos;
    QVariantList codigos;
    // Each code is asked for once, however often the till repeats it, and records without a whole
    // number are left out of the query.
    for (const ProdutoDoPdv& p : produtos)
        if (p.chave && !vistos.contains(*p.chave)) {
            vistos.insert(*p.chave);
            codigos << *p.chave;
        }
    QHash<qint64, PrecoDoCatalogo> catalogo;
    queryInChunks(db, QStringLiteral("SELECT codigo, preco, TRIBUT FROM produtos WHERE codigo IN (%1)"), {}, codigos,
                  [&](const QSqlQuery& q) {
                      // DECIMAL columns come as texts with a decimal point: toDouble reads them so.
                      catalogo.insert(q.value(0).toLongLong(), {q.value(1).toDouble(), q.value(2)});
                  });
    return catalogo;
}

const QStringList& cabecalhoDivergencias()
{
    static const QStringList cabecalho{QStringLiteral("Codigo"), QStringLiteral("Descr"), QStringLiteral("PDV"),
                                       QStringLiteral("Live"), QStringLiteral("Tipo")};
    return cabecalho;
}

QList<QStringList> divergenciasDoPdv(const QList<ProdutoDoPdv>& produtos, const QHash<qint64, PrecoDoCatalogo>& catalogo)
{
    QList<QStringList> linhas;
    for (const ProdutoDoPdv& p : produtos) {
        if (!p.chave) {
            writeRunLog(QStringLiteral("Conferência de preços do PDV: o código \"%1\" (%2) não é um número inteiro; não conferido")
                            .arg(p.codigo, p.descr));
            continue;
        }
        const auto central = catalogo.constFind(*p.chave);
        if (central == catalogo.cend())
            continue;
        // Both prices are compared as texts of the same format, which hides differences beyond the
        // cents: 12.499 at the till and 12.50 in the catalogue both read "12,50" and give no row,
        // while 12.49 gives one.
        const QString precoPdv = precoDoPdvEmTexto(p.preco), precoLive = Format(central->preco, kDuasCasas);
        if (precoPdv != precoLive)
            linhas << QStringList{p.codigo, p.descr, precoPdv, precoLive, QStringLiteral("PRECO")};
        const QString tributLive = central->tribut.toString();
        // An empty catalogue tax code gives a row even when the till's is empty too, so it is
        // tested before the comparison. This test does not depend on the price, so one product can
        // give two rows.
        if (central->tribut.isNull() || tributLive.isEmpty() || tributLive != p.tribut)
            linhas << QStringList{p.codigo, p.descr, p.tribut, tributLive, QStringLiteral("TRIBUTO ECF")};
    }
    return linhas;
}

QString relatorioDivergencias(const QString& rotuloLoja, const QList<QStringList>& linhas)
{
    QString texto = QStringLiteral("Foram encontrados erros de sincronia no PDV") + kQuebra + rotuloLoja + kQuebra + kQuebra + kQuebra;
    // The catalogue's value goes before the till's and the description after both: a row of 101,
    // ARROZ, 12,49, 12,50, PRECO is written "101;12,50;12,49;ARROZ;PRECO". A row with fewer cells
    // gives empty texts instead of failing.
    for (const QStringList& l : linhas)
        texto += QStringList{l.value(0), l.value(3), l.value(2), l.value(1), l.value(4)}.join(u';') + kQuebra;
    return texto;
}

QString assuntoDivergencias(const QDateTime& momento)
{
    return QStringLiteral("Divergencias de Preços no PDV [%1-%2]")
        .arg(momento.toString(QStringLiteral("dd/MM/yyyy")), momento.toString(QStringLiteral("HH:mm:ss")));
}

QStringList destinatariosDivergencias()
{
    const QString lista = setting(QStringLiteral("PRECO_PDV_EMAILS"),
                                  QStringLiteral("precos@faunora.com.br;fiscal@faunora.com.br;ti@faunora.com.br;"
                                                 "gerencia@faunora.com.br"));
    QStringList destinatarios;
    // Blank entries are dropped and the rest trimmed, so "um; ;dois" gives two recipients; a
    // setting of separators alone gives none.
    for (const QString& d : lista.split(u';', Qt::SkipEmptyParts))
        if (!d.trimmed().isEmpty())
            destinatarios << d.trimmed();
    return destinatarios;
}

} // namespace faunora
