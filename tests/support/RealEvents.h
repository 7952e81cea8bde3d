#pragma once
// Screens driven as staff drive them: real key and mouse events (QTest) delivered through the
// application object, so the program's key rules and the widgets' own event order apply.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace faunora::test {

// Types `text` into `target`, one key press at a time.
inline void typeKeys(QWidget* target, const QString& text) { QTest::keyClicks(target, text); }

// Return, or the keypad's Enter.
inline void pressEnter(QWidget* target, bool keypad = false)
{
    if (keypad)
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(target, Qt::Key_Return);
}

// A person's click, or double-click, at `pos` of `target` (its centre when null), delivered through its
// window as the windowing system delivers it: a double-click arrives as press, release, press,
// double-click, release. The window must be shown.
inline void clickAt(QWidget* target, QPoint pos = QPoint())
{
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, pos.isNull() ? target->rect().center() : pos));
}
inline void doubleClickAt(QWidget* target, QPoint pos = QPoint())
{
    QWidget* window = target->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, pos.isNull() ? target->rect().center() : pos));
}

// A person's click, or double-click, on `target` made while the program is busy in a handler: the
// window system keeps such input until the program's event loop comes back, then hands it to the
// window. Here its events wait in the program's queue, addressed to the window (which finds the
// control under the pointer, as for the window system's own), in the order a double-click arrives:
// press, release, press, double-click, release. Made on the test's thread; `post` may run on another
// (a click made while the program waits on a peer), once.
class QueuedClicks {
public:
    explicit QueuedClicks(QWidget* target, int clicks = 1)
    {
        QWidget* window = target->window();
        m_window = window->windowHandle();
        const QPointF local = target->mapTo(window, target->rect().center());
        const QPointF global = window->mapToGlobal(local);
        const auto add = [&](QEvent::Type type, Qt::MouseButtons held) {
            m_events.push_back(std::make_unique<QMouseEvent>(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier));
        };
        for (int i = 0; i < clicks; ++i) {
            add(QEvent::MouseButtonPress, Qt::LeftButton);
            if (i > 0)
                add(QEvent::MouseButtonDblClick, Qt::LeftButton);
            add(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }
    void post()
    {
        for (std::unique_ptr<QMouseEvent>& event : m_events)
            QCoreApplication::postEvent(m_window, event.release());
        m_events.clear();
    }

private:
    QWindow* m_window;
    std::vector<std::unique_ptr<QMouseEvent>> m_events;
};

// A person's click on the arrow of a list box, which opens its list; then on an entry of that list.
inline void clickArrowOf(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    clickAt(box, box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box).center());
}
inline void clickListEntry(QComboBox* box, const QString& text)
{
    QAbstractItemView* list = box->view();
    const QModelIndex entry = box->model()->index(box->findText(text), box->modelColumn());
    list->scrollTo(entry);
    clickAt(list->viewport(), list->visualRect(entry).center());
}

// The same straight to one widget, without going through its window: the box gets the focus, its
// text is selected (Ctrl+A) and `text` typed over it, one key press a character.
inline void replaceTextIn(QLineEdit* box, const QString& text)
{
    box->setFocus();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(box, &selectAll);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Return pressed in the box, which gets the focus first.
inline void pressReturnIn(QLineEdit* box)
{
    box->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &press);
}

// The left button pressed and released at `at` of the widget (its centre when no point is given).
inline void pressAndReleaseOn(QWidget* target, std::optional<QPointF> at = std::nullopt)
{
    const QPointF local = at.value_or(QRectF(target->rect()).center());
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// One tick of `timer`, delivered through the application object as the event loop delivers it (a
// screen's periodic work run at once, whatever its interval).
inline void deliverTick(QTimer* timer)
{
    QTimerEvent tick(timer->timerId());
    QApplication::sendEvent(timer, &tick);
}

// What a person types into a modal window (a prompt, a dialog) once it shows: `act` gets the window
// while the window runs its own event loop. A window still open `giveUpMs` after `act` ran is
// rejected, so a test whose keys did not close it fails instead of waiting for ever.
inline void whenModalShows(std::function<void(QWidget*)> act, int giveUpMs = 3000)
{
    auto* poll = new QTimer(qApp);
    auto acted = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), acted, giveUpMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || *acted)
            return;
        *acted = true;
        poll->deleteLater();
        QPointer<QWidget> shown = modal;
        act(modal);
        QTimer::singleShot(giveUpMs, qApp, [shown] {
            if (shown && shown->isVisible())
                shown->close();
        });
    });
    poll->start(10);
}

// The box a modal window gave the focus to (or its first box of that type).
template <typename T>
T* focusedIn(QWidget* window)
{
    if (auto* focused = qobject_cast<T*>(QApplication::focusWidget()); focused && window->isAncestorOf(focused))
        return focused;
    return window->findChild<T*>();
}

} // namespace faunora::test
