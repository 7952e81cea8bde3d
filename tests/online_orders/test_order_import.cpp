// The import of the shop platform's workbook into the receipt, order, customer and line tables, with
// the geocoding peer on loopback: what a new order writes, what a later import changes, and what an
// order that cannot be written leaves behind (nothing) and says.
#include "OnlineOrdersTest.h"
#include "core/screens/RefusedInput.h"
#include "online_orders/ImportaPedidosEcommerce.h"
#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/NamedLock.h"
#include "platform/ScreenRegistry.h"
#include "platform/Workbook.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_online_orders();
}

namespace {

class OrderImport : public OnlineOrdersTest {
protected:
    void SetUp() override
    {
        OnlineOrdersTest::SetUp();
        if (IsSkipped())
            return;
        loja(5, "LJ05 PAULISTA", -23.5613, -46.6565, 5);
        produto(2001, "7891000100103", "RACAO X 15KG");
        execClientes("INSERT INTO cidades_ibge (idIBGE, cidade) VALUES ('3550308', 'Sao Paulo')");
    }
    void TearDown() override
    {
        setFileChooser(nullptr);
        OnlineOrdersTest::TearDown();
    }

    ResultadoImportacao importa(const QString& arquivo) { return importaPedidos(lePlanilhaPedidos(Workbook::open(arquivo))); }
    // As the collector screen runs it: by name, with the file picked in the dialog.
    void importaPorNome(const QString& arquivo)
    {
        setFileChooser([arquivo](const FileDialogCall&) { return arquivo; });
        registerScreens_online_orders();
        EXPECT_EQ(createScreen("ImportaPedidosEcommerce"), nullptr);
    }
    static int conta(const char* table) { return rows(QStringLiteral("SELECT COUNT(*) FROM faunoradb4.") + table)[0].toInt(); }
    // The receipts by order code, with how many each order has.
    static QStringList cuponsPorPedido()
    {
        return rows("SELECT Numero, COUNT(*) FROM faunoradb4.cupomFiscal GROUP BY Numero ORDER BY Numero");
    }
    // The run log in a file of the test's own, for the test's length.
    QString registroDeExecucao()
    {
        const QString registro = folder.filePath("execucao.log");
        qputenv("FAUNORA_RUN_LOG", registro.toLocal8Bit());
        return registro;
    }
    static QString lido(const QString& arquivo) { return QString::fromUtf8(fileContents(arquivo)); }
    // A geocoding service taking `ms` an address.
    void geocodificadorLento(int ms) { geocoder.respond({200, geocodeAnswer("-23.5500", "-46.6300"), "application/xml", ms}); }
};

const QString kTrava = QStringLiteral("faunoradb4.importaPedidosEcommerce");
const QString kOutraImportacao = QStringLiteral("Outra importação de pedidos está em andamento: nenhum pedido foi importado"
                                                " agora. Espere ela terminar e importe de novo, se precisar.");

} // namespace

