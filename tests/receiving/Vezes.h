#pragma once
// The turns of the invoice check seen from the tests' own connections: the recordings' turn (the row
// of `nfeRecebidaVez` that each recording's transaction locks first), how many recordings wait for it
// and the turn taken by another computer's recording that has not committed yet; and the runs' server
// lock let go.
#include "platform/CentralDb.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QThread>

namespace faunora::test {

// Waits until `quantas` statements of other sessions are at the recordings' turn (waiting for it, or
// for a backup's read lock before it); false when they are not within `prazoMs`.
inline bool esperaNaVez(int quantas, int prazoMs = 30000)
{
    CentralDb db(testCnStringProdutos());
    const QDeadlineTimer prazo(prazoMs);
    while (db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                    " WHERE ID <> CONNECTION_ID() AND INFO LIKE '%nfeRecebidaVez%'"))
               .toInt()
           < quantas) {
        if (prazo.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Takes the turn in the open transaction of `db`, as a recording does first.
inline void tomaAVezDasGravacoes(SqlSession& db)
{
    db.execute(QStringLiteral("INSERT INTO nfeRecebidaVez (id, gravacoes) VALUES (1, 1)"
                              " ON DUPLICATE KEY UPDATE gravacoes = gravacoes + 1"));
}

// Waits until nobody holds the server lock `nome` (its session ended, say by the server's idle
// time-out); false when it stays taken for 20 seconds.
inline bool esperaTravaLivre(const QString& nome)
{
    CentralDb db(testCnStringProdutos());
    const QDeadlineTimer prazo(20000);
    while (db.scalar(QStringLiteral("SELECT IS_FREE_LOCK(?)"), {nome}).toInt() != 1) {
        if (prazo.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace faunora::test
