#pragma once
// Reads the clinic's rich-text documents (RTF, as the clinic files store them) into a text document:
// paragraphs and their alignment, bold, italic, underline, font sizes, fonts and colours, Windows-1252
// (\'hh) and Unicode (\uN) text, pictures (PNG, JPEG, device-independent bitmaps) and embedded files.
// Pictures and objects it cannot show become placeholders that keep their group. Every read is
// bounds-checked: damaged data (unbalanced braces, cut hex data, a binary length past the end) fails
// the whole read and leaves the document empty.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace faunora {

// Replaces the document's content; false (with the reason in `error`) on damaged data.
bool readRtf(const QByteArray& rtf, QTextDocument* document, QString* error = nullptr);

} // namespace faunora
