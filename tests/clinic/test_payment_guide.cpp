// The payment guide: items drawn and billed, the cap of eight, the total and its printing.
#include "ClinicTestSupport.h"

#include "clinic/PaymentGuide.h"
#include "clinic/Vet_Fichas.h"
#include "platform/Printing.h"
#include "support/RealEvents.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace {

class PaymentGuideTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
        setInstalledPrintersForTests(QStringList{"L1_CLINICA"});
        Acesso[3] = "001 - GERAL";
        addClient(1, "CARLA");
        exec("CADASTRO_97", "UPDATE CADASTRO_CLIENTE SET CL_CPF = '12345678901'");
        addPet(5, 1, "REX", "BOXER");
        Parametro[0] = 5;
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_PRINT_DIR");
        setInstalledPrintersForTests(std::nullopt);
        ClinicFileTest::TearDown();
    }
    void addItems(int n, double total = 10)
    {
        for (int i = 1; i <= n; ++i)
            exec("HISTORICO_CLINICO",
                 "INSERT INTO VACINAS (PET_CODIGO, VAC_DATA, VAC_CODIGO, VAC_DESCRICAO, VAC_QTD, VAC_VALOR, VAC_TOTAL) "
                 "VALUES (5, '2024-02-01', ?, ?, 1, ?, ?)",
                 {QString("VT%1").arg(i), QString("VT ITEM %1").arg(i), total, total});
    }
    int billed() { return count("HISTORICO_CLINICO", "VACINAS", "VAC_FATURADO = 1"); }
    QTemporaryDir prints;
};

} // namespace

TEST_F(PaymentGuideTest, SubtotalPadding)
{
    EXPECT_EQ(guideSubtotal(5), "SubTotal R$   5,00");
    EXPECT_EQ(guideSubtotal(15), "SubTotal R$  15,00");
    EXPECT_EQ(guideSubtotal(150), "SubTotal R$ 150,00");
    EXPECT_EQ(guideSubtotal(1500.5), "SubTotal R$ 1500,50");
    EXPECT_EQ(guideSubtotal(5).size(), 18);
}

TEST_F(PaymentGuideTest, EightItemsAtMostByBothWays)
{
    addItems(12);
    Vet_Fichas guide;
    EXPECT_EQ(child<QLabel>(&guide, "lbl_PET_NOME")->text(), "REX");
    EXPECT_EQ(child<QLabel>(&guide, "lbl_CL_CPF")->text(), "12345678901");
    EXPECT_EQ(child<QLabel>(&guide, "lbl_CL_RG")->text(), "."); // no RG: the dot stays
    EXPECT_EQ(child<QLabel>(&guide, "lbl_PET_PESO")->text(), ".");
    guide.AdicionaTodos();
    EXPECT_EQ(guide.itemCount(), 8);
    EXPECT_EQ(guide.rowPosition(), 675); // the eighth at 615
    EXPECT_EQ(billed(), 8);
    EXPECT_EQ(ui.lastPrompt(), "Numero Maximo de Itens Adicionados.\r\nUtilize um novo formulário para os próximos itens");
    ui.clear();
    guide.AdicionaItem(9);
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(billed(), 8);
    EXPECT_EQ(guide.total(), 80);
    // Closing unprinted asks, and the items stay billed.
    ui.answerMsgBox(vbYes);
    click(&guide, "cmd_FECHAR");
    EXPECT_EQ(ui.lastPrompt(), "Confirma fechamento da ficha sem imprimir ?");
    EXPECT_EQ(guideItems(5, false).size(), 4);
}

