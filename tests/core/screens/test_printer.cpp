// The printer chooser with an injected printer list, and the Like-pattern printer selection.
#include "core/CommandLine.h"
#include "core/screens/Impressora.h"
#include "core/screens/PrinterSelection.h"
#include "core/ProcessContext.h"
#include "platform/Printing.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// The order matters: the tests expect the chooser to keep it and the pattern search to take its
// first match. Letter case differs on purpose (la_etiquetas before LA_CUPOM), and X has no second
// character to compare with a store letter.
const QStringList kPrinters = {"L1_GONDOLAS", "L3_TOSA", "PDF Escritorio", "L3_CUPOM", "la_etiquetas",
                               "LA_CUPOM", "X"};

// Replaces the installed printers and the command for each test; with the command 33 the chooser
// starts on L3_TOSA and L3_CUPOM. The ui member is built before SetUp and outlives TearDown, so it
// covers the whole test.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessContext();
        setInstalledPrintersForTests(kPrinters);
        setCommandForTests("33");
    }
    void TearDown() override
    {
        // Both replacements live outside the fixture object, so without this they would carry over
        // into the next test.
        setInstalledPrintersForTests(std::nullopt);
        setCommandForTests(QString());
    }

    static QStringList listed(Impressora& d)
    {
        QStringList names;
        auto* list = d.findChild<QListWidget*>("List1");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    static QListWidget* list(Impressora& d) { return d.findChild<QListWidget*>("List1"); }
    static QLineEdit* copies(Impressora& d) { return d.findChild<QLineEdit*>("Text1"); }
    static void click(Impressora& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }
    // Sends the key press straight to the widget, which handles it before this returns, focused or
    // not. A line edit inserts the event's text, so Key_unknown is enough.
    static void type(QWidget* w, const QString& text)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(w, &key);
    }

    ScriptedUi ui;
};

} // namespace

TEST_F(PrinterTest, ListsTheStorePrintersOrAllOfThem)
{
    Impressora d;
    EXPECT_EQ(d.windowTitle(), "Impressão");
    EXPECT_EQ(listed(d), (QStringList{"L3_TOSA", "L3_CUPOM"}));
    EXPECT_TRUE(list(d)->selectedItems().isEmpty());
    EXPECT_EQ(copies(d)->text(), "01");

    auto* all = d.findChild<QCheckBox*>("Check1");
    EXPECT_EQ(all->text(), "Mostrar Todas Impressoras");
    all->click();
    EXPECT_EQ(listed(d), kPrinters);
    // Row 2 of the full list is PDF Escritorio, which the store's two-row list lacks. Unticking
    // the box refills the list, and the selection must go with the old rows.
    list(d)->setCurrentRow(2);
    all->click();
    EXPECT_EQ(listed(d), (QStringList{"L3_TOSA", "L3_CUPOM"}));
    EXPECT_TRUE(list(d)->selectedItems().isEmpty());
}

TEST_F(PrinterTest, StoreLetterComparedExactlyAndEmptyCommandListsNothing)
{
    const struct { const char* command; QStringList printers; } cases[] = {
        {"A3", {"LA_CUPOM"}},
        {"a3", {"la_etiquetas"}}, // case counts
        {"", {}},
        {"1", {"L1_GONDOLAS"}},
    };
    // The command is set before the dialog is built, because the constructor fills the list. For
    // A3 the letter is A, and only LA_CUPOM has it as second character. The empty command has no
    // letter and must not fall back to the full list.
    for (const auto& c : cases) {
        setCommandForTests(c.command);
        Impressora d;
        EXPECT_EQ(listed(d), c.printers) << c.command;
    }
}

