#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"
#include "platform/NamedLock.h"
#include "platform/StatementBounds.h"
#include "support/ProgramFolder.h"
#include "support/SessionRows.h"
#include "support/SilentLink.h"
#include "support/TestDatabase.h"

#include "SessionCounters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {
class CentralDb_ : public CentralDbTest {
protected:
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        execProdutos("DROP TABLE IF EXISTS faunoradb2.t_platform");
        execProdutos("CREATE TABLE faunoradb2.t_platform (id INT AUTO_INCREMENT PRIMARY KEY, txt VARCHAR(100), "
                     "n DECIMAL(10,2), d DATE)");
    }
    void TearDown() override
    {
        if (centralDbAvailable())
            execProdutos("DROP TABLE IF EXISTS faunoradb2.t_platform");
    }
};

// Lets the event loop run (timers fire) until `done` holds or `ms` pass.
template <typename Done>
bool eventsUntil(Done done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}
} // namespace

TEST_F(CentralDb_, AwkwardValuesRoundTripThroughBoundParameters)
{
    const QString values[] = {"PET'S", "50% off", "C:\\PDVARQ\\x", "Ração açaí ÇÃO €", "a_b", "'; DROP TABLE x; --"};
    CentralDb db(testCnStringProdutos());
    for (const QString& v : values)
        db.execute("INSERT INTO t_platform (txt) VALUES (?)", {v});
    for (const QString& v : values)
        EXPECT_EQ(db.scalar("SELECT txt FROM t_platform WHERE txt = ?", {v}).toString(), v);
}

// A text is bound as a text, a null QString as '' like an empty one, in both schemas and in a local
// file: only an explicit null value writes NULL.
TEST_F(CentralDb_, ANullTextIsBoundAsAnEmptyTextAndOnlyAnExplicitNullAsNull)
{
    struct Target {
        std::function<std::unique_ptr<SqlSession>()> open;
        QString table;
    };
    TempProgramFolder folder;
    const Target targets[] = {
        {[] { return std::make_unique<CentralDb>(testCnStringProdutos()); }, "faunoradb2.t_bound"},
        {[] { return std::make_unique<CentralDb>(testCnStringClientes()); }, "faunoradb4.t_bound"},
        {[] { return std::make_unique<LocalDb>("PEDIDOS"); }, "t_bound"},
    };
    for (const Target& t : targets) {
        auto db = t.open();
        db->execute("DROP TABLE IF EXISTS " + t.table);
        db->execute("CREATE TABLE " + t.table + " (req VARCHAR(10) NOT NULL, opt VARCHAR(10) NULL)");
        db->execute("INSERT INTO " + t.table + " (req, opt) VALUES (?, ?)", {QString(), QString()});
        db->execute("INSERT INTO " + t.table + " (req, opt) VALUES (?, ?)", {QString(""), textOrNull(QString())});
        db->execute("INSERT INTO " + t.table + " (req, opt) VALUES (?, ?)", {"x", optionalValue(std::optional<int>())});
        QStringList rows;
        for (QSqlQuery q = db->query("SELECT req, opt FROM " + t.table + " ORDER BY req"); q.next();)
            rows << q.value(0).toString() + '|' + (q.value(1).isNull() ? "NULL" : q.value(1).toString());
        EXPECT_EQ(rows.join(','), "|,|NULL,x|NULL") << t.table.toStdString();
        db->execute("DROP TABLE " + t.table);
    }
}

