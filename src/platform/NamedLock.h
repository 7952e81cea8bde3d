#pragma once
// A lock of the central server held by name for as long as the object lives (GET_LOCK on the
// session's connection): runs of one job on several computers or processes take their turns.
//
// The lock lives and dies with its connection: a connection the server drops (a restart, its idle
// time-out, a kill) lets the lock go silently, and another run may take it at once. So while the lock
// is held, its session never puts a new connection in place of a lost one (a statement on it fails
// instead), and a run confirms the lock before each row or message it records. On the lock's own
// session a confirm just before a transaction guards the whole transaction: should the connection
// drop after it, the transaction's statements fail with it.
#include <QString>

#include <memory>
#include <stdexcept>

namespace faunora {

class SqlSession;

// The lock of a run is no longer its own: the run must stop at once and record nothing more. The text
// names the job and is the run log's line (or the screen's message).
class LockLost : public std::runtime_error {
public:
    explicit LockLost(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

class NamedLock {
public:
    // Waits up to `timeoutSeconds` for the lock; throws DbError when it does not come. `job` names the
    // run in words, for the line that says the lock was lost.
    NamedLock(SqlSession& db, const QString& name, int timeoutSeconds, const QString& job);
    ~NamedLock();
    // The lock when nobody holds it now, or null at once when another run holds it: one run of a job
    // at a time, the caller telling the second one that the first is running.
    static std::unique_ptr<NamedLock> tryTake(SqlSession& db, const QString& name, const QString& job);
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Asks the server, on the lock's own session, whether the lock is still this connection's. Throws
    // LockLost when it is not, or when the question cannot be answered (the connection is gone); the
    // text says what `left` (when given: what the run leaves undone) after the job's words.
    void confirm(const QString& left = QString()) const;

private:
    struct Taken {};
    NamedLock(SqlSession& db, const QString& name, const QString& job, Taken);

    SqlSession& m_db;
    QString m_name;
    QString m_job;
};

} // namespace faunora
