#pragma once
// Text files of the system and of its peers: Windows-1252 bytes, CR LF after every line.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace faunora {

// Characters the code page cannot hold become "?".
QByteArray toWindows1252(const QString& text);
// Every byte has a character (the five bytes the code page leaves free map to U+0081 etc.).
QString fromWindows1252(const QByteArray& bytes);

// Writes (replacing) the file, CR LF after every line. On failure returns false with the reason.
bool writeTextFile(const QString& path, const QStringList& lines, QString* error = nullptr);
// Appends one line and CR LF, creating the file when missing.
bool appendTextLine(const QString& path, const QString& line, QString* error = nullptr);
// The file's lines without their ends (CR LF or LF). A last line without an end is a line; an
// empty file has none. *ok (when given) tells whether the file could be read.
QStringList readTextFileLines(const QString& path, bool* ok = nullptr);
// The same from the file's bytes.
QStringList textLines1252(const QByteArray& bytes);

} // namespace faunora
