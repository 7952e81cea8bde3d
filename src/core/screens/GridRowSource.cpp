/*
 * Lets one screen read, move through and colour the rows of another screen's table without knowing
 * that screen. handRowSource makes the source a named direct child of the receiving screen, and
 * handedRowSource finds it again by that name.
 */
#include "core/screens/GridRowSource.h"

#include <QColor>
#include <QTableWidget>

namespace faunora {

namespace {
const char* const kName = "GridRowSource";
}

TableRowSource::TableRowSource(QTableWidget* grid, QObject* parent) : GridRowSource(parent), m_grid(grid) {}

int TableRowSource::currentRow() const { return m_grid ? m_grid->currentRow() : -1; }

int TableRowSource::rowCount() const { return m_grid ? m_grid->rowCount() : 0; }

void TableRowSource::setCurrentRow(int row)
{
    if (!m_grid || row < 0 || row >= m_grid->rowCount())
        return;
    // Read before selectRow, which may move the current cell; with no current cell (-1) column 0
    // is used.
    const int column = qMax(0, m_grid->currentColumn());
    m_grid->selectRow(row);
    // NoUpdate moves only the current cell, so the whole-row selection just made stays.
    m_grid->setCurrentCell(row, column, QItemSelectionModel::NoUpdate);
}

QString TableRowSource::cellText(int row, int column) const
{
    const QTableWidgetItem* item = m_grid ? m_grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void TableRowSource::paintRow(int row, int first, int last, const QColor& back, const QColor& fore)
{
    if (!m_grid || row < 0 || row >= m_grid->rowCount())
        return;
    for (int c = qMax(0, first); c <= last && c < m_grid->columnCount(); ++c) {
        QTableWidgetItem* item = m_grid->item(row, c);
        // A cell never filled has no item to carry colours, so an empty one is made.
        if (!item) {
            item = new QTableWidgetItem;
            m_grid->setItem(row, c, item);
        }
        item->setBackground(back);
        item->setForeground(fore);
    }
}

void handRowSource(QWidget* screen, GridRowSource* source)
{
    // A screen holds one source at a time, so `source` must not be the one already handed.
    delete handedRowSource(screen);
    source->setParent(screen);
    source->setObjectName(QString::fromLatin1(kName));
}

GridRowSource* handedRowSource(const QWidget* screen)
{
    return screen ? screen->findChild<GridRowSource*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace faunora
