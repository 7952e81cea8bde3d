// The clinic diary's store chooser over the central store list.
#include "ClinicTestSupport.h"

#include "clinic/frm_AgendaLoja_Vet.h"
#include "support/RealEvents.h"
#include "support/StoreChooserTest.h"

#include <QComboBox>
#include <QPushButton>

using namespace faunora;
using namespace faunora::test;

namespace {

class DiaryChooserTest : public StoreChooserTest {
protected:
    void SetUp() override
    {
        StoreChooserTest::SetUp();
        if (IsSkipped())
            return;
        registerScreens_clinic();
        stores("vet", {{"1", "CENTRO", "1", "1"},
                       {"2", "ALAMEDA", "1", "1"},
                       {"3", "SEM CLINICA", "-1", "1"},
                       {"4", "FECHADA", "3", "0"},
                       {"5", "D'AGUA", "0", "1"}});
    }
};

} // namespace

TEST_F(DiaryChooserTest, ListsClinicsPreselectsAndOpensTheDiary)
{
    setCommandForTests("1J");
    frm_AgendaLoja_Vet chooser;
    auto* combo = child<QComboBox>(&chooser, "Combo1");
    EXPECT_EQ(items(combo), (QStringList{"ALAMEDA", "CENTRO", "D'AGUA"}));
    EXPECT_EQ(combo->currentText(), "CENTRO"); // two with vet 1: the last by name

    combo->setEditText("SEM CLINICA");
    click(&chooser, "cmd_Entrar");
    EXPECT_EQ(ui.lastPrompt(), "Loja não encontrada");
    EXPECT_TRUE(opened.isEmpty());
    combo->setEditText("D'AGUA");
    click(&chooser, "cmd_Entrar");
    EXPECT_EQ(opened, QStringList{"AGENDAVET"});
    EXPECT_EQ(lojaAoAbrir, 0); // the surgery diary
    EXPECT_EQ(lojaSelecionada, 0);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

// A letter on the command line preselects no clinic (not the first of the list, nor the surgery
// diary): Enter says a store must be chosen, and the one typed is the one opened.
TEST_F(DiaryChooserTest, ALetterPreselectsNothingAndEnterWithoutAChoiceSaysSo)
{
    setCommandForTests("AJ");
    frm_AgendaLoja_Vet chooser;
    chooser.show();
    auto* combo = child<QComboBox>(&chooser, "Combo1");
    EXPECT_EQ(combo->currentText(), "");
    pressEnter(combo);
    EXPECT_EQ(ui.lastPrompt(), "Escolha a loja na lista.");
    EXPECT_TRUE(opened.isEmpty());
    typeKeys(combo, "centro");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"AGENDAVET"});
    EXPECT_EQ(lojaAoAbrir, 1);
}

TEST_F(DiaryChooserTest, SairEndsTheRun)
{
    frm_AgendaLoja_Vet chooser;
    click(&chooser, "Command6");
    EXPECT_TRUE(runEndRequested());
}
