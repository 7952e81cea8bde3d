#pragma once
// Text files of the system and of its peers: Windows-1252 bytes, CR LF after every line.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class QIODevice;

namespace faunora {

// Characters the code page cannot hold become "?".
QByteArray toWindows1252(const QString& text);
// Every byte has a character (the five bytes the code page leaves free map to U+0081 etc.).
QString fromWindows1252(QByteArrayView bytes);

// Writes (replacing) the file, CR LF after every line, as writeWholeFile (platform/FileWrite.h) does:
// on failure returns false with the reason, and an earlier file stays as it was.
bool writeTextFile(const QString& path, const QStringList& lines, QString* error = nullptr);
// The same as a new file that never replaces one there, as writeNewFile (platform/FileWrite.h) does.
bool writeNewTextFile(const QString& path, const QStringList& lines, QString* error, bool* taken);
// Appends one line and CR LF, creating the file when missing, as appendToFile (platform/FileWrite.h)
// does: a line counts only whole, and one the disk cut short is taken back.
bool appendTextLine(const QString& path, const QString& line, QString* error = nullptr);
// What a text list read from a file (a count file, a list of labels, phones or messages, the photo
// list) may hold: its lines, empty ones included, and its characters (line ends not counted). The file
// is read as a stream and refused at the first line or character past them, never read whole.
inline constexpr qsizetype kTextListLines = 1000000;
inline constexpr qint64 kTextListCharacters = 32000000;
struct TextListBounds {
    qsizetype lines = kTextListLines;
    qint64 characters = kTextListCharacters;
};
// Whether `lines` as a file (one line each) would be read within `bounds`: a writer writes only what its
// own reader takes back.
bool withinTextListBounds(const QStringList& lines, const TextListBounds& bounds);

// The file's lines without their ends (CR LF or LF). A last line without an end is a line; an
// empty file has none. *ok (when given) tells whether the file could be read whole within the bounds
// of a text list; a list past them gives no lines and, in *tooLarge (when given), the message that
// names the file ("O arquivo <path> é grande demais: ..."), which stays empty for a file that could
// not be read.
QStringList readTextFileLines(const QString& path, bool* ok = nullptr, QString* tooLarge = nullptr,
                              const TextListBounds& bounds = {});
// The same from an open device; `path` names it in the message.
QStringList readTextLines(QIODevice& device, const QString& path, bool* ok, QString* tooLarge = nullptr,
                          const TextListBounds& bounds = {});
// The lines of bytes already held, without bounds: their size is the caller's.
QStringList textLines1252(const QByteArray& bytes);

} // namespace faunora
