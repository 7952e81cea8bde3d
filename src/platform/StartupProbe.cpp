#include "platform/StartupProbe.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace faunora {

namespace {

// The window's name as the screen registry knows it; a window without one (a message box) by its
// kind and title.
QByteArray windowName(QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != window)
            continue;
        if (!w->objectName().isEmpty())
            return w->objectName().toUtf8();
        return QByteArray(w->metaObject()->className()) + " \"" + w->windowTitle().toUtf8() + '"';
    }
    return window->objectName().toUtf8();
}

// The first expose of a visible window: what the person at the computer sees first.
class FirstWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            std::fputs(("first window: " + windowName(window) + '\n').constData(), stdout);
            std::fflush(stdout);
            // Ended here and now: a window that start-up shows before the main loop runs (the store
            // chooser) would take a quit for itself, and the main loop would then wait for ever.
            std::_Exit(0);
        }
        return false;
    }
};

} // namespace

void installStartupProbe(QApplication& app)
{
    // Read directly (not through Settings) so that the benchmark's bare window can share this file.
    if (qEnvironmentVariableIsSet("FAUNORA_STARTUP_PROBE"))
        app.installEventFilter(new FirstWindow(&app));
}

} // namespace faunora
