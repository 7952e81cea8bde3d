#pragma once
// One prepared statement of the MariaDB client library run once: its values bound and its whole result
// read, both as the QMARIADB driver does it (the same parameter types, the same value types), but
// without the reset the driver sends before every execute, so a run costs one round trip.
#include "platform/MariaDbLibrary.h"

#include <QByteArray>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <vector>

namespace faunora {

class StatementResult;

// The columns a kept statement gives, as fields: described once and again only when the server sends
// other columns (its table changed), since a wide row has many.
class ColumnCache {
public:
    const QSqlRecord& describe(const MYSQL_FIELD* fields, unsigned count);

private:
    struct Column {
        enum_field_types type;
        unsigned flags;
        unsigned long length;
        unsigned decimals;
        unsigned charset;
        QByteArray name;
        bool describes(const MYSQL_FIELD& f) const;
    };
    std::vector<Column> m_columns;
    QSqlRecord m_record;
};

// Runs `stmt` with `values` (bound in order when their number matches the statement's places) and
// reads what it gives into `result`, its columns described through `columns`. False with `error`
// (text and code of the client library) when the statement failed.
bool executeStatement(const MariaDbLibrary& lib, MYSQL_STMT* stmt, const QVariantList& values, ColumnCache& columns,
                      StatementResult& result, QSqlError& error);

// An error of the client library as the driver words it ("QMYSQL: <what>", `what` in the driver's
// English, translated as the driver's are), with the library's text and code.
QSqlError clientError(const char* what, const QString& text, unsigned code);
// The error the client library holds for `stmt`.
QSqlError statementError(const MariaDbLibrary& lib, MYSQL_STMT* stmt, const char* what);

} // namespace faunora
