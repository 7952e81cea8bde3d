#pragma once
// The central database of the test rig: scripts/test starts a MariaDB and exports the connection
// texts of both schemas. Suites that use it derive from CentralDbTest (ctest runs them one at a time).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace faunora::test {

QString testCnStringProdutos();
QString testCnStringClientes();
bool centralDbAvailable();

// Runs statements on a schema ("faunoradb2" or "faunoradb4") with bound values; fails the test on error.
void execProdutos(const QString& sql, const QVariantList& params = {});
void execClientes(const QString& sql, const QVariantList& params = {});
// The rows of a statement on faunoradb2, each as its values joined by "|" (NULL as empty).
QStringList rowsProdutos(const QString& sql, const QVariantList& params = {});
// Empties tables ("faunoradb2.pedidos", ...).
void truncateTables(const QStringList& qualifiedTables);
// Makes both schemas anew from db/central, with the demo chain of db/demo when `withDemo`, as
// scripts/run does (through scripts/lib/mariadb-ctl); false when it could not.
bool reloadCentralDatabase(bool withDemo);

// Ends the server session that holds the lock `name` (GET_LOCK), from a connection of its own, as a
// restart, the server's idle time-out or a network drop would end it, and waits until the server has
// let the lock go. False when nobody held it or it stayed taken.
bool endSessionHoldingLock(const QString& name);
// Runs `run` while another connection waits for `reached` (a peer got its request) and then ends the
// session holding the lock `name`; the text of the LockLost the run stopped with (empty when it ran to
// its end). A lock that could not be ended fails the test.
QString runUntilLockLost(const QString& name, const std::function<bool()>& reached, const std::function<void()>& run);

// A window's statement bounds shortened while the object lives (FAUNORA_DB_LOCK_WAIT_S and
// FAUNORA_DB_ANSWER_WAIT_S; the batch's with `batch`), so that a test of a held lock or a silent server
// takes seconds: the sessions opened meanwhile have them, on connections of their own.
class ShortStatementBounds {
public:
    ShortStatementBounds(int lockWaitS, int answerWaitS, bool batch = false);
    ~ShortStatementBounds();
    ShortStatementBounds(const ShortStatementBounds&) = delete;
    ShortStatementBounds& operator=(const ShortStatementBounds&) = delete;

private:
    QByteArray m_lockWait, m_answerWait;
};

// A table locked (LOCK TABLES ... WRITE) by a session of its own, on a thread of its own, as a backup
// or another task holds it, until release() or the object's end, or at most `atMostMs` (so that a
// program that would wait for ever for it ends its test all the same). `table` is qualified
// ("faunoradb4.smsRecebido").
class TableLockedElsewhere {
public:
    TableLockedElsewhere(const QString& table, int atMostMs);
    ~TableLockedElsewhere();
    TableLockedElsewhere(const TableLockedElsewhere&) = delete;
    TableLockedElsewhere& operator=(const TableLockedElsewhere&) = delete;
    // Whether the lock was taken.
    bool held() const { return m_held; }
    // Lets the table go; returns once it is free.
    void release();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    bool m_held = false;
};

// Stops, starts or restarts ("stop", "start", "restart") the test server that scripts/test started,
// through scripts/lib/mariadb-ctl. False when there is none to control (FAUNORA_TEST_DB_DIR unset) or
// the script failed.
bool controlTestServer(const QString& action);

// The server's idle time-out (its global wait_timeout) shortened to `seconds` while the object lives,
// so that the sessions made meanwhile are closed by the server when idle that long. This thread's
// pooled connections are closed on the way in and out, so every session meanwhile is one of the short
// time-out and none of them goes on to the next test.
class ShortIdleTimeOut {
public:
    explicit ShortIdleTimeOut(int seconds);
    ~ShortIdleTimeOut();
    ShortIdleTimeOut(const ShortIdleTimeOut&) = delete;
    ShortIdleTimeOut& operator=(const ShortIdleTimeOut&) = delete;

private:
    int m_before;
};

class CentralDbTest : public ::testing::Test {
protected:
    // Points the process context at the test server; skips when no server is configured.
    void SetUp() override;
};

} // namespace faunora::test
