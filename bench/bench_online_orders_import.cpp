// What the head office waits for when it imports the shop platform's workbook: 2,000 new orders with
// 6,000 lines, each order geocoded on a peer on loopback, against a bulk load of the same rows into the
// same four tables plus one request per order to that peer, in the same run. The tables sit in a schema
// of their own (faunora_bench_orders, beside the test schema of FAUNORA_TEST_CNSTRING_CLIENTES), with
// the stores and the catalogue copy the import reads. The two run interleaved, several times each:
// compare their medians.
#include "core/ProcessContext.h"
#include "core/messaging/Geocoding.h"
#include "online_orders/ImportaPedidosEcommerce.h"
#include "online_orders/ShopWorkbook.h"
#include "platform/CentralDb.h"
#include "platform/Http.h"
#include "platform/Workbook.h"
#include "support/HttpStub.h"
#include "support/Workbooks.h"

#include "CentralBench.h"

#include <QDate>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace faunora;

namespace {

// Measures the shop import against plain multi-row inserts by giving both the same made-up orders,
// each derived from its index i. The import reads them from an xlsx file that writeWorkbook fills,
// while bulkLoad binds them straight as parameters, so a formula changed in one must change in the
// other. The callback in main builds the tables, sets the connection and environment, writes the
// workbook and empties the written tables. Each benchmark iteration then ends, with the timer
// paused, in clearWritten, which gives the next one empty tables and a new geocoding peer whose
// request count starts afresh.
constexpr int kOrders = 2000, kLinesPerOrder = 3;
const QString kSchema = QStringLiteral("faunora_bench_orders");
// Only these four are emptied between iterations. The three lookup tables that buildSchema fills
// keep their rows throughout.
const QStringList kWritten = {"cupomFiscal", "cupomFiscalItens", "eCommercePedido", "clientes"};

// Lies in the temporary folder that main owns, so the file lasts only as long as that folder.
QString g_workbook;
std::unique_ptr<test::HttpStub> g_geocoder;

const QByteArray kAnswer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n"
                           " <result>\n  <type>street_address</type>\n  <formatted_address>Rua</formatted_address>\n"
                           "  <geometry>\n   <location>\n    <lat>-23.5500</lat>\n    <lng>-46.6300</lng>\n"
                           "   </location>\n  </geometry>\n </result>\n</GeocodeResponse>\n";

// Ties the two sheets together: order 7 is "500007" both in its own row and in its three item
// rows.
QString codigo(int i) { return QString::number(500000 + i); }

// Builds one row in the column order of colunasPedido(). bulkLoad uses it too, so the sheet and
// the plain insert into eCommercePedido get the same cells in the same order.
QVariantList pedido(int i)
{
    // Each order has its own client and address. The CPF keeps eleven digits (order 7 gives
    // 10000000007), which needs a 64-bit literal, and although street names repeat after 300
    // orders, the house number is i, so no two addresses are equal.
    const QHash<QString, QVariant> celulas = {
        {"codigo", codigo(i)}, {"passo", "Pagamento Aprovado"}, {"nome", QStringLiteral("CLIENTE %1").arg(i)},
        {"cpf", QString::number(10000000000LL + i)}, {"endereco", QStringLiteral("Rua %1").arg(i % 300)},
        {"numeroEndereco", QString::number(i)}, {"cidade", "Sao Paulo"}, {"estado", "SP"}, {"cep", "01310100"},
        {"bairro", "Centro"}, {"dddTelefone", "11"}, {"telefone", QStringLiteral("9%1").arg(10000000 + i)},
        {"email", QStringLiteral("c%1@exemplo.com").arg(i)}, {"dataPedido", QDate(2024, 3, 12)},
    };
    QVariantList row;
    for (const ColunaPedido& c : colunasPedido()) {
        const QString name = QString::fromLatin1(c.nome);
        // A named cell wins over the filler for its column's conversion. The remaining columns get
        // a value their conversion can read, and date columns stay empty.
        if (celulas.contains(name))
            row << celulas.value(name);
        else if (c.conversao == Conversao::Valor)
            row << 10.5;
        else if (c.conversao == Conversao::Contagem)
            row << 3.0;
        else
            row << (c.conversao == Conversao::Data ? QVariant() : QVariant("x"));
    }
    return row;
}

void writeWorkbook()
{
    // The orders sheet starts with one empty row because the loop below writes the headings into
    // pedidos[0].
    QList<QVariantList> pedidos{{}}, itens{{"codigoPedido", "codigoVariante", "passoPedido", "Quantidade", "Subtotal", "PRECO"}};
    for (const ColunaPedido& c : colunasPedido())
        pedidos[0] << QString::fromLatin1(c.nome);
    for (int i = 0; i < kOrders; ++i) {
        pedidos << pedido(i);
        // Three lines of 3.5 add up to 10.5, the filler pedido puts in the money columns, so an
        // order's total agrees with its lines.
        for (int l = 0; l < kLinesPerOrder; ++l)
            itens << QVariantList{codigo(i), double(1001 + l), "Pagamento Aprovado", 1.0, 3.5, 3.5};
    }
    test::writeXlsx(g_workbook, {{"pedidos", pedidos}, {"Itens", itens}});
}

void buildSchema(const QString& test)
{
    bench::createBenchTables(test, kSchema, kWritten + QStringList{"relacaoLojaServico", "produtos", "cidades_ibge"});
    CentralDb db(bench::connectionTo(test, kSchema));
    // Emptied before filling, so a schema kept from an earlier run does not hold these rows twice.
    for (const char* t : {"relacaoLojaServico", "produtos", "cidades_ibge"})
        db.execute(QStringLiteral("TRUNCATE ") + QLatin1String(t));
    // The stores lie on a diagonal: store 5 is at -23.55, -46.65, only 0.02 degrees of longitude
    // from the point the stub answers. seq_1_to_30 is a table of MariaDB's Sequence engine.
    db.execute(QStringLiteral("INSERT INTO relacaoLojaServico (idServico, NomeLive, IdLive, Latitude, Longitude,"
                              " RaioEcommerce) SELECT seq, CONCAT('LJ', seq), seq, -23.5 - seq / 100, -46.6 - seq / 100, 5"
                              " FROM seq_1_to_30"));
    // Codes run from 1001 to 6000 and so include 1001 to 1003, the three products the item rows
    // ask for.
    db.execute(QStringLiteral("INSERT INTO produtos (CODIGO, COD_ALT, DESCR) SELECT 1000 + seq,"
                              " CONCAT('789', LPAD(seq, 10, '0')), CONCAT('PRODUTO ', seq) FROM seq_1_to_5000"));
    db.execute(QStringLiteral("INSERT INTO cidades_ibge (idIBGE, cidade) VALUES ('3550308', 'Sao Paulo')"));
}

// A fresh peer for each run: the stub keeps a thread for every connection until it ends.
void freshGeocoder()
{
    // The new stub is built before the old one is destroyed, so its address can differ and the
    // variable below must be set again each time.
    g_geocoder = std::make_unique<test::HttpStub>();
    g_geocoder->respond({200, kAnswer, "application/xml; charset=UTF-8"});
    qputenv("FAUNORA_GEOCODING_URL", g_geocoder->url(QString()).toLatin1());
}

// A table just emptied by TRUNCATE is made anew, and its first writes cost more than in use: empty
// the written tables row by row instead.
void clearWritten()
{
    CentralDb db = dbClientes();
    for (const QString& t : kWritten)
        db.execute(QStringLiteral("DELETE FROM ") + t);
    freshGeocoder();
}

// The same rows as the import writes, in blocks of 500.
void bulkInsert(SqlSession& db, const QString& head, const QString& row, int count,
                const std::function<void(int, QVariantList&)>& values)
{
    for (int start = 0; start < count; start += 500) {
        const int n = qMin(500, count - start);
        QVariantList params;
        // values gets the index over the whole load, not within the block, and must append exactly
        // one value for each question mark in row.
        for (int i = start; i < start + n; ++i)
            values(i, params);
        db.execute(head + placeholders(n, row), params);
    }
}

// Every value of an order as the import binds it: the cells of the sheet with the day as text.
QVariant comoGravado(const QVariant& cell)
{
    // An empty date cell has no QDate type, so it passes unchanged and is bound as NULL.
    return cell.typeId() == QMetaType::QDate ? QVariant(cell.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : cell;
}

void bulkLoad(SqlSession& db)
{
    // The CNPJ and the store number 17 used below match the two environment variables main sets
    // for the import.
    const QString cnpj = QStringLiteral("11222333000951"), agora = QStringLiteral("2024-03-13 10:00:00");
    bulkInsert(db, "INSERT INTO cupomFiscal (DataHora, DataHoraServidor, Numero, Observacao, QuantidadeItens,"
                   " DescricaoTipoDocumento, DescricaoTipoOperacao, ValorBruto, ValorFrete, ValorLiquido, CodigoLoja,"
                   " CPFCliente, NumeroPDV, Situacao, NumeroLoja) VALUES ",
               "(?, ?, ?, ?, ?, 'ECOMMERCE', ?, ?, ?, ?, ?, ?, '9999', ?, ?)", kOrders, [&](int i, QVariantList& p) {
                   // Thirteen values for thirteen question marks; 'ECOMMERCE' and '9999' are
                   // written into the row text and take none.
                   p << "2024-03-12" << "2024-03-12" << codigo(i) << "PARCELAS: x" << 3 << "Pagamento Aprovado" << "10.5"
                     << "10.5" << "10.5" << cnpj << QString::number(10000000000LL + i) << "A" << 17;
               });
    QStringList colunas;
    for (const ColunaPedido& c : colunasPedido())
        colunas << QString::fromLatin1(c.nome);
    // The four extra placeholders are for the coordinates and the responsible store, which the
    // sheet lacks; passoPET is a literal.
    bulkInsert(db, "INSERT INTO eCommercePedido (" + colunas.join(u',')
                       + ", Latitude, Longitude, CodigoLojaResponsavel, LojaResponsavel, passoPET) VALUES ",
               '(' + placeholders(colunas.size() + 4) + ", 'NOVO')", kOrders, [](int i, QVariantList& p) {
                   for (const QVariant& cell : pedido(i))
                       p << comoGravado(cell);
                   p << "-23.5500" << "-46.6300" << "5" << "LJ5";
               });
    bulkInsert(db, "INSERT INTO clientes (codigo, nome, cpf, rg, datanascimento, sexo, endereco, numero_end, bairro,"
                   " cidade, cidade_ibge, cep, uf, end_complemento, contato, ddd, tel_complemento, telefone,"
                   " tipoclassificador, classificador, email, DataModificacao, loja, ddd_celular, celular, ultimaCompra,"
                   " ultimaLoja) VALUES ",
               "(?, ?, ?, ?, '2000-01-01', 1, ?, ?, ?, ?, '3550308', ?, ?, ?, ?, ?, '', ?, 'CLIENTE FIDELIDADE', 'UPA', ?,"
               " ?, 17, ?, ?, ?, 'ECOMMERCE')",
               kOrders, [&](int i, QVariantList& p) {
                   // Repeats the formulas of pedido. The CPF is bound twice, as cpf and rg, and
                   // the name again as contato.
                   const QString cpf = QString::number(10000000000LL + i), fone = QStringLiteral("9%1").arg(10000000 + i);
                   const QString nome = QStringLiteral("CLIENTE %1").arg(i);
                   p << 500000 + i << nome << cpf << cpf << QStringLiteral("Rua %1").arg(i % 300) << QString::number(i)
                     << "Centro" << "Sao Paulo" << "01310100" << "SP" << "" << nome << "11" << fone
                     << QStringLiteral("c%1@exemplo.com").arg(i) << agora << "11" << fone << "2024-03-12";
               });
    bulkInsert(db, "INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoAlternativo, CodigoProduto,"
                   " DescricaoTipoOperacao, IdentificacaoVendedor, numeroItem, Observacao, Quantidade, ValorTotalBruto,"
                   " ValorTotalLiquido, ValorUnitarioBruto, ValorUnitarioLiquido) VALUES ",
               "(?, ?, ?, 'ECOMMERCE', '99999999999', 1, ?, ?, ?, ?, ?, ?)", kOrders * kLinesPerOrder,
               [](int i, QVariantList& p) {
                   p << i / kLinesPerOrder + 1 << QStringLiteral("789%1").arg(i % kLinesPerOrder, 10, 10, QLatin1Char('0'))
                     << 1001 + i % kLinesPerOrder << "Pagamento Aprovado" << "1" << "3.5" << "3.5" << "3.5" << "3.5";
               });
}

void BM_BulkLoadAndOneRequestPerOrder(benchmark::State& state)
{
    for (auto _ : state) {
        // The requests go out one after another, each waiting for its answer, and their time
        // counts along with the load.
        for (int i = 0; i < kOrders; ++i)
            if (!httpGet(geocodeAddress(QStringLiteral("Rua %1,%2, Sao Paulo, Brasil").arg(i % 300).arg(i))).ok)
                state.SkipWithError("the geocoding peer did not answer");
        CentralDb db = dbClientes();
        bulkLoad(db);
        state.PauseTiming();
        clearWritten();
        state.ResumeTiming();
    }
}
// One iteration per repetition makes each complete load a sample of its own, five in all for the
// median.
BENCHMARK(BM_BulkLoadAndOneRequestPerOrder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_ImportaPedidos(benchmark::State& state)
{
    for (auto _ : state) {
        const ResultadoImportacao r = importaPedidos(lePlanilhaPedidos(Workbook::open(g_workbook)));
        // A partial import would look fast, so the run is marked as failed unless 2,000 orders and
        // 6,000 lines went in without a message. SkipWithError does not leave the loop body, so
        // the clean-up below still runs.
        if (r.novos != kOrders || r.linhas != kOrders * kLinesPerOrder || !r.mensagem().isEmpty())
            state.SkipWithError(qPrintable(QStringLiteral("not every order was imported: ") + r.mensagem().left(200)));
        // Holds because clearWritten replaced the stub before this iteration; a stub shared
        // between iterations would carry over earlier requests.
        if (g_geocoder->requestCount() != kOrders)
            state.SkipWithError("not one geocoding request per order");
        state.PauseTiming();
        clearWritten();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportaPedidos)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    faunora::bench::InterleavedCommandLine args(argc, argv);
    // Must outlive the call below, since the import opens the workbook during the benchmarks.
    QTemporaryDir dir;
    g_workbook = dir.filePath(QStringLiteral("PlanilhaPedidosEcommerce.xlsx"));
    return bench::runOverTestDatabases(args.argc(), args.argv(), {"FAUNORA_TEST_CNSTRING_CLIENTES"}, [](const QStringList& tests) {
        buildSchema(tests[0]);
        CnStringClientes = bench::connectionTo(tests[0], kSchema);
        qputenv("FAUNORA_CNPJ_ECOMMERCE", "11222333000951");
        qputenv("FAUNORA_NUMERO_LOJA_ECOMMERCE", "000000017");
        writeWorkbook();
        // Also starts the first geocoding peer; until then g_geocoder is null and its URL is not
        // in the environment.
        clearWritten();
    });
}
