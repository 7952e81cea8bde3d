// The demo's online orders as scripts/run lays them out: the demo workbook, made by its script, goes in
// whole through the import with the demo's own geocoding service, each order reaches the store the
// README names, and store A's list shows its orders.
#include "online_orders/EcommercePedidos.h"
#include "online_orders/ImportaPedidosEcommerce.h"
#include "online_orders/OrderList.h"
#include "online_orders/ShopWorkbook.h"
#include "platform/FileDialog.h"
#include "platform/ScreenRegistry.h"
#include "platform/Workbook.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/CpfKeyWaiting.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_online_orders();
}

namespace {

const QString kSource = QStringLiteral(FAUNORA_TEST_SOURCE_DIR);

class DemoOrders : public CoreDbTest {
protected:
    static void SetUpTestSuite() { s_demo = reloadCentralDatabase(true); }
    static void TearDownTestSuite()
    {
        if (s_demo)
            reloadCentralDatabase(false);
    }
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        if (!s_demo)
            GTEST_SKIP() << "the demo chain could not be loaded";
        geocoder.start("/usr/bin/python3", {kSource + "/scripts/lib/demo-geocoder.py",
                                            kSource + "/db/demo/shop/geocodificacao.txt", dir.filePath("port")});
        ASSERT_TRUE(geocoder.waitForReadyRead(10000)) << "the service says its port once it listens";
        qputenv("FAUNORA_GEOCODING_URL", "http://127.0.0.1:" + geocoder.readLine().trimmed());
        qputenv("FAUNORA_CNPJ_ECOMMERCE", "11222333000951");
        qputenv("FAUNORA_NUMERO_LOJA_ECOMMERCE", "000000017");
    }
    void TearDown() override
    {
        geocoder.kill();
        geocoder.waitForFinished();
        for (const char* name : {"FAUNORA_GEOCODING_URL", "FAUNORA_CNPJ_ECOMMERCE", "FAUNORA_NUMERO_LOJA_ECOMMERCE"})
            qunsetenv(name);
        CoreDbTest::TearDown();
    }

    // The demo workbook, as its script makes it.
    QString demoWorkbook() const
    {
        const QString arquivo = dir.filePath("PlanilhaPedidosEcommerce.xlsx");
        EXPECT_EQ(QProcess::execute("/usr/bin/python3", {kSource + "/scripts/lib/demo-shop-workbook.py",
                                                         kSource + "/db/demo/shop/pedidos.txt",
                                                         kSource + "/db/demo/shop/itens.txt", arquivo}),
                  0);
        return arquivo;
    }

    static inline bool s_demo = false;
    QTemporaryDir dir;
    QProcess geocoder;
};

} // namespace

