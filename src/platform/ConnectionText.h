#pragma once
// An ODBC-style connection text: "Driver={...};Server=...;Database=...;User=...;Password=...;Option=3;"
// plus optional Port= and Socket=. Keys are matched without regard to case; the Driver value is kept
// but not looked at.
#include <QString>

namespace faunora {

struct ConnectionText {
    QString driver;
    QString server;
    int port = 0;
    QString socket;
    QString database;
    QString user;
    QString password;
    int option = 0;

    // Throws DbError with a clear message (never echoing the password) when the text is unusable.
    static ConnectionText parse(const QString& text);
    // Option 3 (bits 1 and 2) asks for found-rows semantics: affected rows count matched rows.
    bool foundRows() const { return (option & 2) != 0; }
    // The text with the password masked, for messages and logs.
    QString redacted() const;
};

} // namespace faunora
