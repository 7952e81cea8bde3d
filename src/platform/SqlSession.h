#pragma once
// One database operation's session: a connection taken for the operation's duration and given back
// when the session ends. Every value is bound; statements never carry values in their text.
#include "platform/DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace faunora {

class SqlSession {
public:
    SqlSession(const SqlSession&) = delete;
    SqlSession& operator=(const SqlSession&) = delete;
    virtual ~SqlSession();

    QSqlDatabase database() const;

    // Runs a statement with "?" placeholders bound in order; the result reads forward from before
    // the first row. Throws DbError on failure.
    QSqlQuery query(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // First column of every row, as texts (a NULL as an empty text), in the order of the rows.
    QStringList column(const QString& sql, const QVariantList& params = {});
    // Affected rows (matched rows where the connection asks for found-rows semantics).
    int execute(const QString& sql, const QVariantList& params = {});
    QVariant lastInsertId(const QString& sql, const QVariantList& params = {});

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // A statement of this session failed (the connection may be the cause).
    bool hadFailure() const { return m_failed; }

protected:
    // Whether a lost connection may be replaced by a new one: never inside a transaction, whose earlier
    // statements went with the old one, and never while the session holds a server lock (NamedLock),
    // which went with it too: the failure then stands.
    bool mayReplaceConnection() const { return !m_inTransaction && m_serverLocks == 0; }

    SqlSession() = default;
    void attach(const QString& connectionName) { m_connectionName = connectionName; }
    const QString& connectionName() const { return m_connectionName; }

    // Whether the failure says the server dropped the connection (restart, network, killed).
    virtual bool connectionLost(const QSqlError&) const { return false; }
    // Whether the last statement's connection was given up while it waited for the server's answer:
    // the statement may have run there, so it is never run again on a new connection.
    virtual bool answerTimedOut() const { return false; }
    // Puts a new connection in place of a lost one; false when the kind of session cannot. Throws
    // DbError when no new connection can be had.
    virtual bool replaceLostConnection() { return false; }
    // What a refused statement's DbError says: the server's text (the central database names a missing
    // object and the command that adds it).
    virtual QString failureText(const QSqlError& error) const;
    // The DbError of a statement refused on a connection that is there (`reads`: it only read): the
    // failure text with the server's error number; a local file names itself and the cause instead.
    virtual DbError refusal(const QSqlError& error, bool reads) const;
    // Runs a statement once on the attached connection (the driver prepares it anew each time). On
    // failure gives the error and whether the statement was prepared, so that an execute was tried.
    virtual std::optional<QSqlQuery> runOnce(const QString& sql, const QVariantList& params, QSqlError& error,
                                             bool& prepared);

private:
    bool mayRetry(const QSqlError& error, bool prepared) const;
    bool sentWithoutAnswer(const QSqlError& error, bool prepared) const;
    QSqlQuery run(const QString& sql, const QVariantList& params);
    [[noreturn]] void fail(const QSqlError& error, bool mayHaveRun, bool reads = false);

    friend class NamedLock; // marks the session for as long as it holds a lock

    QString m_connectionName;
    bool m_inTransaction = false;
    bool m_failed = false;
    int m_serverLocks = 0;
};

// Rolls back on scope exit unless commit() was called: writes that belong together either all land
// or none does.
class Transaction {
public:
    explicit Transaction(SqlSession& session);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    SqlSession& m_session;
    bool m_done = false;
};

// Connections belong to the thread that opened them, and thread ids are reused once a thread ends:
// connection names carry this number, unique to each thread of the process, instead.
int sessionThreadToken();

// What a statement binds for a value: a text as itself, a null QString as '' like an empty one; SQL
// NULL only from an explicit null value (an invalid QVariant, or a null read back from a column).
QVariant boundValue(const QVariant& value);
// NULL for an empty text, the text otherwise: for the columns where an entry left empty means "none".
QVariant textOrNull(const QString& text);
// NULL for an empty optional, its value otherwise.
template <typename T>
QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Escapes "\", "%" and "_" of typed text so that it matches literally inside a LIKE pattern.
// MariaDB uses "\" as the escape by default; local statements add ESCAPE '\'.
QString likeEscape(const QString& typed);
// "%<escaped>%": the "contains" pattern of typed text.
QString likeContains(const QString& typed);
// "<escaped>%": the "starts with" pattern of typed text.
QString likeStartsWith(const QString& typed);
// `n` bound places for a statement's list, "?, ?, ?" (or `each` n times, as "(?, ?)" for rows of an
// insert), so that an IN list or a run of rows binds every value.
QString placeholders(qsizetype n, const QString& each = QStringLiteral("?"));

} // namespace faunora
