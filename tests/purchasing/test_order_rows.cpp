// The shared rows of the four grids, the saved order's three values and the weight filter.
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderGridModel.h"
#include "purchasing/OrderRows.h"
#include "purchasing/SavedOrderKey.h"
#include "purchasing/WeightFilter.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

// Rows whose main grid holds `texts` in column 1 and whose other grids hold the row's text too.
void fill(OrderRows& rows, const QStringList& texts)
{
    // The text is repeated in each grid with a prefix of its own, so a row that came apart in a
    // sort would show up as, say, "preço 10" beside "b".
    for (const QString& t : texts) {
        const int r = rows.appendRow();
        rows.setText(Grid::Flex1, r, 1, t);
        rows.setText(Grid::FLEX2, r, 0, "preço " + t);
        rows.setText(Grid::Flex_Giro, r, 6, "giro " + t);
        rows.setText(Grid::Flex_Classificadores, r, 12, "peso " + t);
    }
}

QStringList column(const OrderRows& rows, Grid g, int c)
{
    QStringList l;
    // Starts at 1 to leave out the header in row 0.
    for (int r = 1; r <= rows.lastRow(); ++r)
        l << rows.text(g, r, c);
    return l;
}

// Text sorts without regard to case ("A" before "b"). A sort must move a row's cells in all four
// grids together with its colours, or prices and weights would end up beside another product.
TEST(OrderRows, SortingReordersTheFourGridsTogether)
{
    OrderRows rows;
    fill(rows, {"b", "10", "A", "2,5", "c"});
    rows.setBack(Grid::Flex1, 2, 1, CellColour::Orange);
    rows.sortRows(1, rows.lastRow(), {1}, OrderRows::SortKind::TextAscending);
    EXPECT_EQ(column(rows, Grid::Flex1, 1), (QStringList{"10", "2,5", "A", "b", "c"}));
    EXPECT_EQ(column(rows, Grid::FLEX2, 0), (QStringList{"preço 10", "preço 2,5", "preço A", "preço b", "preço c"}));
    EXPECT_EQ(column(rows, Grid::Flex_Classificadores, 12).last(), "peso c");
    // The orange was set on row 2, which held "10"; it has followed that text to row 1.
    EXPECT_EQ(rows.back(Grid::Flex1, 1, 1), CellColour::Orange);
    // By number, 10 comes before 2,5 and the letters count as 0. Being equal, they keep the order
    // they had, so the sort has to be stable.
    rows.sortRows(1, rows.lastRow(), {1}, OrderRows::SortKind::NumberDescending);
    EXPECT_EQ(column(rows, Grid::Flex1, 1), (QStringList{"10", "2,5", "A", "b", "c"}));
    EXPECT_EQ(column(rows, Grid::Flex_Giro, 6), (QStringList{"giro 10", "giro 2,5", "giro A", "giro b", "giro c"}));
    // Only the rows asked; the header row never moves.
    rows.setText(Grid::Flex1, 0, 1, "Descricao");
    // The range asked starts at the header on purpose. Were row 0 included, "10" would sort ahead
    // of "Descricao" and take its place.
    rows.sortRows(0, 2, {1}, OrderRows::SortKind::TextAscending);
    EXPECT_EQ(rows.text(Grid::Flex1, 0, 1), "Descricao");
    EXPECT_EQ(column(rows, Grid::Flex1, 1).mid(0, 2), (QStringList{"10", "2,5"}));
}

