#pragma once
// A read-only grid over a record set: one row per record, the columns named, headed as given. The
// grid of a staff screen is a view over this; the screen keeps the record set's current row and the
// grid's current row together.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

class QTableView;

namespace faunora {

class RecordSet;

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Formatter = std::function<QString(const QString& field, const QVariant& value)>;

    RecordSetModel(QStringList fields, QStringList headers, QObject* parent = nullptr);

    // Copies the rows of the record set (its current row is kept); call again after it was re-read.
    void setRecordSet(RecordSet* records);
    void setFormatter(Formatter formatter) { m_format = std::move(formatter); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_fields, m_headers;
    Formatter m_format;
    QVector<QStringList> m_rows;
};

// A re-read record set into its model and grid: the row of `rowId` current again while it is listed,
// else the first row; the current row selected.
void showRecordSet(RecordSet& records, RecordSetModel* model, QTableView* grid, qint64 rowId);

} // namespace faunora