TEST_F(OrderImport, ANewOrderWritesItsReceiptOrderCustomerAndLines)
{
    const QString arquivo = planilha({linhaPedido("100234", {{"nome", "Ana D'Avila"}})},
                                     {{"100234", 2001.0, "Pagamento Aprovado", 2.0, "99,80", 49.9},
                                      {"100234", 2002.0, "Pagamento Aprovado", 1.0, 50.1, "50,10"}});
    const ResultadoImportacao r = importa(arquivo);
    EXPECT_EQ(r.novos, 1);
    EXPECT_EQ(r.linhas, 2);
    EXPECT_EQ(r.mensagem(), "");

    EXPECT_EQ(rows("SELECT DataHora, DataHoraServidor, Numero, Observacao, QuantidadeItens, DescricaoTipoDocumento,"
                   " DescricaoTipoOperacao, ValorBruto, ValorFrete, ValorLiquido, CodigoLoja, CPFCliente, NumeroPDV,"
                   " situacao, NumeroLoja, ChaveNFCe FROM faunoradb4.cupomFiscal"),
              QStringList{"2024-03-12T00:00:00.000|2024-03-12T00:00:00.000|100234|PARCELAS: 3|3|ECOMMERCE|"
                          "Pagamento Aprovado|149.9|12.5|162.4|11222333000951|12345678909|9999|A|17|"});
    EXPECT_EQ(rows("SELECT * FROM faunoradb4.eCommercePedido"),
              QStringList{"PEDIDO|100234||Pagamento Aprovado|Ana DAvila|C77|Cartao|ok|2024-03-12|Nao|BEMVINDO|"
                          "2024-03-15|ana@exemplo.com|Ana|Rua Augusta|100|Consolacao|Sao Paulo|SP|01305000|Brasil|"
                          "ap 3|11|987654321|Propria||149.9|0|12.5|0|0|0|162.4|0|3|T1|||||site|https://loja||12345678909|0|0|"
                          "1|9|Padrao|0||2|4|5|2|3|credito|visa|14:35|"
                          "-23.5500|-46.6300|NOVO|5|LJ05 PAULISTA"});
    EXPECT_EQ(rows("SELECT codigo, nome, cpf, rg, datanascimento, sexo, endereco, numero_end, bairro, cidade,"
                   " cidade_ibge, cep, uf, end_complemento, contato, ddd, tel_complemento, telefone, tipoclassificador,"
                   " classificador, email, DataModificacao, loja, ddd_celular, celular, ultimaCompra, ultimaLoja"
                   " FROM faunoradb4.clientes"),
              QStringList{"100234|Ana DAvila|12345678909|12345678909|2000-01-01|1|Rua Augusta|100|Consolacao|"
                          "Sao Paulo|3550308|01305000|SP|ap 3|Ana DAvila|11||987654321|CLIENTE FIDELIDADE|UPA|"
                          "ana@exemplo.com|2024-03-13T10:00:00.000|17|11|987654321|2024-03-12|ECOMMERCE"})
        << "a new customer has bought too: the order's day and the online shop";
    EXPECT_EQ(rows("SELECT CodigoAlternativo, CodigoProduto, i.DescricaoTipoOperacao, IdentificacaoVendedor, numeroItem,"
                   " i.Observacao, Quantidade, ValorTotalBruto, ValorTotalLiquido, ValorUnitarioBruto, ValorUnitarioLiquido"
                   " FROM faunoradb4.cupomFiscalItens i JOIN faunoradb4.cupomFiscal c USING (idcupomFiscal)"
                   " WHERE c.Numero = '100234' ORDER BY CodigoProduto"),
              (QStringList{"7891000100103|2001|ECOMMERCE|99999999999|1|Pagamento Aprovado|2|99.8|99.8|49.9|49.9",
                           "|2002|ECOMMERCE|99999999999|1|Pagamento Aprovado|1|50.1|50.1|50.1|50.1"}));
    ASSERT_EQ(geocoder.requestCount(), 1);
    EXPECT_TRUE(geocoder.requests()[0].target.contains("address=Rua%20Augusta%2C100%2C%20Sao%20Paulo%2C%20Brasil"))
        << geocoder.requests()[0].target.toStdString();
}

TEST_F(OrderImport, ASecondImportOnlyBringsTheStateUpToDate)
{
    const QList<QVariantList> linhas = {{"100234", 2001.0, "Pagamento Aprovado", 2.0, 99.8, 49.9}};
    importa(planilha({linhaPedido("100234")}, linhas));
    execClientes("UPDATE eCommercePedido SET passoPET = 'ACEITO'");
    geocoder.clearRequests();

    const ResultadoImportacao r = importa(planilha({linhaPedido("100234", {{"passo", "Cancelado"}, {"nome", "Outra"}})},
                                                   {{"100234", 2001.0, "Cancelado", 2.0, 99.8, 49.9}}));
    EXPECT_EQ(r.novos, 0);
    EXPECT_EQ(r.conhecidos, 1);
    EXPECT_EQ(geocoder.requestCount(), 0) << "a known order is not geocoded again";
    EXPECT_EQ(conta("cupomFiscal"), 1);
    EXPECT_EQ(conta("eCommercePedido"), 1);
    EXPECT_EQ(conta("clientes"), 1);
    EXPECT_EQ(conta("cupomFiscalItens"), 1);
    EXPECT_EQ(rows("SELECT DescricaoTipoOperacao, situacao FROM faunoradb4.cupomFiscal"), QStringList{"Cancelado|C"});
    EXPECT_EQ(rows("SELECT passo, passoPET, Nome, CodigoLojaResponsavel FROM faunoradb4.eCommercePedido"),
              QStringList{"Cancelado|ACEITO|Ana Souza|5"});
    EXPECT_EQ(rows("SELECT Observacao FROM faunoradb4.cupomFiscalItens"), QStringList{"Cancelado"});

    // Pick-up or a cancelled state ("cAN..." in any case) makes the receipt C; a repeated order in one
    // sheet is new at its first row and known at its second.
    importa(planilha({linhaPedido("100240", {{"retiradaLoja", "Loja Paulista"}}),
                      linhaPedido("100241", {{"passo", "cANCELADO PELA LOJA"}}), linhaPedido("100242"),
                      linhaPedido("100242", {{"passo", "Cancelado"}})}));
    EXPECT_EQ(rows("SELECT Numero, situacao FROM faunoradb4.cupomFiscal WHERE Numero > '100239' ORDER BY Numero"),
              (QStringList{"100240|C", "100241|C", "100242|C"}));

    // A known order whose new state cannot be written keeps the old one and is told as such: it came
    // in before, so it will not come in again as new.
    const ResultadoImportacao longo = importa(planilha({linhaPedido("100234", {{"passo", QString(61, u'x')}})}));
    EXPECT_EQ(rows("SELECT passo FROM faunoradb4.eCommercePedido WHERE codigo = '100234'"), QStringList{"Cancelado"});
    EXPECT_TRUE(longo.pedidosRecusados.isEmpty());
    EXPECT_EQ(longo.mensagem(), "Pedidos já importados cuja situação não foi atualizada (a próxima importação tenta de"
                                " novo):\r\n100234: passo: texto acima do limite de 60 caracteres");
}

