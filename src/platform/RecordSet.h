#pragma once
// Stands in for the data controls that bound the local tables to screens: a table (optionally
// filtered and ordered) read into memory, with a current row that screens move, find, add, edit and
// delete. Writes go to the file at once, by rowid, with bound values.
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace faunora {

class RecordSet {
public:
    enum class EditMode { None, Edit, AddNew };

    // `file`: local file name ("PONTO_2008"); `table`: the table; `where`/`orderBy`: optional SQL
    // fragments written by the program (never typed text) with "?" placeholders for `params`.
    // Without an order the rows come in rowid order, the order they were added.
    RecordSet(const QString& file, const QString& table, const QString& where = QString(),
              const QString& orderBy = QString(), const QVariantList& params = {});

    void refresh();                    // re-reads the rows; keeps the position where it can
    int recordCount() const { return m_rows.size(); }
    bool isBOF() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEOF() const { return m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool hasCurrent() const { return !isBOF() && !isEOF(); }
    int absolutePosition() const { return m_pos; }
    void setAbsolutePosition(int pos);

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // Moves to the first row (from the top) for which `match` holds; false leaves the position at EOF.
    bool findFirst(const std::function<bool(const RecordSet&)>& match);
    // Text compared without regard to case, as the files do.
    bool findFirst(const QString& field, const QVariant& value);
    bool findNext(const std::function<bool(const RecordSet&)>& match);

    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);
    QStringList fieldNames() const;
    qint64 rowId() const;

    void addNew();
    void edit();
    // Writes the pending add or edit; the row becomes current (when the filter takes it). Returns its
    // rowid: the key a table with an INTEGER PRIMARY KEY gave a new row left without one.
    qint64 update();
    void cancelUpdate();
    void deleteCurrent(); // the next row becomes current (or the previous one at the end)
    EditMode editMode() const { return m_mode; }

private:
    void load();
    void requireCurrent() const;
    int indexOf(const QString& field) const;
    int rowIndex(qint64 id) const; // -1 when the row is not in the set
    qint64 insertBuffer();
    qint64 updateBuffer();

    QString m_file, m_table, m_where, m_orderBy;
    QVariantList m_params;
    QStringList m_fields;                 // without the rowid
    QVector<QVariantList> m_rows;         // rowid first, then the fields
    QVariantList m_buffer;                // the row being added or edited
    EditMode m_mode = EditMode::None;
    int m_pos = -1;
};

} // namespace faunora
