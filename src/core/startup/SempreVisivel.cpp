#include "core/startup/SempreVisivel.h"

#include <QWidget>

namespace faunora {

void SempreVisivel(bool keep, QWidget* window)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing the flag re-creates the native window, which hides it: show it again where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, keep);
    window->setGeometry(geometry);
    if (wasVisible)
        window->show();
}

} // namespace faunora