TEST_F(OrderImport, AKnownCustomerKeepsNamePhonesAndClass)
{
    execClientes("INSERT INTO clientes (nome, cpf, ddd, telefone, ddd_celular, celular, tipoclassificador,"
                 " classificador, loja, cidade, cep, DataModificacao, DataSincronia) VALUES ('ANA SOUZA', '12345678909',"
                 " NULL, NULL, '19', '991112222', 'CLIENTE FIDELIDADE', 'GATOS', 3, 'CAMPINAS', '13010100',"
                 " '2024-01-01 08:00:00', '2024-01-02 08:00:00')");
    importa(planilha({linhaPedido("100234", {{"cidade", "Cidade Nova"}, {"cep", 1310100.0}})}));
    EXPECT_EQ(rows("SELECT nome, ddd, telefone, ddd_celular, celular, classificador, loja, email, ultimaCompra,"
                   " ultimaLoja, endereco, cidade, cidade_ibge IS NULL, cep, DataModificacao, DataSincronia"
                   " FROM faunoradb4.clientes"),
              QStringList{"ANA SOUZA|||19|991112222|GATOS|3|ana@exemplo.com|2024-03-12|ECOMMERCE|Rua Augusta|"
                          "Cidade Nova|1|01310100|2024-01-01T08:00:00.000|2024-01-02T08:00:00.000"});
    EXPECT_EQ(rows("SELECT cep FROM faunoradb4.eCommercePedido"), QStringList{"1310100"}) << "the order keeps the cell";
}

TEST_F(OrderImport, APhoneWithTheShopsDashIsWrittenAsTheShopGivesIt)
{
    // The platform writes a mobile as "99999-9999"; the customer upkeep of the batch robot takes the
    // dash out later, so the order must not be refused for it.
    const ResultadoImportacao r = importa(planilha({linhaPedido("100250", {{"telefone", "99876-5432"}})}));
    EXPECT_EQ(r.novos, 1);
    EXPECT_EQ(r.mensagem(), "");
    EXPECT_EQ(rows("SELECT ddd, telefone, ddd_celular, celular FROM faunoradb4.clientes"),
              QStringList{"11|99876-5432|11|99876-5432"});
    EXPECT_EQ(rows("SELECT telefone FROM faunoradb4.eCommercePedido"), QStringList{"99876-5432"});
}

TEST_F(OrderImport, EmptyTextCellsAreWrittenAsEmptyTexts)
{
    // Buyers without a CPF, a house number or a phone on the platform: their orders go in with the
    // empty text there (also in a text column that may hold NULL), and a day left empty stays NULL.
    const Celulas vazias = {{"numeroEndereco", ""}, {"dddTelefone", QVariant()}, {"telefone", ""}, {"tipo", QVariant()},
                            {"metodoPagamento", ""}};
    Celulas semCpf = vazias;
    semCpf.insert("cpf", QVariant());
    const ResultadoImportacao r = importa(planilha({linhaPedido("600001", semCpf), linhaPedido("600002", vazias)}));
    EXPECT_EQ(r.novos, 2);
    EXPECT_EQ(r.mensagem(), "");
    EXPECT_EQ(rows("SELECT CPFCliente = '' FROM faunoradb4.cupomFiscal ORDER BY Numero"), (QStringList{"1", "0"}));
    EXPECT_EQ(rows("SELECT cpf = '', numeroEndereco = '', dddTelefone = '', telefone = '', tipo = '', metodoPagamento = '',"
                   " dataFaturamento IS NULL FROM faunoradb4.eCommercePedido ORDER BY codigo"),
              (QStringList{"1|1|1|1|1|1|1", "0|1|1|1|1|1|1"}));
    EXPECT_EQ(rows("SELECT cpf, numero_end = '', ddd = '', telefone = '', ddd_celular = '', celular = ''"
                   " FROM faunoradb4.clientes"),
              QStringList{"12345678909|1|1|1|1|1"});
}

