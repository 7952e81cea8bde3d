/*
 * Runs real /bin/sh children through runAndWait and startDetached, judging them by the returned
 * status and by the files their scripts write.
 */
#include "platform/Process.h"
#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace faunora;

namespace {
// Writes its first argument, exactly as received, to the file named by the second.
const QString writeArgument = QStringLiteral("printf '%s' \"$1\" > \"$2\"");
} // namespace

TEST(Process, RunAndWaitReturnsTheExitStatus)
{
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "exit 0"}, 5000), 0);
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "exit 3"}, 5000), 3);
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "kill -9 $$"}, 5000), ProcessCrashed);
    EXPECT_EQ(runAndWait("/nao/existe/atualizador", {}, 5000), ProcessFailedToStart);
}

TEST(Process, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("saida.txt");
    const QString tricky = QString::fromUtf8("a b; rm -rf x $(whoami) `id` * 'q' \"d\" ção");
    // The extra "sh" fills $0, so `tricky` arrives as $1 and `out` as $2.
    ASSERT_EQ(runAndWait("/bin/sh", {"-c", writeArgument, "sh", tricky, out}, 5000), 0);
    EXPECT_EQ(QString::fromUtf8(test::fileContents(out)), tricky);
}

TEST(Process, RunAndWaitKillsAProgramThatOutlivesTheTimeOut)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "sleep 10"}, 200), ProcessTimedOut);
    EXPECT_LT(timer.elapsed(), 5000);

    // what the program started goes with it
    QTemporaryDir dir;
    const QString out = dir.filePath("tarde.txt");
    // `wait` keeps the outer shell alive past the 100 ms limit while its background subshell would
    // write at about 400 ms.
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "(sleep 0.4; " + writeArgument + ") & wait", "sh", "tarde", out}, 100),
              ProcessTimedOut);
    // By now some 800 ms have gone by, so a missing file means the subshell died, not that the
    // check came too early.
    QThread::msleep(700);
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(Process, StartDetachedDoesNotWait)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("detached.txt");
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(startDetached("/bin/sh", {"-c", "sleep 0.3; " + writeArgument, "sh", "pronto", out}, dir.path()));
    // The child sleeps 300 ms before writing, so a call that waited for it could not pass this
    // bound.
    EXPECT_LT(timer.elapsed(), 300);
    while (!QFileInfo::exists(out) && timer.elapsed() < 5000)
        QThread::msleep(20);
    // The redirection creates the file before printf fills it; the pause lets the text arrive
    // after the file is first seen.
    QThread::msleep(50);
    EXPECT_EQ(test::fileContents(out), "pronto");
    EXPECT_FALSE(startDetached("/nao/existe/atualizador", {}));
}
