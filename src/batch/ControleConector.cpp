/*
 * Runs the scheduler window: it builds one row per slot, fills the rows from the stored tasks and
 * starts a half-second clock. Each tick updates the time label and, at a new mark, hands over to
 * ExecutaTarefas, which picks the due slots by that label and by the text in the boxes. The row
 * and "run all" buttons enter at the same method, so clock and manual runs share one path. A guard
 * object holds the clock still for the whole run, and each slot goes through executaSlot under its
 * own time limit.
 */
#include "batch/ControleConector.h"

#include "batch/EtapaDoLote.h"
#include "batch/TaskSchedule.h"
#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/Outage.h"
#include "platform/RunTimeLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace faunora {

namespace {

// Slot i sits at y = 44 + 26 * i, so slot 14 starts at 408; boxes 24 high leave a gap of 2 between
// rows.
constexpr int kTopo = 44, kAltura = 26;

QString nomeDoIndice(const char* controle, int indice) { return QStringLiteral("%1(%2)").arg(QLatin1String(controle)).arg(indice); }

// While a run lasts the clock is off; it starts again, and Parametro(0) is back to 0, however the
// run ends.
class RodadaDoAgendador {
public:
    // With the timer stopped, no tick can start a second run inside this one, even if a task lets
    // events be processed.
    explicit RodadaDoAgendador(QTimer* relogio) : m_relogio(relogio) { m_relogio->stop(); }
    ~RodadaDoAgendador()
    {
        Parametro[0] = 0;
        m_relogio->start();
    }
    // A copy would restart the clock at its own end, while the run still goes on.
    RodadaDoAgendador(const RodadaDoAgendador&) = delete;
    RodadaDoAgendador& operator=(const RodadaDoAgendador&) = delete;

private:
    QTimer* m_relogio;
};

} // namespace

ControleConector::ControleConector(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ControleConector"));
    setWindowTitle(QStringLiteral("ControleConector"));
    setFixedSize(720, kTopo + kSlotsAgendador * kAltura + 56);
    lbl_Hora = makeLabel(this, QStringLiteral("HH:MM:SS"), QStringLiteral("lbl_Hora"));
    lbl_Hora->setFont(QFont(QStringLiteral("Courier New"), 16, QFont::Bold));
    lbl_Hora->setGeometry(10, 6, 200, 32);
    lbl_Hora->setToolTip(QStringLiteral("Duplo clique pausa ou retoma o agendador"));
    for (int i = 0; i < kSlotsAgendador; ++i) {
        const int y = kTopo + i * kAltura;
        QLabel* numero = makeLabel(this, QString::number(i), nomeDoIndice("lbl_Slot", i));
        numero->setGeometry(10, y + 3, 24, 20);
        // Boxes are appended in slot order, so the list index is the slot number everywhere below.
        txt_URL << makeBox(this, nomeDoIndice("txt_URL", i));
        txt_URL.last()->setGeometry(36, y, 400, 24);
        txt_hora << makeBox(this, nomeDoIndice("txt_hora", i));
        txt_hora.last()->setGeometry(442, y, 210, 24);
        QPushButton* exe = makeButton(this, nomeDoIndice("cmd_Executa", i), QStringLiteral("EXE"));
        exe->setGeometry(658, y, 52, 24);
        connect(exe, &QPushButton::clicked, this, [this, i] { ExecutaTarefas(i); });
    }
    QPushButton* todos = makeButton(this, nomeDoIndice("cmd_Executa", kTodosOsSlots),
                                    QStringLiteral("Executar Todos Agora"));
    todos->setGeometry(490, kTopo + kSlotsAgendador * kAltura + 12, 220, 32);
    connect(todos, &QPushButton::clicked, this, [this] { ExecutaTarefas(kTodosOsSlots); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    onTick(Timer1, this, QStringLiteral("Agendador"), [this] { Timer1_Timer(); });
    aoEvento(lbl_Hora, QEvent::MouseButtonDblClick, [this] { alternaRelogio(); });
    // The boxes are filled before the clock first starts, so no tick finds them still blank.
    carregaSlots();
    Timer1->start();
}

void ControleConector::carregaSlots()
{
    const QList<SlotAgendado> agendados = emEtapa(QStringLiteral("Agendador, leitura das tarefas"), leAgendadorTarefa);
    // slot.numero serves directly as list index and must lie between 0 and kSlotsAgendador - 1.
    for (const SlotAgendado& slot : agendados) {
        txt_URL[slot.numero]->setText(slot.tarefa);
        txt_hora[slot.numero]->setText(slot.horarios);
    }
}

void ControleConector::alternaRelogio()
{
    if (Timer1->isActive())
        Timer1->stop();
    else
        Timer1->start();
}

void ControleConector::Timer1_Timer()
{
    const QDateTime agora = Agora();
    const QString hora = agora.toString(QStringLiteral("hh:mm:ss"));
    // The label is set before the mark is tested because ExecutaTarefas reads the time back from
    // it.
    lbl_Hora->setText(hora);
    if (!ehMarcaDoRelogio(hora))
        return;
    // Two ticks fall in the second of a mark: its slots run once.
    const QString marca = agora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (marca == m_ultimaMarca)
        return;
    // Noted before the run, so a mark counts as done even when its tasks fail. The date is part of
    // it: 10:20:00 tomorrow is a new mark.
    m_ultimaMarca = marca;
    ExecutaTarefas(kTodosOsSlots);
}

void ControleConector::ExecutaTarefas(int slot)
{
    const RodadaDoAgendador rodada(Timer1);
    if (slot != kTodosOsSlots) {
        // A number outside the slots runs nothing.
        if (slot >= 0 && slot < kSlotsAgendador)
            executaSlot(slot);
        return;
    }
    // Taken once before the loop: a slot that runs for minutes does not change which later slots
    // count as due.
    const QString hora = lbl_Hora->text();
    for (int i = 0; i < kSlotsAgendador; ++i)
        if (tipoDaTarefa(txt_URL[i]->text()) != TipoTarefa::Vazia && slotNaHora(txt_hora[i]->text(), hora))
            executaSlot(i);
}

void ControleConector::executaSlot(int slot)
{
    const QString etapa = QStringLiteral("Agendador, slot %1").arg(slot);
    // A task that fails stops this slot's run only: logged (an outage noticed once too), and the next
    // slots and marks go on. A task wedged past its time limit ends the scheduler with a non-zero
    // status, for the service manager to start it again.
    const TimeLimit limite(etapa, runTimeLimit());
    // The task text is read from the box at this moment. The limit above lives until this method
    // returns, so it covers the whole task.
    runScheduledTask(etapa, [this, slot] { executaTarefa(txt_URL[slot]->text(), this); });
}

} // namespace faunora
