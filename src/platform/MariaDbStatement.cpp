/*
 * Takes one prepared statement from its parameters to a finished result. executeStatement() binds
 * the values, executes, notes the changes and, where the statement gives columns, lets readRows()
 * store the rows on the client and copy them into the StatementResult; further results are then
 * discarded. The client library works through raw pointers, so BoundValues and RowBuffers own the
 * memory behind them and must outlive the calls that use it. The ColumnCache belongs to the caller
 * and carries the column descriptions from one run to the next. Errors are read from the statement
 * handle before another call on it can replace them.
 */
#include "platform/MariaDbStatement.h"

#include "platform/StatementResult.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <memory>
#include <vector>

namespace faunora {

namespace {

// ---- values bound to the statement's places

// A null value and an invalid date are bound as NULL, as the driver binds them; a text never is (the
// session binds a null text as '', platform/SqlSession.h).
bool isNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    // In Qt 6 QVariant::isNull() is false for a variant that holds a null QByteArray or an invalid
    // date, so these types are asked themselves. A null QString falls to the default and counts as
    // a value.
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// Expects a valid QDate, QTime or QDateTime; bind() has sent the invalid ones off as NULL before.
// The parts a type lacks stay zero from the initialiser, and a QDateTime gives its date and time
// as they stand, without a change of time zone.
MYSQL_TIME timeOf(const QVariant& v)
{
    MYSQL_TIME t{};
    const int type = v.typeId();
    if (type != QMetaType::QTime) {
        const QDate d = type == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
        t.year = unsigned(d.year());
        t.month = unsigned(d.month());
        t.day = unsigned(d.day());
    }
    if (type != QMetaType::QDate) {
        const QTime c = type == QMetaType::QTime ? v.toTime() : v.toDateTime().time();
        t.hour = unsigned(c.hour());
        t.minute = unsigned(c.minute());
        t.second = unsigned(c.second());
        // second_part counts microseconds: 250 ms become 250000.
        t.second_part = c.msec() * 1000UL;
    }
    t.time_type = type == QMetaType::QDate   ? MYSQL_TIMESTAMP_DATE
                  : type == QMetaType::QTime ? MYSQL_TIMESTAMP_TIME
                                             : MYSQL_TIMESTAMP_DATETIME;
    return t;
}

// The values of one run and the buffers the client library reads them from, alive until the execute.
class BoundValues {
public:
    // Both vectors get their full size before the first bind() and never grow after it, because
    // each MYSQL_BIND holds addresses inside its Value; a reallocation would leave them dangling.
    // Sizing also zeroes the binds, so the members bind() does not set are null or 0.
    explicit BoundValues(const QVariantList& values) : m_binds(values.size()), m_values(values.size())
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            bind(values.at(i), m_binds[i], m_values[i]);
    }
    MYSQL_BIND* binds() { return m_binds.data(); }

private:
    // Each number in a buffer of the size its bound type says.
    struct Value {
        my_bool isNull = 0;
        signed char tiny = 0;
        qint32 integer = 0;
        qint64 longInteger = 0;
        double real = 0;
        MYSQL_TIME time{};
        QByteArray bytes;
    };

    static void bindNumber(MYSQL_BIND& b, enum_field_types type, void* buffer, bool isUnsigned)
    {
        b.buffer_type = type;
        b.buffer = buffer;
        b.is_unsigned = isUnsigned;
    }

