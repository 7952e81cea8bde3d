// The barcode label queue's product search: F10 whatever the modifiers, the typed start of a
// description upper-cased and bound, every product for an empty answer.
#include "LabelDbTest.h"
#include "core/gallery/ScreenGallery.h"
#include "labels/codbar1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

class BarcodeSearchTest : public LabelDbTest {
protected:
    // Flattens the result grid to one string per row, its first four cells joined by a bar, so a
    // single comparison covers content, row count and order. Each of those cells must hold an
    // item, because its text is read directly.
    QStringList found(const codbar1& screen)
    {
        auto* grid = screen.findChild<QTableWidget*>("Flex_Mysql");
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << grid->item(r, c)->text();
            rows << cells.join('|');
        }
        return rows;
    }
};

} // namespace

TEST_F(BarcodeSearchTest, F10ListsTheProductsWhoseDescriptionBeginsWithTheText)
{
    produto(1, "7891000100103", "RACAO GATO 1KG", 42.5);
    produto(2, "7891000100202", "RACAO CAES 15KG", 189.9);
    produto(3, "7891000100301", "AREIA 10% GATO", 20);
    execProdutos("UPDATE produtos SET preco = 0 WHERE codigo = 3");
    codbar1 screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.findChild<QLineEdit*>("Text8")->setFocus();
    // The answer is queued before the key goes out, as sendEvent runs the handlers before it
    // returns and the prompt opens inside that call.
    ui.answerInputBox("rac");
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(screen.focusWidget(), &f10);
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite o produto ou suas iniciais");
    EXPECT_EQ(ui.inputBoxes()[0].title, "Buscar");
    // Product 2 comes before product 1: the rows follow the description, CAES before GATO, and not
    // the code. AREIA does not begin with RAC and drops out.
    EXPECT_EQ(found(screen),
              (QStringList{"2|RACAO CAES 15KG|7891000100202|189,90", "1|RACAO GATO 1KG|7891000100103|42,50"}));
    EXPECT_EQ(screen.findChild<QLineEdit*>("Text8")->text(), "") << "the search empties the fields";

    // Taken as a pattern, a lone % would list all three products; no description begins with that
    // character, so the grid must end up empty.
    ui.answerInputBox("%");
    screen.search();
    EXPECT_TRUE(found(screen).isEmpty()) << "a typed % is a character, not a wildcard";
    // Here the % belongs to the stored description, so it has to match itself. The zero price set
    // above shows as 0,00 rather than as a blank cell.
    ui.answerInputBox("areia 10%");
    screen.search();
    EXPECT_EQ(found(screen), QStringList{"3|AREIA 10% GATO|7891000100301|0,00"});
    ui.answerInputBox("");
    screen.search();
    EXPECT_EQ(found(screen).size(), 3) << "an empty answer lists every product";
    // Barcodes are read whole; the expiry's months box stands between its caption's words.
    screen.findChild<QRadioButton*>("Option8")->click();
    const QStringList faults = geometryFaults(&screen);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
