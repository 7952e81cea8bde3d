#pragma once
// Input that a routine refuses before it changes anything (an ambiguous product key, a price that is
// no number). It rises to the caller like any other failure; its text tells the user why.
#include <QString>
#include <stdexcept>

namespace faunora {

class RefusedInput : public std::runtime_error {
public:
    explicit RefusedInput(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace faunora
