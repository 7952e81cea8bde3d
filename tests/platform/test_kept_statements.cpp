#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/KeptStatements.h"
#include "support/TestDatabase.h"

#include "SessionCounters.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kTypedColumns = QStringLiteral(
    "i INT, u INT UNSIGNED, b BIGINT, s SMALLINT, t TINYINT, f BOOLEAN, d DECIMAL(10,2), r DOUBLE, dt DATE,"
    " ts DATETIME, tm TIME, c CHAR(3), v VARCHAR(100), x MEDIUMTEXT, st SET('A','B'), bl BLOB");
const QString kTypedColumnNames = QStringLiteral("i, u, b, s, t, f, d, r, dt, ts, tm, c, v, x, st, bl");

class KeptStatements_ : public CentralDbTest {
protected:
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        execProdutos("DROP TABLE IF EXISTS faunoradb2.t_kept, faunoradb2.t_kept_types");
        execProdutos("CREATE TABLE faunoradb2.t_kept (id INT AUTO_INCREMENT PRIMARY KEY, txt VARCHAR(20) UNIQUE)");
        execProdutos("CREATE TABLE faunoradb2.t_kept_types (id INT AUTO_INCREMENT PRIMARY KEY, " + kTypedColumns + ")");
    }
    void TearDown() override
    {
        if (centralDbAvailable())
            execProdutos("DROP TABLE IF EXISTS faunoradb2.t_kept, faunoradb2.t_kept_types");
    }
};

QString describe(const QVariant& v)
{
    QString text;
    QDebug(&text) << v;
    return text;
}

QList<QVariantList> rowsOf(QSqlQuery& q)
{
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// The rows as the driver's own prepared statement reads them, on the session's connection.
QList<QVariantList> rowsThroughTheDriver(SqlSession& db, const QString& sql, QSqlRecord* record = nullptr)
{
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    EXPECT_TRUE(q.prepare(sql) && q.exec()) << q.lastError().text().toStdString();
    if (record)
        *record = q.record();
    return rowsOf(q);
}

void expectSameRows(const QList<QVariantList>& expected, const QList<QVariantList>& actual, const QSqlRecord& columns)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        for (qsizetype c = 0; c < expected[r].size(); ++c) {
            const QVariant& want = expected[r][c];
            const QVariant& got = actual[r][c];
            EXPECT_TRUE(want.metaType() == got.metaType() && want.isNull() == got.isNull() && want == got)
                << "row " << r << " column " << columns.fieldName(int(c)).toStdString() << ": driver "
                << describe(want).toStdString() << ", session " << describe(got).toStdString();
        }
    }
}

} // namespace

TEST_F(KeptStatements_, AStatementRunAgainCostsOneExecuteOnItsConnection)
{
    CentralDb db(testCnStringProdutos());
    db.execute("INSERT INTO t_kept (txt) VALUES ('a'), ('b')");
    const QString lookUp = QStringLiteral("SELECT txt FROM t_kept WHERE id = ?");
    const SessionCounters before = sessionCounters(db);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(db.scalar(lookUp, {1 + i % 2}).toString(), i % 2 ? "b" : "a");
    SessionCounters after = sessionCounters(db);
    // One prepare for the look-up, an execute for each run and one for reading the counters, and no
    // reset or close at all.
    EXPECT_EQ(after.prepares - before.prepares, 1);
    EXPECT_EQ(after.executes - before.executes, 6);
    EXPECT_EQ(after.resets - before.resets, 0);
    EXPECT_EQ(after.closes - before.closes, 0);
}

TEST_F(KeptStatements_, AStatementRunAgainInTheNextSessionIsNotPreparedAgain)
{
    const QString lookUp = QStringLiteral("SELECT COUNT(*) FROM t_kept WHERE txt = ?");
    SessionCounters before;
    {
        CentralDb db(testCnStringProdutos());
        db.scalar(lookUp, {"x"});
        before = sessionCounters(db);
    }
    CentralDb next(testCnStringProdutos());
    EXPECT_EQ(next.scalar(lookUp, {"y"}).toInt(), 0);
    EXPECT_EQ(sessionCounters(next).prepares, before.prepares);
}