TEST_F(CentralDb_, LikePatternsMatchTypedTextLiterally)
{
    CentralDb db(testCnStringProdutos());
    for (const char* v : {"50% off", "500 off", "a_b", "axb", "x\\y", "xy"})
        db.execute("INSERT INTO t_platform (txt) VALUES (?)", {QString::fromUtf8(v)});
    auto count = [&](const QString& typed) {
        return db.scalar("SELECT COUNT(*) FROM t_platform WHERE txt LIKE ?", {likeContains(typed)}).toInt();
    };
    EXPECT_EQ(count("0%"), 1);
    EXPECT_EQ(count("a_"), 1);
    EXPECT_EQ(count("\\"), 1);
    EXPECT_EQ(count("off"), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t_platform WHERE txt LIKE ?", {likeStartsWith("50")}).toInt(), 2);
    EXPECT_EQ(db.column("SELECT txt FROM t_platform WHERE txt LIKE ? ORDER BY txt", {likeContains("off")}),
              QStringList({"50% off", "500 off"}));
}

TEST_F(CentralDb_, SessionRefusesValuesThatDoNotFitAndKeepsZeroDates)
{
    CentralDb db(testCnStringProdutos());
    EXPECT_EQ(db.scalar("SELECT @@SESSION.sql_mode").toString(), "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(db.scalar("SELECT @@character_set_connection").toString(), "utf8mb4");
    // The gap locks of a locking read that claims a value without a unique key need this level.
    EXPECT_EQ(db.scalar("SELECT @@SESSION.tx_isolation").toString(), "REPEATABLE-READ");
    // Zero dates are accepted, as the statements of the system expect.
    db.execute("INSERT INTO t_platform (txt, d) VALUES ('z', '0000-00-00')");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t_platform WHERE d = '0000-00-00'").toInt(), 1);
    // A value that does not fit is an error, never cut.
    const QVariant tooBig = 99999999999.0;
    EXPECT_THROW(db.execute("INSERT INTO t_platform (n) VALUES (?)", {tooBig}), DbError);
    EXPECT_THROW(db.execute("INSERT INTO t_platform (txt) VALUES (?)", {QString(101, 'x')}), DbError);
    EXPECT_THROW(db.execute("INSERT INTO t_platform (n) VALUES (?)", {QStringLiteral("abc")}), DbError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t_platform").toInt(), 1);
}

TEST_F(CentralDb_, AffectedRowsCountMatchedRowsWithOption3)
{
    CentralDb db(testCnStringProdutos());
    db.execute("INSERT INTO t_platform (txt) VALUES ('same')");
    // Found-rows semantics: a row set to the value it already has still counts.
    EXPECT_EQ(db.execute("UPDATE t_platform SET txt = 'same' WHERE txt = 'same'"), 1);
}

TEST_F(CentralDb_, TransactionRollsBackUnlessCommitted)
{
    {
        CentralDb db(testCnStringProdutos());
        Transaction t(db);
        db.execute("INSERT INTO t_platform (txt) VALUES ('lost')");
    }
    {
        CentralDb db(testCnStringProdutos());
        Transaction t(db);
        db.execute("INSERT INTO t_platform (txt) VALUES ('kept')");
        t.commit();
    }
    CentralDb db(testCnStringProdutos());
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(txt) FROM t_platform").toString(), "kept");
}

TEST_F(CentralDb_, FailuresRaiseWithTheServersText)
{
    // An answer of the server is no outage; a server nobody answers for is one.
    const struct {
        std::function<void()> operation;
        bool outage;
    } cases[] = {
        {[] { CentralDb(testCnStringProdutos()).query("SELECT nope FROM t_platform"); }, false},
        {[] { CentralDb(testCnStringProdutos() + "Database=faunoradb9;"); }, false},
        {[] { CentralDb("Server=127.0.0.1;Port=1;Database=faunoradb2;User=x;Password=y;Option=3;"); }, true},
    };
    for (const auto& c : cases) {
        try {
            c.operation();
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            EXPECT_EQ(e.serverUnreachable(), c.outage) << e.what();
        }
    }
}

// A statement refused for a missing table or column names it and the upgrade command; on a session
// that reads an object the chain keeps itself, its caller's advice stands in their place, before the
// server's text. A refusal of another kind keeps the server's text alone on either.
TEST_F(CentralDb_, AMissingObjectNamesTheUpgradeCommandUnlessTheSessionReadsAnOutsideObject)
{
    execProdutos("CREATE UNIQUE INDEX t_platform_txt ON faunoradb2.t_platform (txt)");
    execProdutos("INSERT INTO t_platform (txt) VALUES ('um')");
    const QString advice = QString::fromUtf8("A visão de fora não pôde ser lida: quem a mantém deve criá-la.");
    const struct { const char* sql; const char* server; const char* named; } cases[] = {
        {"SELECT txt FROM t_sumida", "doesn't exist", "O banco central não tem a tabela faunoradb2.t_sumida"},
        {"SELECT sumida FROM t_platform", "Unknown column", "O banco central não tem a coluna sumida"},
        {"INSERT INTO t_platform (txt) VALUES ('um')", "Duplicate entry", nullptr},
    };
    for (const bool outside : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.sql) + (outside ? " (outside object)" : ""));
            CentralDb db(testCnStringProdutos());
            if (outside)
                db.setOutsideObjectAdvice(advice);
            try {
                db.execute(QLatin1String(c.sql));
                ADD_FAILURE() << "the statement ran";
            } catch (const DbError& e) {
                const QString text = e.text();
                EXPECT_TRUE(text.contains(QLatin1String(c.server))) << e.what();
                const QString said = !c.named ? QString() : outside ? advice + " Resposta do servidor: "
                                                                     : QString::fromUtf8(c.named);
                EXPECT_TRUE(text.startsWith(said)) << e.what();
                EXPECT_EQ(text.contains("upgrade-central"), c.named && !outside) << e.what();
                EXPECT_EQ(text.contains(advice), c.named && outside) << e.what();
            }
        }
}

TEST_F(CentralDb_, TwoComputersClaimingOneKeyOrOneRunHaveOneWinnerAndTheOtherIsTold)
{
    execProdutos("CREATE UNIQUE INDEX t_platform_txt ON faunoradb2.t_platform (txt)");
    CentralDb first(testCnStringProdutos()), second(testCnStringProdutos());
    first.execute("INSERT INTO t_platform (txt) VALUES ('slot')");
    try {
        second.execute("INSERT INTO t_platform (txt) VALUES ('slot')");
        ADD_FAILURE() << "the second row went in";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.duplicateKey()) << e.what();
    }
    try {
        second.query("SELECT nope FROM t_platform");
    } catch (const DbError& e) {
        EXPECT_FALSE(e.duplicateKey());
    }

    auto run = NamedLock::tryTake(first, "faunora.t_platform", "Teste");
    ASSERT_TRUE(run);
    EXPECT_FALSE(NamedLock::tryTake(second, "faunora.t_platform", "Teste"));
    run.reset();
    EXPECT_TRUE(NamedLock::tryTake(second, "faunora.t_platform", "Teste"));
}

