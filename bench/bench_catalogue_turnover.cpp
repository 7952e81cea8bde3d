// What the user waits for in the quick turnover view: one product's sales of seven months in 30
// stores, read from 2 million receipt lines and shown with their totals, against the bare grouped
// query of the same months on the same server in the same run. The receipts sit in a schema of their
// own (faunora_bench_turnover, beside the test schemas of FAUNORA_TEST_CNSTRING_*).
#include "catalogue/GiroRapido.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"

#include "CentralBench.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace faunora;

namespace {

constexpr int kLines = 2000000;
const QString kSchema = QStringLiteral("faunora_bench_turnover");
constexpr int kProduto = 77;

// Receipts, their lines, the stores and the stock, as the central schemas define them, filled once.
void buildReceipts(const QString& clientes, const QString& produtos)
{
    faunora::bench::createBenchTables(clientes, kSchema, {"cupomFiscal", "cupomFiscalItens", "relacaoLojaServico"});
    faunora::bench::createBenchTables(produtos, kSchema, {"estoqueLojas", "nomeLoja"});
    CentralDb db(faunora::bench::connectionTo(clientes, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM cupomFiscalItens")).toInt() == kLines)
        return;
    std::fprintf(stderr, "building the bench receipts (%d lines)...\n", kLines);
    for (const char* t : {"cupomFiscal", "cupomFiscalItens", "relacaoLojaServico", "estoqueLojas", "nomeLoja"})
        db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
    db.execute(QStringLiteral("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive)"
                              " SELECT seq, CONCAT('LOJA ', seq), CONCAT('PET ', LPAD(seq, 2, '0')), 100 + seq FROM seq_1_to_30"));
    db.execute(QStringLiteral("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, numeroLive)"
                              " SELECT seq, seq, CONCAT('LOJA ', seq), CONCAT('PET ', LPAD(seq, 2, '0')), 100 + seq FROM seq_1_to_30"));
    db.execute(QStringLiteral("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque)"
                              " SELECT p.seq, 100 + l.seq, CAST((p.seq + l.seq) % 40 AS SIGNED) - 3 FROM seq_1_to_2000 p, seq_1_to_30 l"));
    // 500,000 receipts over 18 months in 30 stores, four lines each over 2,000 products.
    db.execute(QStringLiteral("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao)"
                              " SELECT seq, 101 + seq % 30, NOW() - INTERVAL (seq % 540) DAY - INTERVAL (seq % 600) MINUTE,"
                              " IF(seq % 50 = 0, 'C', 'A') FROM seq_1_to_500000"));
    db.execute(QStringLiteral("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade)"
                              " SELECT c.seq, 1 + (c.seq * 7 + i.seq * 131) % 2000, 1 + (c.seq + i.seq) % 3"
                              " FROM seq_1_to_500000 c, seq_0_to_3 i"));
    db.execute(QStringLiteral("ANALYZE TABLE cupomFiscal, cupomFiscalItens"));
}

void BM_BareGroupedQuery(benchmark::State& state)
{
    const QDate desde = QDate(Hoje().year(), Hoje().month(), 1).addMonths(-6);
    for (auto _ : state) {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query(QStringLiteral(
                                   "SELECT DATE_FORMAT(c.DataHora, '%Y-%m-01') AS mes, r.NomeLive, SUM(i.Quantidade)"
                                   " FROM cupomFiscalItens i JOIN cupomFiscal c ON c.idcupomFiscal = i.idcupomFiscal"
                                   " JOIN relacaoLojaServico r ON r.IdLive = c.NumeroLoja"
                                   " WHERE i.CodigoProduto = ? AND c.situacao = 'A' AND c.DataHora >= ?"
                                   " GROUP BY mes, r.NomeLive"),
                               {kProduto, desde.startOfDay()});
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareGroupedQuery)->Unit(benchmark::kMillisecond);

void BM_GiroRapidoShown(benchmark::State& state)
{
    for (auto _ : state) {
        Parametro[0] = kProduto;
        Parametro[1] = QStringLiteral("PRODUTO");
        GiroRapido view;
        view.show();
        if (view.grade()->rowCount() != 32)
            state.SkipWithError("the 30 stores are not listed");
        view.hide();
    }
}
BENCHMARK(BM_GiroRapidoShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    using namespace faunora::bench;
    return runOverTestDatabases<QApplication>(
        argc, argv, {"FAUNORA_TEST_CNSTRING_CLIENTES", "FAUNORA_TEST_CNSTRING_PRODUTOS"}, [](const QStringList& tests) {
            buildReceipts(tests[0], tests[1]);
            CnStringClientes = connectionTo(tests[0], kSchema);
            CnStringProdutos = connectionTo(tests[1], kSchema);
        });
}
