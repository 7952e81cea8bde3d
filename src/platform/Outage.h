#pragma once
// The central server out of reach for a few seconds (a restart, a network drop) ends no run once the
// run has started. An action staff started (a key, a click, a scan) that fails for it shows its
// message and the screen stays open, as it was; periodic work (a timer's tick) logs the failed tick,
// shows at most one notice for the whole outage and tries again at its next tick. Failures during
// start-up (runGuarded), in unattended runs outside periodic work, and every other failure keep the
// top-level rule (platform/Failure.h).
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>

namespace faunora {

// Whether the failure is the central server out of reach (DbError::serverUnreachable).
bool isServerOutage(const std::exception_ptr& failure);

// Runs one tick of periodic work named `what` (for the log). A server outage is logged, noticed once
// per outage, and the timer (when given) keeps the running state it had before the tick, so the next
// tick tries again; any other failure rises as before.
void runTick(const QString& what, const std::function<void()>& work, QTimer* timer = nullptr);

// Connects a timer's ticks to `work` under runTick: the way every periodic timer of a screen is wired.
template <typename Work>
QMetaObject::Connection onTick(QTimer* timer, const QObject* context, const QString& what, Work work)
{
    return QObject::connect(timer, &QTimer::timeout, context,
                            [timer, what, work = std::move(work)] { runTick(what, work, timer); });
}

// A failed tick under the rule: the log line, and the notice when none was shown in this outage.
void reportFailedTick(const QString& what, const QString& text);
// A failed action under the rule: its message; the screen stays open.
void reportFailedAction(const QString& text);

// The central server answered (a connection was made): the next outage shows its notice anew.
void noteCentralServerReached();

} // namespace faunora
