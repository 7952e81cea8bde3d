#pragma once
// A session on one of the central schemas, opened from an ODBC-style connection text. Each operation
// takes its own session and lets it go when done; physical connections are pooled per connection text
// (and per thread) so that taking a session is cheap, and each keeps its statements prepared
// (KeptStatements), so that a statement run again costs one round trip to the server. A connection
// the pool holds unused for FAUNORA_DB_IDLE_CLOSE_S seconds is closed.
//
// Each session is opened with the statement bounds in force (platform/StatementBounds.h): a lock wait
// that runs out is a refusal that names the lock (DbError::lockWaitRanOut); an answer that does not come
// in time gives the connection up, as a lost one (an outage), and the statement is not run again.
#include "platform/SqlSession.h"
#include "platform/StatementBounds.h"

#include <memory>

namespace faunora {

class KeptStatements;

class CentralDb : public SqlSession {
public:
    // Throws DbError when the text is unusable or the server cannot be reached.
    explicit CentralDb(const QString& connectionText);
    ~CentralDb() override;

    // Closes every pooled connection (tests, and before the process ends).
    static void closeAll();
    // Closes this thread's pooled connections: a helper thread's before it ends (a connection belongs
    // to the thread that opened it).
    static void closeThisThreadsConnections();
    // Tests: the pool closes connections idle for `ms` milliseconds instead of the setting's time
    // (a negative value goes back to the setting).
    static void setIdleCloseForTests(qint64 ms);

    // The statements of this session read an object that the chain or a partner keeps in the central
    // database, which `faunora-admin upgrade-central` does not make: a refusal for a missing table,
    // column, view's objects or index says `advice` (which names the object and who makes it)
    // instead of that command, before the server's text.
    void setOutsideObjectAdvice(const QString& advice);

protected:
    // A pooled connection that the server dropped (a restart, a network drop) is replaced once,
    // outside a transaction and while no server lock is held, before the statement runs again (see
    // SqlSession).
    bool connectionLost(const QSqlError& error) const override;
    bool answerTimedOut() const override { return m_answerTimedOut; }
    // A table, column, view or index this version of the program uses that the schema lacks is named,
    // with the command that adds it (faunora-admin upgrade-central), before the server's text; on a
    // session given an outside object's advice, that advice instead. A lock wait that ran out says so
    // in words, with the time waited.
    QString failureText(const QSqlError& error) const override;
    bool replaceLostConnection() override;
    std::optional<QSqlQuery> runOnce(const QString& sql, const QVariantList& params, QSqlError& error,
                                     bool& prepared) override;

private:
    void attachConnection(const QString& name);

    QString m_connectionText;
    StatementBounds m_bounds;
    QString m_poolKey;
    bool m_answerTimedOut = false;
    QString m_outsideObjectAdvice;
    std::shared_ptr<KeptStatements> m_statements;
};

} // namespace faunora
