#pragma once
// A lock of the central server held by name for as long as the object lives (GET_LOCK on the
// session's connection): runs of one job on several computers or processes take their turns.
#include <QString>

#include <memory>

namespace faunora {

class SqlSession;

class NamedLock {
public:
    // Waits up to `timeoutSeconds` for the lock; throws DbError when it does not come.
    NamedLock(SqlSession& db, const QString& name, int timeoutSeconds);
    ~NamedLock();
    // The lock when nobody holds it now, or null at once when another run holds it: one run of a job
    // at a time, the caller telling the second one that the first is running.
    static std::unique_ptr<NamedLock> tryTake(SqlSession& db, const QString& name);
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    struct Taken {};
    NamedLock(SqlSession& db, const QString& name, Taken) : m_db(db), m_name(name) {}

    SqlSession& m_db;
    QString m_name;
};

} // namespace faunora