// Each model shows one grid of the shared rows and passes their changes on to its view. The models
// keep a pointer to the rows, so the rows are declared first and outlive them.
TEST(OrderRows, ViewModelsFollowTheRows)
{
    OrderRows rows;
    OrderGridModel principal(&rows, Grid::Flex1);
    OrderGridModel precos(&rows, Grid::FLEX2);
    int resets = 0;
    QObject::connect(&precos, &QAbstractItemModel::modelReset, [&] { ++resets; });
    {
        // While the batch lives, the changes to the two new rows are held back. Its end at the
        // closing brace lets them through as a single reset.
        OrderRows::Batch lote(rows);
        fill(rows, {"x", "y"});
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(precos.rowCount(), 2);
    // The models leave out the header, so model row 1 is row 2 of OrderRows.
    EXPECT_EQ(precos.data(precos.index(1, 0)).toString(), "preço y");
    int cells = 0;
    QObject::connect(&principal, &QAbstractItemModel::dataChanged, [&] { ++cells; });
    rows.paint(Grid::Flex1, 2, 0, 1, CellColour::Yellow, CellColour::Magenta);
    // One painted row over columns 0 to 1 gives one notification per cell.
    EXPECT_EQ(cells, 2);
    EXPECT_EQ(principal.data(principal.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(principal.data(principal.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 255));
    EXPECT_EQ(rows.rowsByText(1).value("y"), QList<int>{2});
}

// Turns a screen colour back into the token it was drawn from. The palette colours are read from
// the running application because they vary with the theme, while the fixed ones are compared by
// RGB. A colour that matches no token becomes Window.
TEST(OrderRows, ScreenColoursBackToTokens)
{
    const QPalette p = QApplication::palette();
    EXPECT_EQ(tokenOf(p.color(QPalette::ButtonText), true), CellColour::ButtonText);
    EXPECT_EQ(tokenOf(p.color(QPalette::Window), false), CellColour::Window);
    EXPECT_EQ(tokenOf(QColor(255, 255, 128), true), CellColour::LightYellow);
    EXPECT_EQ(tokenOf(QColor(255, 0, 255), false), CellColour::Magenta);
    EXPECT_EQ(tokenOf(QColor(1, 2, 3), true), CellColour::Window);
}

TEST(SavedOrderKey, MadeAndReadBack)
{
    // The model holds a quote and text that reads like a condition; both must come back as plain
    // characters of the name.
    const SavedOrderKey key{"2026/03/01 10:00:00", "D'OURO ' and 1=1 --", "LJ01"};
    const QString text = savedOrderCondition(key);
    EXPECT_EQ(savedOrderCondition({"k", "M", "L"}), "idTelaPedido = 'k' and MODELO = 'M' and LOJA = 'L'");
    EXPECT_EQ(readSavedOrderCondition(text), key);
    EXPECT_EQ(readSavedOrderCondition("idTelaPedido = 'k' and MODELO = 'M' and LOJA = 'L'"), (SavedOrderKey{"k", "M", "L"}));
    // Reading back accepts only the exact form that savedOrderCondition writes: all three fields,
    // in that order, with nothing after them.
    for (const char* wrong : {"", "idTelaPedido = 'k'", "idTelaPedido = 'k' and MODELO = 'M' and LOJA = 'L' or 1=1",
                              "idTelaPedido = 'k' and LOJA = 'L' and MODELO = 'M'"})
        EXPECT_FALSE(readSavedOrderCondition(QString::fromLatin1(wrong)).has_value()) << wrong;
}

// Spaces around the operator and number are ignored, the decimal mark may be a comma or a point,
// and a minus sign is allowed. Anything left over after the number rejects the whole text.
TEST(WeightFilter, OneOperatorAndANumber)
{
    const struct {
        const char* text;
        const char* op;
        double value;
    } ok[] = {{" >= 0 ", ">=", 0}, {"<1,5", "<", 1.5}, {"<> 2.25", "<>", 2.25}, {"=-1", "=", -1}, {">10", ">", 10}, {"<=3", "<=", 3}};
    for (const auto& c : ok) {
        const auto f = readWeightFilter(QString::fromLatin1(c.text));
        ASSERT_TRUE(f.has_value()) << c.text;
        EXPECT_EQ(f->op, c.op);
        EXPECT_DOUBLE_EQ(f->value, c.value);
    }
    for (const char* bad : {"", "1", ">=", "1; drop", ">= 1 or 1=1", "== 1", ">= 1,5,3", "like 1"})
        EXPECT_FALSE(readWeightFilter(QString::fromLatin1(bad)).has_value()) << bad;
}

// Column 0 is the month of the given date and each further column goes back one month, so the
// seventh of a December grid is June. A header can be read back to the first day of its month.
TEST(OrderColumns, HistoryHeadersNameTheMonthsBack)
{
    const QList<GridColumnSpec> c = gridColumns(Grid::Flex_Giro, QDate(2026, 12, 9));
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c[0].header, "2026-12" + QString(30, ' ') + "12");
    EXPECT_EQ(c[6].header, "2026-06" + QString(30, ' ') + "06");
    EXPECT_EQ(historyHeaderMonth(c[6].header), QDate(2026, 6, 1));
}

} // namespace
