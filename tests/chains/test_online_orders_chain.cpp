// The online shop's orders on the demo chain: the shop's workbook imported at the head office sends
// each order to the nearest store whose radius covers its address, that store's list shows the order
// with the workbook's items, and the answer the store gives in the order dialog is what the head
// office's list shows next.
#include "ChainSupport.h"
#include "online_orders/OnlineOrdersTest.h"
#include "support/HttpStub.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrlQuery>

using namespace faunora;
using namespace faunora::test;

namespace {

constexpr int kLoja = 8, kSituacao = 9;

class OnlineOrdersChain : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        if (IsSkipped())
            return;
        qputenv("FAUNORA_GEOCODING_URL", geocoder.url(QString()).toLatin1());
        qputenv("FAUNORA_CNPJ_ECOMMERCE", "11222333000951");
        qputenv("FAUNORA_NUMERO_LOJA_ECOMMERCE", "000000017");
        // The demo geocoding service's positions (db/demo/shop/geocodificacao.txt), in the workbook's
        // order; the last order's address is found nowhere.
        const std::pair<const char*, const char*> posicoes[] = {{"-23.5610", "-46.6605"}, {"-23.5440", "-46.6330"},
                                                                 {"-23.6030", "-46.6870"}, {"-22.9056", "-47.0608"},
                                                                 {"-23.5470", "-46.6410"}, {"-23.5480", "-46.6350"}};
        for (const auto& [lat, lng] : posicoes)
            geocoder.enqueue(geocodeReply(lat, lng));
        geocoder.respond(200, "<?xml version=\"1.0\"?><GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>",
                         "application/xml; charset=UTF-8");
    }
    void TearDown() override
    {
        for (const char* name : {"FAUNORA_GEOCODING_URL", "FAUNORA_CNPJ_ECOMMERCE", "FAUNORA_NUMERO_LOJA_ECOMMERCE"})
            qunsetenv(name);
        ChainTest::TearDown();
    }

    // The shop's workbook of the demo orders, as scripts/run lays it in the program folder.
    QString demoWorkbook() const
    {
        const QString arquivo = home.filePath("PEDIDOS_ECOMMERCE/PlanilhaPedidosEcommerce.xlsx");
        QDir(home.path()).mkpath("PEDIDOS_ECOMMERCE");
        EXPECT_EQ(QProcess::execute("python3", {QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/demo-shop-workbook.py"),
                                                demoPath("shop/pedidos.txt"), demoPath("shop/itens.txt"), arquivo}),
                  0);
        return arquivo;
    }
    // The streets the import asked the geocoding service for, in order.
    QStringList streetsAsked() const
    {
        QStringList ruas;
        for (const HttpStubRequest& r : geocoder.requests())
            ruas << QUrlQuery(QString::fromLatin1(r.query())).queryItemValue("address", QUrl::FullyDecoded).section(u',', 0, 0);
        return ruas;
    }
    // "Atualizar" of the order list, then each line as code, product, quantity, pick-up, store and state.
    static QStringList listed(const OpenScreen& lista)
    {
        lista.click("CMD_ATUALIZAR");
        auto* grade = lista.control<QTableWidget>("Flex_Pedidos");
        QStringList linhas;
        for (int r = 0; r < grade->rowCount(); ++r) {
            QStringList celulas;
            for (int c : {0, 1, 2, 4, kLoja, kSituacao})
                celulas << grade->item(r, c)->text();
            linhas << celulas.join(u'|');
        }
        return linhas;
    }
    static QString badge(const OpenScreen& lista) { return lista.control<QLabel>("lbl_Pedidos")->text(); }

    HttpStub geocoder;
};

