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
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool serverUnreachable = false, int serverCode = 0)
        : std::runtime_error(text.toStdString()), m_serverUnreachable(serverUnreachable), m_serverCode(serverCode)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    bool serverUnreachable() const { return m_serverUnreachable; }
    // The server's error number (0 when the failure did not come from a statement the server refused).
    int serverCode() const { return m_serverCode; }
    // A unique key refused the row: another computer wrote the same key first.
    bool duplicateKey() const { return m_serverCode == 1062; }
    // The statement waited for a table or row that another session held (a backup, another computer)
    // past the session's lock wait, and was refused: nothing is wrong with it, the server was busy.
    bool lockWaitRanOut() const { return m_serverCode == kLockWaitRanOut; }

private:
    bool m_serverUnreachable;
    int m_serverCode;
};

} // namespace faunora
