#pragma once
// What each column of a central table can hold, as the server declares it, so that a value is checked
// before it is bound: the sessions refuse a value that does not fit (a number out of range, a text
// too long, a text in a numeric column) instead of cutting it, and the user must be told which field.
#include <QHash>
#include <QString>
#include <QVariant>

namespace faunora {

class SqlSession;

struct ColumnLimit {
    enum class Kind { Text, Number, Other };
    Kind kind = Kind::Other;
    qint64 maxChars = 0;             // Text: characters
    double lowest = 0, highest = 0;  // Number: the range
    int decimals = -1;               // Number: the places kept (-1: any)
};

// The columns of a table of the session's schema (or of "schema.table"), by lower-cased name, read from the server once per
// process and schema (the schema's tables do not change while the program runs). Throws DbError.
QHash<QString, ColumnLimit> columnLimits(SqlSession& db, const QString& table);

enum class Misfit { None, NotANumber, TooHigh, TooLow, TooLong };

// How a value bound as it stands would not fit the column. A NULL fits; a text bound to a numeric
// column must be a plain number with a decimal point, as the server reads it ("12.5", "-3"); a
// number is compared after it is rounded to the column's places.
Misfit misfit(const ColumnLimit& limit, const QVariant& value);

} // namespace faunora
