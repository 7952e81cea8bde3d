#pragma once
// The task scheduler's rules, apart from its window: the fifteen slots of `agendadorTarefa`, the kind
// of a task text, when a slot is due, and the run of one task by its kind.
#include <QList>
#include <QString>

class QWidget;

namespace faunora {

constexpr int kSlotsAgendador = 15;
// The index of "Executar Todos Agora": every slot that is due now.
constexpr int kTodosOsSlots = 99;

// Decided in this order: a text that begins with a digit is that batch sub-task (the rest is
// ignored); one that holds "PRODUTO" (any case) runs the product connector, one that holds "PRECO"
// the price connector; anything else is a command run once. A text of blanks is empty.
enum class TipoTarefa { Vazia, Subtarefa, ConectorProdutos, ConectorPrecos, Comando };
TipoTarefa tipoDaTarefa(const QString& texto);

// Whether the clock text (hh:mm:ss) is a ten-minute mark: it ends in "0:00".
bool ehMarcaDoRelogio(const QString& hora);
// Whether a slot is due at the clock text: its times text is exactly "0:00" (every mark), or holds
// the clock text as the clock writes it ("08:00:00;13:30:00").
bool slotNaHora(const QString& horarios, const QString& hora);

struct SlotAgendado {
    int numero = 0;      // 0 to 14
    QString tarefa;      // `URL`; NULL reads as empty
    QString horarios;    // `Horarios`; NULL reads as empty
};
// The rows of `agendadorTarefa` that have a slot (0 to 14), by slot number. Failures rise.
QList<SlotAgendado> leAgendadorTarefa();

// Runs one task by its kind: a sub-task digit shows the batch window "Firebird" modally with the
// digit in Parametro(0) (`janela` is its parent); the connectors run their bounded loops; any other
// text runs once as a command. A failure of the task rises to the caller.
void executaTarefa(const QString& texto, QWidget* janela);

} // namespace faunora
