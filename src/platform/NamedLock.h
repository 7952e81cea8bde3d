#pragma once
// A lock of the central server held by name for as long as the object lives (GET_LOCK on the
// session's connection): runs of one job on several computers or processes take their turns.
#include <QString>

namespace faunora {

class SqlSession;

class NamedLock {
public:
    // Waits up to `timeoutSeconds` for the lock; throws DbError when it does not come.
    NamedLock(SqlSession& db, const QString& name, int timeoutSeconds);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    SqlSession& m_db;
    QString m_name;
};

} // namespace faunora