TEST_F(OnlineOrdersChain, TheShopsOrdersReachTheNearestStoreWhoseAnswerTheHeadOfficeSees)
{
    const QString planilha = demoWorkbook();

    // The head office imports the shop's workbook.
    startRun("WD");
    {
        OpenScreen central("EcommercePedidos");
        setFileChooser([&planilha](const FileDialogCall&) { return planilha; });
        central.click("cmd_Importar");
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.prompts().join("\n").toStdString();
        EXPECT_EQ(streetsAsked(), (QStringList{"Rua Augusta", "Rua Vinte e Cinco de Marco", "Avenida Santo Amaro",
                                               "Rua Barao de Jaguara", "Rua da Consolacao", "Rua Direita", "Travessa Sem Nome"}));
        // Every store's open orders, each with the store whose radius covers it (the online shop's own
        // store when none does); 100236 awaits its payment and is in no list.
        EXPECT_EQ(listed(central), (QStringList{"100231|1001|1|NÃO|LJ02 JARDIM|NOVO", "100231|1007|3|NÃO|LJ02 JARDIM|NOVO",
                                                "100232|1003|2|NÃO|LJ01 CENTRO|NOVO",
                                                "100233|1015|1|NÃO|LJ05 BOA VISTA|NOVO", "100233|1005|2|NÃO|LJ05 BOA VISTA|NOVO",
                                                "100233|1010|1|NÃO|LJ05 BOA VISTA|NOVO",
                                                "100234|1002|2|NÃO|LJ-ECOMMERCE|NOVO",
                                                "100235|1011|1|SIM|LJ01 CENTRO|NOVO",
                                                "100237|1006|1|NÃO|LJ-ECOMMERCE|NOVO"}));
        EXPECT_EQ(badge(central), "6");
    }

    // Store A sees its two orders, the one to collect in the store marked so.
    startRun("AD");
    OpenScreen loja("EcommercePedidos");
    EXPECT_FALSE(loja.control<QPushButton>("cmd_Importar")->isVisible());
    EXPECT_EQ(listed(loja), (QStringList{"100232|1003|2|NÃO|LJ01 CENTRO|NOVO", "100235|1011|1|SIM|LJ01 CENTRO|NOVO"}));
    EXPECT_EQ(badge(loja), "2");

    // A double-click shows the order as the workbook had it; the store accepts it.
    QStringList detalhe;
    whenModalShows([&detalhe](QWidget* dialogo) {
        EXPECT_EQ(dialogo->objectName(), "EcommercePedidoAceitaRecusa");
        for (const char* nome : {"lbl_Codigo", "LBL_NOME", "LBL_CPF", "LBL_CELULAR", "LBL_ENDERECO", "LBL_CIDADE", "LBL_CEP", "LBL_TOTAL",
                                 "LBL_PARCELAS"})
            detalhe << child<QLabel>(dialogo, nome)->text();
        auto* itens = child<QTableWidget>(dialogo, "Flex1");
        for (int r = 0; r < itens->rowCount(); ++r)
            for (int c = 0; c < 6; ++c)
                detalhe << itens->item(r, c)->text();
        clickAt(child<QPushButton>(dialogo, "CMD_ACEITAR"));
    });
    auto* grade = loja.control<QTableWidget>("Flex_Pedidos");
    doubleClickAt(grade->viewport(), grade->visualItemRect(grade->item(0, 3)).center());
    EXPECT_EQ(detalhe, (QStringList{"100232", "MARCOS DAVILA", "CPF: 11144477735", "Fone: 11-987650002",
                                    "Endereço: Rua Vinte e Cinco de Marco, 300", "SAO PAULO", "CEP: 01021100", "Total: 85,00",
                                    "Parcelas: 1", "1003", "2", "RACAO GATOS CASTRADOS SALMAO 1KG", "42,50", "42,50", "85,00"}));
    // The list is loaded again at once: the accepted order green, still open.
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(0, kSituacao)->text(), "ACEITO");
    EXPECT_EQ(grade->item(0, kSituacao)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(badge(loja), "2");

    // The head office sees the store's answer.
    startRun("WD");
    OpenScreen central("EcommercePedidos");
    const QStringList depois = listed(central);
    EXPECT_TRUE(depois.contains("100232|1003|2|NÃO|LJ01 CENTRO|ACEITO")) << depois.join("\n").toStdString();
    EXPECT_TRUE(depois.contains("100235|1011|1|SIM|LJ01 CENTRO|NOVO")) << depois.join("\n").toStdString();
}

} // namespace