TEST_F(CentralDb_, SessionsReusePooledConnections)
{
    QString first;
    {
        CentralDb db(testCnStringProdutos());
        first = db.scalar("SELECT CONNECTION_ID()").toString();
    }
    CentralDb again(testCnStringProdutos());
    EXPECT_EQ(again.scalar("SELECT CONNECTION_ID()").toString(), first);
    // A second session while the first is taken gets its own connection.
    CentralDb other(testCnStringProdutos());
    EXPECT_NE(other.scalar("SELECT CONNECTION_ID()").toString(), first);
}

TEST_F(CentralDb_, AKilledConnectionIsReplacedOutsideATransactionOnly)
{
    QString lost;
    {
        CentralDb db(testCnStringProdutos());
        lost = db.scalar("SELECT CONNECTION_ID()").toString();
        CentralDb(testCnStringProdutos()).execute(QStringLiteral("KILL CONNECTION %1").arg(lost.toLongLong()));
        // The statement had not run: it runs on a new connection, set up as every session is.
        EXPECT_NE(db.scalar("SELECT CONNECTION_ID()").toString(), lost);
        EXPECT_EQ(db.scalar("SELECT @@SESSION.sql_mode").toString(), "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION");

        // Inside a transaction the failure stands, in the user's words, and nothing is half-written.
        Transaction t(db);
        db.execute("INSERT INTO t_platform (txt) VALUES ('metade')");
        CentralDb(testCnStringProdutos())
            .execute(QStringLiteral("KILL CONNECTION %1").arg(db.scalar("SELECT CONNECTION_ID()").toLongLong()));
        try {
            db.execute("INSERT INTO t_platform (txt) VALUES ('outra metade')");
            ADD_FAILURE() << "a statement on a killed connection inside a transaction went through";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith("A conexão com o banco faunoradb2 foi perdida")) << e.what();
            EXPECT_TRUE(e.text().contains("Nada desta operação foi gravado.")) << e.what();
            EXPECT_TRUE(e.serverUnreachable());
        }
    }
    CentralDb next(testCnStringProdutos());
    EXPECT_EQ(next.scalar("SELECT COUNT(*) FROM t_platform").toInt(), 0);
}

