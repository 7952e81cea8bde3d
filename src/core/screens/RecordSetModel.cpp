/*
 * Copies a record set into rows of text that a table view can show, and selects the row of the
 * current record. Since the rows are a copy, later changes in the record set appear only after
 * setRecordSet runs again. showRecordSet does this for a re-read set: it settles the current
 * record, refills the model, then selects.
 */
#include "core/screens/RecordSetModel.h"

#include "platform/RecordSet.h"

#include <QTableView>

namespace faunora {

RecordSetModel::RecordSetModel(QStringList fields, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_fields(std::move(fields)), m_headers(std::move(headers))
{
}

void RecordSetModel::setRecordSet(RecordSet* records)
{
    beginResetModel();
    m_rows.clear();
    if (records && records->recordCount() > 0) {
        // The rows are copied once; moving through them must not move the caller's current row.
        const int current = records->absolutePosition();
        for (records->moveFirst(); !records->isEOF(); records->moveNext()) {
            QStringList row;
            for (const QString& field : m_fields) {
                const QVariant v = records->value(field);
                // Formatting happens during the copy, so a formatter must be set before the rows
                // are loaded.
                row << (m_format ? m_format(field, v) : v.toString());
            }
            m_rows << row;
        }
        // The loop ends past the last record; showRecordSet relies on this return to select the
        // right row.
        records->setAbsolutePosition(current);
    }
    endResetModel();
}

// A table's cells have no children, so a valid parent has no rows.
int RecordSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int RecordSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fields.size()); }

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    return m_rows[index.row()][index.column()];
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? QVariant(m_headers[section]) : QVariant();
    return QVariant();
}

void showRecordSet(RecordSet& records, RecordSetModel* model, QTableView* grid, qint64 rowId)
{
    // A negative rowId means no record is sought.
    if (rowId >= 0)
        records.findFirst([rowId](const RecordSet& rs) { return rs.rowId() == rowId; });
    if (!records.hasCurrent())
        records.moveFirst();
    model->setRecordSet(&records);
    // Model rows follow record order, so the position serves as the row number; an empty set
    // selects nothing.
    if (records.hasCurrent())
        grid->selectRow(records.absolutePosition());
}

} // namespace faunora