TEST_F(OrderImport, OrdersWithoutACpfWriteNoCustomerAndTheRunLogSaysSoOnce)
{
    // The customer's key is the CPF: two buyers without one must not end as one customer, nor take
    // the row another buyer without one left.
    const QString registro = registroDeExecucao();
    const auto semRegistro = qScopeGuard([] { qunsetenv("FAUNORA_RUN_LOG"); });
    execClientes("INSERT INTO clientes (nome, cpf, endereco, email) VALUES ('CLIENTE ANTIGO', '', 'Rua Velha', 'antigo@x.com')");
    const QString arquivo = planilha({linhaPedido("100901", {{"cpf", QVariant()}, {"nome", "Bia"}, {"email", "bia@x.com"}}),
                                      linhaPedido("100902", {{"cpf", "   "}, {"nome", "Caio"}, {"endereco", "Rua B"},
                                                             {"email", "caio@x.com"}}),
                                      linhaPedido("100903")},
                                     {{"100901", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0},
                                      {"100902", 2001.0, "Pagamento Aprovado", 2.0, 20.0, 10.0}});
    const ResultadoImportacao r = importa(arquivo);
    EXPECT_EQ(r.novos, 3);
    EXPECT_EQ(r.linhas, 2);
    EXPECT_EQ(r.mensagem(), "");
    EXPECT_EQ(cuponsPorPedido(), (QStringList{"100901|1", "100902|1", "100903|1"}));
    EXPECT_EQ(rows("SELECT codigo FROM faunoradb4.eCommercePedido ORDER BY codigo"),
              (QStringList{"100901", "100902", "100903"}));
    const QStringList clientes = {"CLIENTE ANTIGO||Rua Velha|antigo@x.com", "Ana Souza|12345678909|Rua Augusta|ana@exemplo.com"};
    EXPECT_EQ(rows("SELECT nome, cpf, endereco, email FROM faunoradb4.clientes ORDER BY idcliente"), clientes);

    // Imported again, the orders are known: no customer is written, nothing more is said.
    importa(arquivo);
    EXPECT_EQ(rows("SELECT nome, cpf, endereco, email FROM faunoradb4.clientes ORDER BY idcliente"), clientes);
    const QString log = lido(registro);
    for (const char* pedido : {"100901", "100902"})
        EXPECT_EQ(log.count(QStringLiteral("Importa Pedidos e Clientes: pedido %1 sem CPF: gravado sem cadastro de cliente.")
                                .arg(QLatin1String(pedido))),
                  1)
            << log.toStdString();
    EXPECT_FALSE(log.contains("100903")) << log.toStdString();
}

TEST_F(OrderImport, TwoImportsAtOnceWriteEachOrderOnceAndTheSecondIsTold)
{
    // Two computers import the same workbook while the geocoder takes 1.5 s an address: the first
    // holds the run, the second is told at once and writes nothing.
    geocodificadorLento(1500);
    const PlanilhaPedidos pedidos = lePlanilhaPedidos(Workbook::open(
        planilha({linhaPedido("100601"), linhaPedido("100602")}, {{"100601", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0},
                                                                  {"100602", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0}})));
    std::optional<ResultadoImportacao> resultados[2];
    QString recusas[2];
    std::thread computadores[2];
    for (int c = 0; c < 2; ++c)
        computadores[c] = std::thread([&, c] {
            try {
                resultados[c] = importaPedidos(pedidos);
            } catch (const RefusedInput& e) {
                recusas[c] = e.text();
            }
        });
    for (std::thread& t : computadores)
        t.join();

    EXPECT_EQ(cuponsPorPedido(), (QStringList{"100601|1", "100602|1"}));
    EXPECT_EQ(conta("eCommercePedido"), 2);
    EXPECT_EQ(conta("cupomFiscalItens"), 2);
    EXPECT_EQ(geocoder.requestCount(), 2) << "the second import asked nothing";
    ASSERT_NE(resultados[0].has_value(), resultados[1].has_value()) << "exactly one import ran";
    const int primeiro = resultados[0] ? 0 : 1;
    EXPECT_EQ(resultados[primeiro]->novos, 2);
    EXPECT_EQ(resultados[primeiro]->mensagem(), "");
    EXPECT_EQ(recusas[1 - primeiro], kOutraImportacao);

    // Once the first has ended, an import runs again (and finds every order known).
    const ResultadoImportacao depois = importaPedidos(pedidos);
    EXPECT_EQ(depois.conhecidos, 2);
    EXPECT_EQ(cuponsPorPedido(), (QStringList{"100601|1", "100602|1"}));
}