// A server lock lives and dies with its connection. A session that holds one never goes on quietly on
// a new connection, whether its connection was killed or the server closed it idle: its statements
// fail, nothing is written, and the lock's confirm says the lock was lost; another run then takes it.
// A session that holds none goes on on a new connection, as ever.
TEST_F(CentralDb_, ASessionHoldingALockNeverReconnectsQuietly)
{
    const QString name = "faunora.t_platform";
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle ? "closed by the server's idle time-out" : "killed from another connection");
        CentralDb locked(testCnStringProdutos()), plain(testCnStringProdutos());
        auto lock = NamedLock::tryTake(locked, name, "Teste da trava");
        ASSERT_TRUE(lock);
        lock->confirm();
        const qint64 plainId = plain.scalar("SELECT CONNECTION_ID()").toLongLong();
        if (idle) {
            for (CentralDb* db : {&locked, &plain})
                db->execute("SET SESSION wait_timeout = 1");
            QThread::msleep(2500);
        } else {
            ASSERT_TRUE(endSessionHoldingLock(name));
            CentralDb(testCnStringProdutos()).execute(QStringLiteral("KILL CONNECTION %1").arg(plainId));
        }

        EXPECT_NE(plain.scalar("SELECT CONNECTION_ID()").toLongLong(), plainId);
        try {
            locked.execute("INSERT INTO t_platform (txt) VALUES ('sem trava')");
            ADD_FAILURE() << "a statement of a session whose lock went ran on a new connection";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.serverUnreachable()) << e.what();
        }
        EXPECT_THROW({ Transaction t(locked); }, DbError);
        try {
            lock->confirm();
            ADD_FAILURE() << "a lost lock was confirmed";
        } catch (const LockLost& e) {
            EXPECT_TRUE(e.text().startsWith("Teste da trava: a trava \"faunora.t_platform\" desta execução no servidor "
                                            "central se perdeu (A conexão com o banco faunoradb2 foi perdida: "))
                << e.what();
            EXPECT_TRUE(e.text().endsWith("); a execução parou aqui e nada mais foi gravado.")) << e.what();
        }
        CentralDb next(testCnStringProdutos());
        auto taken = NamedLock::tryTake(next, name, "Teste da trava");
        ASSERT_TRUE(taken) << "the lock went with the connection";
        taken->confirm();
        // Its lock given up, the session is an ordinary one again.
        lock.reset();
        EXPECT_EQ(locked.scalar("SELECT COUNT(*) FROM t_platform").toInt(), 0);
    }
}

