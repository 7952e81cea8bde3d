// The daily upkeep of the central tables (batch sub-task 1) over a month of 1,000,000 receipt lines
// (250,000 receipts in 20 stores, four lines each) and a catalogue of 200,000 products, on a 7th so
// that every step runs: the repeated receipts, the month's sales per product and store, the product
// copy and both rankings. Against it, in the same run, the same work done by set-based statements on
// the server (one INSERT ... SELECT ... ON DUPLICATE KEY UPDATE per step, the rankings numbered by the
// server). Both run on tables as a daily run finds them (yesterday's figures and copy in place). The
// tables sit in schemas of their own (faunora_bench_upkeep2 and _upkeep4, beside the test schemas of
// FAUNORA_TEST_CNSTRING_*), filled once, set-based, and reused by later runs. Compare the medians.
#include "batch/RotinaDiariaCentral.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

#include "CentralBench.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace faunora;

namespace {

// The fill statements spell these sizes out as sequence names (seq_1_to_250000, seq_0_to_3,
// seq_1_to_200000), while build() compares the row counts with the constants. Change both
// together: with only one changed, the counts never match and every run fills the tables again.
constexpr int kReceipts = 250000, kLinesPerReceipt = 4, kProducts = 200000;
const QString kSchema2 = QStringLiteral("faunora_bench_upkeep2");
// Each side also reads the other's tables by schema name (the sales and rankings read this one,
// the product copy reads kSchema2), so both schemas must be on one server and each connection's
// user must be allowed to read both.
const QString kSchema4 = QStringLiteral("faunora_bench_upkeep4");
// The set-based statements count their windows from this day: 27 April for the repeated receipts,
// 7 February for the rankings. The sales step has 1 May written out and the receipts start on that
// day, so another month here needs those dates changed too.
const QDate kRunDay(2024, 5, 7);

// Every value follows from the product's number, so each fill gives the same catalogue: product 7
// costs 17 and, as a multiple of seven, has no weight (NULL). The TRUNCATE clears what an
// interrupted fill left, whose codes would otherwise be inserted twice.
void fillCatalogue(SqlSession& db)
{
    db.execute(QStringLiteral("TRUNCATE produtos"));
    db.execute(QStringLiteral(
        "INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, prcompra_base, prcompra_DESCONTO, TRIBUT,"
        " config1, config2, config3, CONFIG4, peso_liquido, pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST,"
        " COFINS_P, COFINS_CST, DataModificacao, DataSincronia)"
        " SELECT seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO DE TESTE NUMERO ', seq), 10 + seq % 300,"
        " 5 + seq % 150, 6 + seq % 150, seq % 10, 'T18', 'CAES', CONCAT('GRUPO ', seq % 40), CONCAT('MODELO ', seq % 400),"
        " 'A', IF(seq % 7 = 0, NULL, 0.5 + seq % 20), 1.25, 0, 0, '50', 1.65, '01', 7.6, '01',"
        " '2024-04-01 10:00:00', '2024-04-01 10:00:00' FROM seq_1_to_200000"));
}

void fillReceipts(SqlSession& db)
{
    for (const char* t : {"cupomFiscal", "cupomFiscalItens", "relacaoLojaServico", "cupomFiscalDesconto",
                          "cupomFiscalFormaPagamento", "cupomFiscalItensCancelados", "cupomFiscalItensDesconto",
                          "cupomFiscalTributo"})
        db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
    // IdLive runs from 101 to 120, the same range as NumeroLoja below (101 + seq % 20), so each
    // receipt finds exactly one store in the sales join: receipt 20 has number 101 and goes to
    // LOJA 1.
    db.execute(QStringLiteral("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive)"
                              " SELECT seq, CONCAT('LOJA ', seq), CONCAT('PET ', LPAD(seq, 2, '0')), 100 + seq FROM seq_1_to_20"));
    // Receipts over the whole of May (one in fifty cancelled), each with its electronic key.
    db.execute(QStringLiteral("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CodigoLoja, ChaveNFCe)"
                              " SELECT seq, 101 + seq % 20, '2024-05-01' + INTERVAL (seq * 10) SECOND,"
                              " IF(seq % 50 = 0, 'C', 'A'), '11222333000181', LPAD(seq, 44, '0') FROM seq_1_to_250000"));
    // The codes stay within 1 to 200000, so each line has its product in the catalogue. The four
    // lines of a receipt are always different products: receipt 1 gets 7920, 112649, 17378 and
    // 122107. As 7919 shares no factor with 200000, any 200,000 receipts in a row reach every
    // product with their first lines alone.
    db.execute(QStringLiteral("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, numeroItem, Quantidade,"
                              " ValorTotalLiquido) SELECT c.seq, 1 + (c.seq * 7919 + i.seq * 104729) % 200000, i.seq + 1,"
                              " 1 + (c.seq + i.seq) % 3, 12.5 + (c.seq + i.seq) % 90 FROM seq_1_to_250000 c, seq_0_to_3 i"));
    db.execute(QStringLiteral("ANALYZE TABLE cupomFiscal, cupomFiscalItens"));
}

void build(const QString& produtos, const QString& clientes)
{
    bench::createBenchTables(produtos, kSchema2, {"produtos", "giroLoja"});
    bench::createBenchTables(clientes, kSchema4, {"cupomFiscal", "cupomFiscalItens", "relacaoLojaServico", "produtos",
                                      "cupomFiscalDesconto", "cupomFiscalFormaPagamento", "cupomFiscalItensCancelados",
                                      "cupomFiscalItensDesconto", "cupomFiscalTributo"});
    CentralDb db2(bench::connectionTo(produtos, kSchema2));
    CentralDb db4(bench::connectionTo(clientes, kSchema4));
    // Only the counts are compared. A fill cut short is noticed, as the receipt lines are written
    // last, but a changed formula that gives as many rows is not: the old rows stay until the
    // schema is dropped or renamed. giroLoja and the product copy are not checked here, because
    // the upkeep itself fills them.
    if (db4.scalar(QStringLiteral("SELECT COUNT(*) FROM cupomFiscalItens")).toInt() == kReceipts * kLinesPerReceipt
        && db2.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt() == kProducts)
        return;
    std::fprintf(stderr, "building the bench receipts and catalogue...\n");
    fillCatalogue(db2);
    fillReceipts(db4);
}

// The same four steps as set-based statements on the server, over the same connections.
void setBasedUpkeep()
{
    CentralDb db4 = dbClientes();
    // The result is dropped, since only the search is to be timed. Each receipt has a key of its
    // own, so no group reaches two rows and the whole window is read to find nothing.
    db4.column(QStringLiteral("SELECT MAX(idcupomFiscal) FROM cupomFiscal WHERE DataHora > ? AND ChaveNFCe <> ''"
                              " AND CodigoLoja IS NOT NULL GROUP BY DataHora, CodigoLoja, ChaveNFCe HAVING COUNT(*) > 1"),
               {QDateTime(kRunDay.addDays(-10), QTime(6, 0))});
    CentralDb db2 = dbProdutos();
    // The quantity is replaced, not added to, so a repeated run leaves the same figures; this
    // relies on a unique key in giroLoja that tells product, month and store apart. The %Y and %m
    // of DATE_FORMAT pass through arg() untouched, as it replaces numbered markers only.
    db2.execute(QStringLiteral("INSERT INTO giroLoja (idProduto, mes, loja, quantidade)"
                               " SELECT i.CodigoProduto, CAST(DATE_FORMAT(c.DataHora, '%Y-%m-01') AS DATE) AS mes, r.NomeLive,"
                               " SUM(i.Quantidade) FROM %1.cupomFiscal c"
                               " JOIN %1.cupomFiscalItens i ON i.idcupomFiscal = c.idcupomFiscal"
                               " JOIN %1.relacaoLojaServico r ON r.IdLive = c.NumeroLoja"
                               " WHERE c.situacao = 'A' AND c.DataHora >= ? GROUP BY i.CodigoProduto, mes, r.NomeLive"
                               " ON DUPLICATE KEY UPDATE quantidade = VALUES(quantidade)")
                    .arg(kSchema4),
                {QDateTime(QDate(2024, 5, 1), QTime(0, 0))});
    db4.execute(QStringLiteral(
                    "INSERT INTO produtos (CODIGO, COD_ALT, DESCR, PRECO, PRCOMPRA, PRCOMPRA_BASE, PRCOMPRA_DESCONTO,"
                    " TRIBUTO, CONFIG1, CONFIG2, CONFIG3, CONFIG4, PESO_LIQUIDO, dataModificacao, pCredSN, vCredICMSSN,"
                    " IPI_P, IPI_CST, PIS_P, PIS_CST, COFINS_P, COFINS_CST) SELECT codigo, cod_alt, descr, preco, prcompra,"
                    " prcompra_base, prcompra_desconto, tribut, config1, config2, config3, config4, peso_liquido,"
                    " DATE(DataModificacao), pCredSN, vCredICMSSN, IPI_P, IPI_CST, PIS_P, PIS_CST, COFINS_P, COFINS_CST"
                    " FROM %1.produtos WHERE DataModificacao > '1899-12-27' ORDER BY codigo ON DUPLICATE KEY UPDATE"
                    " DESCR = VALUES(DESCR), COD_ALT = VALUES(COD_ALT), PRECO = VALUES(PRECO), PRCOMPRA = VALUES(PRCOMPRA),"
                    " TRIBUTO = VALUES(TRIBUTO), CONFIG1 = VALUES(CONFIG1), CONFIG2 = VALUES(CONFIG2),"
                    " CONFIG3 = VALUES(CONFIG3), CONFIG4 = VALUES(CONFIG4), PESO_LIQUIDO = VALUES(PESO_LIQUIDO),"
                    " dataModificacao = VALUES(dataModificacao), pCredSN = VALUES(pCredSN),"
                    " vCredICMSSN = VALUES(vCredICMSSN), IPI_P = VALUES(IPI_P), IPI_CST = VALUES(IPI_CST),"
                    " PIS_P = VALUES(PIS_P), PIS_CST = VALUES(PIS_CST), COFINS_P = VALUES(COFINS_P),"
                    " COFINS_CST = VALUES(COFINS_CST)")
                    .arg(kSchema2));
    // The reset and the new numbers are committed together, so the state between them, with the
    // rankings wiped, is never committed by itself.
    Transaction t(db2);
    // A product without sales in the window keeps 99999. Setting DataModificacao to itself holds
    // its value even if the column is defined to renew itself on an update.
    db2.execute(QStringLiteral("UPDATE produtos SET rankQTD = 99999, rankVALOR = 99999, DataModificacao = DataModificacao"
                               " WHERE codigo > 1 AND (rankQTD <> 99999 OR rankVALOR <> 99999)"));
    // Equal sums are ordered by product code, so the numbering has no ties and comes out the same
    // on each run: of two products with 7 sold, the lower code ranks first.
    db2.execute(QStringLiteral("UPDATE produtos p JOIN (SELECT i.CodigoProduto AS codigo,"
                               " ROW_NUMBER() OVER (ORDER BY SUM(i.Quantidade) DESC, i.CodigoProduto) AS qtd,"
                               " ROW_NUMBER() OVER (ORDER BY SUM(i.ValorTotalLiquido) DESC, i.CodigoProduto) AS valor"
                               " FROM %1.cupomFiscalItens i JOIN %1.cupomFiscal c ON c.idcupomFiscal = i.idcupomFiscal"
                               " WHERE c.situacao = 'A' AND c.DataHora >= ? GROUP BY i.CodigoProduto) r"
                               " ON p.codigo = r.codigo SET p.rankQTD = r.qtd, p.rankVALOR = r.valor,"
                               " p.DataModificacao = p.DataModificacao")
                    .arg(kSchema4),
                {QDateTime(kRunDay.addDays(-90), QTime(0, 0))});
    t.commit();
}

void BM_SetBasedStatements(benchmark::State& state)
{
    for (auto _ : state)
        setBasedUpkeep();
}

void BM_RotinaDiariaCentral(benchmark::State& state)
{
    for (auto _ : state)
        RotinaDiariaCentral(nullptr);
}

// Yesterday's run: the figures and the copy in place, so both measure a day like any other.
void firstRun()
{
    std::fprintf(stderr, "a first run, as yesterday's...\n");
    RotinaDiariaCentral(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOverTestDatabases(argc, argv, {"FAUNORA_TEST_CNSTRING_PRODUTOS", "FAUNORA_TEST_CNSTRING_CLIENTES"},
                                       [](const QStringList& tests) {
                                           build(tests[0], tests[1]);
                                           // The connections must point at the bench schemas
                                           // before firstRun(), which already writes through them.
                                           CnStringProdutos = bench::connectionTo(tests[0], kSchema2);
                                           CnStringClientes = bench::connectionTo(tests[1], kSchema4);
                                           setClockForTests(QDateTime(kRunDay, QTime(6, 0)));
                                           setCommandForTests(QStringLiteral("A41"));
                                           firstRun();
                                           // Registering the pair five times, with one iteration
                                           // each, alternates the two in the default order, so a
                                           // drifting load falls on both. They are separate
                                           // benchmarks rather than repetitions, so the library
                                           // prints five figures for each and no median.
                                           for (int i = 0; i < 5; ++i) {
                                               benchmark::RegisterBenchmark("BM_SetBasedStatements", BM_SetBasedStatements)
                                                   ->Unit(benchmark::kMillisecond)->Iterations(1);
                                               benchmark::RegisterBenchmark("BM_RotinaDiariaCentral", BM_RotinaDiariaCentral)
                                                   ->Unit(benchmark::kMillisecond)->Iterations(1);
                                           }
                                       });
}
