/*
 * Holds a finished statement's rows in memory and hands them out through Qt's QSqlResult
 * interface. Cells must be added row by row, left to right; the bytes of the values go end to end
 * into one buffer, and a flat list of cells records where each begins and how long it is. Moving
 * to a row only changes the position kept by the base class, and a value is decoded from its bytes
 * when data() is asked for it.
 */
#include "platform/StatementResult.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QTime>
#include <cstring>

namespace faunora {

StatementResult::StatementResult(const QSqlDriver* driver, const QString& sql) : QSqlResult(driver)
{
    setQuery(sql);
    setForwardOnly(true);
    // The statement has already run, so the result is active from the start; QSqlQuery refuses to
    // move through an inactive one.
    setActive(true);
}

void StatementResult::setColumns(const QSqlRecord& columns)
{
    m_columns = columns;
    setSelect(!columns.isEmpty());
    setAt(QSql::BeforeFirstRow);
}

void StatementResult::addNull() { m_cells.append(Cell{}); }

void StatementResult::addInteger(quint64 bits)
{
    addBytes(reinterpret_cast<const char*>(&bits), sizeof bits);
}

void StatementResult::addBytes(const char* bytes, qsizetype length)
{
    // The cell keeps an offset and not a pointer, because m_bytes may move as it grows; it is
    // taken before the append, when the size is still the new cell's start. A length of 0 is an
    // empty text, not NULL.
    m_cells.append(Cell{m_bytes.size(), length});
    m_bytes.append(bytes, length);
}

void StatementResult::setChanges(int affectedRows, const QVariant& insertId)
{
    m_affectedRows = affectedRows;
    m_insertId = insertId;
}

int StatementResult::rowCount() const
{
    // A row counts once its last cell is in: 7 cells under 3 columns are 2 rows.
    return m_columns.isEmpty() ? 0 : int(m_cells.size() / m_columns.count());
}

const StatementResult::Cell& StatementResult::cell(int index) const
{
    // With 3 columns, column 1 of row 2 is cell 2 * 3 + 1 = 7.
    return m_cells.at(qsizetype(at()) * m_columns.count() + index);
}

QVariant StatementResult::data(int index)
{
    if (!isValid() || index < 0 || index >= m_columns.count())
        return QVariant();
    const QMetaType type = m_columns.field(index).metaType();
    const Cell& c = cell(index);
    if (c.length < 0)
        return QVariant(type);
    const char* bytes = m_bytes.constData() + c.start;
    if (type.id() == QMetaType::QByteArray)
        return QByteArray(bytes, c.length);
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        quint64 bits = 0;
        // Copied out because the cell may begin at an offset not aligned for a 64-bit read.
        std::memcpy(&bits, bytes, sizeof bits);
        return integerValue(type, bits);
    }
    default:
        return textValue(type, QString::fromUtf8(bytes, c.length));
    }
}

// The driver gives the small integer types as int and unsigned int, the others as their own type.
QVariant StatementResult::integerValue(QMetaType type, quint64 bits) const
{
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::Int:
        return int(qint64(bits));
    case QMetaType::UChar:
    case QMetaType::UInt:
        return uint(bits);
    case QMetaType::Short:
        return QVariant::fromValue(short(qint64(bits)));
    case QMetaType::UShort:
        return QVariant::fromValue(ushort(bits));
    case QMetaType::LongLong:
        return qint64(bits);
    default:
        return bits;
    }
}

// Decimals, dates and times arrive as the server writes them; a zero date is an invalid date.
QVariant StatementResult::textValue(QMetaType type, const QString& text) const
{
    switch (type.id()) {
    case QMetaType::Double: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        switch (numericalPrecisionPolicy()) {
        case QSql::LowPrecisionInt32:
            return QVariant(number).toInt();
        case QSql::LowPrecisionInt64:
            return QVariant(number).toLongLong();
        case QSql::LowPrecisionDouble:
            return ok ? QVariant(number) : QVariant();
        default:
            // Under the high precision policy the digits stay text, so a long decimal loses
            // nothing to a double.
            return text;
        }
    }
    case QMetaType::QDate:
        return text.isEmpty() ? QDate() : QDate::fromString(text, Qt::ISODate);
    case QMetaType::QDateTime:
        return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
    default:
        return text;
    }
}

bool StatementResult::isNull(int index)
{
    return !isValid() || index < 0 || index >= m_columns.count() || cell(index).length < 0;
}

// A result read whole cannot run another statement: the session runs it.
bool StatementResult::reset(const QString&)
{
    setLastError(QSqlError(QStringLiteral("Este resultado não executa outro comando."), QString(),
                           QSqlError::StatementError));
    return false;
}

bool StatementResult::fetch(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    setAt(row);
    return true;
}

bool StatementResult::fetchFirst() { return fetch(0); }
// With no rows this asks for row -1, which fetch() refuses.
bool StatementResult::fetchLast() { return fetch(rowCount() - 1); }
int StatementResult::size() { return isSelect() ? rowCount() : -1; }
int StatementResult::numRowsAffected() { return m_affectedRows; }
QSqlRecord StatementResult::record() const { return m_columns; }
QVariant StatementResult::lastInsertId() const { return m_insertId; }

} // namespace faunora