TEST_F(DemoOrders, TheDemoWorkbookGoesInAndEachOrderReachesItsStore)
{
    const ResultadoImportacao r = importaPedidos(lePlanilhaPedidos(Workbook::open(demoWorkbook())));
    EXPECT_EQ(r.mensagem(), "");
    EXPECT_EQ(r.novos, 7);
    EXPECT_EQ(r.linhas, 10);
    EXPECT_EQ(rowsProdutos("SELECT codigo, CodigoLojaResponsavel, passoPET FROM faunoradb4.eCommercePedido"
                           " WHERE codigo LIKE '1002%' ORDER BY codigo"),
              (QStringList{"100231|2|NOVO", "100232|1|NOVO", "100233|5|NOVO", "100234|17|NOVO", "100235|1|NOVO",
                           "100236|1|NOVO", "100237|17|NOVO"}));
    EXPECT_EQ(rowsProdutos("SELECT situacao FROM faunoradb4.cupomFiscal WHERE Numero = '100235'"), QStringList{"C"})
        << "collected in a store";
    EXPECT_EQ(rowsProdutos("SELECT nome, ultimaLoja FROM faunoradb4.clientes WHERE cpf = '12345678909'"),
              QStringList{"MARIA SILVA|ECOMMERCE"});

    // The CPF the README gives as new at the kiosk is still new once the orders are in.
    QFile readme(kSource + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch novo =
        QRegularExpression("`(\\d{3})\\.(\\d{3})\\.(\\d{3})-(\\d{2})` is new").match(QString::fromUtf8(readme.readAll()));
    ASSERT_TRUE(novo.hasMatch());
    const QString cpfNovo = novo.captured(1) + novo.captured(2) + novo.captured(3) + novo.captured(4);
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM faunoradb4.clientes WHERE cpf = ?", {cpfNovo}), QStringList{"0"}) << cpfNovo.toStdString();

    QStringList lojaA;
    for (const QStringList& linha : pedidosDaLoja(filtroLoja(1)))
        lojaA << linha.value(0) + ' ' + linha.value(3) + ' ' + linha.value(4);
    EXPECT_EQ(lojaA, (QStringList{"100232 RACAO GATOS CASTRADOS SALMAO 1KG NÃO",
                                  "100235 TAPETE HIGIENICO 30 UNIDADES SIM"}));
}

TEST_F(DemoOrders, TheGalleryOpensTheOrderDialogOnADemoOrder)
{
    ScriptedUi ui;
    registerScreens_online_orders();
    const DemoHandOver entrega = demoHandOver("EcommercePedidoAceitaRecusa");
    ASSERT_TRUE(entrega);
    EXPECT_EQ(entrega(), nullptr);
    std::unique_ptr<QWidget> tela(createScreen("EcommercePedidoAceitaRecusa"));
    ASSERT_TRUE(tela);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "the order is there";
    EXPECT_EQ(tela->findChild<QLabel*>("LBL_NOME")->text(), "ANA SOUZA");
    // What was bought, from the order's receipt.
    auto* itens = tela->findChild<QTableWidget*>("Flex1");
    ASSERT_EQ(itens->rowCount(), 2);
    EXPECT_EQ(itens->item(0, 2)->text(), "RACAO GATOS CASTRADOS SALMAO 1KG");
    EXPECT_EQ(itens->item(1, 5)->text(), "19,90");
    EXPECT_TRUE(tela->findChild<QPushButton*>("CMD_ACEITAR")->isEnabled());
}

// The demo chain as an older chain comes out of the upgrade when two of its customers share a CPF: the
// unique key on it waits. "Importar" at the head office with the shop's workbook then adds no
// customer for a CPF that has one (its oldest customer takes the purchase), where it had added one for
// each order, and one for a CPF that had none.
TEST_F(DemoOrders, AtTheHeadOfficeTheWorkbookAddsNoCustomerForAKnownCpfWhileItsKeyWaits)
{
    CpfKeyWaiting older;
    const QString arquivo = demoWorkbook();
    execClientes("INSERT INTO clientes (nome, cpf) VALUES ('MARIA SILVA REPETIDA', '12345678909')");
    // How many customers each CPF of the workbook has.
    QVariantList cpfs;
    for (const PedidoPlanilha& p : lePlanilhaPedidos(Workbook::open(arquivo)).pedidos)
        cpfs << p.texto("cpf");
    const auto clientesPorCpf = [&cpfs] {
        QStringList contagem;
        for (const QVariant& cpf : cpfs)
            contagem << rowsProdutos("SELECT COUNT(*) FROM faunoradb4.clientes WHERE cpf = ?", {cpf})[0];
        return contagem;
    };
    const QStringList antes = clientesPorCpf();
    ASSERT_TRUE(antes.contains("2")) << "a CPF of the workbook is shared";
    const int total = rowsProdutos("SELECT COUNT(*) FROM faunoradb4.clientes")[0].toInt();

    ScriptedUi ui;
    setFileChooser([arquivo](const FileDialogCall&) { return arquivo; });
    const auto semEscolha = qScopeGuard([] { setFileChooser(nullptr); });
    numLoja = lojaSelecionada = 99;
    EcommercePedidos matriz;
    matriz.show();
    pressAndReleaseOn(child<QPushButton>(&matriz, "cmd_Importar"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.prompts().join("\n").toStdString();

    QStringList esperado = antes;
    for (QString& n : esperado)
        if (n == QLatin1String("0"))
            n = QStringLiteral("1");
    EXPECT_EQ(clientesPorCpf(), esperado);
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM faunoradb4.clientes")[0].toInt(), total + int(antes.count("0")));
    EXPECT_EQ(rowsProdutos("SELECT nome, ultimaLoja, email FROM faunoradb4.clientes WHERE cpf = '12345678909'"
                           " ORDER BY idcliente"),
              (QStringList{"MARIA SILVA|ECOMMERCE|maria@exemplo.com.br", "MARIA SILVA REPETIDA||"}));
}
