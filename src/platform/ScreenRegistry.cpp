#include "platform/ScreenRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace faunora {

namespace {
struct Registered {
    QString name; // as registered
    ScreenFactory factory;
};
QHash<QString, Registered>& factories()
{
    static QHash<QString, Registered> map;
    return map;
}
QHash<QString, DemoHandOver>& demoHandOvers()
{
    static QHash<QString, DemoHandOver> map;
    return map;
}
ScreenShowHook g_hook;

// Plain widgets shown "modally" get a local event loop that ends once they are hidden (closed or
// deleted). A request to close is the window's to decide (a run may keep it open, platform/KeepOpen.h),
// so only the hide that follows a close it took ends the wait; a minimized window, hidden by the window
// system but still shown, goes on waiting. The watcher lives only as long as that loop, so a later hide
// of the widget touches nothing.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_widget(w), m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !m_widget->isVisible())
            m_loop->quit();
        return false;
    }

private:
    QWidget* m_widget;
    QEventLoop* m_loop;
};
} // namespace

void registerScreen(const QString& name, ScreenFactory factory)
{
    factories().insert(name.toUpper(), Registered{name, std::move(factory)});
}

QStringList registeredScreens()
{
    QStringList names;
    for (const Registered& r : std::as_const(factories()))
        names << r.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool screenExists(const QString& name) { return factories().contains(name.toUpper()); }

void registerDemoHandOver(const QString& name, DemoHandOver handOver)
{
    demoHandOvers().insert(name.toUpper(), std::move(handOver));
}

DemoHandOver demoHandOver(const QString& name) { return demoHandOvers().value(name.toUpper()); }

QWidget* createScreen(const QString& name, QWidget* parent)
{
    const auto it = factories().constFind(name.toUpper());
    if (it == factories().constEnd())
        return nullptr;
    return it->factory(parent);
}

int showModal(QWidget* screen)
{
    if (g_hook && g_hook(screen, true)) {
        auto* dialog = qobject_cast<QDialog*>(screen);
        return dialog ? dialog->result() : 0;
    }
    if (auto* dialog = qobject_cast<QDialog*>(screen))
        return dialog->exec();
    QEventLoop loop;
    HideWatcher watcher(screen, &loop);
    QObject::connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    screen->setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> shown(screen);
    screen->show();
    if (shown && shown->isVisible()) // not closed again while it was being shown
        loop.exec();
    return 0;
}

void showModeless(QWidget* screen)
{
    if (g_hook && g_hook(screen, false))
        return;
    screen->show();
}

int openScreenModal(const QString& name, QWidget* parent)
{
    QWidget* screen = createScreen(name, parent);
    if (!screen)
        return -1;
    QPointer<QWidget> guard(screen);
    const int result = showModal(screen);
    if (guard)
        delete guard.data();
    return result;
}

QWidget* openScreenModeless(const QString& name)
{
    QWidget* screen = createScreen(name, nullptr);
    if (!screen)
        return nullptr;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    showModeless(screen);
    return screen;
}

void setScreenShowHook(ScreenShowHook hook) { g_hook = std::move(hook); }

QWidget* findOpenScreen(const QString& name)
{
    QWidget* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

bool bringOpenScreenForward(const QString& name)
{
    QWidget* open = findOpenScreen(name);
    if (!open || !open->isVisible())
        return false;
    if (open->isMinimized())
        open->showNormal();
    open->raise();
    open->activateWindow();
    return true;
}

} // namespace faunora
