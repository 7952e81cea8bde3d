// One press, one action: the controls of a press stay off until the window has shown the outcome and
// the input queued meanwhile has reached them off; a window closed or deleted meanwhile is left alone.
#include "platform/MsgBox.h"
#include "platform/PressGuard.h"
#include "support/RealEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// A window whose one button writes, as a screen's "Gravar" does: under the guard, or turning itself
// off and on again inside its handler.
struct WritingWindow {
    explicit WritingWindow(bool guarded)
    {
        button = new QPushButton(QStringLiteral("Gravar"), &window);
        other = new QPushButton(QStringLiteral("Outro"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(other);
        QObject::connect(button, &QPushButton::clicked, &window, [this, guarded] {
            if (guarded) {
                const PressGuard press({button});
                work();
            } else {
                button->setEnabled(false);
                work();
                button->setEnabled(true);
            }
        });
        window.show();
    }
    void work()
    {
        ++writes;
        if (during)
            during();
    }

    QDialog window;
    QPushButton* button;
    QPushButton* other;
    int writes = 0;
    std::function<void()> during;
};

// Counts the events posted to it: whether the queue was handed on.
class PostedEvents : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++count;
        return true;
    }
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    int count = 0;
};

TEST(OnePress, ADoubleClickQueuedDuringThePressWritesOnceAndAPressAfterItWritesAgain)
{
    const struct {
        bool guarded;
        int writes;
    } cases[] = {{true, 1}, {false, 2}}; // a button turned on again in its own handler takes the second half
    for (const auto& c : cases) {
        WritingWindow w(c.guarded);
        w.button->setFocus();
        QueuedClicks(w.button, 2).post();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.writes, c.writes) << c.guarded;
        EXPECT_TRUE(w.button->isEnabled());
        if (!c.guarded)
            continue;
        EXPECT_EQ(w.window.focusWidget(), w.button) << "the focus is back where the press found it";
        clickAt(w.button); // a press made once the outcome is on the screen
        EXPECT_EQ(w.writes, 2);
    }
}

// Between the end of the work and the controls coming back only queued input is handed on: a timer of
// the window that came due meanwhile ticks after, so its work never runs in the middle of the press.
TEST(OnePress, ATimerDueDuringThePressTicksOnlyOnceTheControlsAreBack)
{
    WritingWindow w(true);
    QTimer tick;
    tick.setSingleShot(true);
    tick.setInterval(1);
    std::optional<bool> enabledAtTick;
    QObject::connect(&tick, &QTimer::timeout, &w.window, [&] { enabledAtTick = w.button->isEnabled(); });
    w.during = [&] {
        tick.start();
        QThread::msleep(20); // due before the press ends
    };
    clickAt(w.button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return enabledAtTick.has_value(); }, 2000));
    EXPECT_EQ(enabledAtTick, true);
}

// Keys typed while the press works were typed before its outcome showed: Esc (the dialog's own close)
// and Enter on the control the focus moved to do nothing once the outcome is there, and the controls
// come back. A key typed after the outcome acts as ever.
TEST(OnePress, AKeyTypedDuringThePressNeverActsOnItsOutcome)
{
    WritingWindow w(true);
    int otherPresses = 0;
    QObject::connect(w.other, &QPushButton::clicked, [&otherPresses] { ++otherPresses; });
    w.during = [&w] {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(w.window.windowHandle(), new QKeyEvent(type, key, Qt::NoModifier));
    };
    clickAt(w.button);
    EXPECT_EQ(w.writes, 1);
    EXPECT_EQ(otherPresses, 0) << "Enter";
    EXPECT_TRUE(w.window.isVisible()) << "Esc";
    EXPECT_TRUE(w.button->isEnabled());

    QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(w.window.isVisible());
}

// A close asked while the press works (the close box, Alt+F4: the window system's close of the
// window) came before the outcome showed, as a key does: the window stays with its outcome, and the
// close box after it closes the window. The window's own close, a call it made meanwhile, is its own
// end and goes on.
TEST(OnePress, ACloseAskedDuringThePressNeverDismissesItsOutcome)
{
    for (const bool windowsOwn : {false, true}) {
        WritingWindow w(true);
        w.during = [&w, windowsOwn] {
            if (windowsOwn)
                QMetaObject::invokeMethod(&w.window, &QWidget::close, Qt::QueuedConnection);
            else
                QCoreApplication::postEvent(w.window.windowHandle(), new QCloseEvent); // as the window system's
        };
        clickAt(w.button);
        EXPECT_EQ(w.writes, 1);
        EXPECT_EQ(w.window.isVisible(), !windowsOwn) << "the window's own close: " << windowsOwn;
        if (windowsOwn)
            continue;
        EXPECT_TRUE(w.button->isEnabled());
        w.window.windowHandle()->close(); // the close box once the outcome is there
        EXPECT_FALSE(w.window.isVisible());
    }
}

// A window deleted before the press ends is not touched (the sanitizer would catch it); one closed
// gets no input handed on, as nobody can act on it.
TEST(OnePress, AWindowClosedOrDeletedMeanwhileIsLeftAlone)
{
    {
        auto* window = new QDialog;
        auto* button = new QPushButton(window);
        auto* other = new QPushButton(window);
        window->show();
        PressHold hold = holdForPress({button, other});
        EXPECT_FALSE(button->isEnabled());
        delete window;
        releasePress(hold);
        EXPECT_TRUE(hold.turnedOff.isEmpty());
    }
    {
        WritingWindow w(true);
        PostedEvents queue;
        PressHold hold = holdForPress({w.button, w.other});
        w.window.close();
        queue.post();
        releasePress(hold);
        EXPECT_EQ(queue.count, 0);
        EXPECT_TRUE(w.button->isEnabled() && w.other->isEnabled());
        QCoreApplication::processEvents();
        EXPECT_EQ(queue.count, 1);
    }
}

// Nobody is at an unattended run's windows, so nothing is queued for them: the controls come back at
// once and nothing else runs in between. A control its screen had turned off stays off.
TEST(OnePress, AnUnattendedRunBringsTheControlsBackAtOnce)
{
    WritingWindow w(true);
    w.other->setEnabled(false);
    PostedEvents queue;
    setUnattended(true);
    PressHold hold = holdForPress({w.button, w.other});
    queue.post();
    releasePress(hold);
    setUnattended(false);
    EXPECT_EQ(queue.count, 0);
    EXPECT_TRUE(w.button->isEnabled());
    EXPECT_FALSE(w.other->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(queue.count, 1);
}

} // namespace
