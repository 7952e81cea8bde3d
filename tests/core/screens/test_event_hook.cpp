// Work a window does when it becomes the active one, with no window manager to activate it.
#include "core/screens/EventHook.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

// Lets timers fire for the given time.
void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void activate(QWidget& window)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activation);
}

} // namespace

TEST(OnActivation, RunsOnEveryActivationAndOnceAfterShowingWhenNotActivated)
{
    // Shown but not activated, as without a window manager: the showing runs it once, late.
    QWidget window;
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    int runs = 0;
    aoAtivar(&window, 20, [&] { ++runs; });
    window.show();
    EXPECT_EQ(runs, 0);
    runEventsFor(100);
    EXPECT_EQ(runs, 1);
    activate(window);
    EXPECT_EQ(runs, 2);

    // Activated on showing (the test platform activates what it shows): no late run of its own.
    QWidget other;
    int otherRuns = 0;
    aoAtivar(&other, 20, [&] { ++otherRuns; });
    other.show();
    runEventsFor(100);
    EXPECT_EQ(otherRuns, 1);
}
