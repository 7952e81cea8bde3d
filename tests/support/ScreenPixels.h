#pragma once
// What the screen shows of a window is not always what the window draws: a message box that just
// closed leaves its pixels there until the window repaints. This puts such pixels on the screen.
#include <QBackingStore>
#include <QPainter>
#include <QWidget>

namespace faunora::test {

// Paints `area` (window coordinates) of the shown `window`'s pixels on the screen in `colour`,
// without the window painting it (as a closed box's pixels stay).
inline void leaveOnScreen(QWidget* window, const QRect& area, const QColor& colour)
{
    QBackingStore* store = window->backingStore();
    store->beginPaint(QRegion(area));
    {
        QPainter painter(store->paintDevice());
        painter.fillRect(area, colour);
    }
    store->endPaint();
    store->flush(QRegion(area));
}

} // namespace faunora::test
