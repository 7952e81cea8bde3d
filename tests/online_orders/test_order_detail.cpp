// The order dialog: what it shows of an order, the pick-up banner, the answers it hands back, the
// stock of an item on F3 and the delivery labels printed from "Etiqueta".
#include "OrderScreensTest.h"
#include "online_orders/EcommercePedidoAceitaRecusa.h"
#include "platform/Printing.h"
#include "support/PdfPages.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace faunora;
using namespace faunora::test;

namespace {

class OrderDetail : public OrderScreensTest {
protected:
    std::unique_ptr<EcommercePedidoAceitaRecusa> abre(const QString& codigo)
    {
        Parametro[0] = codigo;
        auto d = std::make_unique<EcommercePedidoAceitaRecusa>();
        d->show();
        return d;
    }
    static QString texto(QWidget* d, const char* label) { return child<QLabel>(d, label)->text(); }
    static bool visivel(QWidget* d, const char* name) { return child<QWidget>(d, name)->isVisible(); }
};

} // namespace

TEST_F(OrderDetail, ShowsTheOrderWithItsItems)
{
    pedidoGravado("A1", "5", "ACEITO", {{2001, 2, 10.0}, {2003, 1.5, 5.25}});
    auto d = abre("A1");
    EXPECT_EQ(d->windowTitle(), "Detalhes do Pedido");
    EXPECT_EQ(QStringList({texto(d.get(), "lbl_Codigo"), texto(d.get(), "LBL_NOME"), texto(d.get(), "LBL_CPF"),
                           texto(d.get(), "LBL_CELULAR"), texto(d.get(), "LBL_ENDERECO"), texto(d.get(), "LBL_BAIRRO"),
                           texto(d.get(), "LBL_CIDADE"), texto(d.get(), "LBL_CEP"), texto(d.get(), "LBL_CUPOM"),
                           texto(d.get(), "LBL_TOTAL"), texto(d.get(), "LBL_PARCELAS")}),
              (QStringList{"A1", "ANA SOUZA", "CPF: 12345678909", "Fone: 11-987654321",
                           "Endereço: Avenida Paulista, 900", "BELA VISTA", "SAO PAULO", "CEP: 01310100",
                           "Cupom: BEMVINDO", "Total: 149,90", "Parcelas: 3"}));
    auto* g = child<QTableWidget>(d.get(), "Flex1");
    EXPECT_EQ(g->horizontalHeaderItem(6)->text(), "Disp.");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(cells(g, 0), (QStringList{"2001", "2", "RACAO X 15KG", "10,00", "10,00", "20,00", ""}));
    EXPECT_EQ(cells(g, 1), (QStringList{"2003", "1,5", "", "5,25", "5,25", "7,88", ""})) << "a product not in the copy";
    for (const char* b : {"CMD_ACEITAR", "cmd_Etiqueta", "CMD_ENVIADO", "CMD_RECUSAR", "LBL_RECUSAR", "cmd_Voltar"})
        EXPECT_TRUE(visivel(d.get(), b)) << b << ": an accepted order offers every answer";
    EXPECT_FALSE(visivel(d.get(), "LBL_RETIRA"));
    EXPECT_FALSE(child<QTimer>(d.get(), "Timer1")->isActive());
}

