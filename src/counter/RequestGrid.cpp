/*
 * Builds the read-only grids of the request screens in steps: makeRequestGrid creates an empty
 * table, setupRequestGrid resets its columns, and setRequestCell fills one cell.
 */
#include "counter/RequestGrid.h"

#include "platform/FormHelpers.h"

#include <QHeaderView>
#include <QTableWidget>

namespace faunora {

QTableWidget* makeRequestGrid(QWidget* parent, const char* name, const QFont& font, int columns)
{
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setFont(font);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    return grid;
}

void setupRequestGrid(QTableWidget* grid, const RequestGridColumn* columns, int count)
{
    // Dropping the rows also deletes their items; the headers are no row of the table.
    grid->setRowCount(0);
    grid->setColumnCount(count);
    QStringList headers;
    for (int c = 0; c < count; ++c)
        headers << QString::fromUtf8(columns[c].header);
    // The column count must be set before this, because labels beyond it are ignored.
    grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < count; ++c)
        grid->setColumnWidth(c, twips(columns[c].widthTwips));
}

void setRequestCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment alignment,
                    const QColor& background)
{
    // The grid takes ownership of the item and replaces any earlier one; the row must already
    // exist.
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    // An invalid colour, such as QColor(), leaves the default background.
    if (background.isValid())
        item->setBackground(background);
    grid->setItem(row, column, item);
}

} // namespace faunora
