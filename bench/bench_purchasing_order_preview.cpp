// What the buyer waits for when a distribution-centre order opens: the order preview of
// "**CD FAUNORA**" with 5,000 lines out of 200,000 products, with the centre's stock less 20,000
// pending requests, twelve months of sales of 30 stores, the store stock and substitutes, against
// the bare set-based queries of the same figures on the same server in the same run. The tables sit
// in a schema of their own (faunora_bench_orders, beside the test schemas of FAUNORA_TEST_CNSTRING_*).
#include "CentralBench.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/OrderPreview.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace faunora {
// Times opening the order screen against running queries for its figures directly. buildOrders
// derives the tables from row numbers and leaves them alone when its counts show they are already
// filled. The 5,000 lines both sides work on follow from those formulas, so the inserts, the
// filters in BM_BareSetQueries and kLinhas must change together. The screen is created by name and
// takes its order from the global Parametro, so main registers the purchasing screens before the
// benchmarks run.
void registerScreens_purchasing();
}

using namespace faunora;

namespace {

const QString kSchema = QStringLiteral("faunora_bench_orders");
// Decides whether the tables count as filled, but the insert spells out seq_1_to_200000; if only
// one changes, the tables are rebuilt on each run.
constexpr int kProdutos = 200000;
constexpr int kLinhas = 5000;
// Creates and truncates from one list, so a table filled below must be named here.
// pedidosModelosDiretos and pedidosItensCD get no rows.
const char* const kTabelas[] = {"produtos", "produtosSubstitutos", "estoqueLojas", "giroLoja", "pedidos",
                                "pedidosModelosDiretos", "pedidosItensCD", "nomeLoja"};

// Products 1..200,000; the centre holds 10,000 of them (every 20th), half with stock: the 5,000 lines
// of the order. The 30 stores hold those 10,000 too; they sold them in each of twelve months.
void buildOrders(const QString& produtos)
{
    bench::createBenchTables(produtos, kSchema, kTabelas);
    CentralDb db(bench::connectionTo(produtos, kSchema));
    // The substitutes are filled last: with them in place, so is the rest.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt() == kProdutos &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtosSubstitutos")).toInt() == 1000)
        return;
    std::fprintf(stderr, "building the bench orders (%d products)...\n", kProdutos);
    // A fill that broke off halfway fails the check above and starts again from empty tables.
    for (const char* t : kTabelas)
        db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
    // Stores get the numbers 101 to 130 and the centre 150. estoqueLojas.nomeLoja holds these
    // numbers, not names, which is why the queries join it to numeroLive.
    db.execute(QStringLiteral("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, numeroLive)"
                              " SELECT seq, seq, CONCAT('LOJA ', seq), CONCAT('LJ', LPAD(seq, 2, '0')), 100 + seq FROM seq_1_to_30"));
    db.execute(QStringLiteral("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, numeroLive) VALUES (50, 50, 'CD', 'CD', '150')"));
    // Multiplying by 7919 modulo 200003 scatters the names, so sorting by descr does not follow
    // the codes: product 1 becomes 007919 and product 26 becomes 005891. FARMACIA, which the order
    // leaves out, falls only on codes that are not multiples of 20, so it removes none of the
    // centre's products.
    db.execute(QStringLiteral("INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, prcompra_base, config1, config2, config3,"
                              " peso, unidade, cadastroLiberado, QTDMULTCPR, codigo_fornecedor)"
                              " SELECT seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', LPAD((seq * 7919) % 200003, 6, '0')),"
                              " 10 + seq % 90, 5 + seq % 40, 4 + seq % 40, 'DEP', IF(seq % 97 = 0 AND seq % 20 <> 0, 'FARMACIA', 'RACAO'),"
                              " CONCAT('MODELO', seq % 150), seq % 20, 'UN', 1, 12, CONCAT('F-', seq) FROM seq_1_to_200000"));
    // Odd seq gets stock, even seq gets zero: product 20 has 6 and product 40 none. That leaves
    // 5,000 of the 10,000, the figure in kLinhas.
    db.execute(QStringLiteral("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque)"
                              " SELECT seq * 20, '150', IF(seq % 2 = 0, 0, 5 + seq % 50) FROM seq_1_to_10000"));
    // The sequence columns are unsigned, so without the cast 0 - 3 would be an out-of-range error.
    // Store stock runs from -3 to 36.
    db.execute(QStringLiteral("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque)"
                              " SELECT p.seq * 20, 100 + l.seq, CAST((p.seq + l.seq) % 40 AS SIGNED) - 3 FROM seq_1_to_10000 p, seq_1_to_30 l"));
    // Two requests for each centre product; every third row is delivered and must not count as
    // pending. Row 1 asks for 2 of product 40 for LJ02.
    db.execute(QStringLiteral("INSERT INTO pedidos (quantidade, codigo, status, loja)"
                              " SELECT 1 + seq % 4, (seq % 10000 + 1) * 20, IF(seq % 3 = 0, '3-ENTREGUE', '1-PENDENTE'),"
                              " CONCAT('LJ', LPAD(1 + seq % 30, 2, '0')) FROM seq_1_to_20000"));
    // Months are stored as their first day, from the current month back to eleven months before.
    // The condition on p.seq leaves 7,000 products with sales, so some order lines have none.
    db.execute(QStringLiteral("INSERT INTO giroLoja (idProduto, mes, loja, quantidade)"
                              " SELECT p.seq * 20, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY - INTERVAL m.seq MONTH,"
                              " CONCAT('LJ', LPAD(l.seq, 2, '0')), (p.seq + l.seq + m.seq) % 9"
                              " FROM seq_1_to_10000 p, seq_1_to_30 l, seq_0_to_11 m WHERE p.seq % 10000 < 7000"));
    // Both sides are odd multiples of 20 and so have centre stock: the first pair replaces 60 by
    // 20, the last 79980 by 79940.
    db.execute(QStringLiteral("INSERT INTO produtosSubstitutos (codSai, codFica)"
                              " SELECT (4 * seq - 1) * 20, (4 * seq - 3) * 20 FROM seq_1_to_1000"));
    // Refreshes the index statistics after the bulk fill, so the server does not plan the queries
    // on figures from before it.
    db.execute(QStringLiteral("ANALYZE TABLE produtos, estoqueLojas, giroLoja, pedidos, produtosSubstitutos"));
}

// The same figures read by hand: one grouped statement each, joined to the order's lines.
void BM_BareSetQueries(benchmark::State& state)
{
    // The window includes its start and excludes its end. In mid-May it covers February, March and
    // April, three whole months, hence the division by 3 in the sales queries.
    const QDate fim(Hoje().year(), Hoje().month(), 1);
    const QVariantList janela{fim.addMonths(-3), fim};
    // A derived table with the codes of the order's lines. It ends without its ON clause, because
    // each query that appends it joins on a different column.
    const QString linhas = QStringLiteral(
        " JOIN (SELECT e.codigo FROM estoqueLojas e JOIN nomeLoja n ON n.numeroLive = e.nomeLoja JOIN produtos p ON p.codigo = e.codigo"
        " WHERE n.nomeLive = 'CD' AND e.estoque > 0 AND p.config2 NOT LIKE 'FARMACIA%' AND p.peso >= 0 AND p.cadastroLiberado = 1) l");
    const QString estoqueCD = QStringLiteral("SELECT e.codigo, SUM(e.estoque) FROM estoqueLojas e JOIN nomeLoja n ON n.numeroLive = e.nomeLoja") +
                              linhas + QStringLiteral(" ON l.codigo = e.codigo WHERE n.nomeLive = 'CD' GROUP BY e.codigo");
    // The centre's stock query stands in the list twice and is run twice per iteration.
    const QStringList consultas = {
        QStringLiteral("SELECT p.codigo, p.cod_alt, p.descr, p.config3, p.codigo_fornecedor, p.QTDMULTCPR, p.preco, p.prcompra,"
                       " p.prcompra_base, p.prcompra_ipi, p.prcompra_mva, p.prcompra_desconto, p.prcompra_frete, p.config1, p.config2,"
                       " p.config4, p.urlFoto, p.BloqueadoEcommerce, p.IntegraECommerce, p.Rappi, p.RappiCorredor, p.RappiSubCorredor,"
                       " p.Altura, p.Largura, p.Comprimento, p.peso, p.peso_liquido, p.unidade FROM produtos p JOIN estoqueLojas e"
                       " ON e.codigo = p.codigo JOIN nomeLoja n ON n.numeroLive = e.nomeLoja WHERE n.nomeLive = 'CD' AND e.estoque > 0"
                       " AND p.config2 NOT LIKE 'FARMACIA%' AND p.peso >= 0 AND p.cadastroLiberado = 1 ORDER BY p.descr"),
        estoqueCD,
        QStringLiteral("SELECT d.codigo, SUM(d.quantidade) FROM pedidos d") + linhas +
            QStringLiteral(" ON d.codigo = CAST(l.codigo AS CHAR) WHERE d.status LIKE '%PENDENTE%' AND d.loja NOT LIKE '%CD%' GROUP BY d.codigo"),
        estoqueCD,
        QStringLiteral("SELECT s.codSai, s.codFica, e.estoque FROM produtosSubstitutos s JOIN estoqueLojas e ON e.codigo = s.codSai"
                       " JOIN nomeLoja n ON n.numeroLive = e.nomeLoja WHERE n.nomeLive = 'CD' AND e.estoque > 0"),
    };
    // Kept apart from the others because these take the two dates of the window. The second
    // credits the sales of a replaced product to its substitute, codFica.
    const QStringList giros = {
        QStringLiteral("SELECT g.idProduto, SUM(g.quantidade) / 3 FROM giroLoja g") + linhas +
            QStringLiteral(" ON l.codigo = g.idProduto WHERE g.loja NOT LIKE '%CD%' AND g.loja NOT LIKE '%Gran%Total%' AND g.loja NOT LIKE"
                           " '%VERDALIA%' AND g.mes >= ? AND g.mes < ? AND g.quantidade > 0 GROUP BY g.idProduto"),
        QStringLiteral("SELECT s.codFica, SUM(g.quantidade) / 3 FROM giroLoja g JOIN produtosSubstitutos s ON s.codSai = g.idProduto"
                       " WHERE g.loja NOT LIKE '%CD%' AND g.mes >= ? AND g.mes < ? AND g.quantidade > 0 GROUP BY g.idProduto, s.codFica"),
    };
    for (auto _ : state) {
        CentralDb db = dbProdutos();
        int n = 0;
        // Rows are fetched and only counted, so the time covers the server's work and the
        // transfer, with no calculation on the values.
        for (const QString& sql : consultas) {
            QSqlQuery q = db.query(sql);
            while (q.next())
                ++n;
        }
        for (const QString& sql : giros) {
            QSqlQuery q = db.query(sql, janela);
            while (q.next())
                ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareSetQueries)->Unit(benchmark::kMillisecond);

void BM_OrderPreviewOpened(benchmark::State& state)
{
    for (auto _ : state) {
        // Set before the screen is created, since these tell it which order to open.
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = kOrigemCDFaunora;
        QWidget* tela = createScreen(QStringLiteral("Pedido_Valida_Grid"));
        const OrderPreview* p = tela->findChild<OrderPreview*>();
        // Guards the timing: a missing preview or an order of another size marks the run as failed
        // instead of passing for a fast opening.
        if (!p || p->rows().lastRow() != kLinhas)
            state.SkipWithError("the order does not hold its 5,000 lines");
        // Deletes the preview along with the screen, and counts in the measured time.
        delete tela;
    }
}
BENCHMARK(BM_OrderPreviewOpened)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication is created, which reads it to choose its platform; the
    // screens then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    registerScreens_purchasing();
    // The orders are opened at the distribution centre (store 50).
    return bench::runCentralBenchmarks<QApplication>(argc, argv, kSchema, 50, buildOrders);
}
