#include "platform/PressGuard.h"

#include "platform/MsgBox.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace faunora {

namespace {

// The window system's input and the events posted to the program's objects (a repaint, a queued
// call): no timer, so neither the window's own timers nor another window's periodic work start in
// the middle of the press, and no socket.
constexpr QEventLoop::ProcessEventsFlags kQueuedInput = QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
// Passes over the queue: one takes what is there; a few more take what handling it queued.
constexpr int kPasses = 4;

// Keys typed and closes asked while the press worked came before its outcome showed: handed on, Esc
// would close the window, Enter press whatever has the focus and the close box (Alt+F4) close it, the
// outcome unseen. So the window drops them. A close the window system asks reaches the window as a
// spontaneous close; the window's own close() (a call it posted) is no request of a person's and goes on.
class InputBeforeTheOutcome : public QObject {
public:
    explicit InputBeforeTheOutcome(QWidget* window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return m_window && isOfWindow(receiver);
        case QEvent::Close:
            if (!m_window || receiver != m_window || !event->spontaneous())
                return false;
            event->ignore(); // refused: the window stays, and the window system knows it
            return true;
        default:
            return false;
        }
    }

private:
    // The window system hands a key to the window (its QWindow), which hands it to its focus.
    bool isOfWindow(QObject* receiver) const
    {
        if (receiver->isWindowType())
            return receiver == m_window->windowHandle();
        return receiver->isWidgetType() && static_cast<QWidget*>(receiver)->window() == m_window;
    }

    QPointer<QWidget> m_window;
};

void handQueuedInputOn(QWidget* window)
{
    InputBeforeTheOutcome dropped(window);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; dispatcher && pass < kPasses; ++pass) {
        // The press's handler runs inside the loop's delivery of what was queued before it: a pass made
        // from here looks at the rest of the queue only once the loop is woken.
        dispatcher->wakeUp();
        dispatcher->processEvents(kQueuedInput);
    }
}

} // namespace

PressHold holdForPress(const QList<QWidget*>& controls)
{
    PressHold hold;
    for (QWidget* control : controls) {
        if (!control || control->testAttribute(Qt::WA_ForceDisabled))
            continue;
        if (!hold.window)
            hold.window = control->window();
        QWidget* focused = hold.window->focusWidget();
        if (focused && (focused == control || control->isAncestorOf(focused)))
            hold.focus = focused;
        control->setEnabled(false);
        hold.turnedOff << control;
    }
    if (hold.window)
        hold.focusMovedTo = hold.window->focusWidget();
    return hold;
}

void releasePress(PressHold& hold)
{
    const QPointer<QWidget> window = hold.window;
    if (window && window->isVisible() && !isUnattended()) {
        window->repaint(); // the outcome is on the screen before anything queued is handled
        handQueuedInputOn(window);
    }
    for (const QPointer<QWidget>& control : std::as_const(hold.turnedOff)) {
        if (control)
            control->setEnabled(true);
    }
    if (window && hold.focus && window->focusWidget() == hold.focusMovedTo.data() && hold.focus->isEnabled()
        && hold.focus->isVisible())
        hold.focus->setFocus();
    hold = PressHold{};
}

} // namespace faunora