TEST_F(PrinterTest, OkAnswersInTheHandOverAreaAndSetsTheCurrentPrinter)
{
    // Leftovers of an earlier choice: building the dialog must empty slot 19 (the outcome) and
    // slot 20 (the printer name), so that an old OK cannot pass for a new answer.
    Parametro[19] = "OK";
    Parametro[20] = "antiga";
    Impressora d;
    EXPECT_EQ(Parametro[19].toString(), "");
    EXPECT_EQ(Parametro[20].toString(), "");

    click(d, "cmd_IMP_OK");
    EXPECT_EQ(ui.prompts(), QStringList{"Selecione uma impressora"});
    EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbCritical));

    // Row 1 of the store's list is L3_CUPOM, so only the empty copies box is left to refuse. The
    // refusal keeps the dialog unanswered: result 0 and slot 19 still empty.
    list(d)->setCurrentRow(1);
    copies(d)->setText("");
    click(d, "cmd_IMP_OK");
    EXPECT_EQ(ui.lastPrompt(), "Numero de Cópias Invalido");
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(Parametro[19].toString(), "");

    copies(d)->setText("2");
    click(d, "cmd_IMP_OK");
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(Parametro[18].toString(), "2");
    EXPECT_EQ(Parametro[19].toString(), "OK");
    EXPECT_EQ(Parametro[20].toString(), "L3_CUPOM");
    EXPECT_EQ(currentPrinterName(), "L3_CUPOM");

    // Cancel after an earlier OK: the copies stay, the outcome and the name change.
    Impressora again;
    click(again, "cmd_IMP_CANCEL");
    EXPECT_EQ(again.result(), int(QDialog::Rejected));
    EXPECT_EQ(Parametro[18].toString(), "2");
    EXPECT_EQ(Parametro[19].toString(), "CANCELAR");
    EXPECT_EQ(Parametro[20].toString(), "");
}

