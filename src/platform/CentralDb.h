#pragma once
// A session on one of the central schemas, opened from an ODBC-style connection text. Each operation
// takes its own session and lets it go when done; physical connections are pooled per connection text
// (and per thread) so that taking a session is cheap.
#include "platform/SqlSession.h"

namespace faunora {

class CentralDb : public SqlSession {
public:
    // Throws DbError when the text is unusable or the server cannot be reached.
    explicit CentralDb(const QString& connectionText);
    ~CentralDb() override;

    // Closes every pooled connection (tests, and before the process ends).
    static void closeAll();

protected:
    // A pooled connection that the server dropped (a restart, a network drop) is replaced once,
    // outside a transaction, before the statement runs again (see SqlSession).
    bool connectionLost(const QSqlError& error) const override;
    bool replaceLostConnection() override;

private:
    QString m_connectionText;
    QString m_poolKey;
};

} // namespace faunora