TEST_F(OrderImport, AnOrderImportedSinceTheRunBeganIsNamedAndNotWrittenAgain)
{
    // The receipts a run reads at its start may be out of date by the time its block is written
    // (another computer's run whose lock went with a dropped connection): the write itself checks.
    geocodificadorLento(500);
    const PlanilhaPedidos pedidos = lePlanilhaPedidos(Workbook::open(planilha(
        {linhaPedido("100701"), linhaPedido("100702")}, {{"100702", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0}})));
    std::optional<ResultadoImportacao> r;
    std::thread importacao([&] { r = importaPedidos(pedidos); });
    const bool geocodificando = geocoder.waitForRequests(1, 5000);
    execClientes("INSERT INTO cupomFiscal (NumeroLoja, DataHora, Numero, DescricaoTipoDocumento) VALUES"
                 " (17, '2024-03-12', '100702', 'ECOMMERCE')");
    importacao.join();
    ASSERT_TRUE(geocodificando);
    ASSERT_TRUE(r);

    EXPECT_EQ(cuponsPorPedido(), (QStringList{"100701|1", "100702|1"}));
    EXPECT_EQ(rows("SELECT codigo FROM faunoradb4.eCommercePedido"), QStringList{"100701"});
    EXPECT_EQ(r->novos, 1);
    EXPECT_EQ(r->pedidosJaImportados, QStringList{"100702"});
    EXPECT_TRUE(r->pedidosRecusados.isEmpty()) << r->pedidosRecusados.join(" / ").toStdString();
    EXPECT_EQ(r->mensagem(), "Pedidos já importados por outra importação enquanto esta corria (não foram gravados de"
                             " novo):\r\n100702");
    EXPECT_EQ(rows("SELECT c.Numero, i.Quantidade FROM faunoradb4.cupomFiscalItens i JOIN faunoradb4.cupomFiscal c"
                   " USING (idcupomFiscal)"),
              QStringList{"100702|1"})
        << "its line went onto the receipt that was there";

    // The key itself: a second receipt of an online order is refused, a till's receipt number is not.
    CentralDb db(testCnStringClientes());
    try {
        db.execute("INSERT INTO cupomFiscal (NumeroLoja, DataHora, Numero, DescricaoTipoDocumento) VALUES"
                   " (17, '2024-03-12', '100701', 'ECOMMERCE')");
        ADD_FAILURE() << "a second receipt of order 100701 was written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.duplicateKey()) << e.what();
    }
    execClientes("INSERT INTO cupomFiscal (NumeroLoja, DataHora, Numero, DescricaoTipoDocumento) VALUES"
                 " (11, '2024-03-12', '100701', 'NFCE'), (12, '2024-03-12', '100701', 'NFCE')");
    EXPECT_EQ(conta("cupomFiscal"), 4);
}

TEST_F(OrderImport, AnImportWhileAnotherRunsIsToldAndWritesNothing)
{
    const QString registro = registroDeExecucao();
    const auto semRegistro = qScopeGuard([] { qunsetenv("FAUNORA_RUN_LOG"); });
    const QString arquivo = planilha({linhaPedido("100801")});
    {
        // Another computer's import, holding the run.
        CentralDb outro(testCnStringClientes());
        const std::unique_ptr<NamedLock> vez = NamedLock::tryTake(outro, kTrava, "Outra importação");
        ASSERT_TRUE(vez);
        importaPorNome(arquivo);
        EXPECT_EQ(ui.prompts(), QStringList{kOutraImportacao});

        // Nobody at the screen: the same words go to the run log.
        setUnattended(true);
        setUiResponder(nullptr);
        {
            const auto deVolta = qScopeGuard([this] {
                setUiResponder(&ui);
                setUnattended(false);
            });
            importaPorNome(arquivo);
        }
        EXPECT_TRUE(lido(registro).contains("[Importa Pedidos e Clientes] " + kOutraImportacao)) << lido(registro).toStdString();
        EXPECT_EQ(conta("cupomFiscal") + conta("eCommercePedido") + conta("clientes"), 0);
        EXPECT_EQ(geocoder.requestCount(), 0);
    }
    importaPorNome(arquivo);
    EXPECT_EQ(cuponsPorPedido(), QStringList{"100801|1"});
    EXPECT_EQ(ui.msgBoxes().size(), 1) << "the run once the other had ended said nothing";
}

