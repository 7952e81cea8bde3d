/*
 * Reads from information_schema what the columns of a table can hold, and judges values against
 * it. columnLimits turns each catalogue row into a ColumnLimit and keeps the table's set in a
 * process-wide cache under a mutex; misfit then works from one such limit and needs no session. A
 * column type in neither list of limitOf stays Other, which misfit lets through.
 */
#include "platform/ColumnLimits.h"

#include "platform/SqlSession.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace faunora {

namespace {

QMutex cacheMutex;
QHash<QString, QHash<QString, ColumnLimit>> cache; // by "schema.table"

struct IntegerRange {
    const char* type;
    double lowest, highest, highestUnsigned;
};

const IntegerRange kIntegers[] = {
    {"tinyint", -128, 127, 255},
    {"smallint", -32768, 32767, 65535},
    {"mediumint", -8388608, 8388607, 16777215},
    {"int", -2147483648.0, 2147483647.0, 4294967295.0},
    {"bigint", -9223372036854775808.0, 9223372036854775807.0, 18446744073709551615.0},
};

ColumnLimit numberLimit(const QString& type, const QString& columnType, const QVariant& precision, const QVariant& scale)
{
    ColumnLimit l;
    l.kind = ColumnLimit::Kind::Number;
    const bool isUnsigned = columnType.contains(QLatin1String("unsigned"));
    if (type == u"decimal") {
        const int p = precision.toInt(), s = scale.toInt();
        l.decimals = s;
        // The highest value with p digits, s of them after the point: decimal(5,2) gives 1000 -
        // 0.01 = 999.99.
        l.highest = std::pow(10.0, p - s) - std::pow(10.0, -s);
        l.lowest = isUnsigned ? 0 : -l.highest;
        return l;
    }
    for (const IntegerRange& r : kIntegers) {
        if (type == QLatin1String(r.type)) {
            l.decimals = 0;
            l.lowest = isUnsigned ? 0 : r.lowest;
            l.highest = isUnsigned ? r.highestUnsigned : r.highest;
            return l;
        }
    }
    // Only float and double get here. Their decimals stay -1, so misfit neither rounds the value
    // nor widens the bounds.
    const double most = type == u"float" ? double(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
    l.lowest = isUnsigned ? 0 : -most;
    l.highest = most;
    return l;
}

ColumnLimit limitOf(const QSqlQuery& q)
{
    const QString type = q.value(1).toString().toLower();
    static const QStringList texts = {"char", "varchar", "tinytext", "text", "mediumtext", "longtext"};
    static const QStringList numbers = {"tinyint", "smallint", "mediumint", "int", "bigint", "decimal", "float", "double"};
    if (texts.contains(type)) {
        ColumnLimit l;
        l.kind = ColumnLimit::Kind::Text;
        l.maxChars = q.value(2).toLongLong();
        return l;
    }
    if (numbers.contains(type))
        return numberLimit(type, q.value(3).toString().toLower(), q.value(4), q.value(5));
    return {};
}

double roundedTo(double value, int decimals)
{
    if (decimals < 0)
        return value;
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// A text as the server reads it for a numeric column: a plain number with a decimal point.
bool serverNumber(const QString& text, double* value)
{
    static const QRegularExpression plain(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)");
    if (!plain.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QHash<QString, ColumnLimit> columnLimits(SqlSession& db, const QString& table)
{
    const qsizetype dot = table.indexOf(u'.');
    const QString schema = dot < 0 ? db.database().databaseName() : table.left(dot);
    const QString name = dot < 0 ? table : table.mid(dot + 1);
    // Lower-cased so that different spellings of one table share an entry.
    const QString key = schema.toLower() + u'.' + name.toLower();
    {
        // The lock is not held during the query, so a slow server does not block threads whose
        // table is cached. Two threads may then read the same table at once, and the later insert
        // replaces an equal set. A query that throws leaves the cache as it was, while a table
        // without columns in the catalogue is remembered as an empty set.
        QMutexLocker lock(&cacheMutex);
        if (const auto found = cache.constFind(key); found != cache.constEnd())
            return *found;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, COLUMN_TYPE,"
                                          " NUMERIC_PRECISION, NUMERIC_SCALE FROM information_schema.COLUMNS"
                                          " WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"),
                           {schema, name});
    QHash<QString, ColumnLimit> limits;
    while (q.next())
        limits.insert(q.value(0).toString().toLower(), limitOf(q));
    QMutexLocker lock(&cacheMutex);
    cache.insert(key, limits);
    return limits;
}

Misfit misfit(const ColumnLimit& limit, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Misfit::None;
    // Counted in code points, not UTF-16 units: a character outside the basic plane, two units in
    // a QString, counts as one.
    if (limit.kind == ColumnLimit::Kind::Text)
        return value.toString().toUcs4().size() > limit.maxChars ? Misfit::TooLong : Misfit::None;
    if (limit.kind != ColumnLimit::Kind::Number || value.typeId() == QMetaType::Bool)
        return Misfit::None;
    double number = 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        if (!serverNumber(value.toString(), &number))
            return Misfit::NotANumber;
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok)
            return Misfit::NotANumber;
    }
    // A NaN compares false with both bounds and would otherwise pass as fitting.
    if (!std::isfinite(number))
        return Misfit::NotANumber;
    // Half a unit of the last place: the rounded value either is the bound or lies a unit past it.
    const double slack = limit.decimals < 0 ? 0 : 0.5 * std::pow(10.0, -limit.decimals);
    // Rounding comes before the comparison. For decimal(5,2), 999.994 becomes 999.99 and fits,
    // while 999.996 becomes 1000, above 999.99 + 0.005, and is too high. The slack absorbs the
    // binary error of the powers of ten.
    number = roundedTo(number, limit.decimals);
    if (number > limit.highest + slack)
        return Misfit::TooHigh;
    if (number < limit.lowest - slack)
        return Misfit::TooLow;
    return Misfit::None;
}

} // namespace faunora
