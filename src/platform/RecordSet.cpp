#include "platform/RecordSet.h"

#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

#include <QSqlQuery>
#include <QSqlRecord>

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
// text. The bytes themselves, not their hex: every row read keeps this beside its values, and a
// clinic document is megabytes.
QString storedForm(const QString& column)
{
    const QString c = quoteIdentifier(column);
    return QStringLiteral("CAST(typeof(%1) || ':' || ifnull(%1, '') AS BLOB)").arg(c);
}

// A field the edit left as it was read; it is not written again, so what the file stores stays.
bool unchanged(const QVariant& edited, const QVariant& read)
{
    return edited.typeId() == read.typeId() && edited == read;
}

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
                     const QVariantList& params)
    : m_file(file), m_table(table), m_where(where), m_orderBy(orderBy), m_params(params)
{
    load();
    m_pos = m_rows.isEmpty() ? -1 : 0;
}

// Each row: its rowid, the fields as read, then each field's stored form.
void RecordSet::load()
{
    LocalDb db(m_file);
    const QString table = quoteIdentifier(m_table);
    const QSqlRecord columns = db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table)).record();
    m_fields.clear();
    QStringList stored;
    for (int i = 0; i < columns.count(); ++i) {
        m_fields << columns.fieldName(i);
        stored << storedForm(columns.fieldName(i));
    }
    QString sql = QStringLiteral("SELECT rowid AS \"__rowid\", *, %1 FROM %2").arg(stored.join(QStringLiteral(", ")), table);
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    sql += QStringLiteral(" ORDER BY ") + (m_orderBy.isEmpty() ? QStringLiteral("rowid") : m_orderBy);
    QSqlQuery q = db.query(sql, m_params);
    const int width = 1 + 2 * int(m_fields.size());
    m_rows.clear();
    while (q.next()) {
        QVariantList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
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
    m_buffer = m_read.mid(1, m_fields.size());
    m_mode = EditMode::Edit;
}

void RecordSet::cancelUpdate()
{
    m_mode = EditMode::None;
    m_buffer.clear();
    m_read.clear();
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

// "rowid = ? AND <stored form of A> = ? AND ...": the row with every value as it was stored when read,
// type and bytes (a NULL read matches only a NULL).
QString RecordSet::asRead(const QVariantList& row, QVariantList& values) const
{
    QStringList conditions{QStringLiteral("rowid = ?")};
    values << row[0];
    const qsizetype fields = m_fields.size();
    for (qsizetype i = 0; i < fields; ++i) {
        conditions << storedForm(m_fields[i]) + QStringLiteral(" = ?");
        values << row[1 + fields + i];
    }
    return conditions.join(QStringLiteral(" AND "));
}

// False when the edited row no longer holds what it was read with: nothing was written. Only the
// fields the edit changed are written, as the data controls did; an edit that changed none still
// takes the row as read, so that the caller learns whether it is there.
bool RecordSet::updateBuffer()
{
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
    const QString where = asRead(m_read, values);
    return LocalDb(m_file).execute(
               QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoteIdentifier(m_table), columns.join(','), where), values)
        == 1;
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
    QVariantList values;
    const QString where = asRead(m_rows[m_pos], values);
    return LocalDb(m_file)
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quoteIdentifier(m_table), where), values)
        .isValid();
}

void RecordSet::deleteCurrent()
{
    requireCurrent();
    QVariantList values;
    const QString where = asRead(m_rows[m_pos], values);
    if (LocalDb(m_file).execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(m_table), where), values) != 1)
        changedElsewhere();
    const int pos = m_pos;
    load();
    m_pos = m_rows.isEmpty() ? -1 : qMin(pos, int(m_rows.size()) - 1);
}

} // namespace faunora