TEST_F(PrinterTest, DoubleClickChoosesAndKeysMoveOn)
{
    Impressora d;
    d.show();
    list(d)->setCurrentRow(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(list(d), &enter);
    EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton*>("cmd_IMP_OK"));

    // A key in the copies box looks at the text before it: a number moves on to OK.
    copies(d)->setFocus();
    // The box still holds 01 when this key arrives, and that is a number. Further down it holds x,
    // so the digit 1 brings the message and the focus stays.
    type(copies(d), "5");
    EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton*>("cmd_IMP_OK"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    copies(d)->setText("x");
    copies(d)->setFocus();
    type(copies(d), "1");
    EXPECT_EQ(ui.prompts(), QStringList{"Numero de Cópias Invalido"});
    EXPECT_EQ(d.focusWidget(), copies(d));

    // The copies box selects its whole text when it gains the focus.
    copies(d)->setText("07");
    copies(d)->deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(copies(d), &in);
    QApplication::processEvents();
    EXPECT_EQ(copies(d)->selectedText(), "07");

    copies(d)->setText("3");
    // Emitting the signal needs no mouse position. Row 0 is still selected from the start of the
    // test, and the answer is the one OK would give.
    emit list(d)->itemDoubleClicked(list(d)->item(0));
    EXPECT_EQ(Parametro[19].toString(), "OK");
    EXPECT_EQ(Parametro[20].toString(), "L3_TOSA");
    EXPECT_EQ(Parametro[18].toString(), "3");
}

// As a person does it: a row, Enter, a digit over the selected copies, Enter on "OK".
TEST_F(PrinterTest, KeysAloneChooseThePrinterAndTheCopies)
{
    Impressora d;
    d.show();
    // hasFocus is true only in the active window, while the focusWidget of the test above also
    // names the child that would get the focus later. The dialog therefore has to be active before
    // the keys are sent.
    QApplication::setActiveWindow(&d);
    auto* ok = d.findChild<QPushButton*>("cmd_IMP_OK");
    list(d)->setFocus();
    list(d)->setCurrentRow(1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(list(d), &enter);
    ASSERT_TRUE(ok->hasFocus());

    copies(d)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(copies(d)->selectedText(), "01");
    // The handler sees 01, a number, and moves the focus to OK, yet the digit still lands in the
    // box, where it replaces the selection.
    type(copies(d), "3");
    EXPECT_EQ(copies(d)->text(), "3") << "the digit replaces the selected copies";
    ASSERT_TRUE(ok->hasFocus());
    QApplication::sendEvent(ok, &enter);
    EXPECT_EQ(d.result(), int(QDialog::Accepted)) << "Enter presses the focused button";
    EXPECT_EQ(Parametro[19].toString(), "OK");
    EXPECT_EQ(Parametro[20].toString(), "L3_CUPOM");
    EXPECT_EQ(Parametro[18].toString(), "3");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(PrinterTest, LikePatternSelectionTakesTheFirstMatchIgnoringCase)
{
    // Patterns follow Visual Basic's Like: # is one digit, ? one character, [!L] one character
    // other than L, * any run. The first installed match wins: L?_CUPOM fits L3_CUPOM and
    // LA_CUPOM, and gives L3_CUPOM.
    const struct { const char* pattern; const char* printer; } cases[] = {
        {"*L3_TOSA*", "L3_TOSA"},
        {"*l3_cupom*", "L3_CUPOM"},
        {"L#_*", "L1_GONDOLAS"},          // first in the system's order
        {"*LA_*", "la_etiquetas"},         // upper-cased on both sides
        {"pdf escritorio", "PDF Escritorio"},
        {"[!L]*", "PDF Escritorio"},
        {"L?_CUPOM", "L3_CUPOM"},
        {"*L9_GONDOLAS*", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printerLike(c.pattern), QString(c.printer)) << c.pattern;

    // X is set first so that a failed search which touched the current printer would show.
    setCurrentPrinterName("X");
    EXPECT_FALSE(selectPrinterLike("*L9_*"));
    EXPECT_EQ(currentPrinterName(), "X");
    EXPECT_TRUE(selectPrinterLike("*L1_GONDOLAS*"));
    EXPECT_EQ(currentPrinterName(), "L1_GONDOLAS");
}

// A chosen name that holds pattern characters finds its own printer; the case-counting search (the
// divider label's) neither upper-cases the pattern nor the names.
TEST_F(PrinterTest, ExactNameFirstAndCaseCountingSearch)
{
    // Read as a pattern, L5[1] means L51 and L5#A wants a digit before the A, so neither name
    // matches itself. They are found because the whole name is compared as well.
    setInstalledPrintersForTests(QStringList{"l5_gondolas", "L5[1]", "L5#A", "L7_GONDOLAS_2"});
    EXPECT_EQ(printerLike("L5[1]"), "L5[1]");
    EXPECT_EQ(printerLike("l5#a"), "L5#A") << "the exact name, case aside";
    EXPECT_EQ(printerLike("L5_GONDOLAS"), "l5_gondolas");
    EXPECT_EQ(printerLike("L5_GONDOLAS", LikeCompare::Binary), "");
    EXPECT_EQ(printerLike("l5_gondolas", LikeCompare::Binary), "l5_gondolas");
    EXPECT_EQ(printerLike("*L7_GONDOLAS*", LikeCompare::Binary), "L7_GONDOLAS_2");
    EXPECT_EQ(printerLike("*l7_gondolas*", LikeCompare::Binary), "");
}

// The demo's stand-in printers: the chooser lists three for each demo store (letters A to F, numbers
// 1 to 6), and the label screens' patterns find each of them.
TEST_F(PrinterTest, EveryDemoStoreHasItsOwnPrintersInTheChooser)
{
    QFile file(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo/printers.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList demo = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    setInstalledPrintersForTests(demo);
    // Store 3 gets the letter C, from A + 3 - 1. The chooser selects by the letter and the label
    // patterns by the number, as in *L3_TOSA*, so a printer's name has to satisfy both.
    for (int n = 1; n <= 6; ++n) {
        const QString letter(QChar(u'A' + n - 1));
        const QStringList own = storePrinters(demo, letter + "3");
        EXPECT_EQ(own.size(), 3) << letter.toStdString();
        for (const char* use : {"GONDOLAS", "TOSA", "CUPOM"})
            EXPECT_TRUE(own.contains(printerLike(QStringLiteral("*L%1_%2*").arg(n).arg(QLatin1String(use)))))
                << letter.toStdString() << use;
    }
}
