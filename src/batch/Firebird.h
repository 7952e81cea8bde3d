#pragma once
// "Firebird", the batch robot's window: shown modeless by start-up for mode "4" and modally by the
// task scheduler for a digit slot. One second after it loads, its one-shot Timer1 runs the batch
// (the shop mails, then the selected sub-tasks, core/startup/BatchTasks.h); then the window closes
// under the scheduler ("C"), handing it a failure of the run, and the run ends otherwise (a failure
// ending it with status 1). Its caption is the run's progress line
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
    // Under the scheduler, the failure that stopped the run: the window closes, and the scheduler
    // takes the failure as its slot's (platform/Outage.h, runScheduledTask). Null after a whole run.
    std::exception_ptr falha() const { return m_falha; }

private:
    QTimer* Timer1;
    QListWidget* List1;
    std::exception_ptr m_falha;
};

} // namespace faunora
