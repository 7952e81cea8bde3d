// What the clerk waits for at the counter: a barcode read into the search box, end to end (product,
// promotion of the day for the store, loyalty price, hand-over slots), against the bare indexed SELECT
// of one product by barcode on the same server in the same run: as the driver runs a statement
// (prepared, executed and closed each time) and as a session runs it (kept prepared on its
// connection). Catalogue: 200,000 products, a quarter of them with promotions, loyalty classes and
// rules, in a schema of its own (faunora_bench, beside the test schema of
// FAUNORA_TEST_CNSTRING_PRODUTOS). BM_PriceLookupRoundTrips counts, with the server's own counters,
// what 1,000 look-ups on one connection send it.
#include "CentralBench.h"
#include "ServerCounters.h"
#include "core/routines/LoyaltyFactors.h"
#include "counter/PriceLookup.h"

#include <QSqlQuery>
#include <cstdio>
#include <vector>

using namespace faunora;

namespace {

constexpr int kProducts = 200000;
const QString kSchema = QStringLiteral("faunora_bench");
// The test schema's connection text: the server's counters are read on a connection of their own.
QString countersConnection;
const QString kBarcodeSelect = QStringLiteral("SELECT * FROM produtos WHERE cod_alt = ?");

// The tables as the central schema defines them, filled once; a later run reuses them.
void buildCatalogue(const QString& test)
{
    bench::createBenchTables(test, kSchema, {"produtos", "promocoes", "tabelaFidelidade"});
    CentralDb db(bench::connectionTo(test, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt() == kProducts
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM promocoes")).toInt() == kProducts / 4
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tabelaFidelidade")).toInt() > 0)
        return;
    std::fprintf(stderr, "building the bench catalogue (%d products)...\n", kProducts);
    db.execute(QStringLiteral("TRUNCATE produtos"));
    db.execute(QStringLiteral("TRUNCATE promocoes"));
    db.execute(QStringLiteral("TRUNCATE tabelaFidelidade"));
    db.execute(QStringLiteral(
        "INSERT INTO produtos (codigo, cod_alt, descr, preco, config1, config2, config3, CONFIG4, inativo, unidade)"
        " SELECT seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', LPAD(seq, 6, '0'), ' ', MD5(seq)),"
        " 1 + (seq % 500) + 0.9, CONCAT('DEP', seq % 20), CONCAT('GRU', seq % 200), CONCAT('MODELO', seq % 1000),"
        " IF(seq % 2 = 0, CONCAT('FID-', LPAD(1 + seq % 10, 2, '0')), ''), IF(seq % 50 = 0, 1, 0), 'UN'"
        " FROM seq_1_to_200000"));
    // Promotions: past, current and future ones; store lists as the register writes them.
    db.execute(QStringLiteral(
        "INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe, loja)"
        " SELECT seq, CONCAT('PRODUTO ', seq), ELT(1 + seq % 4, 'PAGLEV', 'DE_POR', 'OUTRA_D', 'BRINDE'),"
        " '2', '3', NULL, CURDATE() - INTERVAL (seq % 30) DAY, CURDATE() + INTERVAL (CAST(seq AS SIGNED) % 20 - 10) DAY, 1,"
        " IF(seq % 3 = 0, '01,02,03,', '04,05,12,')"
        " FROM seq_1_to_200000 WHERE seq % 4 = 0"));
    db.execute(QStringLiteral(
        "INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR)"
        " SELECT CONCAT('MODELO', seq), IF(seq % 2 = 0, 99, 3), 0.85 + (seq % 10) / 100, 'DESTAQUE', seq % 2"
        " FROM seq_0_to_999 WHERE seq % 7 = 0"));
    db.execute(QStringLiteral("ANALYZE TABLE produtos, promocoes, tabelaFidelidade"));
}

std::vector<QString> barcodes()
{
    std::vector<QString> codes;
    for (int i = 0; i < 1000; ++i) {
        const int codigo = 1 + int((quint64(i) * 7919 * 7919) % kProducts);
        codes.push_back(QStringLiteral("789") + QStringLiteral("%1").arg(codigo, 10, 10, QLatin1Char('0')));
    }
    return codes;
}

void BM_BareBarcodeSelect(benchmark::State& state)
{
    const std::vector<QString> codes = barcodes();
    CentralDb db = dbProdutos();
    size_t i = 0;
    for (auto _ : state) {
        QSqlQuery q(db.database());
        q.prepare(kBarcodeSelect);
        q.addBindValue(codes[i++ % codes.size()]);
        q.exec();
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_BareBarcodeSelect)->Unit(benchmark::kMicrosecond);

void BM_BareBarcodeSelectKept(benchmark::State& state)
{
    const std::vector<QString> codes = barcodes();
    size_t i = 0;
    for (auto _ : state) {
        CentralDb db = dbProdutos();
        QSqlQuery q = db.query(kBarcodeSelect, {codes[i++ % codes.size()]});
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_BareBarcodeSelectKept)->Unit(benchmark::kMicrosecond);

void BM_CounterPriceLookup(benchmark::State& state)
{
    const std::vector<QString> codes = barcodes();
    // The rules the counter keeps, as it reads them with its promotion lists.
    const RegrasFidelidade regras = RegrasFidelidade::daLoja(numLoja);
    size_t i = 0;
    for (auto _ : state) {
        const PriceLookupOutcome found = ConsultaPrecoProduto(codes[i++ % codes.size()], &regras);
        if (found != PriceLookupOutcome::Found)
            state.SkipWithError("barcode not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CounterPriceLookup)->Unit(benchmark::kMicrosecond);

// 1,000 look-ups on one connection after a first one, each as the counter makes it (a session taken
// from the pool, the statement run, the session let go), and what the server saw of them.
void BM_PriceLookupRoundTrips(benchmark::State& state)
{
    const std::vector<QString> codes = barcodes();
    const RegrasFidelidade regras = RegrasFidelidade::daLoja(numLoja);
    ConsultaPrecoProduto(codes.back(), &regras);
    bench::ServerCounters counters(countersConnection);
    counters.start();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ConsultaPrecoProduto(codes[i++ % codes.size()], &regras));
    counters.report(state, state.iterations());
}
BENCHMARK(BM_PriceLookupRoundTrips)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The same look-up asking the server for the product's loyalty rule, as callers without a kept set do.
void BM_PriceLookupReadingRules(benchmark::State& state)
{
    const std::vector<QString> codes = barcodes();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ConsultaPrecoProduto(codes[i++ % codes.size()]));
}
BENCHMARK(BM_PriceLookupReadingRules)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runCentralBenchmarks(argc, argv, kSchema, 3, [](const QString& test) {
        countersConnection = test;
        buildCatalogue(test);
    });
}
