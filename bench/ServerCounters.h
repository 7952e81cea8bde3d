#pragma once
// What reaches the central server, as the server counts it (its global status counters): statements
// prepared, executed, reset and closed, and text statements (a `SELECT 1` health check would be one).
// The counters are read on a connection of their own, and each reading's own execute is left out, so
// on a server that only the benchmark uses the figures are those of the measured statements.
#include "platform/CentralDb.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <benchmark/benchmark.h>

namespace faunora::bench {

class ServerCounters {
public:
    // `connectionText` must open another connection than the one measured (another schema will do).
    explicit ServerCounters(QString connectionText) : m_connectionText(std::move(connectionText)) { read(); }

    void start() { m_start = read(); }

    // The counts since start() per run, as benchmark counters: the round trips are every prepare,
    // execute, reset and text statement (a close is sent without an answer).
    void report(benchmark::State& state, qint64 runs)
    {
        const QHash<QString, qint64> now = read();
        auto perRun = [&](const char* name, qint64 own = 0) {
            return double(now.value(QLatin1String(name)) - m_start.value(QLatin1String(name)) - own) / double(runs);
        };
        const double prepares = perRun("COM_STMT_PREPARE");
        const double executes = perRun("COM_STMT_EXECUTE", 1);
        const double resets = perRun("COM_STMT_RESET");
        const double texts = perRun("QUESTIONS", 1) - executes;
        state.counters["prepares"] = prepares;
        state.counters["executes"] = executes;
        state.counters["resets"] = resets;
        state.counters["closes"] = perRun("COM_STMT_CLOSE");
        state.counters["text_stmts"] = texts;
        state.counters["round_trips"] = prepares + executes + resets + texts;
    }

private:
    QHash<QString, qint64> read()
    {
        CentralDb db(m_connectionText);
        QSqlQuery q = db.query(QStringLiteral(
            "SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN"
            " ('COM_STMT_PREPARE', 'COM_STMT_EXECUTE', 'COM_STMT_RESET', 'COM_STMT_CLOSE', 'QUESTIONS')"));
        QHash<QString, qint64> values;
        while (q.next())
            values.insert(q.value(0).toString(), q.value(1).toLongLong());
        return values;
    }

    QString m_connectionText;
    QHash<QString, qint64> m_start;
};

} // namespace faunora::bench