TEST_F(PaymentGuideTest, AlreadyBilledIsAskedAgain)
{
    addItems(2);
    exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_TOTAL = 0");
    Vet_Fichas guide;
    guide.AdicionaItem(0);
    EXPECT_EQ(guide.itemCount(), 1);
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT VAC_FATURADO_DATA || ' ' || VAC_FATURADO_HORA || ' ' || VAC_FATURADO_USUARIO "
                                          "FROM VACINAS WHERE VAC_CODIGO = 'VT1'").toString(),
              "2024-03-01 10:30:15 001 - GERAL");
    ui.answerMsgBox(vbNo);
    guide.AdicionaItem(0);
    EXPECT_EQ(ui.lastPrompt(), "O Item já consta como cobrado.\r\nAdiciona novamente ?");
    EXPECT_EQ(guide.itemCount(), 1);
    ui.answerMsgBox(vbYes);
    guide.AdicionaItem(0);
    EXPECT_EQ(guide.itemCount(), 2);
    // "EXIBIR TODOS" lists billed items too, newest first; adding all asks nothing.
    child<QRadioButton>(&guide, "opt_TODOS")->click();
    ui.clear();
    guide.AdicionaTodos();
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(guide.itemCount(), 4);
    // Every subtotal was 0: closing asks nothing.
    click(&guide, "cmd_FECHAR");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(PaymentGuideTest, AnItemTheFileDoesNotMarkStaysOffTheGuide)
{
    const QString gone = "O item \"VT ITEM 1\" não existe mais: ele foi alterado ou excluído em outro computador e não "
                         "entrou na guia. Confira a lista atualizada.";
    struct Case {
        const char* what;
        const char* breakIt;
        QStringList said; // one message a click, not one per item
        int listed;       // rows the list shows afterwards
    } const cases[] = {
        {"refused by the file", "CREATE TRIGGER recusa BEFORE UPDATE ON VACINAS BEGIN SELECT RAISE(ABORT, 'recusado'); END",
         QStringList(2, "Não foi possível marcar o item \"VT ITEM 1\" como cobrado: ele não entrou na guia."), 2},
        // The list is read again at the first click: "ADICIONAR TODOS" then finds nothing to add.
        {"deleted meanwhile", "DELETE FROM VACINAS", {gone}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("HISTORICO_CLINICO", "DROP TRIGGER IF EXISTS recusa");
        exec("HISTORICO_CLINICO", "DELETE FROM VACINAS");
        addItems(2);
        Vet_Fichas guide;
        exec("HISTORICO_CLINICO", c.breakIt);
        ui.clear();
        guide.AdicionaItem(0);
        guide.AdicionaTodos();
        EXPECT_EQ(ui.prompts(), c.said);
        EXPECT_EQ(guide.findChild<QTableView*>("grid_VACINAS")->model()->rowCount(), c.listed);
        EXPECT_EQ(guide.itemCount(), 0);
        EXPECT_EQ(billed(), 0);
    }
}

// The guide lists the pet's items 1 and 2; on another computer item 2 is deleted and another client's
// entered, which the file gives key 2. A double-click on the item listed bills nothing and puts nothing
// on the guide: the cashier is told, and the list shows the pet's items as they stand.
TEST_F(PaymentGuideTest, AnItemReplacedUnderItsKeyIsNeverBilledInItsPlace)
{
    addItems(2);
    Vet_Fichas guide;
    guide.show();
    replaceItemOnAnotherComputer(2);
    auto* grid = child<QTableView>(&guide, "grid_VACINAS");
    doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(ui.prompts(), QStringList{"O item \"VT ITEM 2\" não existe mais: ele foi alterado ou excluído em outro "
                                        "computador e não entrou na guia. Confira a lista atualizada."});
    EXPECT_EQ(billed(), 0);
    EXPECT_EQ(guide.itemCount(), 0);
    EXPECT_EQ(guide.total(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 1);
}

TEST_F(PaymentGuideTest, PrintedAfterTheChooserAnswersOk)
{
    addItems(2, 7.5);
    Vet_Fichas guide;
    guide.AdicionaTodos();
    const int wide = guide.width();
    PromptScript shows;
    shows.other = [](QWidget*, bool) {
        Parametro[19] = "CANCELAR";
        return true;
    };
    click(&guide, "cmd_TOTALIZAR");
    EXPECT_EQ(ui.lastPrompt(), "Impressão Cancelada pelo Usuario");
    EXPECT_EQ(guide.width(), wide);
    EXPECT_TRUE(QDir(prints.path()).entryList({"*.pdf"}).isEmpty());

    shows.other = [](QWidget*, bool) {
        Parametro[18] = "1";
        Parametro[19] = "OK";
        setCurrentPrinterName("L1_CLINICA");
        return true;
    };
    click(&guide, "cmd_TOTALIZAR");
    EXPECT_EQ(ui.lastPrompt(), "FECHAMENTO DE CONTA REALIZADO COM SUCESSO. AGUARDE IMPRESSÃO");
    EXPECT_EQ(guide.result(), QDialog::Accepted);
    const QStringList files = QDir(prints.path()).entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(prints.filePath(files.first()));
    for (const char* expected : {"DESCRITIVO DE SERVI", "REX", "CARLA", "VT ITEM 1", "VT ITEM 2", "01 x R$ 7,50",
                                 "SubTotal R$ 7,50", "TOTAL R$ 15,00", "001 - GERAL"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains("ADICIONAR TODOS")); // only the guide part is printed
    EXPECT_PDF_LAYOUT_CLEAN(prints.filePath(files.first()));
}

// A print that fails (a print folder that cannot be written: a plain file stands where it is made)
// leaves the guide as a cancelled print does: its list beside it and no total drawn, so the print made
// once the folder can be written shows the total once.
TEST_F(PaymentGuideTest, AGuideWhosePrintFailsIsBackAsItWas)
{
    addItems(2, 7.5);
    Vet_Fichas guide;
    guide.show();
    guide.AdicionaTodos();
    const int wide = guide.width();
    PromptScript shows;
    shows.other = [](QWidget*, bool) {
        Parametro[18] = "1";
        Parametro[19] = "OK";
        setCurrentPrinterName("L1_CLINICA");
        return true;
    };
    QFile blocked(prints.filePath("impressoes"));
    ASSERT_TRUE(blocked.open(QIODevice::WriteOnly));
    blocked.close();
    qputenv("FAUNORA_PRINT_DIR", blocked.fileName().toUtf8());
    clickAt(child<QPushButton>(&guide, "cmd_TOTALIZAR"));
    EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
    EXPECT_TRUE(guide.isVisible());
    EXPECT_EQ(guide.width(), wide);

    qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
    clickAt(child<QPushButton>(&guide, "cmd_TOTALIZAR"));
    EXPECT_EQ(guide.result(), QDialog::Accepted);
    const QStringList files = QDir(prints.path()).entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(pdfText(prints.filePath(files.first())).count("TOTAL R$ 15,00"), 1);
}
