#pragma once
// Writes a text document as RTF the way the clinic stores its documents. Pictures and objects read
// from a document are written back as they were read unless they were resized; a document read and
// written untouched gives the same text again, which is how the editors tell a changed document.
#include <QByteArray>

class QImage;
class QTextDocument;

namespace faunora {

QByteArray writeRtf(const QTextDocument* document);
// The PNG data a picture that came as pixels is written with.
QByteArray pngOf(const QImage& image);

} // namespace faunora
