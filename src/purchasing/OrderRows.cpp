/*
 * Keeps the order's lines as one table whose rows carry the cells of the four grids side by side,
 * so moving a row moves its part of every grid. A grid's column becomes a cell index by adding the
 * grid's offset, and cell checks the range for text and the setters alike. Setters announce single
 * cells, while adding, clearing and sorting are bracketed by aboutToReset and reset. While a Batch
 * lives, m_batch silences both kinds, and the outermost Batch sends one pair of reset signals
 * instead.
 */
#include "purchasing/OrderRows.h"

#include "platform/VbFormat.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace faunora {

namespace {

// Widths in the order of enum Grid; each offset is the sum of the widths before it (18, 18+8=26,
// 26+7=33) and 33+13 gives the 46 cells of a row. A changed width therefore moves the later
// offsets and kCells too.
constexpr int kColumns[kGridCount] = {18, 8, 7, 13};
constexpr int kOffset[kGridCount] = {0, 18, 26, 33};
constexpr int kCells = 46;

int offsetOf(Grid grid) { return kOffset[int(grid)]; }

// A sort key's number; a text that is no number sorts as the lowest.
double sortNumber(const QString& text)
{
    // Minus infinity puts such texts below zero and negative numbers, at the end of a descending
    // sort.
    double value = 0;
    return parseNumberBR(text, &value) ? value : -std::numeric_limits<double>::infinity();
}

} // namespace

int gridColumnCount(Grid grid) { return kColumns[int(grid)]; }

QColor colourOf(CellColour token)
{
    // Read at each call, so the system tokens follow the application's current palette.
    const QPalette palette = QApplication::palette();
    switch (token) {
    case CellColour::Window:
        return palette.color(QPalette::Base);
    case CellColour::WindowText:
        return palette.color(QPalette::Text);
    case CellColour::White:
    case CellColour::WhiteText:
        return QColor(255, 255, 255);
    case CellColour::Yellow:
        return QColor(255, 255, 0);
    case CellColour::LightYellow:
        return QColor(255, 255, 128);
    case CellColour::Orange:
        return QColor(255, 128, 0);
    case CellColour::Red:
        return QColor(255, 0, 0);
    case CellColour::Magenta:
        return QColor(255, 0, 255);
    case CellColour::ButtonText:
        return palette.color(QPalette::ButtonText);
    }
    return QColor();
}

CellColour tokenOf(const QColor& colour, bool background)
{
    // The first match wins, so order matters: where the palette's base is white too, a white
    // background becomes White, not Window, and white text becomes WhiteText.
    static const CellColour backs[] = {CellColour::Yellow, CellColour::LightYellow, CellColour::Orange, CellColour::Red,
                                       CellColour::White, CellColour::Window, CellColour::ButtonText};
    static const CellColour fores[] = {CellColour::Magenta, CellColour::WhiteText, CellColour::WindowText, CellColour::Window};
    // The window colour is the palette's base; a screen that paints with the palette's window colour
    // means the same system colour.
    if (colour == QApplication::palette().color(QPalette::Window))
        return CellColour::Window;
    if (background) {
        for (CellColour t : backs)
            if (colourOf(t) == colour)
                return t;
        return CellColour::Window;
    }
    for (CellColour t : fores)
        if (colourOf(t) == colour)
            return t;
    return CellColour::WindowText;
}

OrderRows::OrderRows(QObject* parent) : QObject(parent), m_rows(1, std::vector<Cell>(kCells)) {}

const Cell& OrderRows::cell(Grid grid, int row, int column) const
{
    // The limit is the grid's own width, not kCells: column 18 of Flex1 would otherwise land on
    // column 0 of FLEX2.
    if (row < 0 || row >= rowCount() || column < 0 || column >= gridColumnCount(grid))
        throw std::out_of_range("order grid cell out of range");
    return m_rows[size_t(row)][size_t(offsetOf(grid) + column)];
}

QString OrderRows::text(Grid grid, int row, int column) const
{
    static const QString vazio = QString::fromLatin1("");
    const QString& t = cell(grid, row, column).text;
    return t.isNull() ? vazio : t;
}

Cell& OrderRows::at(Grid grid, int row, int column) { return const_cast<Cell&>(cell(grid, row, column)); }

