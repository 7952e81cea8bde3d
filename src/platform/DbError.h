#pragma once
#include <stdexcept>
#include <QString>

namespace faunora {

// A database failure no operation handled: carries the server's or driver's text, which the top level
// shows. Never carries a password. `serverUnreachable` marks the failures of a central server that
// could not be reached or dropped the connection (a restart, a network drop): after start-up they
// end no run (platform/Outage.h).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool serverUnreachable = false)
        : std::runtime_error(text.toStdString()), m_serverUnreachable(serverUnreachable)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    bool serverUnreachable() const { return m_serverUnreachable; }

private:
    bool m_serverUnreachable;
};

} // namespace faunora
