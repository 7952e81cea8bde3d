#pragma once
// What a window shows, as a picture that a screen puts into a picture box, prints or saves as a
// bitmap file (picture.save(path, "BMP")).
#include <QImage>
#include <QList>
#include <QRgb>

class QWidget;

namespace faunora {

// A picture of the window's client area, in pixels, drawn by the window itself as it is now: what
// covers it on the screen (a message box just closed, whose place the window has not repainted yet)
// never gets into the picture.
QImage CapturaForm(QWidget* window);

// A picture of the rectangle (pixels, relative to the client area when `client` is true, to the
// whole window with its frame otherwise). The pixels come from the screen, so whatever covers the
// window at that moment is in the picture; where the screen cannot be read, the window renders itself.
QImage CapturaJanela(QWidget* window, bool client, int left, int top, int width, int height);

// A picture of a bitmap; with a palette (displays of 256 colours) the picture keeps its colours
// through that palette.
QImage CriaPicture(const QImage& bitmap, const QList<QRgb>& palette = {});

} // namespace faunora
