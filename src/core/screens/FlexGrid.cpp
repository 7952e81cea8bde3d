#include "core/screens/FlexGrid.h"

#include "platform/FormHelpers.h"

#include <QHeaderView>
#include <QTableWidget>

namespace faunora {

QTableWidget* makeFlexGrid(QWidget* parent, const QString& name, const FlexColumn* columns, int count, const QRect& where)
{
    auto* grid = new QTableWidget(0, count, parent);
    grid->setObjectName(name);
    grid->setGeometry(where);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    for (int c = 0; c < count; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(columns[c].header)));
        grid->setColumnWidth(c, twips(columns[c].width));
        grid->setColumnHidden(c, columns[c].width == 0);
    }
    return grid;
}

} // namespace faunora
