/*
 * Turns what a window shows into images. CapturaForm lets the widget draw itself, while
 * CapturaJanela reads the screen and falls back to drawing when that fails. Both set the pixel
 * ratio to 1, so sizes count plain pixels, and end in CriaPicture, which settles the pixel format.
 */
#include "core/screens/WindowCapture.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace faunora {

namespace {

QPixmap grabFromScreen(QWidget* window, bool client, const QRect& area)
{
    QScreen* screen = window->screen();
    // A control inside a window has no window of its own on the screen (asking for one would make it native).
    if (!screen || !window->isVisible() || !window->isWindow())
        return QPixmap();
    if (client)
        return screen->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height());
    // Window id 0 means the whole screen, so a frame at (100, 50) and an area at (10, 20) read
    // from (110, 70).
    const QRect frame = window->frameGeometry();
    return screen->grabWindow(0, frame.x() + area.x(), frame.y() + area.y(), area.width(), area.height());
}

} // namespace

QImage CapturaForm(QWidget* window)
{
    if (!window)
        return QImage();
    QImage image = window->grab().toImage();
    image.setDevicePixelRatio(1.0);
    return CriaPicture(image);
}

QImage CapturaJanela(QWidget* window, bool client, int left, int top, int width, int height)
{
    if (!window || width <= 0 || height <= 0)
        return QImage();
    const QRect area(left, top, width, height);
    QPixmap pixels = grabFromScreen(window, client, area);
    // At a pixel ratio of 2, an area of 200x100 must give 400x200 pixels; a clipped grab is
    // discarded.
    if (pixels.isNull() || pixels.size() != area.size() * pixels.devicePixelRatio()) {
        // grab() counts from the client area: with a border of 8 and a title bar of 30, (10, 40)
        // becomes (2, 10).
        const QPoint clientOffset = client ? QPoint() : window->geometry().topLeft() - window->frameGeometry().topLeft();
        pixels = window->grab(area.translated(-clientOffset));
    }
    QImage image = pixels.toImage();
    image.setDevicePixelRatio(1.0);
    return CriaPicture(image);
}

QImage CriaPicture(const QImage& bitmap, const QList<QRgb>& palette)
{
    if (palette.isEmpty())
        return bitmap.convertToFormat(QImage::Format_RGB32);
    return bitmap.convertToFormat(QImage::Format_Indexed8, palette);
}

} // namespace faunora
