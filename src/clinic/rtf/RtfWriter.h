#pragma once
// Writes a text document as RTF the way the clinic stores its documents, so that the reader reads it
// back the same: characters past Windows-1252 as \uN with a letter or "?" for readers without it (or
// as their symbol word), capitals and highlighting as \caps and \highlightN, and the runs that show a
// field inside the field again, after its instruction. Pictures and objects read from a document are
// written back as they were read unless they were resized; a document read and written untouched
// gives the same text again, which is how the editors tell a changed document.
#include <QByteArray>
#include <QByteArrayView>

class QImage;
class QTextDocument;

namespace faunora {

// The whole document in one buffer, written once: a document of many photos costs its size, not more.
QByteArray writeRtf(const QTextDocument* document);
// A digest (SHA-1) of what writeRtf gives, taken without writing it: the text is made as writeRtf
// makes it, but each picture's data stands as the digest kept with the picture since it was read or
// put in (pictureDigest), and an embedded file's data as its own digest. An edit of the document
// changes it when it changes what would be written, and only then; a report of many photos is not
// written to take it.
QByteArray rtfDigest(const QTextDocument* document);
// The PNG data a picture that came as pixels is written with.
QByteArray pngOf(const QImage& image);
// Appends `data` as hex digits, `lineDigits` to a line and `lineBreak` between lines.
void appendHex(QByteArray& out, QByteArrayView data, qsizetype lineDigits, QByteArrayView lineBreak, bool upper = false);
// Whether `text` is exactly what appendHex appends for the same arguments; nothing is written whole.
bool isHexOf(QByteArrayView text, QByteArrayView data, qsizetype lineDigits, QByteArrayView lineBreak, bool upper);

} // namespace faunora
