#pragma once
// Another computer on the same local file: a connection of its own, on a thread of its own, as a
// second store computer opening the shared file. `hold` writes its statements in a transaction and
// keeps the file's write lock for a while before it commits, so that a write this computer starts
// meanwhile has to wait for it: the two writes race for one claim.
#include "platform/LocalDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

namespace faunora::test {

class OtherComputer {
public:
    using Statements = QList<std::pair<QString, QVariantList>>;

    ~OtherComputer() { finish(); }

    // Writes the statements and returns once they are written, uncommitted; they are committed
    // `holdMs` later.
    void hold(const QString& file, const Statements& statements, int holdMs = 700)
    {
        finish();
        std::promise<void> written;
        std::future<void> writtenFuture = written.get_future();
        const QString path = LocalDb::pathOf(file);
        m_thread = std::thread([this, path, statements, holdMs, written = std::move(written)]() mutable {
            run(path, statements, holdMs, written);
        });
        writtenFuture.wait();
    }
    // Writes and commits at once.
    void write(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        hold(file, {{sql, params}}, 0);
        finish();
    }
    // Waits for the commit; a statement the other computer could not run fails the test.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (!m_error.isEmpty())
            ADD_FAILURE() << "other computer: " << m_error.toStdString();
        m_error.clear();
    }

private:
    void run(const QString& path, const Statements& statements, int holdMs, std::promise<void>& written)
    {
        static std::atomic<int> made{0};
        const QString name = QStringLiteral("other-computer-%1").arg(++made);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open())
                m_error = db.lastError().text();
            QSqlQuery q(db);
            if (m_error.isEmpty() && !q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                m_error = q.lastError().text();
            for (const auto& [sql, params] : statements) {
                if (!m_error.isEmpty())
                    break;
                q.prepare(sql);
                for (const QVariant& value : params)
                    q.addBindValue(value);
                if (!q.exec())
                    m_error = sql + QStringLiteral(": ") + q.lastError().text();
            }
            q.finish();
            written.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            if (!q.exec(m_error.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")) && m_error.isEmpty())
                m_error = q.lastError().text();
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::thread m_thread;
    QString m_error;
};

} // namespace faunora::test
