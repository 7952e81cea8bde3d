#include "support/TestDatabase.h"

#include "platform/CentralDb.h"
#include "platform/ConnectionText.h"
#include "platform/DbError.h"
#include "platform/NamedLock.h"
#include "support/SessionRows.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace faunora::test {

QString testCnStringProdutos() { return qEnvironmentVariable("FAUNORA_TEST_CNSTRING_PRODUTOS"); }
QString testCnStringClientes() { return qEnvironmentVariable("FAUNORA_TEST_CNSTRING_CLIENTES"); }
bool centralDbAvailable() { return !testCnStringProdutos().isEmpty(); }

namespace {
void execOn(const QString& cn, const QString& sql, const QVariantList& params)
{
    try {
        CentralDb db(cn);
        db.execute(sql, params);
    } catch (const DbError& e) {
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << ": " << e.what();
    }
}
} // namespace

void execProdutos(const QString& sql, const QVariantList& params) { execOn(testCnStringProdutos(), sql, params); }
void execClientes(const QString& sql, const QVariantList& params) { execOn(testCnStringClientes(), sql, params); }

QStringList rowsProdutos(const QString& sql, const QVariantList& params)
{
    CentralDb db(testCnStringProdutos());
    return joinedRows(db, sql, params);
}

void truncateTables(const QStringList& qualifiedTables)
{
    for (const QString& t : qualifiedTables)
        execProdutos(QStringLiteral("TRUNCATE TABLE ") + t);
}

ShortIdleTimeOut::ShortIdleTimeOut(int seconds)
    : m_before(rowsProdutos(QStringLiteral("SELECT @@GLOBAL.wait_timeout")).value(0).toInt())
{
    execProdutos(QStringLiteral("SET GLOBAL wait_timeout = ?"), {seconds});
    CentralDb::closeAll();
}

ShortIdleTimeOut::~ShortIdleTimeOut()
{
    execProdutos(QStringLiteral("SET GLOBAL wait_timeout = ?"), {m_before});
    CentralDb::closeAll();
}

bool endSessionHoldingLock(const QString& name)
{
    CentralDb db(testCnStringProdutos());
    const QVariant holder = db.scalar(QStringLiteral("SELECT IS_USED_LOCK(?)"), {name});
    if (holder.isNull())
        return false;
    db.execute(QStringLiteral("KILL CONNECTION %1").arg(holder.toLongLong()));
    const QDeadlineTimer deadline(10000);
    while (db.scalar(QStringLiteral("SELECT IS_FREE_LOCK(?)"), {name}).toInt() != 1) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString runUntilLockLost(const QString& name, const std::function<bool()>& reached, const std::function<void()>& run)
{
    bool ended = false;
    std::thread otherConnection([&] { ended = reached() && endSessionHoldingLock(name); });
    QString lost;
    try {
        run();
    } catch (const LockLost& e) {
        lost = e.text();
    }
    otherConnection.join();
    EXPECT_TRUE(ended) << "the lock " << name.toStdString() << " was not ended while the run went on";
    return lost;
}

ShortStatementBounds::ShortStatementBounds(int lockWaitS, int answerWaitS, bool batch)
    : m_lockWait(batch ? "FAUNORA_DB_BATCH_LOCK_WAIT_S" : "FAUNORA_DB_LOCK_WAIT_S"),
      m_answerWait(batch ? "FAUNORA_DB_BATCH_ANSWER_WAIT_S" : "FAUNORA_DB_ANSWER_WAIT_S")
{
    qputenv(m_lockWait.constData(), QByteArray::number(lockWaitS));
    qputenv(m_answerWait.constData(), QByteArray::number(answerWaitS));
}

ShortStatementBounds::~ShortStatementBounds()
{
    qunsetenv(m_lockWait.constData());
    qunsetenv(m_answerWait.constData());
}

struct TableLockedElsewhere::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
};

TableLockedElsewhere::TableLockedElsewhere(const QString& table, int atMostMs) : m_shared(std::make_shared<Shared>())
{
    std::promise<bool> taken;
    std::future<bool> answer = taken.get_future();
    m_thread = std::thread([table, atMostMs, shared = m_shared, taken = std::move(taken)]() mutable {
        const QString name = QStringLiteral("bloqueio-%1").arg(sessionThreadToken());
        {
            const ConnectionText c = ConnectionText::parse(testCnStringClientes());
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
            db.setDatabaseName(c.database);
            db.setUserName(c.user);
            db.setPassword(c.password);
            db.setHostName(c.server);
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + c.socket);
            QSqlQuery q(db);
            const bool locked = db.open() && q.exec(QStringLiteral("LOCK TABLES %1 WRITE").arg(table));
            taken.set_value(locked);
            std::unique_lock lock(shared->mutex);
            shared->changed.wait_for(lock, std::chrono::milliseconds(atMostMs), [&] { return shared->released; });
            lock.unlock();
            q.exec(QStringLiteral("UNLOCK TABLES"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    m_held = answer.get();
}

TableLockedElsewhere::~TableLockedElsewhere() { release(); }

// Returns once the table is free.
void TableLockedElsewhere::release()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->released = true;
    }
    m_shared->changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool controlTestServer(const QString& action)
{
    const QString dataDir = qEnvironmentVariable("FAUNORA_TEST_DB_DIR");
    if (dataDir.isEmpty())
        return false;
    QProcess script;
    script.start(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/mariadb-ctl"), {action, dataDir});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

bool reloadCentralDatabase(bool withDemo)
{
    // Dropping a schema waits for the sessions that use it.
    CentralDb::closeAll();
    return controlTestServer(QStringLiteral("load-central"))
           && (!withDemo || controlTestServer(QStringLiteral("load-demo")));
}

void CentralDbTest::SetUp()
{
    if (!centralDbAvailable())
        GTEST_SKIP() << "no central test database (run through scripts/test)";
}

} // namespace faunora::test
