#pragma once
// The invoice grid shown in `Flex1`: view row r is grid row r + 1, grid row 0 gives the headers, and
// each cell shows the look the item check gave it.
#include <QAbstractTableModel>

namespace faunora {

class NotaGrid;

class NotaGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NotaGridModel(const NotaGrid* grade, QObject* parent = nullptr);

    // The grid changed (rows added, cut back, texts or looks changed).
    void atualiza();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const NotaGrid* m_grade;
};

} // namespace faunora
