// What the user waits for in the product search: a description prefix that matches 2,000 of 200,000
// products, searched and shown in the grid, against the bare indexed SELECT of the same rows on the
// same server in the same run. The catalogue sits in a schema of its own (faunora_bench_catalogue,
// beside the test schema of FAUNORA_TEST_CNSTRING_PRODUTOS).
#include "catalogue/Pesquisa_Produto.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"

#include "CentralBench.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace faunora;

namespace {

constexpr int kProducts = 200000;
const QString kSchema = QStringLiteral("faunora_bench_catalogue");
const QString kPrefixo = QStringLiteral("P07 ");

// The product table as the central schema defines it, filled once; a later run reuses it.
void buildCatalogue(const QString& test)
{
    faunora::bench::createBenchTables(test, kSchema, {"produtos"});
    CentralDb db(faunora::bench::connectionTo(test, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt() == kProducts)
        return;
    std::fprintf(stderr, "building the bench catalogue (%d products)...\n", kProducts);
    db.execute(QStringLiteral("TRUNCATE produtos"));
    // "Pnn " starts 1 of every 100 descriptions: each prefix matches 2,000 products.
    db.execute(QStringLiteral(
        "INSERT INTO produtos (codigo, cod_alt, descr, preco, config1, config2, config3, inativo, unidade)"
        " SELECT seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('P', LPAD(seq % 100, 2, '0'), ' ', MD5(seq)),"
        " 1 + (seq % 500) + 0.9, CONCAT('DEP', seq % 20), CONCAT('GRU', seq % 200), CONCAT('MODELO', seq % 1000),"
        " 0, 'UN' FROM seq_1_to_200000"));
    db.execute(QStringLiteral("ANALYZE TABLE produtos"));
}

void BM_BareIndexedSelect(benchmark::State& state)
{
    for (auto _ : state) {
        CentralDb db = dbProdutos();
        QSqlQuery q = db.query(QStringLiteral("SELECT codigo, descr, cod_alt, preco, config3, config1, config2"
                                              " FROM produtos WHERE descr LIKE ? ORDER BY descr"),
                               {kPrefixo + u'%'});
        int n = 0;
        while (q.next())
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(q.value(c));
        ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareIndexedSelect)->Unit(benchmark::kMillisecond);

void BM_SearchDialogGridFilled(benchmark::State& state)
{
    Pesquisa_Produto dialog;
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("txt_PRODUTO"))->setPlainText(kPrefixo);
    auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("Flex1"));
    for (auto _ : state) {
        dialog.pesquisa();
        if (grid->rowCount() != 2001)
            state.SkipWithError("the prefix did not find 2,000 products");
    }
}
BENCHMARK(BM_SearchDialogGridFilled)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    using namespace faunora::bench;
    return runOverTestDatabases<QApplication>(argc, argv, {"FAUNORA_TEST_CNSTRING_PRODUTOS"}, [](const QStringList& tests) {
        buildCatalogue(tests[0]);
        CnStringProdutos = connectionTo(tests[0], kSchema);
    });
}