// Every type of the central schemas, NULLs, zero dates, a long text and bytes: bound and read back
// as the driver binds and reads them, so callers see the values and types they always saw.
TEST_F(KeptStatements_, ValuesAreBoundAndReadAsTheDriverDoesIt)
{
    // A null of a text column, as a column read back gives it (a null QString would be '' to the session).
    const QVariant kNullText{QMetaType::fromType<QString>()};
    const QVariantList full = {-5, 4000000000u, Q_INT64_C(9000000000000000), QVariant::fromValue(short(-12)), true,
                               false, 1234.56, 1.0 / 3, QDate(2024, 2, 29),
                               QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678)), QTime(8, 30), "ABC",
                               QString::fromUtf8("Ração açaí 'x' € \\ %"), QString(70000, QLatin1Char('z')), "A,B",
                               QByteArray("\0\x01\xff", 3)};
    const QVariantList empty = {QVariant(), QVariant(QMetaType::fromType<uint>()), QVariant(), QVariant(), QVariant(),
                                QVariant(), QVariant(), QVariant(), QDate(), QDateTime(), QTime(), "", kNullText,
                                "", kNullText, QByteArray()};
    const QString insert =
        QStringLiteral("INSERT INTO t_kept_types (%1) VALUES (%2)").arg(kTypedColumnNames, placeholders(full.size()));
    CentralDb db(testCnStringProdutos());
    for (const QVariantList& values : {full, empty}) {
        QSqlQuery byDriver(db.database());
        ASSERT_TRUE(byDriver.prepare(insert));
        for (const QVariant& v : values)
            byDriver.addBindValue(v);
        ASSERT_TRUE(byDriver.exec()) << byDriver.lastError().text().toStdString();
        db.execute(insert, values);
    }
    db.execute("INSERT INTO t_kept_types (dt, ts) VALUES ('0000-00-00', '0000-00-00 00:00:00')");

    // The rows the driver wrote and those the session wrote hold the same values.
    QSqlRecord columns;
    const QList<QVariantList> rows =
        rowsThroughTheDriver(db, "SELECT " + kTypedColumnNames + " FROM t_kept_types ORDER BY id", &columns);
    ASSERT_EQ(rows.size(), 5);
    expectSameRows({rows[0], rows[2]}, {rows[1], rows[3]}, columns);

    // Read back through the session: the same values, types and column descriptions.
    for (const QString& sql : {QStringLiteral("SELECT * FROM t_kept_types ORDER BY id"),
                               QStringLiteral("SELECT COUNT(*), SUM(d), MAX(ts), MIN(dt), AVG(r), GROUP_CONCAT(c),"
                                              " NULL, 1.5, 'txt', CAST(7 AS UNSIGNED), CONNECTION_ID() > 0,"
                                              " SEC_TO_TIME(90000), CAST(x AS BINARY) FROM t_kept_types")}) {
        QSqlRecord expected;
        const QList<QVariantList> byDriver = rowsThroughTheDriver(db, sql, &expected);
        QSqlQuery q = db.query(sql);
        const QSqlRecord record = q.record();
        ASSERT_EQ(record.count(), expected.count());
        for (int i = 0; i < record.count(); ++i) {
            EXPECT_EQ(record.fieldName(i), expected.fieldName(i));
            EXPECT_EQ(record.field(i).metaType(), expected.field(i).metaType()) << expected.fieldName(i).toStdString();
        }
        expectSameRows(byDriver, rowsOf(q), expected);
    }
}

