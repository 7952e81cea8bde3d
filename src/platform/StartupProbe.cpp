#include "platform/StartupProbe.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>

namespace faunora {

namespace {

// The first expose of a visible window: what the person at the computer sees first.
class FirstWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            std::fputs("first window\n", stdout);
            std::fflush(stdout);
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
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
