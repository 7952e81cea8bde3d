#pragma once
#include <stdexcept>
#include <QString>

namespace faunora {

// The server's refusal of a statement that waited for a table or row another session held past the
// session's lock wait.
inline constexpr int kLockWaitRanOut = 1205;

// A database failure no operation handled: carries the server's or driver's text, which the top level
// shows. Never carries a password. `serverUnreachable` marks the failures of a central server that
// could not be reached or dropped the connection (a restart, a network drop): after start-up they
// end no run (platform/Outage.h).
//
// `mayHaveRun` tells the two kinds of a lost connection apart: a statement that surely did not reach
// the server (no connection, a lock wait that ran out, refused before it was sent, inside a transaction
// the server rolls back) changed nothing, and the caller may write elsewhere, give back or try again;
// one whose answer did not come after it was sent (a write outside a transaction, or a COMMIT) may have
// run there, and the caller must find out, or say so, before anything of the kind.
//
// A local file's failure (`localFile()`, platform/LocalDb.h) has none of these: its text names the file
// and the cause in Portuguese ("Não foi possível gravar no arquivo local AGENDA_TOSA.db: sem espaço em
// disco."), the heading staff read, and the driver's words are in the run log.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool serverUnreachable = false, int serverCode = 0, bool mayHaveRun = false)
        : std::runtime_error(text.toStdString()), m_serverUnreachable(serverUnreachable), m_serverCode(serverCode),
          m_mayHaveRun(mayHaveRun)
    {
    }
    static DbError ofLocalFile(const QString& text)
    {
        DbError failure(text);
        failure.m_localFile = true;
        return failure;
    }
    // The same failure, its text preceded by `before` (a step's name).
    DbError prefixed(const QString& before) const
    {
        DbError failure(before + text(), m_serverUnreachable, m_serverCode, m_mayHaveRun);
        failure.m_localFile = m_localFile;
        failure.m_adviceLength = m_adviceLength;
        return failure;
    }
    // The same failure, its text ended by `advice`: what staff are to make of it (whether anything of
    // the operation was written), which a caller that tells that itself leaves out (cause()).
    DbError advising(const QString& advice) const
    {
        DbError failure(text() + advice, m_serverUnreachable, m_serverCode, m_mayHaveRun);
        failure.m_localFile = m_localFile;
        failure.m_adviceLength = m_adviceLength + advice.size();
        return failure;
    }
    QString text() const { return QString::fromStdString(what()); }
    // The text without its advice.
    QString cause() const { return text().chopped(m_adviceLength); }
    bool serverUnreachable() const { return m_serverUnreachable; }
    // The statement was sent and its answer never came: it may have changed the server's rows.
    bool mayHaveRun() const { return m_mayHaveRun; }
    // The server's error number (0 when the failure did not come from a statement the server refused).
    int serverCode() const { return m_serverCode; }
    // A unique key refused the row: another computer wrote the same key first.
    bool duplicateKey() const { return m_serverCode == 1062; }
    // The statement waited for a table or row that another session held (a backup, another computer)
    // past the session's lock wait, and was refused: nothing is wrong with it, the server was busy.
    bool lockWaitRanOut() const { return m_serverCode == kLockWaitRanOut; }
    // A local file of the program folder failed (full, another account's, read-only, ...): no server
    // was involved, and the text says which file and why.
    bool localFile() const { return m_localFile; }

private:
    bool m_serverUnreachable;
    int m_serverCode;
    bool m_mayHaveRun;
    bool m_localFile = false;
    qsizetype m_adviceLength = 0;
};

} // namespace faunora