TEST_F(OrderDetail, APickUpOrderBlinksAndCannotBeRefused)
{
    pedidoGravado("P1", "5", "NOVO", {}, "Loja Paulista");
    pedidoGravado("P2", "5", "NOVO", {}, "   ");
    auto d = abre("P1");
    EXPECT_TRUE(visivel(d.get(), "LBL_RETIRA"));
    EXPECT_EQ(texto(d.get(), "LBL_RETIRA"), "RETIRADA EM LOJA");
    EXPECT_FALSE(visivel(d.get(), "CMD_RECUSAR"));
    EXPECT_FALSE(visivel(d.get(), "LBL_RECUSAR"));
    for (const char* b : {"CMD_ACEITAR", "cmd_Etiqueta", "CMD_ENVIADO", "cmd_Voltar"})
        EXPECT_TRUE(visivel(d.get(), b)) << b;
    auto* timer = child<QTimer>(d.get(), "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    auto* banner = child<QLabel>(d.get(), "LBL_RETIRA");
    const auto cor = [banner] { return banner->grab().toImage().pixelColor(1, 1); };
    EXPECT_EQ(cor(), QColor(255, 255, 0));
    d->Timer1_Timer();
    EXPECT_EQ(cor(), QColor(255, 0, 0));
    d->Timer1_Timer();
    EXPECT_EQ(cor(), QColor(255, 255, 0));

    auto blanks = abre("P2");
    EXPECT_FALSE(visivel(blanks.get(), "LBL_RETIRA")) << "blanks only: a delivery";
    EXPECT_TRUE(visivel(blanks.get(), "CMD_RECUSAR"));
}

TEST_F(OrderDetail, AnswersGoBackInSlotZero)
{
    pedidoGravado("A1", "5", "NOVO", {{2001, 2, 10.0}});
    for (const auto& [botao, resposta] : {std::pair{"CMD_ACEITAR", "ACEITAR"}, std::pair{"CMD_ENVIADO", "ENVIADO"},
                                          std::pair{"CMD_RECUSAR", "RECUSAR"}, std::pair{"cmd_Voltar", ""}}) {
        auto d = abre("A1");
        clica(d.get(), botao);
        EXPECT_FALSE(d->isVisible()) << botao;
        EXPECT_EQ(Parametro[0].toString(), resposta);
    }
    // F3 shows the item's stock; the close box afterwards leaves its product code in the slot.
    auto d = abre("A1");
    auto* g = child<QTableWidget>(d.get(), "Flex1");
    clickCell(g, 0, 2);
    pressKey(g, Qt::Key_F3);
    EXPECT_EQ(shown.last(), "EstoqueRapido");
    EXPECT_EQ(slot0.last(), "2001");
    EXPECT_EQ(Parametro[1].toString(), "RACAO X 15KG");
    d->close();
    EXPECT_EQ(Parametro[0].toString(), "2001");
}

TEST_F(OrderDetail, EtiquetaPrintsTheDeliveryLabelsAndTheDialogStays)
{
    QTemporaryDir prints;
    qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
    setInstalledPrintersForTests(QStringList{"L5_GONDOLAS"});
    pedidoGravado("A1", "5", "NOVO", {{2001, 2, 10.0}});
    QString escolha = "OK";
    onShow["Impressora"] = [&](QWidget*) {
        Parametro[18] = "1";
        Parametro[19] = escolha;
        Parametro[20] = escolha == "OK" ? "L5_GONDOLAS" : "";
        return true;
    };
    onShow["ecommerceGondolas"] = [](QWidget*) { return false; }; // shown for real: it prints
    ui.answerInputBox("2");
    auto d = abre("A1");
    clica(d.get(), "cmd_Etiqueta");
    EXPECT_EQ(shown, (QStringList{"Impressora", "ecommerceGondolas"}));
    EXPECT_EQ(Parametro[1].toString(), "A1");
    EXPECT_TRUE(d->isVisible());
    const QStringList pdfs = QDir(prints.path()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 2) << "one label per volume";
    const QString pagina = pdfText(prints.filePath(pdfs[0]));
    for (const char* parte : {"A1", "ANA SOUZA", "Av Paulista, 900", "BELA VISTA", "SAO PAULO-SP", "01310100"})
        EXPECT_TRUE(pagina.contains(parte)) << parte << " in " << pagina.toStdString();
    EXPECT_TRUE(pdfText(prints.filePath(pdfs[0])).contains("1/2") || pdfText(prints.filePath(pdfs[1])).contains("1/2"));
    for (const QString& pdf : pdfs)
        EXPECT_PDF_LAYOUT_CLEAN(prints.filePath(pdf));

    // A chooser left without a printer prints nothing and says nothing.
    escolha = "CANCELAR";
    clica(d.get(), "cmd_Etiqueta");
    EXPECT_EQ(shown.size(), 3);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    clica(d.get(), "CMD_ACEITAR");
    EXPECT_EQ(Parametro[0].toString(), "ACEITAR") << "an answer after the labels still goes back";
    setInstalledPrintersForTests(std::nullopt);
    qunsetenv("FAUNORA_PRINT_DIR");
}

TEST_F(OrderDetail, AnOrderGoneSinceTheListWasLoadedCannotBeAnswered)
{
    auto d = abre("Z9");
    EXPECT_EQ(ui.lastPrompt(), "O pedido Z9 não foi encontrado: ele pode ter sido removido.");
    for (const char* b : {"CMD_ACEITAR", "cmd_Etiqueta", "CMD_ENVIADO", "CMD_RECUSAR"})
        EXPECT_FALSE(child<QPushButton>(d.get(), b)->isEnabled()) << b;
    clica(d.get(), "cmd_Voltar");
    EXPECT_EQ(Parametro[0].toString(), "");
}