// The run's lock went with its connection (a restart, the server's idle time-out, a kill) while it
// geocoded: it stops before its next write, says so naming the import, and writes nothing more; the
// next import brings each order in once.
TEST_F(OrderImport, AnImportWhoseLockIsLostWritesNothingMoreAndTheNextBringsEachOrderOnce)
{
    geocodificadorLento(1000);
    const PlanilhaPedidos pedidos = lePlanilhaPedidos(Workbook::open(
        planilha({linhaPedido("100901"), linhaPedido("100902")}, {{"100901", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0},
                                                                  {"100902", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0}})));
    const QString perdida = runUntilLockLost(
        kTrava, [this] { return geocoder.waitForRequests(1, 10000); }, [&pedidos] { importaPedidos(pedidos); });
    EXPECT_TRUE(perdida.startsWith("Importa Pedidos e Clientes: a trava \"faunoradb4.importaPedidosEcommerce\" desta"
                                   " execução no servidor central se perdeu ("))
        << perdida.toStdString();
    EXPECT_EQ(conta("cupomFiscal") + conta("eCommercePedido") + conta("clientes") + conta("cupomFiscalItens"), 0);

    geocoder.respond({200, geocodeAnswer("-23.5500", "-46.6300"), "application/xml", 0});
    EXPECT_EQ(importaPedidos(pedidos).novos, 2);
    EXPECT_EQ(cuponsPorPedido(), (QStringList{"100901|1", "100902|1"}));
    EXPECT_EQ(conta("cupomFiscalItens"), 2);
}

TEST_F(OrderImport, AnOrderThatCannotBeWrittenLeavesNothingAndTheNextGoesIn)
{
    geocoder.enqueue({503, "indisponivel"});
    const QString arquivo = planilha({linhaPedido("100301"), linhaPedido("100302"),
                                      linhaPedido("100303", {{"subtotal", QVariant()}, {"telefone", "1198765432100"}}),
                                      linhaPedido("100304", {{"total", 1e12}})},
                                     {{"100301", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0},
                                      {"100302", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0},
                                      {"999999", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0}});
    importaPorNome(arquivo);
    EXPECT_EQ(rows("SELECT codigo FROM faunoradb4.eCommercePedido"), QStringList{"100302"});
    EXPECT_EQ(rows("SELECT Numero FROM faunoradb4.cupomFiscal"), QStringList{"100302"});
    EXPECT_EQ(conta("clientes"), 1);
    EXPECT_EQ(conta("cupomFiscalItens"), 1);
    EXPECT_EQ(geocoder.requestCount(), 2) << "no geocoding for an order that cannot be written";
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Importa Pedidos e Clientes");
    const QString texto = ui.lastPrompt();
    EXPECT_TRUE(texto.startsWith("Pedidos não importados (a próxima importação os traz como novos):\r\n100301: o serviço"
                                 " de geocodificação recusou o pedido (código 503)\r\n"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("\r\n100303: subtotal em branco; telefone: texto acima do limite de 10 caracteres\r\n"
                               "100304: total: valor acima do limite\r\n"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Itens da planilha Itens não gravados:\r\n"
                               "linha 2, pedido 100301: o pedido não tem cupom (não foi importado)\r\n"
                               "linha 4, pedido 999999: o pedido não tem cupom (não foi importado)"))
        << texto.toStdString();

    // The next import takes the skipped order as new.
    ui.clear();
    importaPorNome(arquivo);
    EXPECT_EQ(conta("eCommercePedido"), 2);
    EXPECT_EQ(conta("cupomFiscalItens"), 2);
}

TEST_F(OrderImport, OrdersTheDatabaseRefusesLeaveNothingAndTheirBlockGoesInWithoutThem)
{
    // A refusal no check foresees: the server's own rule on one customer. Staff read the cause; the
    // server's text goes to the run log.
    QTemporaryDir pasta;
    const QString registro = pasta.filePath("execucao.log");
    qputenv("FAUNORA_RUN_LOG", registro.toLocal8Bit());
    const auto semRegistro = qScopeGuard([] { qunsetenv("FAUNORA_RUN_LOG"); });
    execClientes("CREATE TRIGGER recusa_cliente BEFORE INSERT ON clientes FOR EACH ROW"
                 " IF NEW.nome = 'RECUSADO' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cliente recusado'; END IF");
    const auto semGatilho = qScopeGuard([] { execClientes("DROP TRIGGER IF EXISTS recusa_cliente"); });
    const ResultadoImportacao r = importa(planilha(
        {linhaPedido("100501"), linhaPedido("100502", {{"nome", "RECUSADO"}, {"cpf", "52998224725"}}), linhaPedido("100503")},
        {{"100502", 2001.0, "Pagamento Aprovado", 1.0, 10.0, 10.0}}));
    EXPECT_EQ(r.novos, 2);
    EXPECT_EQ(rows("SELECT Numero FROM faunoradb4.cupomFiscal ORDER BY Numero"), (QStringList{"100501", "100503"}));
    EXPECT_EQ(rows("SELECT codigo FROM faunoradb4.eCommercePedido ORDER BY codigo"), (QStringList{"100501", "100503"}));
    EXPECT_EQ(r.pedidosRecusados, QStringList{"100502: o banco de dados recusou a gravação (o motivo técnico está no registro"
                                              " de execução)"});
    QFile log(registro);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromLocal8Bit(log.readAll());
    EXPECT_TRUE(linhas.contains("Importa Pedidos e Clientes: pedido 100502 recusado pelo banco de dados: ")) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains("cliente recusado")) << linhas.toStdString();
    EXPECT_EQ(r.linhasRecusadas, QStringList{"linha 2, pedido 100502: o pedido não tem cupom (não foi importado)"});
}

