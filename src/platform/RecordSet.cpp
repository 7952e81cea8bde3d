#include "platform/RecordSet.h"

#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <bit>

namespace faunora {

namespace {
QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace('"', QStringLiteral("\"\""));
    return '"' + n + '"';
}

// A value as the file stores it: its type and its bytes, read as a blob ("text:JA", "null:"). A text
// read through UTF-16 is not what is stored when its bytes are no UTF-8 (an older file's Latin-1) or
// begin with a byte-order mark, and a text compare under NOCASE would take another case for the same
// text. The bytes themselves, not their hex: a clinic document is megabytes.
QString storedForm(const QString& column)
{
    const QString c = quoteIdentifier(column);
    return QStringLiteral("CAST(typeof(%1) || ':' || ifnull(%1, '') AS BLOB)").arg(c);
}

QString columnList(const QStringList& fields, QString (*column)(const QString&))
{
    QStringList list;
    list.reserve(fields.size());
    for (const QString& f : fields)
        list << column(f);
    return list.join(QStringLiteral(", "));
}

// A field the edit left as it was read; it is not written again, so what the file stores stays.
bool unchanged(const QVariant& edited, const QVariant& read)
{
    return edited.typeId() == read.typeId() && edited == read;
}

// Two reads of one field through the driver give the same value: the same type, NULL only for a
// NULL, and the same value to the bit (a text's every character and case, a real's every digit).
// Both went through UTF-16 alike, so a text stored as no UTF-8 compares as it showed.
bool readsTheSame(const QVariant& now, const QVariant& shown)
{
    if (now.typeId() != shown.typeId() || now.isNull() != shown.isNull())
        return false;
    if (now.isNull())
        return true;
    if (now.typeId() == QMetaType::Double)
        return std::bit_cast<quint64>(now.toDouble()) == std::bit_cast<quint64>(shown.toDouble());
    return now == shown;
}

// Whether the query's current row, the fields first, reads as `row` (rowid first, then the fields).
bool readsAs(const QSqlQuery& q, const QVariantList& row)
{
    for (qsizetype i = 1; i < row.size(); ++i)
        if (!readsTheSame(q.value(int(i - 1)), row[i]))
            return false;
    return true;
}

// A savepoint on a file's connection: inside the caller's transaction when there is one, a
// transaction of its own otherwise. What was written since is undone unless kept.
class Savepoint : public StatementBlock {
public:
    explicit Savepoint(SqlSession& db)
        : StatementBlock(db, QStringLiteral("SAVEPOINT record_set"), {QStringLiteral("RELEASE record_set")},
                         {QStringLiteral("ROLLBACK TO record_set"), QStringLiteral("RELEASE record_set")})
    {
    }
    void keep() { keepIt(); }
};

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}
} // namespace

RowChanged::RowChanged()
    : DbError(QStringLiteral("Este registro acabou de ser alterado ou excluído em outro computador. Nada foi gravado."))
{
}

bool writeRowOrTell(const std::function<void()>& write, const QString& title)
{
    try {
        write();
        return true;
    } catch (const RowChanged& changed) {
        MsgBox(changed.text(), vbExclamation, title);
        return false;
    }
}

RecordSet::RecordSet(const QString& file, const QString& table, const QString& where, const QString& orderBy,
                     const QVariantList& params, const QStringList& columns)
    : m_file(file), m_table(table), m_where(where), m_orderBy(orderBy), m_params(params), m_columns(columns)
{
    load();
    m_pos = m_rows.isEmpty() ? -1 : 0;
}

// Each row: its rowid, then the fields as read.
void RecordSet::load()
{
    LocalDb db(m_file);
    const QString columns = m_columns.isEmpty() ? QStringLiteral("*") : columnList(m_columns, quoteIdentifier);
    QString sql = QStringLiteral("SELECT rowid AS \"__rowid\", %1 FROM %2").arg(columns, quoteIdentifier(m_table));
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") + (m_orderBy.isEmpty() ? QStringLiteral("rowid") : m_orderBy);
    QSqlQuery q = db.query(sql, m_params);
    const QSqlRecord rec = q.record();
    m_fields.clear();
    for (int i = 1; i < rec.count(); ++i)
        m_fields << rec.fieldName(i);
    m_rows.clear();
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        m_rows << row;
    }
}

