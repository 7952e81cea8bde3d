/*
 * Builds the turnover table in memory and turns it into texts at the end. MontaGiro first lists
 * the products and stores, lays out one zeroed row for every pair, and then fills in months and
 * stock through a hash from store name and product code to row index. Because the rows exist
 * before any figure is read, a pair without sales still appears. The header, the queries and the
 * month slots all derive from the same `hoje`, so callers must pass one date throughout.
 */
#include "reports/GiroDoFornecedor.h"

#include "core/ProcessContext.h"
#include "core/startup/BuiltInConnections.h"
#include "platform/ProgramPaths.h"
#include "platform/VbFormat.h"

#include <QHash>
#include <QPair>
#include <array>

namespace faunora {

namespace {

constexpr int kMesesDoGiro = 6;
constexpr int kColunaPrimeiroMes = 6;

// `codigo` serves only as the key that matches sales and stock to the product; it is not among the
// cells shown.
struct ProdutoDoGiro {
    int codigo = 0;
    QStringList celulas; // columns 1 to 5: barcode, family, description, active, weight
};

// One row of the table as numbers, before it is written as texts.
struct LinhaDoGiro {
    QString loja;
    int produto = 0; // index in the product list
    // Slot 0 is last month and slot 5 the earliest, the same order as the month titles; months
    // without a sale keep the initial 0.
    std::array<double, kMesesDoGiro> meses{};
    double estoque = 0;
};

QDate primeiroDoMes(const QDate& dia) { return QDate(dia.year(), dia.month(), 1); }

// The six whole months before `hoje`: from the first day of the earliest to the first of this month.
QPair<QDate, QDate> janelaDoGiro(const QDate& hoje)
{
    // The end is exclusive: 15 August 2024 gives 2024-02-01 to 2024-08-01, so the running month
    // stays out.
    return {primeiroDoMes(hoje).addMonths(-kMesesDoGiro), primeiroDoMes(hoje)};
}

// A NULL stays a blank cell instead of turning into "0".
QString numeroDoGiro(const QVariant& valor) { return valor.isNull() ? QString() : CStr(valor.toDouble()); }

QList<ProdutoDoGiro> produtosDoGiro(SqlSession& db, const QString& modelo, const QDate& hoje)
{
    const auto [inicio, fim] = janelaDoGiro(hoje);
    // The join yields a product once per matching sales row, and DISTINCT folds these into one. No
    // store filter applies here, so a product sold only by stores outside the wanted ones is still
    // listed, with zeros.
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT p.codigo, p.cod_alt, p.FAMILIA, p.descr, p.unidade, p.peso"
                                          " FROM produtos p JOIN giroLoja g ON g.idProduto = p.codigo"
                                          " WHERE p.config3 = ? AND p.unidade <> 'IN' AND g.mes >= ? AND g.mes < ?"
                                          " ORDER BY p.FAMILIA, p.descr, p.codigo"),
                           {modelo, inicio, fim});
    QList<ProdutoDoGiro> produtos;
    while (q.next())
        produtos << ProdutoDoGiro{q.value(0).toInt(),
                                  {u'\'' + q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                   q.value(4).toString() == QLatin1String("IN") ? QStringLiteral("NÃO") : QStringLiteral("SIM"),
                                   numeroDoGiro(q.value(5))}};
    return produtos;
}

QStringList lojasDoGiroDoFornecedor(SqlSession& db, const QString& padraoLoja)
{
    // The value is wrapped in "%" on both sides, so it matches anywhere in the name.
    return db.column(QStringLiteral("SELECT nomeLive FROM nomeLoja WHERE ativo = 1 AND nomeLive LIKE CONCAT('%', ?, '%')"
                                    " ORDER BY idloja"),
                     {padraoLoja});
}

// The table's rows, every store with every product, and where each (store, product code) lies.
QList<LinhaDoGiro> linhasDoGiro(const QStringList& lojas, const QList<ProdutoDoGiro>& produtos,
                                QHash<QPair<QString, int>, qsizetype>& posicao)
{
    QList<LinhaDoGiro> linhas;
    for (const QString& loja : lojas)
        for (int p = 0; p < produtos.size(); ++p) {
            // The index is taken before the row is appended, so it is the place the row is about
            // to get. With 3 products, the second store's third product lies at 1 * 3 + 2 = 5. The
            // rows must not be reordered while this hash is in use.
            posicao.insert({loja, produtos[p].codigo}, linhas.size());
            linhas << LinhaDoGiro{loja, p, {}, 0};
        }
    return linhas;
}

