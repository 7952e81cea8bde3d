// "Alterar Quantidade Sugerida" as the buyer uses it: keys in its two boxes, its two buttons, and what
// it hands back in Parametro.
#include "core/ProcessContext.h"
#include "platform/FormHelpers.h"
#include "purchasing/Pedido_Valida_Altera_Quantidade.h"
#include "support/Controls.h"
#include "support/RealEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the quantity dialog with simulated keys and clicks and reads its answer from Parametro.
// SetUp fills the slots before the dialog is built: 0 for the answer, 1 the product, 2 the
// suggested quantity, 3 the justification. Confirmar writes the typed values to slots 0 and 3,
// while Cancelar writes -1 to slot 0 and leaves 3 alone. The dialog is opened with show() and not
// exec(), so the test keeps control and can look at it between events.
class QuantityDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Parametro.clear();
        // Starting from 0 tells an unanswered dialog apart from a cancelled one, which leaves -1.
        Parametro[0] = 0;
        Parametro[1] = QStringLiteral("RACAO PREMIUM 15KG");
        Parametro[2] = QStringLiteral("12");
        Parametro[3] = QStringLiteral("justificativa antiga");
        janela.setGeometry(200, 150, 900, 600);
        janela.show();
        dialogo = std::make_unique<Pedido_Valida_Altera_Quantidade>(&janela);
        dialogo->show();
        // QApplication::focusWidget answers for the active window, so the focus checks depend on
        // this call.
        QApplication::setActiveWindow(dialogo.get());
    }
    void TearDown() override { Parametro.clear(); }
    QLineEdit* quantidade() { return child<QLineEdit>(dialogo.get(), "txt_NovaQuantidade"); }
    QLineEdit* justificativa() { return child<QLineEdit>(dialogo.get(), "txt_Justificativa"); }
    QWidget* focado() { return QApplication::focusWidget(); }
    // Both conditions are needed: a cancelled dialog is hidden too, and only the result tells them
    // apart.
    bool aceito() { return dialogo->isHidden() && dialogo->result() == QDialog::Accepted; }

    // Declared before dialogo so that it is destroyed after it. As the dialog's parent, it would
    // otherwise delete the dialog first and the unique_ptr would delete it again.
    QWidget janela;
    std::unique_ptr<Pedido_Valida_Altera_Quantidade> dialogo;
};

TEST_F(QuantityDialog, ShowsTheLineAndProposesTheSuggestionSelected)
{
    EXPECT_EQ(dialogo->windowTitle(), "Alterar Quantidade Sugerida");
    EXPECT_EQ(child<QLabel>(dialogo.get(), "lbl_produto")->text(), "RACAO PREMIUM 15KG");
    EXPECT_EQ(child<QLabel>(dialogo.get(), "lbl_Quantidade")->text(), "Quantidade Sugerida:  12");
    QStringList rotulos;
    for (const QLabel* l : dialogo->findChildren<QLabel*>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains("Nova Quantidade: "));
    EXPECT_TRUE(rotulos.contains("Justificativa para Alteração da Quantidade"));
    EXPECT_EQ(focado(), quantidade());
    // The proposed 12 is selected, so the first key replaces it: typing 15 gives 15, not 1215.
    EXPECT_EQ(quantidade()->selectedText(), "12");
    EXPECT_EQ(typingLimit(quantidade()), 6);
    EXPECT_EQ(typingLimit(justificativa()), 180);
    // A fixed frame with no close box, centred on the window that opened it.
    EXPECT_FALSE(dialogo->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialogo->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Two pixels of tolerance absorb the rounding of the two centres.
    EXPECT_LE((dialogo->frameGeometry().center() - janela.frameGeometry().center()).manhattanLength(), 2);
    for (const char* botao : {"cmd_Confirmar", "cmd_Cancelar"}) {
        auto* b = child<QPushButton>(dialogo.get(), botao);
        // A default button would be pressed by Enter inside a text box, and the walk from box to
        // box would end at the first Enter.
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << botao;
    }
    EXPECT_TRUE(child<QPushButton>(dialogo.get(), "cmd_Confirmar")->styleSheet().contains("#80ff80"));
    EXPECT_TRUE(child<QPushButton>(dialogo.get(), "cmd_Cancelar")->styleSheet().contains("#ff8080"));
}

TEST_F(QuantityDialog, EnterWalksToConfirmarWhichTheNextEnterPresses)
{
    typeKeys(quantidade(), "15");
    pressEnter(quantidade());
    EXPECT_EQ(focado(), justificativa());
    typeKeys(justificativa(), "promocao da semana");
    pressEnter(justificativa());
    EXPECT_EQ(focado(), child<QPushButton>(dialogo.get(), "cmd_Confirmar"));
    EXPECT_TRUE(dialogo->isVisible()) << "Enter in the justification only moves";
    // The button has the focus by now, so Enter presses it although it is not the default.
    pressEnter(focado());
    EXPECT_TRUE(aceito());
    EXPECT_EQ(Parametro[0].toString(), "15");
    EXPECT_EQ(Parametro[3].toString(), "promocao da semana");
}

TEST_F(QuantityDialog, WhatConfirmarTakesAndWhatItRefuses)
{
    // The limit of six drops the keys after 123456.
    typeKeys(quantidade(), "1234567890");
    EXPECT_EQ(quantidade()->text(), "123456");
    quantidade()->selectAll();
    typeKeys(quantidade(), "abc");
    clickAt(child<QPushButton>(dialogo.get(), "cmd_Confirmar"));
    EXPECT_TRUE(dialogo->isVisible());
    // A refusal keeps the dialog open, returns the focus to the quantity with its text selected,
    // and leaves both slots as they were. The -5 typed further down therefore replaces abc.
    EXPECT_EQ(focado(), quantidade());
    EXPECT_EQ(quantidade()->selectedText(), "abc");
    EXPECT_EQ(Parametro[0].toInt(), 0);
    EXPECT_EQ(Parametro[3].toString(), "justificativa antiga");
    // Esc is no way out.
    QTest::keyClick(quantidade(), Qt::Key_Escape);
    EXPECT_TRUE(dialogo->isVisible());
    // A negative number is a number: it goes back (the preview ignores it); an empty
    // justification too.
    typeKeys(quantidade(), "-5");
    clickAt(child<QPushButton>(dialogo.get(), "cmd_Confirmar"));
    EXPECT_TRUE(aceito());
    EXPECT_EQ(Parametro[0].toString(), "-5");
    // The old justification is overwritten with the empty text, not kept.
    EXPECT_EQ(Parametro[3].toString(), "");
}

TEST_F(QuantityDialog, CancelarAnswersMinusOneWhateverWasTyped)
{
    typeKeys(quantidade(), "30");
    typeKeys(justificativa(), "x");
    clickAt(child<QPushButton>(dialogo.get(), "cmd_Cancelar"));
    EXPECT_TRUE(dialogo->isHidden());
    // Rejected is also a QDialog's result before any answer, so the hidden check above is what
    // proves that the button closed it.
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_EQ(Parametro[0].toInt(), -1);
    EXPECT_EQ(Parametro[3].toString(), "justificativa antiga");
}

} // namespace