TEST_F(OrderImport, AGeocodingServiceThatTimesOutThreeTimesInARowIsAskedNoMore)
{
    // Answers that come after the time-out; one in time between them breaks the row.
    qputenv("FAUNORA_GEOCODING_TIMEOUT", "1");
    const HttpStubReply tarde{200, geocodeAnswer("-23.5500", "-46.6300"), "application/xml", 2500};
    geocoder.enqueue(tarde);
    geocoder.enqueue(tarde);
    geocoder.enqueue(geocodeReply("-23.5500", "-46.6300"));
    geocoder.respond(tarde);
    QList<QVariantList> pedidos;
    for (int n = 1; n <= 8; ++n)
        pedidos << linhaPedido(QStringLiteral("70000%1").arg(n));
    const ResultadoImportacao r = importa(planilha(pedidos));
    EXPECT_EQ(geocoder.requestCount(), 6) << "the last two orders wait for nothing";
    EXPECT_EQ(r.novos, 1);
    EXPECT_EQ(rows("SELECT codigo FROM faunoradb4.eCommercePedido"), QStringList{"700003"});
    ASSERT_EQ(r.pedidosRecusados.size(), 7);
    for (const int n : {0, 1, 2, 3, 4})
        EXPECT_TRUE(r.pedidosRecusados[n].contains(": o serviço de geocodificação não respondeu (")) << n;
    const QString naoConsultado = QStringLiteral(": o serviço de geocodificação não foi consultado (não respondeu a tempo 3"
                                                 " vezes seguidas)");
    EXPECT_EQ(r.pedidosRecusados.mid(5), (QStringList{"700007" + naoConsultado, "700008" + naoConsultado}));
}

// An order the geocoding service gave no position for names why: "não respondeu" was said of an
// answer refused for its size, of one the XML guard refused and of a refusal of the service alike.
// Only an answer after the time-out is the service not answering.
TEST_F(OrderImport, AGeocodingFailureIsToldForWhatItIs)
{
    qputenv("FAUNORA_GEOCODING_TIMEOUT", "1");
    const struct {
        const char* pedido;
        HttpStubReply resposta;
        const char* motivo;
    } casos[] = {
        {"800001", {200, "<GeocodeResponse>" + QByteArray(4 * 1024 * 1024, ' ') + "</GeocodeResponse>", "application/xml"},
         "a resposta do serviço de geocodificação é grande demais"},
        {"800002", {200, "<GeocodeResponse>" + QByteArray("<a/>").repeated(60000) + "</GeocodeResponse>", "application/xml"},
         "a resposta do serviço de geocodificação tem mais de 50.000 elementos"},
        {"800003", {503, "indisponivel"}, "o serviço de geocodificação recusou o pedido (código 503)"},
        {"800004", {200, geocodeAnswer("-23.5500", "-46.6300"), "application/xml", 2500},
         "o serviço de geocodificação não respondeu (tempo esgotado)"},
    };
    QList<QVariantList> pedidos;
    QStringList esperados;
    for (const auto& c : casos) {
        geocoder.enqueue(c.resposta);
        pedidos << linhaPedido(c.pedido);
        esperados << QString::fromUtf8(c.pedido) + QStringLiteral(": ") + QString::fromUtf8(c.motivo);
    }
    const ResultadoImportacao r = importa(planilha(pedidos));
    qunsetenv("FAUNORA_GEOCODING_TIMEOUT");
    EXPECT_EQ(r.novos, 0);
    EXPECT_EQ(r.pedidosRecusados, esperados);
    EXPECT_EQ(conta("cupomFiscal") + conta("eCommercePedido") + conta("clientes"), 0);
}

