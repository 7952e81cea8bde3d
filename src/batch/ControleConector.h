#pragma once
// "ControleConector", the task scheduler of the central computer (mode "C"): fifteen slots read from
// `agendadorTarefa` at load (task text and times), a clock that starts the due slots at every
// ten-minute mark, an "EXE" button per slot and "Executar Todos Agora". The boxes are the working
// copy of the table: a text typed there counts at once and is never written back. Double-clicking
// the clock pauses and resumes the schedule. A slot whose task fails is logged and the scheduler goes
// on; each task runs under the run's time limit (FAUNORA_RUN_TIME_LIMIT_MIN), past which the scheduler
// ends with a non-zero status.
#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

namespace faunora {

class ControleConector : public QWidget {
    Q_OBJECT
public:
    explicit ControleConector(QWidget* parent = nullptr);

    // The clock step (Timer1, every 500 ms): shows the time and, at a ten-minute mark not yet run,
    // runs the due slots.
    void Timer1_Timer();
    // One slot (0 to 14) at once, or every slot due at the clock's time (99).
    void ExecutaTarefas(int slot);

private:
    void carregaSlots();
    void executaSlot(int slot);
    void alternaRelogio();

    QList<QLineEdit*> txt_URL;
    QList<QLineEdit*> txt_hora;
    QLabel* lbl_Hora;
    QTimer* Timer1;
    QString m_ultimaMarca; // the date and time of the last mark whose slots ran
};

} // namespace faunora
