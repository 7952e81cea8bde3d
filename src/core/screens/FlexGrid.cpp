#include "core/screens/FlexGrid.h"

#include "platform/FormHelpers.h"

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

} // namespace

QTableWidget* makeFlexGrid(QWidget* parent, const QString& name, const FlexColumn* columns, int count, const QRect& where)
{
    auto* grid = newReadOnlyGrid(parent, name, 0, count, where);
    for (int c = 0; c < count; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columns[c].header)));
        grid->setColumnWidth(c, twips(columns[c].width));
        grid->setColumnHidden(c, columns[c].width == 0);
    }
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
    return grid;
}

void fillGridRows(QTableWidget* grid, const QList<QStringList>& rows, int first)
{
    grid->setRowCount(first + int(rows.size()));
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
    emit model->dataChanged(model->index(first, 0), model->index(first + int(rows.size()) - 1, grid->columnCount() - 1));
}

} // namespace faunora
