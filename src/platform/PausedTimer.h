#pragma once
// A screen's timer held still for the length of a step (a dialog opened over the screen, a write):
// stopped now and started again when the step is left by any way, a failure included, so the
// screen's periodic work never stays stopped by a step that failed half-way. For a value set for the
// length of a call and kept only when the call finished, QScopedValueRollback (commit()) serves; for
// any other state, qScopeGuard (dismiss()).
#include <QPointer>
#include <QTimer>

namespace faunora {

class PausedTimer {
public:
    explicit PausedTimer(QTimer* timer) : m_timer(timer) { timer->stop(); }
    ~PausedTimer()
    {
        if (m_timer)
            m_timer->start();
    }
    PausedTimer(const PausedTimer&) = delete;
    PausedTimer& operator=(const PausedTimer&) = delete;

private:
    QPointer<QTimer> m_timer; // gone with its window when the step closed it
};

} // namespace faunora