void RecordSet::refresh()
{
    const qint64 current = hasCurrent() ? rowId() : -1;
    m_mode = EditMode::None;
    load();
    const int at = rowIndex(current);
    m_pos = at >= 0 ? at : (m_rows.isEmpty() ? -1 : 0);
}

int RecordSet::rowIndex(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][0].toLongLong() == id)
            return i;
    return -1;
}

void RecordSet::setAbsolutePosition(int pos)
{
    m_pos = qBound(-1, pos, int(m_rows.size()));
}

void RecordSet::moveFirst() { m_pos = m_rows.isEmpty() ? -1 : 0; }
void RecordSet::moveLast() { m_pos = m_rows.isEmpty() ? -1 : int(m_rows.size()) - 1; }
void RecordSet::moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
void RecordSet::movePrevious() { if (m_pos >= 0) --m_pos; }

bool RecordSet::findFirst(const std::function<bool(const RecordSet&)>& match)
{
    m_pos = -1;
    return findNext(match);
}

bool RecordSet::findFirst(const QString& field, const QVariant& value)
{
    const int col = indexOf(field);
    return findFirst([&](const RecordSet& rs) { return sameValue(rs.m_rows[rs.m_pos][col + 1], value); });
}

bool RecordSet::findNext(const std::function<bool(const RecordSet&)>& match)
{
    for (++m_pos; m_pos < m_rows.size(); ++m_pos)
        if (match(*this))
            return true;
    m_pos = int(m_rows.size());
    return false;
}

int RecordSet::indexOf(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(QStringLiteral("Campo \"%1\" não existe em %2.").arg(field, m_table));
}

void RecordSet::requireCurrent() const
{
    if (isBOF() || isEOF())
        throw DbError(QStringLiteral("Não há registro atual."));
}

QVariant RecordSet::value(const QString& field) const
{
    const int col = indexOf(field);
    if (m_mode != EditMode::None)
        return m_buffer[col];
    requireCurrent();
    return m_rows[m_pos][col + 1];
}

void RecordSet::setValue(const QString& field, const QVariant& value)
{
    if (m_mode == EditMode::None)
        throw DbError(QStringLiteral("O registro não está em edição."));
    m_buffer[indexOf(field)] = value;
}

QStringList RecordSet::fieldNames() const { return m_fields; }

qint64 RecordSet::rowId() const
{
    requireCurrent();
    return m_rows[m_pos][0].toLongLong();
}

void RecordSet::addNew()
{
    m_buffer = QVariantList();
    for (int i = 0; i < m_fields.size(); ++i)
        m_buffer << QVariant();
    m_mode = EditMode::AddNew;
}

void RecordSet::edit()
{
    requireCurrent();
    m_read = m_rows[m_pos];
    m_buffer = m_read.mid(1);
    m_stored = rowAsShown(m_read, true);
    m_mode = EditMode::Edit;
}

void RecordSet::cancelUpdate()
{
    m_mode = EditMode::None;
    m_buffer.clear();
    m_read.clear();
    m_stored.reset();
}

qint64 RecordSet::update()
{
    if (m_mode == EditMode::None)
        throw DbError(QStringLiteral("O registro não está em edição."));
    const qint64 id = m_mode == EditMode::AddNew ? insertBuffer() : m_read[0].toLongLong();
    if (m_mode == EditMode::Edit && !updateBuffer())
        changedElsewhere();
    cancelUpdate();
    load();
    // A row the filter no longer takes leaves the position at the end.
    const int at = rowIndex(id);
    m_pos = at >= 0 ? at : int(m_rows.size());
    return id;
}