// The counter stays open all day; the central server may restart under it (maintenance, a network
// drop). The next operation takes its pooled connection, finds it dropped, and goes on with a new one,
// where the statement the old one kept is prepared again.
TEST_F(CentralDb_, AServerRestartBetweenTwoOperationsEndsNothing)
{
    const QString lookUp = QStringLiteral("SELECT txt FROM t_platform WHERE id = ?");
    {
        CentralDb db(testCnStringProdutos());
        db.execute("INSERT INTO t_platform (txt) VALUES ('antes')");
        EXPECT_EQ(db.scalar(lookUp, {1}).toString(), "antes");
        EXPECT_EQ(db.scalar(lookUp, {1}).toString(), "antes");
    }
    if (!controlTestServer("restart"))
        GTEST_SKIP() << "no test server of this run to restart";
    {
        CentralDb db(testCnStringProdutos());
        EXPECT_EQ(db.scalar(lookUp, {1}).toString(), "antes");
        // On a new connection the look-up ran once (the counters' own read is the other execute), and
        // it is kept there.
        const SessionCounters counted = sessionCounters(db);
        EXPECT_EQ(counted.executes, 2);
        EXPECT_EQ(db.scalar(lookUp, {1}).toString(), "antes");
        EXPECT_EQ(sessionCounters(db).prepares, counted.prepares);
        db.execute("INSERT INTO t_platform (txt) VALUES ('depois')");
    }
    // While the server is down, the failure that ends the operation says what failed.
    ASSERT_TRUE(controlTestServer("stop"));
    try {
        CentralDb db(testCnStringProdutos());
        db.scalar("SELECT COUNT(*) FROM t_platform");
        ADD_FAILURE() << "an operation went through with the server down";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith("Não foi possível conectar ao banco faunoradb2")) << e.what();
        EXPECT_TRUE(e.serverUnreachable());
        EXPECT_FALSE(e.mayHaveRun());
    }
    ASSERT_TRUE(controlTestServer("start"));
    CentralDb db(testCnStringProdutos());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t_platform").toInt(), 2);
}

// A computer left alone gives its server connection back: the pool closes a connection no session
// used for the set time, and the next statement opens a new one.
TEST_F(CentralDb_, AConnectionIdlePastTheSettingIsClosed)
{
    struct Restore {
        ~Restore() { CentralDb::setIdleCloseForTests(-1); }
    } restore;
    CentralDb::setIdleCloseForTests(100);
    qint64 idle = 0;
    {
        CentralDb db(testCnStringProdutos());
        idle = db.scalar("SELECT CONNECTION_ID()").toLongLong();
    }
    // Asked through the other schema, whose connections the pool keeps apart.
    auto open = [idle] {
        return CentralDb(testCnStringClientes())
                   .scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?", {idle})
                   .toInt()
               > 0;
    };
    EXPECT_TRUE(open());
    EXPECT_TRUE(eventsUntil([&] { return !open(); }, 10000)) << "the idle connection stayed open on the server";
    CentralDb next(testCnStringProdutos());
    EXPECT_NE(next.scalar("SELECT CONNECTION_ID()").toLongLong(), idle);
}

