// What the buyer waits for when "Lote" opens: the batch approval of a model of 1,000 products
// pending in 30 stores (30,000 lines) out of a TelaPedido of 2,000,000 lines, against the bare
// statement of the same lines on the same server in the same run. The tables sit in a schema of their
// own (faunora_bench_lote, beside the test schemas of FAUNORA_TEST_CNSTRING_*), filled once.
#include "CentralBench.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "purchasing/BatchApproval.h"
#include "purchasing/Pedido_Valida_Grid_Lote.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace faunora;

namespace {

const QString kSchema = QStringLiteral("faunora_bench_lote");
const QString kModelo = QStringLiteral("LOTE");
constexpr int kLinhas = 2000000;
constexpr int kProdutosDoModelo = 1000;
constexpr int kLojas = 30;

// Products 1..20,000, the model's the first 1,000. Its 30,000 pending lines (every product in every
// store), then 1,970,000 lines of 150 other models and of sent orders of the model.
void buildLines(const QString& produtos)
{
    bench::createBenchTables(produtos, kSchema, {"produtos", "TelaPedido"});
    CentralDb db(bench::connectionTo(produtos, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TelaPedido")).toInt() == kLinhas)
        return;
    std::fprintf(stderr, "building the bench order lines (%d)...\n", kLinhas);
    db.execute(QStringLiteral("TRUNCATE produtos"));
    db.execute(QStringLiteral("TRUNCATE TelaPedido"));
    db.execute(QStringLiteral("INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, config3, peso, unidade, QTDMULTCPR)"
                              " SELECT seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', LPAD((seq * 7919) % 20011, 5, '0')),"
                              " 10 + seq % 90, 5 + seq % 40, IF(seq <= %1, '%2', CONCAT('MODELO', seq % 150)), seq % 20, 'UN', 12"
                              " FROM seq_1_to_20000")
                   .arg(kProdutosDoModelo)
                   .arg(kModelo));
    const QString colunas = QStringLiteral("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, status, CodLive, Pedido, Estoq, Giro1Mes,"
                                           " LocalPedido, Descricao, ChaveURL) ");
    db.execute(colunas + QStringLiteral("SELECT CONCAT('2026/03/', LPAD(1 + l.seq % 28, 2, '0'), ' 10:00:00'), '%1',"
                                        " CONCAT('LJ', LPAD(l.seq, 2, '0')), 'APROVAR', p.seq, 1 + p.seq % 12, p.seq % 30, p.seq % 9,"
                                        " IF(p.seq % 5 = 0, 'CD', 'FORNECEDOR'), CONCAT('PRODUTO ', p.seq), '12345'"
                                        " FROM seq_1_to_%2 p, seq_1_to_%3 l")
                                .arg(kModelo)
                                .arg(kProdutosDoModelo)
                                .arg(kLojas));
    const int resto = kLinhas - kProdutosDoModelo * kLojas;
    db.execute(colunas + QStringLiteral("SELECT CONCAT('2025/', LPAD(1 + seq % 12, 2, '0'), '/01 ', LPAD(seq % 24, 2, '0'), ':00:00'),"
                                        " IF(seq % 40 = 0, '%1', CONCAT('MODELO', seq % 150)), CONCAT('LJ', LPAD(1 + seq % 30, 2, '0')),"
                                        " IF(seq % 40 = 0 OR seq % 3 > 0, 'ENVIADO', 'APROVAR'), 1 + seq % 20000, 1 + seq % 7, seq % 11,"
                                        " seq % 5, 'FORNECEDOR', CONCAT('PRODUTO ', seq % 20000), '67890' FROM seq_1_to_%2")
                                .arg(kModelo)
                                .arg(resto));
    db.execute(QStringLiteral("ANALYZE TABLE produtos, TelaPedido"));
}

// The same lines read as they stand, each value taken once.
void BM_BareLines(benchmark::State& state)
{
    for (auto _ : state) {
        CentralDb db = dbProdutos();
        QSqlQuery q = db.query(QStringLiteral("SELECT CodLive, Pedido, Estoq, Giro1Mes, LocalPedido, Loja FROM TelaPedido"
                                              " WHERE status = 'APROVAR' AND Modelo = ?"),
                               {kModelo});
        int n = 0;
        double soma = 0;
        while (q.next()) {
            n += q.value(0).toInt() > 0;
            soma += q.value(1).toDouble() + q.value(2).toDouble() + q.value(3).toDouble();
            benchmark::DoNotOptimize(q.value(4).toString());
            benchmark::DoNotOptimize(q.value(5).toString());
        }
        benchmark::DoNotOptimize(soma);
        if (n != kProdutosDoModelo * kLojas)
            state.SkipWithError("the model's lines are not all there");
    }
}
BENCHMARK(BM_BareLines)->Unit(benchmark::kMillisecond);

// The matrix: stores, products and lines, every cell and TOTAL.
void BM_LoteMatrix(benchmark::State& state)
{
    for (auto _ : state) {
        LoteMatriz m;
        m.carrega(kModelo);
        if (m.linhas() != kProdutosDoModelo + 1 || m.colunas() != LoteMatriz::kPrimeiraLoja + 3 * kLojas + 1)
            state.SkipWithError("the matrix does not hold the model");
    }
}
BENCHMARK(BM_LoteMatrix)->Unit(benchmark::kMillisecond);

// The screen as "Lote" opens it: the matrix and its grid.
void BM_LoteScreen(benchmark::State& state)
{
    for (auto _ : state) {
        Parametro[4] = kModelo;
        auto* tela = new Pedido_Valida_Grid_Lote;
        benchmark::DoNotOptimize(tela);
        delete tela;
    }
}
BENCHMARK(BM_LoteScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::runCentralBenchmarks<QApplication>(argc, argv, kSchema, 50, buildLines);
}