// Fields left empty take the table's defaults. Returns the new row's id.
qint64 RecordSet::insertBuffer()
{
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_buffer[i].isValid())
            continue;
        columns << quoteIdentifier(m_fields[i]);
        marks << QStringLiteral("?");
        values << m_buffer[i];
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(m_table))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteIdentifier(m_table), columns.join(','), marks.join(','));
    return LocalDb(m_file).lastInsertId(sql, values).toLongLong();
}

// The row `row` (rowid first, then the fields as shown) as the file holds it now, while every field
// still reads as shown: each field's stored form when `withStoredForms`, else an empty list. Nothing
// when the row is gone or reads otherwise.
std::optional<QVariantList> RecordSet::rowAsShown(const QVariantList& row, bool withStoredForms) const
{
    QString columns = columnList(m_fields, quoteIdentifier);
    if (withStoredForms)
        columns += QStringLiteral(", ") + columnList(m_fields, storedForm);
    LocalDb db(m_file);
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, quoteIdentifier(m_table)),
                           {row[0]});
    if (!q.next() || !readsAs(q, row))
        return std::nullopt;
    QVariantList stored;
    if (withStoredForms)
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            stored << q.value(int(m_fields.size() + i));
    return stored;
}

// False when the edited row no longer holds what it was stored as when the edit began, or did not
// read as shown then: nothing was written. Only the fields the edit changed are written, as the data
// controls did; an edit that changed none still takes the row as stored, so that the caller learns
// whether it is there.
bool RecordSet::updateBuffer()
{
    if (!m_stored)
        return false;
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (unchanged(m_buffer[i], m_read[i + 1]))
            continue;
        columns << quoteIdentifier(m_fields[i]) + QStringLiteral(" = ?");
        values << m_buffer[i];
    }
    if (columns.isEmpty())
        columns << QStringLiteral("rowid = rowid");
    // "rowid = ? AND <stored form of A> = ? AND ...": type and bytes (a NULL matches only a NULL).
    QStringList where{QStringLiteral("rowid = ?")};
    values << m_read[0];
    for (int i = 0; i < m_fields.size(); ++i) {
        where << storedForm(m_fields[i]) + QStringLiteral(" = ?");
        values << (*m_stored)[i];
    }
    return LocalDb(m_file).execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                       .arg(quoteIdentifier(m_table), columns.join(','), where.join(QStringLiteral(" AND "))),
                                   values)
        == 1;
}

// Deletes the row `row` names while it reads as shown, else nothing. The delete is the first
// statement, so that inside a caller's transaction the file is taken for writing before anything is
// read (a transaction that has read cannot wait for another computer's write); the row it took is
// put back when it was not the row shown.
bool RecordSet::deleteAsShown(const QVariantList& row)
{
    LocalDb db(m_file);
    Savepoint undo(db);
    bool asShown = false;
    {
        QSqlQuery q = db.query(QStringLiteral("DELETE FROM %1 WHERE rowid = ? RETURNING %2")
                                   .arg(quoteIdentifier(m_table), columnList(m_fields, quoteIdentifier)),
                               {row[0]});
        asShown = q.next() && readsAs(q, row);
    }
    if (asShown)
        undo.keep();
    return asShown;
}

// Nothing was written: nothing stays pending, and the rows are read again.
void RecordSet::changedElsewhere()
{
    cancelUpdate();
    refresh();
    throw RowChanged();
}

bool RecordSet::currentAsRead() const
{
    requireCurrent();
    return rowAsShown(m_rows[m_pos], false).has_value();
}

void RecordSet::deleteCurrent()
{
    requireCurrent();
    if (!deleteAsShown(m_rows[m_pos]))
        changedElsewhere();
    const int pos = m_pos;
    load();
    m_pos = m_rows.isEmpty() ? -1 : qMin(pos, int(m_rows.size()) - 1);
}

} // namespace faunora
