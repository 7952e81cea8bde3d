// The import of the shop platform's workbook into the receipt, order, customer and line tables, with
// the geocoding peer on loopback: what a new order writes, what a later import changes, and what an
// order that cannot be written leaves behind (nothing) and says.
#include "OnlineOrdersTest.h"
#include "online_orders/ImportaPedidosEcommerce.h"
#include "platform/FileDialog.h"
#include "platform/ScreenRegistry.h"
#include "platform/Workbook.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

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
};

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
    const ResultadoImportacao r = importa(planilha({linhaPedido("600001", {{"cpf", QVariant()}, {"numeroEndereco", ""},
                                                                         {"dddTelefone", QVariant()}, {"telefone", ""},
                                                                         {"tipo", QVariant()}, {"metodoPagamento", ""}})}));
    EXPECT_EQ(r.novos, 1);
    EXPECT_EQ(r.mensagem(), "");
    EXPECT_EQ(rows("SELECT CPFCliente = '' FROM faunoradb4.cupomFiscal"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT cpf = '', numeroEndereco = '', dddTelefone = '', telefone = '', tipo = '', metodoPagamento = '',"
                   " dataFaturamento IS NULL FROM faunoradb4.eCommercePedido"),
              QStringList{"1|1|1|1|1|1|1"});
    EXPECT_EQ(rows("SELECT cpf = '', rg = '', numero_end = '', ddd = '', telefone = '', ddd_celular = '', celular = ''"
                   " FROM faunoradb4.clientes"),
              QStringList{"1|1|1|1|1|1|1"});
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
                                 " de geocodificação não respondeu ("))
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
