#pragma once
#include <stdexcept>
#include <QString>

namespace faunora {

// A database failure no operation handled: carries the server's or driver's text, which the top level
// shows before the run ends. Never carries a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace faunora