    static void bind(const QVariant& v, MYSQL_BIND& b, Value& value)
    {
        b.is_null = &value.isNull;
        if (isNullValue(v)) {
            value.isNull = 1;
            b.buffer_type = MYSQL_TYPE_NULL;
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            value.tiny = v.toBool() ? 1 : 0;
            return bindNumber(b, MYSQL_TYPE_TINY, &value.tiny, false);
        case QMetaType::Int:
        case QMetaType::UInt:
            // An unsigned number keeps its bits in the signed buffer and is_unsigned tells the
            // library how to read them: 4294967295 is stored as -1 and still sent as 4294967295.
            // The 64-bit case below works the same way.
            value.integer = v.typeId() == QMetaType::Int ? v.toInt() : qint32(v.toUInt());
            return bindNumber(b, MYSQL_TYPE_LONG, &value.integer, v.typeId() == QMetaType::UInt);
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            value.longInteger = v.typeId() == QMetaType::LongLong ? v.toLongLong() : qint64(v.toULongLong());
            return bindNumber(b, MYSQL_TYPE_LONGLONG, &value.longInteger, v.typeId() == QMetaType::ULongLong);
        case QMetaType::Double:
            value.real = v.toDouble();
            return bindNumber(b, MYSQL_TYPE_DOUBLE, &value.real, false);
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            value.time = timeOf(v);
            b.buffer_type = v.typeId() == QMetaType::QDate   ? MYSQL_TYPE_DATE
                            : v.typeId() == QMetaType::QTime ? MYSQL_TYPE_TIME
                                                             : MYSQL_TYPE_DATETIME;
            b.buffer = &value.time;
            return;
        case QMetaType::QByteArray:
            value.bytes = v.toByteArray();
            b.buffer_type = MYSQL_TYPE_BLOB;
            break;
        // Types without a case of their own travel as the text QVariant makes of them. A null
        // QString also ends here and becomes an empty text, not NULL.
        default:
            value.bytes = v.toString().toUtf8();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        }
        // Only bytes and texts get this far; the other cases have returned. b.length is left null,
        // so the library takes the length from buffer_length, and a zero byte inside the value
        // does not cut it short.
        b.buffer = value.bytes.data();
        b.buffer_length = static_cast<unsigned long>(value.bytes.size());
    }

    std::vector<MYSQL_BIND> m_binds;
    std::vector<Value> m_values;
};

// ---- the columns of the result

bool isIntegerColumn(const MYSQL_FIELD& f)
{
    // RowBuffers relies on this answer twice, when it lays out the text block and when it binds
    // the column. An integer column has no room in that block, so both must agree.
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return true;
    default:
        return false;
    }
}