TEST_F(OrderImport, ServiceAnswersAndCellsAreTakenAsValuesOnly)
{
    geocoder.enqueue(geocodeReply("-23.55'; DROP TABLE clientes; --", "-46.63"));
    importa(planilha({linhaPedido("1'; DELETE FROM cupomFiscal; --", {{"email", "x'@y.com"}})}));
    EXPECT_EQ(rows("SELECT codigo, email, Latitude, Longitude, CodigoLojaResponsavel FROM faunoradb4.eCommercePedido"),
              QStringList{"1'; DELETE FROM cupomFiscal; --|x'@y.com|0|-46.63|17"});
    EXPECT_EQ(rows("SELECT codigo IS NULL FROM faunoradb4.clientes"), QStringList{"1"}) << "a code that is no number";
    EXPECT_EQ(conta("cupomFiscal"), 1);
}

TEST_F(OrderImport, NothingIsWrittenWhenTheFileOrTheSettingsFail)
{
    QVariantList header = cabecalhoPedidos();
    header.removeAll("horaPedido");
    QVariantList row = linhaPedido("100401");
    row.removeLast();
    importaPorNome(planilha({row}, {}, header));
    EXPECT_EQ(ui.lastPrompt(), "A coluna \"horaPedido\" não foi encontrada na planilha \"pedidos\".\r\n\r\n"
                               "Nenhum pedido foi importado.");

    qputenv("FAUNORA_NUMERO_LOJA_ECOMMERCE", "17");
    importaPorNome(planilha({linhaPedido("100401")}));
    EXPECT_EQ(ui.lastPrompt(), "A configuração FAUNORA_NUMERO_LOJA_ECOMMERCE (o número da loja virtual no ERP) deve"
                               " ter 9 dígitos: nenhum pedido foi importado.");

    importaPorNome(QString()); // the dialog cancelled
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(conta("cupomFiscal") + conta("eCommercePedido") + conta("clientes"), 0);
    EXPECT_EQ(geocoder.requestCount(), 0);

    // An order sheet without rows opens no database at all.
    CnStringClientes = "Server=127.0.0.1;Port=9;Database=x;User=x;Password=x;";
    EXPECT_EQ(importa(planilha({})).mensagem(), "");
}

// An online shop registered this year has a CNPJ with letters, and the import took only 14 digits: it
// imported nothing. The shop's CNPJ is taken as the layout writes it (typed in small letters, it is
// written in capitals); anything else is refused before an order is read or written.
TEST_F(OrderImport, TheShopsCnpjIsTakenAsTheLayoutWritesItLettersIncluded)
{
    const struct {
        const char* configurado;
        const char* gravado; // null: refused
    } casos[] = {
        {"12ABC34501DE35", "12ABC34501DE35"},
        {"12abc34501de35", "12ABC34501DE35"},
        {" 11222333000181 ", "11222333000181"},
        {"12.ABC.345/01DE-35", nullptr},
        {"12ABC34501DEA5", nullptr}, // a letter in the check digits
        {"12ABC34501DE3", nullptr},
        {"", nullptr},
    };
    const QString recusa = QString::fromUtf8("A configuração FAUNORA_CNPJ_ECOMMERCE (o CNPJ da loja virtual) deve ser um"
                                             " CNPJ sem pontuação, 12 dígitos ou letras e 2 dígitos verificadores: nenhum"
                                             " pedido foi importado.");
    int numero = 100500;
    for (const auto& c : casos) {
        qputenv("FAUNORA_CNPJ_ECOMMERCE", c.configurado);
        const QString codigo = QString::number(++numero);
        ui.clear();
        importaPorNome(planilha({linhaPedido(codigo)}, {{codigo, 2001.0, "Pagamento Aprovado", 1.0, 49.9, 49.9}}));
        const QStringList cupom = rows("SELECT CodigoLoja FROM faunoradb4.cupomFiscal WHERE Numero = ?", {codigo});
        if (!c.gravado) {
            EXPECT_EQ(ui.lastPrompt(), recusa) << c.configurado;
            EXPECT_TRUE(cupom.isEmpty()) << c.configurado;
            continue;
        }
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.configurado << ": " << ui.lastPrompt().toStdString();
        EXPECT_EQ(cupom, QStringList{c.gravado}) << c.configurado;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM faunoradb4.cupomFiscalItens i JOIN faunoradb4.cupomFiscal c"
                       " USING (idcupomFiscal) WHERE c.Numero = ?", {codigo}),
                  QStringList{"1"}) << c.configurado << ": its line too";
    }
    EXPECT_EQ(conta("eCommercePedido"), 3);
}