// A table a backup locks, or a row another computer holds in its transaction, holds a statement for
// the session's lock wait at most: it is then refused in words (the server was busy, no outage), and
// the session goes on on the same connection once the lock is gone.
TEST_F(CentralDb_, AStatementWaitsForAnotherSessionsLockOnlyForTheBound)
{
    const ShortStatementBounds bounds(1, 3);
    execProdutos("INSERT INTO t_platform (id, txt) VALUES (1, 'linha')");
    for (const bool wholeTable : {true, false}) {
        SCOPED_TRACE(wholeTable ? "a table locked by another session" : "a row held by another transaction");
        std::optional<TableLockedElsewhere> table;
        std::optional<CentralDb> rowHolder;
        std::optional<Transaction> rowTransaction;
        if (wholeTable) {
            table.emplace("faunoradb2.t_platform", 10000);
            ASSERT_TRUE(table->held());
        } else {
            rowHolder.emplace(testCnStringProdutos());
            rowTransaction.emplace(*rowHolder);
            rowHolder->query("SELECT id FROM t_platform WHERE id = 1 FOR UPDATE");
        }
        CentralDb db(testCnStringProdutos());
        const qint64 connection = db.scalar("SELECT CONNECTION_ID()").toLongLong();
        QElapsedTimer waited;
        waited.start();
        try {
            db.execute("UPDATE t_platform SET txt = 'nova' WHERE id = 1");
            ADD_FAILURE() << "the statement went through a held lock";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.lockWaitRanOut()) << e.what();
            EXPECT_FALSE(e.serverUnreachable());
            EXPECT_FALSE(e.mayHaveRun()) << "a statement the server refused ran";
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Uma tabela ou um registro que a operação usa está "
                                                              "bloqueado por outra tarefa (uma cópia de segurança, outro "
                                                              "computador) há mais de 1 s. Resposta do servidor: Lock wait")))
                << e.what();
        }
        // The lock wait ended it, before the wait for the answer could.
        EXPECT_GE(waited.elapsed(), 900);
        EXPECT_LT(waited.elapsed(), 2900);
        rowTransaction.reset();
        if (table)
            table->release();
        EXPECT_EQ(db.execute("UPDATE t_platform SET txt = ? WHERE id = 1", {wholeTable ? "tabela" : "registro"}), 1);
        EXPECT_EQ(db.scalar("SELECT CONNECTION_ID()").toLongLong(), connection);
    }
}

// A server that accepts and never answers (hung, or a link dropped mid-statement) holds a statement for
// the session's answer wait at most, whether the connection kept it or prepares it anew: the
// connection is given up as lost, the failure is an outage that says so, the statement is not run
// again on a new connection, and the connection never goes back to the pool. Whether the failure says
// the statement may have run follows what reached the server: a write the connection kept was sent
// and may land when the server goes on (it does, once); one prepared anew stopped at its prepare and
// never will.
TEST_F(CentralDb_, AServerThatStopsAnsweringIsAnOutageWithinTheBound)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    const QString text = link.connectionText(testCnStringProdutos());
    const QString insert = QStringLiteral("INSERT INTO t_platform (txt) VALUES (?)");
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "a statement the connection keeps" : "a statement prepared anew");
        const QString value = kept ? QStringLiteral("enviado") : QStringLiteral("nao enviado");
        qint64 given = 0;
        {
            CentralDb db(text);
            given = db.scalar("SELECT CONNECTION_ID()").toLongLong();
            if (kept)
                db.execute(insert, {"antes"});
        }
        link.silence(10000);
        QElapsedTimer waited;
        waited.start();
        try {
            CentralDb db(text);
            db.execute(insert, {value});
            ADD_FAILURE() << "a statement went through a silent server";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.serverUnreachable()) << e.what();
            EXPECT_EQ(e.mayHaveRun(), kept) << e.what();
            EXPECT_EQ(e.text(),
                      QString::fromUtf8("A conexão com o banco faunoradb2 foi perdida: o servidor não respondeu em 3 s.")
                          + (kept ? QString::fromUtf8(" O servidor pode ter gravado o que recebeu antes de a conexão "
                                                      "cair: confira antes de repetir.")
                                  : QString()));
        }
        EXPECT_GE(waited.elapsed(), 2900);
        EXPECT_LT(waited.elapsed(), 5000) << "the statement was tried again";
        link.speak();
        CentralDb next(text);
        EXPECT_NE(next.scalar("SELECT CONNECTION_ID()").toLongLong(), given);
        const auto landed = [&] {
            return CentralDb(testCnStringProdutos()).scalar("SELECT COUNT(*) FROM t_platform WHERE txt = ?", {value}).toInt();
        };
        if (kept)
            EXPECT_TRUE(eventsUntil([&] { return landed() == 1; }, 5000)) << "the statement sent never ran";
        else
            EXPECT_EQ(landed(), 0);
    }
}