// A loop that runs, for each row, the statement that gave the rows; and a result kept after its
// session ended and its connection closed.
TEST_F(KeptStatements_, AResultStaysTheCallersWhileItsStatementRunsAgain)
{
    const QString sql = QStringLiteral("SELECT id, txt FROM t_kept WHERE id >= ? ORDER BY id");
    QSqlQuery held;
    {
        CentralDb db(testCnStringProdutos());
        db.execute("INSERT INTO t_kept (txt) VALUES ('a'), ('b'), ('c')");
        QSqlQuery outer = db.query(sql, {1});
        QStringList seen;
        while (outer.next()) {
            const QSqlQuery inner = db.query(sql, {outer.value(0).toInt() + 1});
            seen << QStringLiteral("%1:%2").arg(outer.value(1).toString()).arg(inner.size());
        }
        EXPECT_EQ(seen, QStringList({"a:2", "b:1", "c:0"}));
        held = db.query(sql, {2});
    }
    CentralDb(testCnStringProdutos()).query(sql, {3});
    CentralDb::closeAll();
    QStringList read;
    while (held.next())
        read << held.value(QStringLiteral("txt")).toString();
    EXPECT_EQ(read, QStringList({"b", "c"}));
}

// The server prepares a kept statement again by itself when its table changed.
TEST_F(KeptStatements_, AKeptStatementSeesItsTableAsItIsNow)
{
    CentralDb db(testCnStringProdutos());
    db.execute("INSERT INTO t_kept (txt) VALUES ('a')");
    EXPECT_EQ(db.query("SELECT * FROM t_kept").record().count(), 2);
    db.execute("ALTER TABLE t_kept ADD COLUMN extra INT NOT NULL DEFAULT 7");
    QSqlQuery q = db.query("SELECT * FROM t_kept");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.record().fieldName(2), "extra");
    EXPECT_EQ(q.value(QStringLiteral("extra")).toInt(), 7);
}

TEST_F(KeptStatements_, AStatementThatFailedRunsAgain)
{
    CentralDb db(testCnStringProdutos());
    const QString insert = QStringLiteral("INSERT INTO t_kept (txt) VALUES (?)");
    db.execute(insert, {"a"});
    EXPECT_THROW(db.execute(insert, {"a"}), DbError);
    EXPECT_EQ(db.execute(insert, {"b"}), 1);
    EXPECT_EQ(db.column("SELECT txt FROM t_kept ORDER BY txt"), QStringList({"a", "b"}));
}

TEST_F(KeptStatements_, AConnectionKeepsABoundedNumberOfStatements)
{
    auto prepared = [](SqlSession& db) {
        return db.scalar("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                         " WHERE VARIABLE_NAME = 'PREPARED_STMT_COUNT'").toInt();
    };
    CentralDb db(testCnStringProdutos());
    const int before = prepared(db);
    for (int i = 0; i < KeptStatements::kLimit + 10; ++i)
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT %1 + ?").arg(i), {1}).toInt(), i + 1);
    EXPECT_LE(prepared(db) - before, KeptStatements::kLimit);
}

// At the server's limit of prepared statements, a connection gives back its own kept ones rather than
// failing the statement.
TEST_F(KeptStatements_, AtTheServersLimitAConnectionGivesBackItsKeptStatements)
{
    CentralDb db(testCnStringProdutos());
    // Put back as a plain text statement: one that needs a prepared statement might not get one.
    struct Restore {
        CentralDb& db;
        qint64 limit;
        ~Restore()
        {
            QSqlQuery q(db.database());
            EXPECT_TRUE(q.exec(QStringLiteral("SET GLOBAL max_prepared_stmt_count = %1").arg(limit)));
        }
    } restore{db, db.scalar("SELECT @@GLOBAL.max_prepared_stmt_count").toLongLong()};
    db.scalar("SELECT 1");
    db.execute("SET GLOBAL max_prepared_stmt_count = (SELECT CAST(VARIABLE_VALUE AS UNSIGNED)"
               " FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'PREPARED_STMT_COUNT')");
    EXPECT_EQ(db.scalar("SELECT 2 + ?", {1}).toInt(), 3);
}
