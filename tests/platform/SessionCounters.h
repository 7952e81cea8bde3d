#pragma once
// What the server counted for one session's own connection: the statements it prepared, executed,
// reset and closed. Reading them is itself one execute (and one prepare, the first time on a
// connection), which the counts include.
#include "platform/SqlSession.h"

#include <QSqlQuery>

namespace faunora::test {

struct SessionCounters {
    qint64 prepares = 0;
    qint64 executes = 0;
    qint64 resets = 0;
    qint64 closes = 0;
};

inline SessionCounters sessionCounters(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME IN"
        " ('COM_STMT_PREPARE', 'COM_STMT_EXECUTE', 'COM_STMT_RESET', 'COM_STMT_CLOSE')"));
    SessionCounters c;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const qint64 value = q.value(1).toLongLong();
        (name == QLatin1String("COM_STMT_PREPARE")   ? c.prepares
         : name == QLatin1String("COM_STMT_EXECUTE") ? c.executes
         : name == QLatin1String("COM_STMT_RESET")   ? c.resets
                                                     : c.closes) = value;
    }
    return c;
}

} // namespace faunora::test
