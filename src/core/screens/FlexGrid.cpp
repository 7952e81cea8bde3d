/*
 * Builds non-editable QTableWidget grids, fills their rows and keeps visible columns at least as
 * wide as their titles. makeFlexGrid puts the titles in the header and starts without rows;
 * makeTitledGrid hides the header and keeps them in row 0. Both attach a TitlesFit filter that
 * runs fitColumnsToTitles on each show event. Records come in through fillGridRows, whose `first`
 * must be 1 on a titled grid so that the titles survive.
 */
#include "core/screens/FlexGrid.h"

#include "platform/FormHelpers.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace faunora {

namespace {

QTableWidget* newReadOnlyGrid(QWidget* parent, const QString& name, int rows, int columns, const QRect& where)
{
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(name);
    grid->setGeometry(where);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    return grid;
}

// The width a title in row 0 takes at its font, with the cell's margins.
int titleCellWidth(const QTableWidget* grid, int column)
{
    const QTableWidgetItem* title = grid->item(0, column);
    if (!title)
        return 0;
    // The margin counts on both sides, plus one pixel: a text 50 wide with a margin of 3 needs 57.
    return QFontMetrics(title->font()).horizontalAdvance(title->text()) + 2 * cellTextMargin(grid) + 1;
}

// Fits the titles each time the grid is shown, in the font it has by then.
class TitlesFit : public QObject {
public:
    // The grid is also the parent, so the filter dies with it and m_grid needs no guard; the
    // makers can drop the pointer.
    explicit TitlesFit(QTableView* grid) : QObject(grid), m_grid(grid) { grid->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            fitColumnsToTitles(m_grid);
        // False lets the show event go on to the grid.
        return false;
    }

private:
    QTableView* m_grid;
};

} // namespace

bool columnShown(const QTableView* grid, int column)
{
    constexpr int kHiddenWidth = 3;
    return !grid->isColumnHidden(column) && grid->columnWidth(column) > kHiddenWidth;
}

void fitColumnsToTitles(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const auto* titled = qobject_cast<const QTableWidget*>(grid);
    // Row 0 counts as titles only under a hidden header and when it exists; otherwise the header's
    // own size hint decides.
    const bool titlesInRowZero = grid->horizontalHeader()->isHidden() && titled && titled->rowCount() > 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!columnShown(grid, c))
            continue;
        const int title = titlesInRowZero ? titleCellWidth(titled, c) : grid->horizontalHeader()->sectionSizeHint(c);
        // Columns only grow: a title of 80 widens a column of 60 to 80 but leaves one of 120
        // alone.
        if (title > grid->columnWidth(c))
            grid->setColumnWidth(c, title);
    }
}

QTableWidget* makeFlexGrid(QWidget* parent, const QString& name, const FlexColumn* columns, int count, const QRect& where)
{
    auto* grid = newReadOnlyGrid(parent, name, 0, count, where);
    for (int c = 0; c < count; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columns[c].header)));
        grid->setColumnWidth(c, twips(columns[c].width));
        // A hidden column fails columnShown, so the later fit does not widen it.
        grid->setColumnHidden(c, columns[c].width == 0);
    }
    new TitlesFit(grid);
    return grid;
}

QTableWidget* makeTitledGrid(QWidget* parent, const QList<FlexColumn>& columns, const QRect& where)
{
    auto* grid = newReadOnlyGrid(parent, QStringLiteral("Flex1"), 1, int(columns.size()), where);
    grid->horizontalHeader()->hide();
    for (int c = 0; c < columns.size(); ++c) {
        auto* title = new QTableWidgetItem(QString::fromUtf8(columns[c].header));
        title->setBackground(grid->palette().button());
        grid->setItem(0, c, title);
        grid->setColumnWidth(c, twips(columns[c].width));
    }
    new TitlesFit(grid);
    return grid;
}

void fillGridRows(QTableWidget* grid, const QList<QStringList>& rows, int first)
{
    // This runs before signals are blocked, so the view learns of the new row count. With `first`
    // 1 and 3 rows the grid ends with 4; surplus old rows go.
    grid->setRowCount(first + int(rows.size()));
    // Without rows the range in the closing notice would end before it starts.
    if (rows.isEmpty())
        return;
    QAbstractItemModel* model = grid->model();
    {
        // One change notice for the whole block instead of one per cell: a search fills thousands.
        const QSignalBlocker quiet(model);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setItem(first + r, c, new QTableWidgetItem(rows[r].value(c)));
    }
    // The view heard nothing of the blocked calls, so this notice makes it repaint; `first` 1 and
    // 3 rows give rows 1 to 3.
    emit model->dataChanged(model->index(first, 0), model->index(first + int(rows.size()) - 1, grid->columnCount() - 1));
}

QTableWidgetItem* cellShownWholeOnHover(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

} // namespace faunora
