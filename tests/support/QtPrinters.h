#pragma once
// Readable Qt texts in GoogleTest's failure messages (otherwise they print as byte dumps).
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) { *os << '{' << texts.join(" | ").toStdString() << '}'; }
