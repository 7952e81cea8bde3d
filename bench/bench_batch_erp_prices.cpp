// What the batch robot waits for in sub-task 0: the ERP's product table of 100,000 records read and
// compared with a catalogue of 200,000 products, a tenth of them changed in price, the changed ones
// written with their online-shop and app prices; against a bulk load of the same records into a
// scratch table and one set-based UPDATE joined to it, in the same run. Both start from the same ERP
// table file; reading it alone is measured too. The catalogue sits in a schema of its own
// (faunora_bench_erp, beside the test schema of FAUNORA_TEST_CNSTRING_PRODUTOS). The benchmarks run
// interleaved, several times each (the machine's load drifts): compare their medians.
#include "batch/PrecosERP.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/DbfTable.h"
#include "support/DbfFile.h"

#include "CentralBench.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace faunora;

namespace {

constexpr int kProducts = 200000, kRecords = 100000, kChangedEvery = 10;
const QString kSchema = QStringLiteral("faunora_bench_erp");

QString g_table;

// Product 100000 + n costs 10 + n % 90 with tax code "18"; the ERP lists every second product, every
// tenth of its records a real more.
int codeOfRecord(int i) { return 100000 + 2 * i; }
double basePrice(int code) { return 10 + code % 90; }

void buildCatalogue(const QString& test)
{
    faunora::bench::createBenchTables(test, kSchema, {"produtos"});
    CentralDb db(faunora::bench::connectionTo(test, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt() != kProducts) {
        std::fprintf(stderr, "building the bench catalogue (%d products)...\n", kProducts);
        db.execute(QStringLiteral("TRUNCATE produtos"));
        db.execute(QStringLiteral("INSERT INTO produtos (codigo, cod_alt, descr, preco, TRIBUT, PRECO_ECOMMERCE_FATOR,"
                                  " PRECO_APP_FATOR, PRECO_ECOMMERCE, PRECO_APP, config3, unidade)"
                                  " SELECT 100000 + seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', seq),"
                                  " 10 + (100000 + seq) % 90, '18', 1.1, 1.2, NULL, NULL, 'MODELO', 'UN' FROM seq_0_to_199999"));
        db.execute(QStringLiteral("ANALYZE TABLE produtos"));
    }
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS erp_scratch (codigo INT NOT NULL, preco DECIMAL(40,20) NOT NULL,"
                              " tribut VARCHAR(10) NOT NULL, PRIMARY KEY (codigo)) ENGINE=InnoDB"));
}

void writeErpTable()
{
    QList<QVariantList> rows;
    rows.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        const int code = codeOfRecord(i);
        rows << QVariantList{code, QStringLiteral("PRODUTO %1").arg(code), basePrice(code) + (i % kChangedEvery == 0 ? 1 : 0),
                             "18"};
    }
    faunora::test::writeDbf(g_table, {{"CODIGO", 'N', 8}, {"DESCR", 'C', 30}, {"PRECO", 'N', 10, 2}, {"TRIBUT", 'C', 4}},
                            rows);
}

// Every product back at its base price, outside the measured time.
void resetPrices(benchmark::State& state)
{
    state.PauseTiming();
    CentralDb db = dbProdutos();
    db.execute(QStringLiteral("UPDATE produtos SET preco = 10 + codigo % 90, PRECO_ECOMMERCE = NULL, PRECO_APP = NULL"
                              " WHERE preco <> 10 + codigo % 90"));
    db.execute(QStringLiteral("TRUNCATE erp_scratch"));
    state.ResumeTiming();
}

DbfTable readTable()
{
    DbfTable table;
    if (!table.read(g_table))
        std::abort();
    return table;
}

void BM_ReadErpTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(precosDoErp(readTable()).size());
}
BENCHMARK(BM_ReadErpTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_AtualizaPrecosERP(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<PrecoErp> precos = precosDoErp(readTable());
        CentralDb db = dbProdutos();
        const ResultadoPrecosErp r = gravaPrecosDoErp(db, precos);
        if (r.gravados != kRecords / kChangedEvery)
            state.SkipWithError("not every changed product was written");
        resetPrices(state);
    }
}
BENCHMARK(BM_AtualizaPrecosERP)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// The reference: the same records bulk-loaded (1,000 a statement) and one UPDATE joined to them.
void BM_BulkLoadAndSetUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        const DbfTable table = readTable();
        CentralDb db = dbProdutos();
        const QList<QVariantList>& records = table.records();
        for (qsizetype start = 0; start < records.size(); start += 1000) {
            const qsizetype count = qMin<qsizetype>(1000, records.size() - start);
            QVariantList params;
            for (qsizetype i = start; i < start + count; ++i)
                params << qint64(records[i][0].toDouble()) << QString::number(records[i][2].toDouble(), 'f', 2)
                       << records[i][3];
            db.execute(QStringLiteral("INSERT INTO erp_scratch (codigo, preco, tribut) VALUES %1")
                           .arg(placeholders(count, QStringLiteral("(?, ?, ?)"))),
                       params);
        }
        const int written = db.execute(QStringLiteral(
            "UPDATE produtos p JOIN erp_scratch s ON p.codigo = s.codigo SET p.TRIBUT = s.tribut, p.preco = s.preco,"
            " p.PRECO_ECOMMERCE = s.preco * p.PRECO_ECOMMERCE_FATOR, p.PRECO_APP = s.preco * p.PRECO_APP_FATOR,"
            " p.DataModificacao = p.DataModificacao WHERE BINARY p.TRIBUT <> BINARY s.tribut OR p.preco <> ROUND(s.preco, 2)"));
        if (written != kRecords / kChangedEvery)
            state.SkipWithError("not every changed product was written");
        resetPrices(state);
    }
}
BENCHMARK(BM_BulkLoadAndSetUpdate)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char** argv)
{
    faunora::bench::InterleavedCommandLine args(argc, argv);
    QTemporaryDir dir;
    g_table = dir.filePath(QStringLiteral("produto.dbf"));
    return faunora::bench::runCentralBenchmarks(args.argc(), args.argv(), kSchema, 99, [](const QString& test) {
        buildCatalogue(test);
        writeErpTable();
        CentralDb db(faunora::bench::connectionTo(test, kSchema));
        db.execute(QStringLiteral("UPDATE produtos SET preco = 10 + codigo % 90, PRECO_ECOMMERCE = NULL, PRECO_APP = NULL"
                                  " WHERE preco <> 10 + codigo % 90"));
        db.execute(QStringLiteral("TRUNCATE erp_scratch"));
    });
}
