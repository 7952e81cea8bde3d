#pragma once
// One of the order preview's grids as a view model over the shared order rows: view row r is order
// row r + 1, and order row 0 gives the column headers.
#include "purchasing/OrderRows.h"

#include <QAbstractTableModel>

namespace faunora {

class OrderGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    OrderGridModel(OrderRows* rows, Grid grid, QObject* parent = nullptr);

    Grid grid() const { return m_grid; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void cellChanged(Grid grid, int row, int column);

    OrderRows* m_rows;
    Grid m_grid;
};

} // namespace faunora
