/*
 * Serves one grid of the shared order rows to a table view and holds no cells of its own, so each
 * request reads the rows as they stand. The rows' signals are turned into the model's: a reset
 * makes the view read everything again, a changed cell refreshes just that cell or header.
 */
#include "purchasing/OrderGridModel.h"

#include <QColor>
#include <QFont>

namespace faunora {

OrderGridModel::OrderGridModel(OrderRows* rows, Grid grid, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_grid(grid)
{
    // Qt needs beginResetModel before the data changes and endResetModel after, so the two signals
    // of the rows must come as a pair around every reset.
    connect(rows, &OrderRows::aboutToReset, this, [this] { beginResetModel(); });
    connect(rows, &OrderRows::reset, this, [this] { endResetModel(); });
    connect(rows, &OrderRows::cellChanged, this, &OrderGridModel::cellChanged);
}

int OrderGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows->lastRow(); }

int OrderGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : gridColumnCount(m_grid); }

QVariant OrderGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    // With 5 order rows, view row 4 reads order row 5 and view row 5 gets nothing. An invalid
    // index has row -1, which would land on the header row 0.
    if (!index.isValid() || row > m_rows->lastRow() || index.column() >= columnCount())
        return QVariant();
    const Cell& c = m_rows->cell(m_grid, row, index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::ToolTipRole: // the columns' widths are fixed: a text they cut shows whole on hover
        return c.text.isEmpty() ? QVariant() : QVariant(c.text);
    case Qt::BackgroundRole:
        return colourOf(c.back);
    case Qt::ForegroundRole:
        return colourOf(c.fore);
    case Qt::FontRole:
        if (c.font == CellFont::Normal)
            return QVariant();
        else {
            QFont f;
            f.setItalic(c.font == CellFont::Match);
            f.setBold(c.font == CellFont::Miss);
            f.setPointSize(c.font == CellFont::Match ? 12 : 10);
            return f;
        }
    default:
        return QVariant();
    }
}

QVariant OrderGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A header may carry a hidden part after a run of blanks (the history's month number): a narrow
    // column shows only what precedes it.
    const QString text = m_rows->text(m_grid, 0, section);
    // Three blanks mark the cut: "Jan   01" shows "Jan", while one or two blanks inside a title
    // stay.
    const qsizetype blanks = text.indexOf(QLatin1String("   "));
    return blanks < 0 ? text : text.left(blanks);
}

void OrderGridModel::cellChanged(Grid grid, int row, int column)
{
    if (grid != m_grid)
        return;
    // Row 0 has no model index (row - 1 would be -1), so its change is announced as a header
    // change.
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    else
        emit dataChanged(index(row - 1, column), index(row - 1, column));
}

} // namespace faunora
