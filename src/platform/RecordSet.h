#pragma once
// Stands in for the data controls that bound the local tables to screens: a table (optionally
// filtered and ordered) read into memory, with a current row that screens move, find, add, edit and
// delete. Writes go to the file at once, by rowid, with bound values.
//
// A file gives a deleted newest row's rowid to the next row added (an INTEGER PRIMARY KEY without
// AUTOINCREMENT), so a rowid alone may name another row by the time a screen writes: an edit and a
// delete land only while the row is still the row read, else nothing is written, the rows are read
// again and RowChanged rises. The rows are read with their values alone (opening pays nothing for
// the check); a row's stored form (each field's type and bytes) is read when its edit begins, by
// rowid, and taken only while every field still reads as it was shown (same type, same value to the
// bit, a text's case included); from then on the write lands only on that stored form. A delete
// takes the row and puts it back unless it reads as shown. Until the edit a row is thus known by how
// it reads: one put in its place that reads alike in every field, which the screen could not tell
// apart, is taken for it. A text that is no UTF-8 (an older file's Latin-1) or begins with a
// byte-order mark reads back through UTF-16 as another text, yet it reads the same each time, so its
// row is edited and deleted. An edit writes only the fields it changed, so such a text left alone
// keeps its bytes.
#include "platform/DbError.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

namespace faunora {

// The row a record set was about to write was changed, deleted or replaced on another computer since
// it was read: nothing was written. The text says so to staff.
class RowChanged : public DbError {
public:
    RowChanged();
};

// Runs a record set's write (update, deleteCurrent); a row changed on another computer meanwhile is
// told in a box titled `title` (the record set has read its rows again) and gives false.
bool writeRowOrTell(const std::function<void()>& write, const QString& title);

class RecordSet {
public:
    enum class EditMode { None, Edit, AddNew };

    // `file`: local file name ("PONTO_2008"); `table`: the table; `where`/`orderBy`: optional SQL
    // fragments written by the program (never typed text) with "?" placeholders for `params`.
    // Without an order the rows come in rowid order, the order they were added. `columns`, when
    // given, are the only fields read (a list that shows a few of a table's fields beside a large one).
    RecordSet(const QString& file, const QString& table, const QString& where = QString(),
              const QString& orderBy = QString(), const QVariantList& params = {}, const QStringList& columns = {});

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
    // Begins the edit of the current row: reads how the file stores it now (one row, by rowid).
    void edit();
    // Writes the pending add or edit; the row becomes current (when the filter takes it). Returns its
    // rowid: the key a table with an INTEGER PRIMARY KEY gave a new row left without one. An edit
    // whose row no longer read as shown when the edit began, or is no longer stored as it was then,
    // throws RowChanged: nothing is pending then, and the rows are read again (the same rowid current
    // when the filter still takes it).
    qint64 update();
    void cancelUpdate();
    // The next row becomes current (or the previous one at the end). A row that no longer reads as
    // shown is not deleted: RowChanged, as for update().
    void deleteCurrent();
    EditMode editMode() const { return m_mode; }

    // Whether the file still holds the current row reading as it was read. Inside a transaction that
    // has written to the file the answer holds until the commit.
    bool currentAsRead() const;

private:
    void load();
    void requireCurrent() const;
    int indexOf(const QString& field) const;
    int rowIndex(qint64 id) const; // -1 when the row is not in the set
    qint64 insertBuffer();
    bool updateBuffer();
    std::optional<QVariantList> rowAsShown(const QVariantList& row, bool withStoredForms) const;
    bool deleteAsShown(const QVariantList& row);
    [[noreturn]] void changedElsewhere();

    QString m_file, m_table, m_where, m_orderBy;
    QVariantList m_params;
    QStringList m_columns;
    QStringList m_fields;                 // without the rowid
    QVector<QVariantList> m_rows;         // rowid first, then the fields
    QVariantList m_buffer;                // the row being added or edited
    QVariantList m_read;                  // the edited row as shown, laid out as in m_rows
    std::optional<QVariantList> m_stored; // its fields' stored forms when the edit began; none when it
                                          // no longer read as shown
    EditMode m_mode = EditMode::None;
    int m_pos = -1;
};

} // namespace faunora
