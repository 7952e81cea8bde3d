#pragma once
// "Firebird", the batch robot's window: shown modeless by start-up for mode "4" and modally by the
// task scheduler for a digit slot. One second after it loads, its one-shot Timer1 runs the batch
// (the shop mails, then the selected sub-tasks, core/startup/BatchTasks.h); then the window closes
// under the scheduler ("C") and the run ends otherwise. Its caption is the run's progress line
// (sub-tasks write into it); `List1` is the list the daily upkeep fills. A run has no cancel: Esc and
// the close box leave the window open and the run goes on.
#include <QDialog>
#include <exception>

class QListWidget;
class QTimer;

namespace faunora {

struct ProgramVersion;

// The caption the window loads with: the version numbers one after the other (6.0.5 shows "605").
QString legendaDoLote(const ProgramVersion& versao);

class Firebird : public QDialog {
    Q_OBJECT
public:
    explicit Firebird(QWidget* parent = nullptr);

    // The tick of Timer1: the dispatch, once per showing.
    void Timer1_Timer();
    // Under the scheduler, the central server out of reach during the run: the run stops there and
    // the window closes, and the scheduler takes the failure as its own tick's (platform/Outage.h).
    std::exception_ptr falhaDoServidor() const { return m_falhaDoServidor; }

    // Esc, and the close box through it, would drop the run before it starts: nothing happens.
    void reject() override {}

private:
    QTimer* Timer1;
    QListWidget* List1;
    std::exception_ptr m_falhaDoServidor;
};

} // namespace faunora