void OrderRows::changed(Grid grid, int row, int column)
{
    if (m_batch == 0)
        emit cellChanged(grid, row, column);
}

void OrderRows::setText(Grid grid, int row, int column, const QString& text)
{
    Cell& c = at(grid, row, column);
    // An unchanged text sends no signal. Qt compares null and empty texts as equal, so an empty
    // text set on a fresh cell leaves it null, which text() covers.
    if (c.text == text)
        return;
    c.text = text;
    changed(grid, row, column);
}

void OrderRows::setBack(Grid grid, int row, int column, CellColour back)
{
    // Unlike setText, the colour and font setters signal even when the value stays the same.
    at(grid, row, column).back = back;
    changed(grid, row, column);
}

void OrderRows::setColours(Grid grid, int row, int column, CellColour back, CellColour fore)
{
    Cell& c = at(grid, row, column);
    c.back = back;
    c.fore = fore;
    changed(grid, row, column);
}

void OrderRows::setFont(Grid grid, int row, int column, CellFont font)
{
    at(grid, row, column).font = font;
    changed(grid, row, column);
}

void OrderRows::paint(Grid grid, int row, int first, int last, CellColour back, CellColour fore)
{
    // Both ends are included, and a first beyond last paints nothing. Outside a Batch each cell
    // sends its own signal.
    for (int c = first; c <= last; ++c)
        setColours(grid, row, c, back, fore);
}

void OrderRows::paintBack(Grid grid, int row, int first, int last, CellColour back)
{
    for (int c = first; c <= last; ++c)
        setBack(grid, row, c, back);
}

void OrderRows::structureChanging()
{
    // Must be paired with structureChanged around the change to m_rows, so listeners hear of it
    // before and after.
    if (m_batch == 0)
        emit aboutToReset();
}

void OrderRows::structureChanged()
{
    if (m_batch == 0)
        emit reset();
}

int OrderRows::appendRow()
{
    structureChanging();
    m_rows.emplace_back(kCells);
    structureChanged();
    return lastRow();
}

void OrderRows::clearLines()
{
    structureChanging();
    m_rows.resize(1);
    structureChanged();
}

void OrderRows::sortRows(int first, int last, const QList<int>& keys, SortKind kind)
{
    // Clamping to 1 keeps the header row out of the sort.
    first = std::max(first, 1);
    last = std::min(last, lastRow());
    if (first >= last || keys.isEmpty())
        return;
    auto less = [&](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        for (int k : keys) {
            // Keys index the row directly, which fits the main grid because its offset is 0.
            const QString& x = a[size_t(k)].text;
            const QString& y = b[size_t(k)].text;
            if (kind == SortKind::NumberDescending) {
                const double nx = sortNumber(x);
                const double ny = sortNumber(y);
                if (nx != ny)
                    return nx > ny;
            } else if (const int c = x.compare(y, Qt::CaseInsensitive); c != 0) {
                return c < 0;
            }
        }
        // Rows equal on every key count as not less, and the stable sort then keeps their present
        // order.
        return false;
    };
    structureChanging();
    // The end iterator is exclusive, hence the +1 to include row last.
    std::stable_sort(m_rows.begin() + first, m_rows.begin() + last + 1, less);
    structureChanged();
}

QHash<QString, QList<int>> OrderRows::rowsByText(int column) const
{
    QHash<QString, QList<int>> found;
    found.reserve(rowCount());
    // Rows are visited upwards, so each list is ascending. The result is a snapshot: after a sort
    // or a text change in that column it no longer matches.
    for (int r = 1; r < rowCount(); ++r)
        found[m_rows[size_t(r)][size_t(column)].text].append(r);
    return found;
}

OrderRows::Batch::Batch(OrderRows& rows) : m_rows(rows)
{
    // Batches nest: when CarregaEstoqueCD opens one inside abre's, the count goes 1, 2, 1 and only
    // the outer one signals.
    if (m_rows.m_batch++ == 0)
        emit m_rows.aboutToReset();
}

OrderRows::Batch::~Batch()
{
    // As a destructor it also runs when an exception leaves the scope, so the reset still follows
    // its aboutToReset.
    if (--m_rows.m_batch == 0)
        emit m_rows.reset();
}

} // namespace faunora
