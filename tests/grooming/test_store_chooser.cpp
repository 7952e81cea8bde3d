// The grooming store chooser over the central store list: which stores are listed and preselected,
// the typed name's look-up, and failures of the server while opening and at "ENTRAR".
#include "grooming/frm_AgendaLoja.h"
#include "GroomingTestSupport.h"
#include "support/RealEvents.h"
#include "support/StoreChooserTest.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>

using namespace faunora;
using namespace faunora::test;

namespace {

// A connection text that reaches no server.
QString unreachable()
{
    return testCnStringClientes().replace(QRegularExpression("Socket=[^;]*"), "Socket=/nonexistent/faunora.sock");
}

class StoreChooser_ : public StoreChooserTest {
protected:
    void SetUp() override
    {
        StoreChooserTest::SetUp();
        if (IsSkipped())
            return;
        stores("Tosa", {{"1", "BETA", "1", "1"},
                        {"2", "ALFA", "1", "1"},
                        {"3", "GAMA", "2", "0"},
                        {"4", "DELTA", "-1", "1"},
                        {"5", "PET'S", "4", "1"},
                        {"6", "OMEGA", "0", "2"}});
        setCommandForTests("1A3");
        registerScreen("Form1", [](QWidget* parent) {
            auto* book = new QDialog(parent);
            book->setObjectName("Form1");
            return book;
        });
    }
    void enter(frm_AgendaLoja& chooser, const QString& name)
    {
        child<QComboBox>(&chooser, "Combo1")->setEditText(name);
        child<QPushButton>(&chooser, "cmd_Entrar")->click();
    }
};

TEST_F(StoreChooser_, ListsActiveGroomingStoresAndPreselectsTheLastOfTheRunsNumber)
{
    frm_AgendaLoja chooser;
    auto* combo = child<QComboBox>(&chooser, "Combo1");
    EXPECT_EQ(items(combo), (QStringList{"ALFA", "BETA", "OMEGA", "PET'S"}));
    EXPECT_EQ(combo->currentText(), "BETA");
    EXPECT_TRUE(chooser.windowTitle().endsWith("  -  Menu de Lojas"));
    EXPECT_TRUE(chooser.windowTitle().startsWith("Versão: "));

}

// A clerk at a store whose command line starts with a letter gets an empty box, not the first store
// of the list: Enter without a choice says so, and the store picked with the keys is the one opened.
TEST_F(StoreChooser_, ALetterPreselectsNoStoreAndEnterWithoutAChoiceSaysSo)
{
    setCommandForTests("A3");
    frm_AgendaLoja chooser;
    chooser.show();
    auto* combo = child<QComboBox>(&chooser, "Combo1");
    EXPECT_EQ(combo->currentText(), "");
    pressEnter(combo);
    EXPECT_EQ(ui.lastPrompt(), "Escolha a loja na lista.");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(chooser.isVisible());
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "ALFA");
    pressEnter(combo);
    EXPECT_EQ(opened, QStringList{"Form1"});
    EXPECT_EQ(lojaAoAbrir, 1);
}

TEST_F(StoreChooser_, OpensTheChosenStoresBookAndClosesAfterIt)
{
    frm_AgendaLoja chooser;
    for (const char* hidden : {"GAMA", "DELTA", "NADA"}) {
        ui.clear();
        enter(chooser, hidden);
        EXPECT_EQ(ui.lastPrompt(), "Loja não encontrada") << hidden;
        EXPECT_EQ(ui.msgBoxes().last().title, "Atenção");
    }
    EXPECT_TRUE(opened.isEmpty());
    enter(chooser, "PET'S");
    EXPECT_EQ(opened, QStringList{"Form1"});
    EXPECT_EQ(lojaAoAbrir, 4);
    EXPECT_EQ(lojaSelecionada, 4);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

TEST_F(StoreChooser_, AServerDownFillsNothingSilentlyAndAFailedEnterKeepsTheChooser)
{
    CnStringClientes = unreachable();
    {
        frm_AgendaLoja chooser;
        EXPECT_EQ(child<QComboBox>(&chooser, "Combo1")->count(), 0);
        EXPECT_TRUE(ui.msgBoxes().isEmpty());
    }
    CnStringClientes = testCnStringClientes();
    frm_AgendaLoja chooser;
    CnStringClientes = unreachable();
    lojaSelecionada = 7;
    enter(chooser, "BETA");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith("Não foi possível abrir a agenda da loja"));
    EXPECT_TRUE(opened.isEmpty()); // no other store's book in its place
    EXPECT_EQ(lojaSelecionada, 7);
    EXPECT_NE(chooser.result(), QDialog::Accepted);
}

TEST_F(StoreChooser_, SairAndEscEndTheRun)
{
    frm_AgendaLoja chooser;
    child<QPushButton>(&chooser, "Command6")->click();
    EXPECT_TRUE(runEndRequested());
    setEndRunHookForTests([] {});
    frm_AgendaLoja again;
    sendKey(child(&again, "Combo1"), Qt::Key_Escape);
    EXPECT_TRUE(runEndRequested());
}

} // namespace
