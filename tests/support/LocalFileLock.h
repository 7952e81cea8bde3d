#pragma once
// Another program instance in the middle of a long save to a local file (a large photo report holds
// it 4-10 s): a connection of its own holds the file's lock until released, past the program's busy
// wait of 5 s, so every statement the program runs on the file meanwhile fails with "database is
// locked". The holder waits on nothing, so it lives on the test's thread: the program's statement waits
// out its wait and fails, then the test releases the lock. The program's own connection on the test's
// thread waits `programWaitMs` (200 ms unless asked otherwise) instead of its 5 s: the same refusal,
// sooner; its wait is put back on release.
#include "platform/LocalDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

namespace faunora::test {

class LocalFileLock {
public:
    // What the other save keeps out: writers only (BEGIN IMMEDIATE), or readers too (BEGIN EXCLUSIVE).
    enum Kind { Writes, Everything };
    static constexpr int kProgramWaitMs = 5000;
    static constexpr int kShortWaitMs = 200;

    explicit LocalFileLock(const QString& file, Kind kind = Everything, int programWaitMs = kShortWaitMs)
        : m_file(file), m_programWaitMs(programWaitMs)
    {
        setProgramWait(programWaitMs);
        static std::atomic<int> made{0};
        m_name = QStringLiteral("local-file-lock-%1").arg(++made);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(LocalDb::pathOf(file));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            ADD_FAILURE() << "lock of " << file.toStdString() << ": " << db.lastError().text().toStdString();
        QSqlQuery q(db);
        if (!q.exec(kind == Everything ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE")))
            ADD_FAILURE() << "lock of " << file.toStdString() << ": " << q.lastError().text().toStdString();
    }
    ~LocalFileLock() { release(); }
    LocalFileLock(const LocalFileLock&) = delete;
    LocalFileLock& operator=(const LocalFileLock&) = delete;

    // The other save ends: its transaction goes and the file is free again.
    void release()
    {
        if (m_name.isEmpty())
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        setProgramWait(kProgramWaitMs);
    }

private:
    void setProgramWait(int ms)
    {
        if (m_programWaitMs != kProgramWaitMs)
            LocalDb(m_file).execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    }

    QString m_file;
    int m_programWaitMs;
    QString m_name;
};

} // namespace faunora::test