void somaMeses(SqlSession& db, const QString& modelo, const QString& padraoLoja, const QDate& hoje,
               QList<LinhaDoGiro>& linhas, const QHash<QPair<QString, int>, qsizetype>& posicao)
{
    const auto [inicio, fim] = janelaDoGiro(hoje);
    QSqlQuery q = db.query(QStringLiteral("SELECT g.idProduto, g.loja, g.mes, g.quantidade FROM giroLoja g"
                                          " JOIN produtos p ON p.codigo = g.idProduto"
                                          " WHERE p.config3 = ? AND g.mes >= ? AND g.mes < ? AND g.loja LIKE CONCAT('%', ?, '%')"),
                           {modelo, inicio, fim, padraoLoja});
    while (q.next()) {
        // Sales are not filtered by active store, so a pair that has no row in the table gives -1
        // and is skipped.
        const qsizetype linha = posicao.value({q.value(1).toString(), q.value(0).toInt()}, -1);
        const QDate mes = q.value(2).toDate();
        // The year term carries the count across January: with `fim` in February 2025, November
        // 2024 gives 12 + 2 - 11 = 3, which is slot 2.
        const int atras = (fim.year() - mes.year()) * 12 + fim.month() - mes.month(); // 1 = last month
        if (linha >= 0 && atras >= 1 && atras <= kMesesDoGiro)
            linhas[linha].meses[size_t(atras - 1)] = q.value(3).toDouble();
    }
}

// Stock rows carry the store's number, so the join through `nomeLoja` supplies the name that the
// hash is keyed by. Stock of zero or below is not read, and those rows keep their initial 0.
void poeEstoque(SqlSession& db, const QString& modelo, const QString& padraoLoja, QList<LinhaDoGiro>& linhas,
                const QHash<QPair<QString, int>, qsizetype>& posicao)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT e.codigo, n.nomeLive, e.estoque FROM estoqueLojas e"
                                          " JOIN produtos p ON p.codigo = e.codigo"
                                          " JOIN nomeLoja n ON n.numeroLive = e.nomeLoja"
                                          " WHERE p.config3 = ? AND e.estoque > 0 AND n.nomeLive LIKE CONCAT('%', ?, '%')"),
                           {modelo, padraoLoja});
    while (q.next()) {
        const qsizetype linha = posicao.value({q.value(1).toString(), q.value(0).toInt()}, -1);
        if (linha >= 0)
            linhas[linha].estoque = q.value(2).toDouble();
    }
}

QStringList textosDaLinha(const LinhaDoGiro& linha, const ProdutoDoGiro& produto)
{
    // Store, five product cells, six months, total and stock make the 14 columns, in the order of
    // cabecalhoDoGiro.
    QStringList celulas = QStringList{linha.loja} + produto.celulas;
    double total = 0;
    for (const double quantidade : linha.meses) {
        celulas << CStr(quantidade);
        total += quantidade;
    }
    return celulas << CStr(total) << CStr(linha.estoque);
}

} // namespace

QStringList cabecalhoDoGiro(const QDate& hoje)
{
    QStringList titulos = {QStringLiteral("Loja"),  QStringLiteral("CodBarra"), QStringLiteral("Familia"),
                           QStringLiteral("Descr"), QStringLiteral("Ativo"),    QStringLiteral("Peso")};
    // addMonths falls back to the month's last day when needed, so 31 March less one month is
    // still February and no title is skipped or repeated.
    for (int atras = 1; atras <= kMesesDoGiro; ++atras)
        titulos << hoje.addMonths(-atras).toString(QStringLiteral("yyyy-MM"));
    return titulos << QStringLiteral("Total") << QStringLiteral("Estoque");
}

QList<ModeloDoGiro> modelosDoGiro()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT modelo, email FROM pedidosModelosDiretos WHERE EnviaRelatorio = 1 ORDER BY id"));
    QList<ModeloDoGiro> modelos;
    while (q.next())
        modelos << ModeloDoGiro{q.value(0).toString(), q.value(1).toString()};
    return modelos;
}

QList<QStringList> MontaGiro(const QString& modelo, const QString& padraoLoja, const QDate& hoje)
{
    // The switch must come before dbProdutos(), so that the connection used below follows it. It
    // outlasts this call, which is why the list of models is read beforehand.
    useSecondServerCnStringProdutos();
    CentralDb db = dbProdutos();
    const QList<ProdutoDoGiro> produtos = produtosDoGiro(db, modelo, hoje);
    QHash<QPair<QString, int>, qsizetype> posicao;
    // This call also fills `posicao`, which the two steps after it depend on.
    QList<LinhaDoGiro> linhas = linhasDoGiro(lojasDoGiroDoFornecedor(db, padraoLoja), produtos, posicao);
    somaMeses(db, modelo, padraoLoja, hoje, linhas, posicao);
    poeEstoque(db, modelo, padraoLoja, linhas, posicao);
    QList<QStringList> textos;
    for (const LinhaDoGiro& linha : linhas)
        textos << textosDaLinha(linha, produtos[linha.produto]);
    return textos;
}

QString arquivoDoGiro(const QString& modelo, const QDate& hoje)
{
    // The name is put in upper case before the extension is added, so ".xlsx" stays lower case.
    QString nome = (Format(hoje, QStringLiteral("yyyy-mmm")) + u'-' + modelo).toUpper();
    for (QChar& c : nome)
        if (c == u' ' || c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    return programPath(nome + QStringLiteral(".xlsx"));
}

} // namespace faunora
