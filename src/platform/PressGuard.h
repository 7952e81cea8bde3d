#pragma once
// One press, one action. A handler runs to its end while the window system keeps the clicks and keys
// made meanwhile, and hands them on once it returns: a button turned on again inside its own handler
// takes a click made while it was grey, or a double-click's second half, as a new press. So the
// controls of a press that writes, sends, prints or takes money stay off from the moment its work
// starts until the window has shown the outcome and the input queued meanwhile has reached them while
// still off (a disabled control drops it); only then are they on again. A key typed or a close asked
// meanwhile came before the outcome showed: it never acts on the window (Esc or the close box, Alt+F4,
// closing it, Enter pressing what has the focus), so the outcome stays for the person to see.
//     { const PressGuard press({Frame1, cmdSend}); ...the work, the outcome shown... }
#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace faunora {

// What a press turned off, to be brought back by releasePress: the controls that were on, the control
// among them that had the focus, and where turning it off moved the focus (nowhere when nothing else
// could take it).
struct PressHold {
    QPointer<QWidget> window;
    QList<QPointer<QWidget>> turnedOff;
    QPointer<QWidget> focus;
    QPointer<QWidget> focusMovedTo;
};

// Turns off those of `controls` that are on (one turned off by its screen stays as it is).
PressHold holdForPress(const QList<QWidget*>& controls);

// The end of a press's work, its outcome set on the window: the window is painted, the input queued
// meanwhile is handed to it while the controls are still off (only input and the events the window
// posted, never a timer's tick or a socket's: nothing of the window's own work runs in between; the
// window's keys and the window system's requests to close it are dropped), and then the controls come back, the focus too unless the person moved
// it meanwhile. A window closed or deleted meanwhile is left alone. An unattended run has no person,
// so nothing is queued: the controls come back at once.
void releasePress(PressHold& hold);

// A press whose work ends with its handler, on every way out.
class PressGuard {
public:
    explicit PressGuard(const QList<QWidget*>& controls) : m_hold(holdForPress(controls)) {}
    ~PressGuard() { releasePress(m_hold); }
    PressGuard(const PressGuard&) = delete;
    PressGuard& operator=(const PressGuard&) = delete;

    // `control` stays off after the press (a message sent is never sent again from this window).
    void keepOff(QWidget* control) { m_hold.turnedOff.removeAll(control); }
    // For work that goes on after the handler (a send its window's timer makes): the controls stay off
    // and the caller releases them when the work ends.
    PressHold keepUntilReleased() { return std::exchange(m_hold, PressHold{}); }

private:
    PressHold m_hold;
};

} // namespace faunora
