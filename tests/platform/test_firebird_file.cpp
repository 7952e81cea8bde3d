// Firebird files of other systems read by the embedded engine: a file made by the engine's own isql,
// read with bound values; a missing or foreign file refused with a message that names it.
#include "platform/DbError.h"
#include "platform/FirebirdFile.h"
#include "support/FirebirdFiles.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Turns opening a database into a value to compare: the text of the DbError, or an empty string
// when the constructor succeeds. The object is closed again on leaving the try block. An exception
// of another type is not caught and fails the calling test.
QString firebirdOpenError(const QString& path, const QString& password)
{
    try {
        FirebirdFile db(path, QStringLiteral("SYSDBA"), password);
    } catch (const DbError& e) {
        return e.text();
    }
    return QString();
}

TEST(FirebirdFile, AFileMadeByTheEngineIsReadWithBoundValuesWithoutAServer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GESTAO.FDB");
    makeFirebirdFile(path, {}, {"CREATE TABLE t (nome VARCHAR(40), dia DATE, qtde NUMERIC(15,3))",
                                "INSERT INTO t VALUES ('AÇÃO D''OURO', '2024-05-14', 2.7)",
                                "INSERT INTO t VALUES ('RAÇÃO', '2024-05-15', -0.5)"});

    // Embedded access does not authenticate the password, so an arbitrary one opens the file.
    FirebirdFile db(path, QStringLiteral("SYSDBA"), QStringLiteral("outra senha"));
    // Both rows are dated after 13 May, so the order by date fixes which comes first: the 14th,
    // then the 15th.
    QSqlQuery q = db.query("SELECT nome, dia, qtde FROM t WHERE dia > ? ORDER BY dia", {QDate(2024, 5, 13)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("AÇÃO D'OURO"));
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 5, 14));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2.7);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), -0.5);
    EXPECT_FALSE(q.next());
    // The bound pattern holds a non-ASCII letter, so text must be encoded properly on its way in
    // as well as out. Only RAÇÃO begins with RAÇ.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE nome LIKE ?", {QString::fromUtf8("RAÇ%")}).toInt(), 1);

    // The engine's lock files stay in a folder of this user alone.
    const QString lock = embeddedFirebirdFolder();
    // FIREBIRD_LOCK is the environment variable from which the engine takes its lock folder.
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), lock);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(lock).constData(), &info), 0);
    // 077 masks the permission bits of group and others: mode 0700 gives 0, while 0750 would give
    // 050 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(FirebirdFile, AMissingOrForeignFileIsRefusedByName)
{
    QTemporaryDir dir;
    EXPECT_EQ(firebirdOpenError(dir.filePath("NADA.FDB"), "segredo"),
              QString("O banco Firebird %1 não existe.").arg(dir.filePath("NADA.FDB")));
    // A null path has its own message, since there is no name to put in it.
    EXPECT_EQ(firebirdOpenError(QString(), "segredo"), QString("Nenhum banco Firebird foi indicado."));

    const QString foreign = dir.filePath("texto.fdb");
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    // Closing flushes the buffered bytes, so the engine finds the whole 8192 on disk.
    f.close();
    const QString error = firebirdOpenError(foreign, "segredo-de-teste");
    // Only the start is compared, because what follows the colon is the reason for the failure and
    // may vary.
    EXPECT_TRUE(error.startsWith("Não foi possível abrir o banco Firebird " + foreign + ": ")) << error.toStdString();
    EXPECT_FALSE(error.contains("segredo-de-teste"));
}

} // namespace
