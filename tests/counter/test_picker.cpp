// The product picker: search by the start of the description, lines and total of the target list.
#include "core/ProcessContext.h"
#include "counter/ProductPicker.h"
#include "counter/Produtos.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// Tests the product picker from the search query up to the lines it writes into another window's
// table. The fixture loads five products, two of which a search must leave out: one inactive and
// one with the unit IN. The window test types a description, picks a result and enters a quantity,
// all with Enter keys, then checks the target table and the running total. The last test calls
// makePickerLine() alone, without a window or a database.
class Picker_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos"});
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, config1, config2, config3, inativo, unidade) VALUES"
                     " (1, '111', 'RACAO B', 12.5, 'DEP', 'GRU', 'MOD', 0, 'UN'),"
                     " (2, '222', 'RACAO A', 3, 'DEP', 'GRU', 'MOD', 0, 'UN'),"
                     " (3, '333', 'RACAO INATIVA', 1, '', '', '', 1, 'UN'),"
                     " (4, '444', 'RACAO UNIDADE IN', 1, '', '', '', 0, 'IN'),"
                     " (5, '555', 'R%CAO', 1, '', '', '', 0, 'UN')");
    }
    void key(QWidget* w, int k)
    {
        w->setFocus();
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(Picker_, SearchFindsActiveProductsByDescriptionStart)
{
    // The results come in order of description, so RACAO A is first although its code is the
    // higher one.
    const auto rows = searchPickerProducts("RACAO");
    ASSERT_EQ(rows.size(), 2);
    // The three classification columns are not in table order: config3 comes first, then config1
    // and config2.
    EXPECT_EQ(rows[0], (QStringList{"2", "RACAO A", "222", "3,00", "MOD", "DEP", "GRU"}));
    EXPECT_EQ(rows[1][3], "12,50");
    // The percent sign is taken literally. As a wildcard, "R%" would also find RACAO A and RACAO
    // B.
    EXPECT_TRUE(searchPickerProducts("R%").size() == 1);
    EXPECT_TRUE(searchPickerProducts("O'BRIEN").isEmpty());
}

TEST_F(Picker_, AddsNumberedLinesAndTheTotal)
{
    Produtos picker;
    QTableWidget target(0, 9);
    // The total starts at 10 to show that the picker adds to what is already there instead of
    // replacing it.
    QLineEdit total("10");
    picker.setTarget(&target, &total);
    picker.show();
    // Activating the window restarts the numbering, so it is done before the first line is added.
    QApplication::setActiveWindow(&picker);
    QApplication::processEvents();
    auto* nome = picker.findChild<QLineEdit*>("Text_Nome");
    auto* qtd = picker.findChild<QLineEdit*>("Text_Qtd");
    auto* grid = picker.findChild<QTableWidget*>("Flex1");
    EXPECT_EQ(picker.windowTitle(), "Incluisão de Produtos");

    nome->setText("RACAO B");
    key(nome, Qt::Key_Return);
    // One header row and one product.
    ASSERT_EQ(grid->rowCount(), 2);
    key(grid, Qt::Key_Return);
    qtd->setText("2");
    key(qtd, Qt::Key_Return);
    ASSERT_EQ(target.rowCount(), 1);
    QStringList line;
    for (int c = 0; c < 9; ++c)
        line << target.item(0, c)->text();
    // Quantity 2 at 12,50 gives 25 in the fifth column. The sixth is the line's number, and the
    // last three are the texts of the action cells.
    EXPECT_EQ(line, (QStringList{"1", "2", "RACAO B", "12,50", "25", "1", "+", "-", "APAGAR"}));
    // 10 + 2 × 12.50 = 35.
    EXPECT_EQ(total.text(), "35");
    // The quantity goes back to 1, which the second product below relies on: it presses Enter
    // there without typing a number.
    EXPECT_EQ(qtd->text(), "1");
    EXPECT_EQ(nome->text(), "");

    // Searching again replaces the results; nothing found leaves the header only.
    nome->setText("NADA");
    key(nome, Qt::Key_Return);
    EXPECT_EQ(grid->rowCount(), 1);
    nome->setText("RACAO A");
    key(nome, Qt::Key_Return);
    key(qtd, Qt::Key_Return);
    EXPECT_EQ(target.item(1, 5)->text(), "2");
    // 35 + 1 × 3.00 = 38.
    EXPECT_EQ(total.text(), "38");
    // Numbering starts anew whenever the window becomes active again.
    QEvent activate(QEvent::WindowActivate);
    // Sent by hand, so the restart does not depend on the window system. Only the number goes back
    // to 1; the two lines stay in the target table.
    QApplication::sendEvent(&picker, &activate);
    EXPECT_EQ(picker.itemNumber(), 1);

    // A quantity that is no number: a message, nothing added.
    ScriptedUi ui;
    nome->setText("RACAO A");
    key(nome, Qt::Key_Return);
    qtd->setText("dois");
    key(qtd, Qt::Key_Return);
    // Still the two lines from before.
    EXPECT_EQ(target.rowCount(), 2);
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}

TEST(PickerLine, QuantityTimesPriceWithTheDecimalComma)
{
    QStringList line;
    double total = 0;
    // The price arrives as text with a decimal comma and must be read as 12.5; cut at the comma,
    // the total would be 24.
    ASSERT_TRUE(makePickerLine({"9", "X", "", "12,50"}, "2", 3, &line, &total));
    EXPECT_DOUBLE_EQ(total, 25.0);
    EXPECT_EQ(line.at(4), "25");
    EXPECT_EQ(line.at(5), "3");
    // An empty quantity is refused through the return value and is not taken as zero.
    EXPECT_FALSE(makePickerLine({"9", "X", "", "12,50"}, "", 1, &line, &total));
}

} // namespace