// Of the statements a silent server holds, only a write outside a transaction and a COMMIT may have
// run: a read changes nothing, and a transaction's statement goes with the connection, whose
// transaction the server rolls back.
TEST_F(CentralDb_, OnlyAWriteOutsideATransactionOrACommitWhoseAnswerDidNotComeMayHaveRun)
{
    SilentLink link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    const ShortStatementBounds bounds(1, 2);
    const QString text = link.connectionText(testCnStringProdutos());
    const QString insert = QStringLiteral("INSERT INTO t_platform (txt) VALUES (?)");
    const auto givenUp = [&](const std::function<void(CentralDb&)>& warm, const std::function<void(CentralDb&)>& step) {
        CentralDb db(text);
        warm(db);
        link.silence(10000);
        std::optional<DbError> failure;
        try {
            step(db);
        } catch (const DbError& e) {
            failure = e;
        }
        link.speak();
        return failure;
    };
    const auto read = givenUp([](CentralDb& db) { db.scalar("SELECT COUNT(*) FROM t_platform"); },
                              [](CentralDb& db) { db.scalar("SELECT COUNT(*) FROM t_platform"); });
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->mayHaveRun()) << read->what();

    const auto inTransaction = givenUp(
        [&](CentralDb& db) {
            db.execute(insert, {"aquecer"});
            db.begin();
        },
        [&](CentralDb& db) { db.execute(insert, {"na transacao"}); });
    ASSERT_TRUE(inTransaction);
    EXPECT_FALSE(inTransaction->mayHaveRun()) << inTransaction->what();
    EXPECT_TRUE(inTransaction->text().endsWith(QString::fromUtf8("Nada desta operação foi gravado."))) << inTransaction->what();

    const auto commit = givenUp(
        [&](CentralDb& db) {
            db.begin();
            db.execute(insert, {"confirmado"});
        },
        [](CentralDb& db) { db.commit(); });
    ASSERT_TRUE(commit);
    EXPECT_TRUE(commit->mayHaveRun()) << commit->what();

    const auto count = [](const char* txt) {
        return CentralDb(testCnStringProdutos()).scalar("SELECT COUNT(*) FROM t_platform WHERE txt = ?", {txt}).toInt();
    };
    EXPECT_TRUE(eventsUntil([&] { return count("confirmado") == 1; }, 5000)) << "the COMMIT sent never landed";
    EXPECT_EQ(count("na transacao"), 0);
}

// A batch's long statement keeps the bound its work needs: while a batch's bounds are in force (a
// scope, or the whole of an unattended run), a session is opened with the batch's answer wait and lock
// waits, and a statement longer than a window's answer wait runs to its end. A session keeps the bounds
// it was opened with; the next ones are a window's again.
TEST_F(CentralDb_, ABatchsBoundsLetItsLongStatementRunToItsEnd)
{
    const ShortStatementBounds window(1, 3);
    const ShortStatementBounds batch(5, 30, true);
    const auto lockWait = [](SqlSession& db) {
        return joinedRows(db, "SELECT @@SESSION.lock_wait_timeout, @@SESSION.innodb_lock_wait_timeout").value(0);
    };
    CentralDb before(testCnStringProdutos());
    {
        const BatchStatementBounds longWork;
        CentralDb db(testCnStringProdutos());
        EXPECT_EQ(lockWait(db), "5|5");
        EXPECT_EQ(db.scalar("SELECT SLEEP(3.5)").toInt(), 0);
        EXPECT_EQ(lockWait(before), "1|1");
    }
    setBatchStatementBoundsForWholeRun(true);
    {
        CentralDb wholeRun(testCnStringProdutos());
        EXPECT_EQ(lockWait(wholeRun), "5|5");
    }
    setBatchStatementBoundsForWholeRun(false);
    CentralDb after(testCnStringProdutos());
    EXPECT_EQ(lockWait(after), "1|1");
    try {
        after.scalar("SELECT SLEEP(3.5)");
        ADD_FAILURE() << "a window's statement waited past its bound";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.serverUnreachable()) << e.what();
    }
}
