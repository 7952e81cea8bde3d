// What the head office waits for in the new-product import: a workbook of 5,000 new products read and
// imported into a catalogue of 200,000, the closing recalculation of every product's cost included,
// against a bulk load of the same rows into the same table in the same run. The catalogue sits in a
// schema of its own (faunora_bench_import, beside the test schema of FAUNORA_TEST_CNSTRING_PRODUTOS).
// The two run interleaved, several times each (the machine's load drifts): compare their medians.
#include "catalogue/NewProductImport.h"
#include "core/ProcessContext.h"
#include "core/routines/PurchaseCost.h"
#include "platform/CentralDb.h"
#include "platform/Workbook.h"
#include "support/Workbooks.h"

#include "CentralBench.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace faunora;

namespace {

constexpr int kProducts = 200000, kRows = 5000;
const QString kSchema = QStringLiteral("faunora_bench_import");

// The catalogue's codes start at 100000, so the import's new codes (below 99999) are all free. Its
// products have their price rows and category links, as in use: the import writes into tables that hold
// rows already (a table just emptied by TRUNCATE is re-created, and the first writes into it cost
// several times what they cost in use).
void buildCatalogue(const QString& test)
{
    faunora::bench::createBenchTables(test, kSchema, {"produtos", "Precos", "produtosCategorias"});
    CentralDb db(faunora::bench::connectionTo(test, kSchema));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE codigo >= 100000")).toInt() == kProducts
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM Precos WHERE CodigoProduto >= 100000")).toInt() == 2 * kProducts)
        return;
    std::fprintf(stderr, "building the bench catalogue (%d products)...\n", kProducts);
    for (const char* t : {"produtos", "Precos", "produtosCategorias"})
        db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
    db.execute(QStringLiteral(
        "INSERT INTO produtos (codigo, cod_alt, descr, preco, prcompra_base, prcompra_DESCONTO, prcompra_IPI, prcompra_MVA,"
        " prcompra_FRETE, config1, config2, config3, unidade, dataCadastro)"
        " SELECT 100000 + seq, CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', seq), 10 + seq % 90, 5 + seq % 50,"
        " seq % 10, seq % 5, IF(seq % 7 = 0, 40, 0), 0.5, 'DEP', 'GRU', CONCAT('MODELO', seq % 1000), 'UN', '2020-01-01'"
        " FROM seq_0_to_199999"));
    for (const char* precos : {"SELECT 'TABELA DE PRECO COMPRA', 0, prcompra_base", "SELECT 'TABELA DE PRECO VENDA', 1, preco"})
        db.execute(QStringLiteral("INSERT INTO Precos (tabela, tipopreco, Preco, vigenciapadrao, regiao, CodigoProduto,"
                                  " InicioVigencia, DataSincronia, DataModificacao) %1, '2000-01-01', 'SP', codigo,"
                                  " '2020-01-01', '2020-01-02', '2020-01-01' FROM produtos")
                       .arg(QLatin1String(precos)));
    db.execute(QStringLiteral("INSERT INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA)"
                              " SELECT codigo, 1000 + codigo % 50 FROM produtos"));
    RecalculaCustoCompra(db); // costs follow their components, as the import leaves them
    for (const char* t : {"produtos", "Precos", "produtosCategorias"})
        db.execute(QStringLiteral("ANALYZE TABLE ") + QLatin1String(t));
}

QList<QVariantList> sheetRows()
{
    QList<QVariantList> rows{{"Produto", "Fornecedor", "Código de Barras", "Peso Bruto", "Peso Líquido", "NCM",
                              "DEPARTAMENTO", "GRUPO", "MODELO", "UnidadeMedidaProduto", "UnidadeMedidaFornecedor",
                              "FatorC", "QTDMULTCPR", "Preço Compra", "CustoBase", "CustoMVA", "CustoIPI",
                              "CustoDesconto", "CustoFrete", "Tribut", "Preço Venda", "CPF/CNPJ",
                              "Código ProdutoFornecedor"}};
    for (int i = 0; i < kRows; ++i)
        rows << QVariantList{QStringLiteral("RACAO NOVA %1 KG").arg(i), "DISTRIBUIDORA", QStringLiteral("7895%1").arg(i, 9, 10, QLatin1Char('0')),
                             1.5, 1.2, 23091000.0, "CAES", "RACAO", "MODELO NOVO", "UN", "CX", 6.0, 6.0, 10.0, 10.0,
                             0.0, 5.0, 2.0, 0.3, "T18", 19.9, "12345678000190", QStringLiteral("F-%1").arg(i)};
    return rows;
}

void clearImported(SqlSession& db)
{
    db.execute(QStringLiteral("DELETE FROM produtos WHERE codigo < 99999"));
    db.execute(QStringLiteral("DELETE FROM Precos WHERE CodigoProduto < 99999"));
    db.execute(QStringLiteral("DELETE FROM produtosCategorias WHERE CODIGO_PRODUTO < 99999"));
}

QString g_workbook;

void BM_BulkLoadOfTheSameRows(benchmark::State& state)
{
    const QList<QVariantList> rows = sheetRows();
    CentralDb db = dbProdutos();
    for (auto _ : state) {
        for (int start = 1; start < rows.size(); start += 500) {
            QString sql = QStringLiteral("INSERT INTO produtos (codigo, cod_alt, descr, peso, peso_liquido, cl_fiscal,"
                                         " codigoncm, config1, config2, config3, unidade, prcompra, prcompra_base,"
                                         " prcompra_mva, prcompra_ipi, prcompra_desconto, prcompra_frete, tribut, preco,"
                                         " nome_fornecedor, cnpj_fornecedor, codigo_fornecedor, unidade_fornecedor,"
                                         " fator_conversao, QTDMULTCPR, dataCadastro) VALUES ");
            QVariantList params;
            for (int i = start; i < qMin<int>(start + 500, int(rows.size())); ++i) {
                const QVariantList& r = rows[i];
                sql += QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,CURDATE()),");
                params << i << r[2] << r[0] << r[3] << r[4] << r[5] << r[5] << r[6] << r[7] << r[8] << r[9] << r[13]
                       << r[14] << r[15] << r[16] << r[17] << r[18] << r[19] << r[20] << r[1] << r[21] << r[22] << r[10]
                       << r[11] << r[12];
            }
            sql.chop(1);
            db.execute(sql, params);
        }
        state.PauseTiming();
        clearImported(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulkLoadOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_NewProductImport(benchmark::State& state)
{
    for (auto _ : state) {
        const Workbook book = Workbook::open(g_workbook);
        const ResultadoImportacao r = importaProdutosNovos(book.sheet(QStringLiteral("Sheet")));
        if (r.gravadas != kRows)
            state.SkipWithError("not every row was imported");
        state.PauseTiming();
        CentralDb db = dbProdutos();
        clearImported(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewProductImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char** argv)
{
    faunora::bench::InterleavedCommandLine args(argc, argv);
    QTemporaryDir dir;
    g_workbook = dir.filePath(QStringLiteral("novos.xls"));
    return faunora::bench::runCentralBenchmarks(args.argc(), args.argv(), kSchema, 99, [](const QString& test) {
        buildCatalogue(test);
        faunora::test::writeXls(g_workbook, {{QStringLiteral("Sheet"), sheetRows()}});
        CentralDb db(faunora::bench::connectionTo(test, kSchema));
        clearImported(db);
    });
}