// The type the driver gives a column's values.
QMetaType columnType(const MYSQL_FIELD& f)
{
    const bool isUnsigned = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
        return QMetaType(isUnsigned ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT:
        return QMetaType(isUnsigned ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    // YEAR is described as Int whatever its unsigned flag says.
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONGLONG:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    // The decimals are described as Double, yet RowBuffers fetches them as text, like every column
    // that is not an integer.
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        // TEXT and BLOB columns are announced with the same types, so the binary flag decides
        // between text and bytes.
        return QMetaType((f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default: // TIME (it may exceed a day), ENUM, SET, BIT, ...
        return QMetaType(QMetaType::QString);
    }
}

QSqlField fieldOf(const MYSQL_FIELD& f)
{
    // The names are copied into QStrings, so the field stays valid after the metadata is freed.
    QSqlField field(QString::fromUtf8(f.name), columnType(f), QString::fromUtf8(f.table));
    field.setRequired(f.flags & NOT_NULL_FLAG);
    // A length too big for an int turns negative: 4294967295 becomes -1, which QSqlField takes as
    // unknown.
    field.setLength(int(f.length));
    field.setPrecision(int(f.decimals));
    field.setSqlType(int(f.type));
    field.setAutoValue(f.flags & AUTO_INCREMENT_FLAG);
    return field;
}

bool isTextColumn(const MYSQL_FIELD& f)
{
    switch (f.type) {
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_JSON:
        return true;
    default:
        return false;
    }
}

// A text column's buffer fits its longest value (the client library measures it while storing the
// rows). Every other column is written as text at its announced width, as the driver asks for it: the
// width decides how many digits a floating-point number is written with.
qsizetype bufferSize(const MYSQL_FIELD& f)
{
    constexpr unsigned long kLongest = 1 << 16;
    // A max_length of 0 falls back to the announced length, and the cap keeps one huge value from
    // sizing the buffer. A longest value of 300 bytes gives 301; one of 100000 gives 65537, and
    // that value is then fetched by addLongValue().
    if (isTextColumn(f))
        return qsizetype(qMin(f.max_length ? f.max_length : f.length, kLongest)) + 1;
    return qsizetype(f.length) + 1;
}

// Buffers the rows are fetched into, one per column, in one block: integers as 64 bits, everything else
// as text. A value longer than its buffer is fetched apart.
class RowBuffers {
public:
    RowBuffers(const MYSQL_FIELD* fields, unsigned count)
        : m_binds(count), m_isNull(count), m_lengths(count), m_integers(count), m_textStart(count)
    {
        // The first pass lays out the offsets and the second takes addresses, since resizing the
        // block after an address was taken could move it. With a text of at most 300 bytes, an
        // integer and a text of at most 50, the offsets are 0, 301 and 301 and the block has 352
        // bytes.
        qsizetype textSize = 0;
        for (unsigned i = 0; i < count; ++i) {
            m_textStart[i] = textSize;
            textSize += isIntegerColumn(fields[i]) ? 0 : bufferSize(fields[i]);
        }
        m_text.resize(textSize);
        for (unsigned i = 0; i < count; ++i)
            bindColumn(fields[i], i);
    }
    MYSQL_BIND* binds() { return m_binds.data(); }

    // Adds the fetched row to `result`; false when a long value could not be fetched.
    bool addRow(const MariaDbLibrary& lib, MYSQL_STMT* stmt, StatementResult& result)
    {
        // NULL is asked first because the buffer and length of a null column mean nothing. The
        // library reports the full length of a value even when it cut it, so a length above
        // buffer_length marks the values that must be fetched again.
        for (unsigned i = 0; i < m_binds.size(); ++i) {
            if (m_isNull[i])
                result.addNull();
            else if (m_binds[i].buffer_type == MYSQL_TYPE_LONGLONG)
                result.addInteger(m_integers[i]);
            else if (m_lengths[i] <= m_binds[i].buffer_length)
                result.addBytes(m_text.constData() + m_textStart[i], qsizetype(m_lengths[i]));
            else if (!addLongValue(lib, stmt, i, result))
                return false;
        }
        return true;
    }

private:
    void bindColumn(const MYSQL_FIELD& field, unsigned i)
    {
        MYSQL_BIND& b = m_binds[i];
        b.is_null = &m_isNull[i];
        b.length = &m_lengths[i];
        if (isIntegerColumn(field)) {
            // Integers of every width are widened to 64 bits by the library. The buffer is
            // unsigned, so a negative number is passed on as its bit pattern: -1 arrives in
            // addInteger() as 18446744073709551615.
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &m_integers[i];
            b.is_unsigned = field.flags & UNSIGNED_FLAG;
            return;
        }
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = m_text.data() + m_textStart[i];
        // Must give the same size as in the constructor's first pass, or the column would run into
        // its neighbour's part of the block.
        b.buffer_length = static_cast<unsigned long>(bufferSize(field));
    }

    bool addLongValue(const MariaDbLibrary& lib, MYSQL_STMT* stmt, unsigned column, StatementResult& result)
    {
        QByteArray whole(qsizetype(m_lengths[column]) + 1, Qt::Uninitialized);
        // A copy of the bind is redirected to the larger buffer; the row's own bind keeps its
        // addresses for the rows that follow.
        MYSQL_BIND b = m_binds[column];
        unsigned long length = 0;
        b.buffer = whole.data();
        b.buffer_length = static_cast<unsigned long>(whole.size());
        b.length = &length;
        // Offset 0 reads the value again from its start, so the part already in the row buffer is
        // not needed.
        if (lib.stmt_fetch_column(stmt, &b, column, 0) != 0)
            return false;
        result.addBytes(whole.constData(), qsizetype(length));
        return true;
    }

    std::vector<MYSQL_BIND> m_binds;
    // my_bool is a char in MariaDB's header, so the elements have addresses that is_null can point
    // to, which a vector<bool> would not offer.
    std::vector<my_bool> m_isNull;
    std::vector<unsigned long> m_lengths;
    std::vector<quint64> m_integers;
    std::vector<qsizetype> m_textStart;
    QByteArray m_text;
};

// Frees the metadata through the loaded function table, which it does not own. unique_ptr never
// calls it for a null pointer.
struct MetadataDeleter {
    const MariaDbLibrary* lib;
    void operator()(MYSQL_RES* r) const { lib->free_result(r); }
};

// Stores the rows on the client (the connection is free again at once) and copies them out.
bool readRows(const MariaDbLibrary& lib, MYSQL_STMT* stmt, const MYSQL_FIELD* fields, unsigned count,
              ColumnCache& columns, StatementResult& result, QSqlError& error)
{
    // Set before any row is read, so a result without rows still has its columns.
    result.setColumns(columns.describe(fields, count));
    if (lib.stmt_store_result(stmt) != 0) {
        error = statementError(lib, stmt, "Unable to store statement results");
        return false;
    }
    // Must come after the store: bufferSize() reads max_length, which is filled in there.
    RowBuffers buffers(fields, count);
    bool ok = lib.stmt_bind_result(stmt, buffers.binds()) == 0;
    int status = 0;
    // A truncated row is expected and handled by addRow(). MYSQL_NO_DATA ends the loop as success,
    // while status 1 is an error.
    while (ok && ((status = lib.stmt_fetch(stmt)) == 0 || status == MYSQL_DATA_TRUNCATED))
        ok = buffers.addRow(lib, stmt, result);
    // The error is taken before stmt_free_result(), since a later call on the handle may replace
    // it.
    if (!ok || status == 1)
        error = statementError(lib, stmt, "Unable to fetch data");
    lib.stmt_free_result(stmt);
    return ok && status != 1;
}

// A statement that gives more than one result (a procedure) leaves the rest unread: it is discarded so
// that the connection can take the next statement.
void discardFurtherResults(const MariaDbLibrary& lib, MYSQL_STMT* stmt)
{
    // stmt_next_result() gives 0 for another result, -1 for none and a positive number for an
    // error; the last two both end the loop.
    while (lib.stmt_more_results(stmt) && lib.stmt_next_result(stmt) == 0)
        lib.stmt_free_result(stmt);
}

} // namespace

bool ColumnCache::Column::describes(const MYSQL_FIELD& f) const
{
    // max_length is left out on purpose of the comparison: it follows the rows, and the record
    // would be rebuilt whenever the longest value changed.
    return type == f.type && flags == f.flags && length == f.length && decimals == f.decimals
           && charset == f.charsetnr && name == f.name;
}

const QSqlRecord& ColumnCache::describe(const MYSQL_FIELD* fields, unsigned count)
{
    // An empty cache differs in count, so the first run builds the record. The reference returned
    // is to the cache's own record, which a later call with other columns rewrites.
    bool same = m_columns.size() == count;
    for (unsigned i = 0; same && i < count; ++i)
        same = m_columns[i].describes(fields[i]);
    if (same)
        return m_record;
    m_columns.clear();
    m_record.clear();
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD& f = fields[i];
        // The name is copied because the metadata it points into is freed at the end of the run.
        m_columns.push_back(Column{f.type, f.flags, f.length, f.decimals, f.charsetnr, QByteArray(f.name)});
        m_record.append(fieldOf(f));
    }
    return m_record;
}

// In the driver's own words, which its translation turns into the user's language.
QSqlError clientError(const char* what, const QString& text, unsigned code)
{
    // The translation is looked up under the driver's context, so `what` must match its source
    // text letter for letter; otherwise it comes back untranslated.
    return QSqlError(QStringLiteral("QMYSQL: ") + QCoreApplication::translate("QMYSQLResult", what), text,
                     QSqlError::StatementError, QString::number(code));
}

QSqlError statementError(const MariaDbLibrary& lib, MYSQL_STMT* stmt, const char* what)
{
    return clientError(what, QString::fromUtf8(lib.stmt_error(stmt)), lib.stmt_errno(stmt));
}

bool executeStatement(const MariaDbLibrary& lib, MYSQL_STMT* stmt, const QVariantList& values, ColumnCache& columns,
                      StatementResult& result, QSqlError& error)
{
    // The library keeps only the addresses of these buffers, so they must live until
    // stmt_execute() has returned.
    BoundValues bound(values);
    const unsigned long places = lib.stmt_param_count(stmt);
    if (places > 0 && places == static_cast<unsigned long>(values.size()) && lib.stmt_bind_param(stmt, bound.binds()) != 0) {
        error = statementError(lib, stmt, "Unable to bind value");
        return false;
    }
    if (lib.stmt_execute(stmt) != 0) {
        error = statementError(lib, stmt, "Unable to execute statement");
        return false;
    }
    // Both figures are read straight after the execute, before further results can change them. An
    // id of 0 means none was generated and is handed on as an invalid QVariant.
    const quint64 insertId = lib.stmt_insert_id(stmt);
    result.setChanges(int(lib.stmt_affected_rows(stmt)), insertId ? QVariant(insertId) : QVariant());
    // Null metadata means a statement without columns, such as an UPDATE, and counts as success.
    // The pointer must outlive readRows(), as the fields lie inside the metadata.
    const std::unique_ptr<MYSQL_RES, MetadataDeleter> metadata(lib.stmt_result_metadata(stmt), MetadataDeleter{&lib});
    const bool ok = !metadata
                    || readRows(lib, stmt, lib.fetch_fields(metadata.get()), lib.num_fields(metadata.get()), columns, result, error);
    // Runs after a failed read as well, so that leftover results do not block the connection.
    discardFurtherResults(lib, stmt);
    return ok;
}

} // namespace faunora
