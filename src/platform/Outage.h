#pragma once
// Once a run has started, a failure ends what it interrupted, not the run. An action staff started (a
// key, a click, a scan) that fails shows a message in Portuguese (the cause in words, the server's
// text after it) and the screen stays open, as it was; the action's transaction was rolled back on
// the way out. Periodic work (a timer's tick) logs the failed tick, shows a notice that does not hold
// up the screen's timers (one for a whole outage of the central server) and tries again at its next
// tick. Failures during start-up (runGuarded) and in unattended runs outside periodic work keep the
// top-level rule (platform/Failure.h): logged, and the run ends with a non-zero status; a scheduler's
// task is the exception (runScheduledTask): only its time limit ends the scheduler
// (platform/RunTimeLimit.h).
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>

namespace faunora {

// Whether the failure is the central server out of reach (DbError::serverUnreachable).
bool isServerOutage(const std::exception_ptr& failure);
// Whether the failure is a central statement that may have run (DbError::mayHaveRun): any other
// failure surely wrote nothing there.
bool mayHaveRun(const std::exception_ptr& failure);

// A failure's text as staff may read it: what the server or driver said, without what belongs to
// the computer (the path of a local socket).
QString failureTextForStaff(const std::exception_ptr& failure);
// The same without the advice a lost connection ends with (whether anything was written): for a caller
// that tells what became of its work itself.
QString failureCauseForStaff(const std::exception_ptr& failure);

// Runs one tick of periodic work named `what` (for the log). A server outage is logged, noticed once
// per outage, and the timer (when given) keeps the running state it had before the tick, so the next
// tick tries again. Any other failure does the same in an attended run after start-up (its notice
// not repeated while one is open) and rises where failures end the run.
void runTick(const QString& what, const std::function<void()>& work, QTimer* timer = nullptr);

// Runs one task of a scheduler that goes on for as long as it is open, named `what` (for the log). A
// server outage is a failed tick, as under runTick. Any other failure ends the task, not the
// scheduler, in an unattended run too: its text goes to the run log after the task's name ("[Erro]
// Agendador, slot 3: Lote, emails do e-commerce: Table ... doesn't exist"), and the next tasks go on.
// A failure of an event handler of a window the task shows counts as the task's (TaskFailureScope,
// platform/Failure.h).
void runScheduledTask(const QString& what, const std::function<void()>& work);

// Connects a timer's ticks to `work` under runTick: the way every periodic timer of a screen is wired.
template <typename Work>
QMetaObject::Connection onTick(QTimer* timer, const QObject* context, const QString& what, Work work)
{
    return QObject::connect(timer, &QTimer::timeout, context,
                            [timer, what, work = std::move(work)] { runTick(what, work, timer); });
}

// A failed tick under the rule: the log line, and a notice that does not wait for its OK.
void reportFailedTick(const QString& what, const std::exception_ptr& failure);
// A failed action under the rule: its message; the screen stays open. A local file's failure is told
// by its own text (the file and the cause), with no server's heading. At a touch screen (the kiosk) the
// customer reads a plain request to try again, the technical text going to the log only, and a failed
// tick shows no notice.
void reportFailedAction(const std::exception_ptr& failure);

// The central server answered (a connection was made): the next outage shows its notice anew.
void noteCentralServerReached();
// How many times a connection to the central server was made in this run: work that remembers a
// silence of the server (core/routines/BillsInPayment.h) forgets it once this changes.
quint64 centralServerReachedCount();

} // namespace faunora
