// BuscaFidelidade as the label, kiosk and product screens call it, product after product, against the
// bare indexed statement it runs, on the same server in the same run. Rules: 20,000 of this store and
// of every store, in a schema of their own (faunora_bench_loyalty, beside the test schema of
// FAUNORA_TEST_CNSTRING_PRODUTOS).
#include "CentralBench.h"
#include "core/routines/LoyaltyFactors.h"

#include <QSqlQuery>

using namespace faunora;

namespace {

constexpr int kRules = 20000;
constexpr int kStore = 3;

const QString kSchema = QStringLiteral("faunora_bench_loyalty");

// The table as the central schema defines it (indexes included), filled once; a later run reuses it.
void buildRules(const QString& test)
{
    bench::createBenchTables(test, kSchema, {"tabelaFidelidade"});
    CentralDb db(bench::connectionTo(test, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tabelaFidelidade")).toInt() == kRules)
        return;
    db.execute(QStringLiteral("TRUNCATE tabelaFidelidade"));
    // Models, classes and product codes; half for this store, half for every store, a few for others.
    db.execute(QStringLiteral(
        "INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR)"
        " SELECT ELT(1 + seq % 3, CONCAT('MODELO', seq), CONCAT('RACAO', LPAD(seq % 100, 2, '0')), CAST(seq AS CHAR)),"
        " ELT(1 + seq % 4, 3, 99, 3, 12), 0.80 + (seq % 20) / 100, IF(seq % 2 = 0, 'DESTAQUE', 'SIMPLES'), seq % 2"
        " FROM seq_1_to_20000"));
    db.execute(QStringLiteral("ANALYZE TABLE tabelaFidelidade"));
}

struct Product {
    QString codigo, modelo, classe;
};

Product productOf(size_t i)
{
    const int n = 1 + int((quint64(i) * 7919) % kRules);
    return {QString::number(n), QStringLiteral("MODELO%1").arg(n), QStringLiteral("RACAO-%1").arg(n % 11, 2, 10, QLatin1Char('0'))};
}

// The statement alone, with the values BuscaFidelidade binds.
void BM_BareRuleQuery(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        const Product p = productOf(i++);
        CentralDb db = dbProdutos();
        QSqlQuery q = db.query(QStringLiteral("SELECT classificador, fatorDesconto, Layout, FORCA_FATOR, idtabelaFidelidade"
                                              " FROM tabelaFidelidade WHERE classificador IN (?, ?, ?, ?) AND numLoja IN (?, 99)"
                                              " ORDER BY fatorDesconto DESC, idtabelaFidelidade LIMIT 1"),
                               {p.codigo, p.modelo, QString(p.classe).remove(u'-'), p.classe.left(p.classe.size() - 5), kStore});
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_BareRuleQuery)->Unit(benchmark::kMicrosecond);

void BM_BuscaFidelidade(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        const Product p = productOf(i++);
        benchmark::DoNotOptimize(BuscaFidelidade(p.codigo, p.classe, p.modelo));
    }
}
BENCHMARK(BM_BuscaFidelidade)->Unit(benchmark::kMicrosecond);

// For comparison: reading the store's whole rule set for every product, as a kept set is made.
void BM_ReadingEveryRule(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        const Product p = productOf(i++);
        benchmark::DoNotOptimize(RegrasFidelidade::daLoja(kStore).regraPara(p.codigo, p.modelo, p.classe));
    }
}
BENCHMARK(BM_ReadingEveryRule)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runCentralBenchmarks(argc, argv, kSchema, kStore, buildRules);
}
