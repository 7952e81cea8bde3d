// What the manager waits for after "Processar": one monthly processing of the salesperson report of a
// store (thirteen statements over four months of a year of receipts: 2,000,000 lines in 30 stores,
// ten salespeople a store), with its grid filled and coloured, against the same thirteen statements run
// bare on one connection (prepared, executed and read by the driver) on the same server in the same
// run. The receipts sit in a schema of their own (faunora_bench_quadrante, beside the test schema of
// FAUNORA_TEST_CNSTRING_CLIENTES), made once, set-based.
#include "CentralBench.h"
#include "core/ProcessContext.h"
#include "reports/GradeQuadrante.h"
#include "reports/MetaAcompanhamento.h"
#include "reports/QuadrantePeriodos.h"
#include "reports/QuadranteVendedores.h"

#include <QApplication>
#include <QRadioButton>
#include <QSqlQuery>
#include <cstdio>

using namespace faunora;

namespace {

constexpr int kReceipts = 500000, kLinesEach = 4, kStore = 7;
const QString kSchema = QStringLiteral("faunora_bench_quadrante");

void buildReceipts(const QString& test)
{
    bench::createBenchTables(test, kSchema, {"cupomFiscal", "cupomFiscalItens", "relacaoLojaServico", "operadorPDV"});
    CentralDb db(bench::connectionTo(test, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM cupomFiscalItens")).toInt() == kReceipts * kLinesEach)
        return;
    std::fprintf(stderr, "building the bench receipts (%d lines)...\n", kReceipts * kLinesEach);
    for (const char* t : {"cupomFiscal", "cupomFiscalItens", "relacaoLojaServico", "operadorPDV"})
        db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
    db.execute(QStringLiteral("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive, email)"
                              " SELECT seq, CONCAT('LOJA ', seq), CONCAT('PET ', LPAD(seq, 2, '0')), 100 + seq,"
                              " CONCAT('loja', seq, '@lojas.test') FROM seq_1_to_30"));
    // Ten salespeople a store (store s, salesperson k: CPF 3 and s * 10 + k in ten digits); the last inactive.
    db.execute(QStringLiteral("INSERT INTO operadorPDV (IDOPERADORPDV, NOME, CPF, DATAADMIS, DATANASC, INATIVO)"
                              " SELECT seq, CONCAT('VENDEDOR ', seq), CONCAT('3', LPAD(seq, 10, '0')),"
                              " CURDATE() - INTERVAL (seq * 17) % 900 DAY, '1990-01-01', IF(seq % 10 = 9, 1, 0)"
                              " FROM seq_10_to_309"));
    // A year of receipts, store by receipt number; one in fifty cancelled.
    db.execute(QStringLiteral("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao)"
                              " SELECT seq, 101 + seq % 30, NOW() - INTERVAL (seq % 365) DAY - INTERVAL (seq % 600) MINUTE,"
                              " IF(seq % 50 = 0, 'C', 'A') FROM seq_1_to_500000"));
    // Four lines each, sold by one of the store's salespeople, one line in nine by nobody known.
    db.execute(QStringLiteral("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, numeroItem, IdentificacaoVendedor,"
                              " Quantidade, ValorTotalLiquido)"
                              " SELECT c.seq, 1 + (c.seq * 7 + i.seq * 131) % 2000, i.seq,"
                              " IF((c.seq + i.seq) % 9 = 0, NULL, CONCAT('3', LPAD(10 + (c.seq % 30) * 10 + (c.seq DIV 30 + i.seq) % 10, 10, '0'))),"
                              " 1 + (c.seq + i.seq) % 3, 5 + (c.seq * 13 + i.seq * 7) % 200"
                              " FROM seq_1_to_500000 c, seq_1_to_4 i"));
    db.execute(QStringLiteral("ANALYZE TABLE cupomFiscal, cupomFiscalItens, relacaoLojaServico, operadorPDV"));
}

// The span and periods of a monthly processing ending yesterday, as the report computes them.
const SpanQuadrante& span()
{
    static const SpanQuadrante s = periodosDoQuadrante(QDate::currentDate().addDays(-1), true);
    return s;
}

int runBare(SqlSession& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db.database());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return -1;
    int rows = 0;
    while (q.next())
        rows += q.value(0).isValid();
    return rows;
}

QVariantList bounds(const QDate& first, const QDate& last)
{
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

void BM_BareThirteenStatements(benchmark::State& state)
{
    constexpr qint64 cut = 10;
    CentralDb db = dbClientes();
    for (auto _ : state) {
        int rows = runBare(db, quadrante::sqlVendedoresDaLoja(), bounds(span().inicial, span().final_) + QVariantList{kStore, cut});
        for (const PeriodoQuadrante& p : span().periodos) {
            rows += runBare(db, quadrante::sqlFigurasDosVendedores(), bounds(p.inicio, p.fim) + QVariantList{kStore, cut});
            rows += runBare(db, quadrante::sqlFigurasIdentificadasDaLoja(), bounds(p.inicio, p.fim) + QVariantList{kStore});
            rows += runBare(db, quadrante::sqlFigurasDaLoja(), bounds(p.inicio, p.fim) + QVariantList{kStore});
        }
        if (rows < 9 * 4 + 2)
            state.SkipWithError("the store's salespeople are not all there");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareThirteenStatements)->Unit(benchmark::kMillisecond);

void BM_SalespersonReportProcessing(benchmark::State& state)
{
    MetaAcompanhamento report;
    report.findChild<QRadioButton*>(QStringLiteral("opt_Mes"))->setChecked(true);
    for (auto _ : state) {
        report.CMD_Processar_Click();
        if (report.grade().linhas() != 2 + 9)
            state.SkipWithError("the store's nine active salespeople are not listed");
    }
    state.counters["rows"] = report.grade().linhas();
}
BENCHMARK(BM_SalespersonReportProcessing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    using namespace faunora::bench;
    return runOverTestDatabases<QApplication>(argc, argv, {"FAUNORA_TEST_CNSTRING_CLIENTES"}, [](const QStringList& tests) {
        buildReceipts(tests[0]);
        CnStringClientes = connectionTo(tests[0], kSchema);
        numLoja = short(kStore);
    });
}
