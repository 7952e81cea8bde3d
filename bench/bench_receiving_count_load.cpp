// What the distribution centre waits for when a collector count of a transfer opens its preview: a
// count of 5,000 codes (400 of them box codes, 100 unknown) against 200,000 products, with the
// destination store's pending requests among 20,000 request lines, loaded as "Processar." loads it,
// against 5,000 bare look-ups of the same barcodes by equality on the catalogue's barcode index, one
// statement each, in the same run. The tables sit in a schema of their own
// (faunora_bench_collector, beside the test schema of FAUNORA_TEST_CNSTRING_PRODUTOS).
#include "CentralBench.h"
#include "core/ProcessContext.h"
#include "platform/ChunkedStatements.h"
#include "platform/CentralDb.h"
#include "platform/Text1252.h"
#include "receiving/CarregaContagem.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace faunora;

namespace {

const QString kSchema = QStringLiteral("faunora_bench_collector");
constexpr int kProdutos = 200000;
constexpr int kCodigos = 5000;
const char* const kTabelas[] = {"produtos", "pedidos", "relacaoDucEan", "mkupTransferencia", "nomeLoja", "nfeRecebida"};

std::unique_ptr<QTemporaryDir> g_pasta;
QString g_contagem;
QStringList g_barras; // the barcodes the count stands for, box codes turned into their items

QString barra(int produto) { return QStringLiteral("789") + QString::number(produto).rightJustified(10, u'0'); }

// Products 1..200,000; every 40th is counted (5,000), every tenth of those by its box code of 12. Store 2
// has pending requests for half the counted products, the 30 stores 20,000 lines in all.
void buildCollector(const QString& produtos)
{
    bench::createBenchTables(produtos, kSchema, kTabelas);
    CentralDb db(bench::connectionTo(produtos, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos")).toInt() != kProdutos ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM pedidos")).toInt() != 20000) {
        std::fprintf(stderr, "building the bench catalogue (%d products)...\n", kProdutos);
        for (const char* t : kTabelas)
            db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
        db.execute(QStringLiteral("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive)"
                                  " SELECT seq, seq, CONCAT('LOJA ', seq), CONCAT('LJ', LPAD(seq, 2, '0')) FROM seq_1_to_30"));
        db.execute(QStringLiteral("INSERT INTO produtos (codigo, cod_alt, descr, preco, PRCOMPRA, TRIBUT, CL_FISCAL)"
                                  " SELECT seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', seq), 10 + seq % 90,"
                                  " 5 + seq % 40, IF(seq % 50 = 0, '', '18'), IF(seq % 70 = 0, '0', '23091000')"
                                  " FROM seq_1_to_200000"));
        db.execute(QStringLiteral("INSERT INTO relacaoDucEan (DUC, EAN, FATOR)"
                                  " SELECT CONCAT('1789', LPAD(seq * 400, 10, '0')), CONCAT('789', LPAD(seq * 400, 10, '0')), 12"
                                  " FROM seq_1_to_500"));
        db.execute(QStringLiteral("INSERT INTO pedidos (quantidade, codigobarra, status, codigoloja)"
                                  " SELECT 1 + seq % 4, CONCAT('789', LPAD((seq % 5000 + 1) * 40, 10, '0')),"
                                  " IF(seq % 3 = 0, '3-ENTREGUE', '1-PENDENTE'), 1 + seq % 30 FROM seq_1_to_20000"));
        db.execute(QStringLiteral("INSERT INTO mkupTransferencia (lojaorigem, lojadestino, mkup) VALUES ('LJ01', 'LJ02', 1.15)"));
        db.execute(QStringLiteral("ANALYZE TABLE produtos, pedidos, relacaoDucEan"));
    }
    g_pasta = std::make_unique<QTemporaryDir>();
    QStringList linhas;
    for (int i = 1; i <= kCodigos; ++i) {
        const int produto = i * 40;
        const bool desconhecido = i % 50 == 0; // 100 codes the catalogue lacks
        const QString codigo = desconhecido ? QStringLiteral("555") + QString::number(i).rightJustified(10, u'0')
                               : produto % 400 == 0 ? u'1' + barra(produto)
                                                    : barra(produto);
        linhas << codigo + QStringLiteral(";") + QString::number(1 + i % 7);
        g_barras << (desconhecido ? codigo : barra(produto));
    }
    g_contagem = g_pasta->filePath(QStringLiteral("contagem.csv"));
    writeTextFile(g_contagem, linhas);
}

void BM_BareEqualityLookups(benchmark::State& state)
{
    for (auto _ : state) {
        CentralDb db = dbProdutos();
        int achados = 0;
        for (const QString& b : g_barras) {
            QSqlQuery q = db.query(QStringLiteral("SELECT cod_alt, descr, preco, TRIBUT, PRCOMPRA, CL_FISCAL FROM produtos WHERE cod_alt = ?"), {b});
            achados += q.next() ? 1 : 0;
        }
        if (achados != kCodigos - 100)
            state.SkipWithError("the look-ups did not find the counted products");
    }
}
BENCHMARK(BM_BareEqualityLookups)->Unit(benchmark::kMillisecond);

// For reference: the same look-ups grouped, a thousand barcodes to a statement.
void BM_BareEqualityInChunks(benchmark::State& state)
{
    for (auto _ : state) {
        CentralDb db = dbProdutos();
        int achados = 0;
        queryInChunks(db, QStringLiteral("SELECT cod_alt, descr, preco, TRIBUT, PRCOMPRA, CL_FISCAL FROM produtos WHERE cod_alt IN (%1)"),
                      {}, QVariantList(g_barras.cbegin(), g_barras.cend()), [&achados](const QSqlQuery&) { ++achados; });
        benchmark::DoNotOptimize(achados);
    }
}
BENCHMARK(BM_BareEqualityInChunks)->Unit(benchmark::kMillisecond);

void BM_CountLoaded(benchmark::State& state)
{
    const EscolhasColetor escolhas{g_contagem, QStringLiteral("LJ01"), QStringLiteral("LJ02"), TipoOperacao::Transferencia,
                                   CountFileLayout::CodeQuantity, QString()};
    for (auto _ : state) {
        const CargaContagem carga = carregaContagem(escolhas);
        if (!carga.ok || carga.grade.linhas.size() != kCodigos || carga.grade.semCadastro != 100)
            state.SkipWithError("the count did not load its 5,000 lines");
    }
}
BENCHMARK(BM_CountLoaded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The transfer is checked at the distribution centre.
    return bench::runCentralBenchmarks(argc, argv, kSchema, 50, buildCollector);
}
