#pragma once
// One batch run, apart from its window: the shop mails first, then the sub-tasks the run selects,
// each at most once and always in the order 0 to 9, through the task registry
// (core/startup/BatchTasks.h). Start, the mails, each sub-task and the end go to the run log.
#include <QString>

class QWidget;

namespace faunora {

// Whether the run selects sub-task `digito` (0 to 9): the third character of the command line for
// 0 and 1, or Parametro(0) read now as text (a sub-task before may have changed it).
bool subtarefaSelecionada(int digito, const QString& comando);

// The whole run for the command line; `janelaDoLote` is the batch window the sub-tasks write to.
// A selected digit without a task does nothing. Failures of the mails or of a sub-task rise with
// the step before their text ("Lote, tarefa 1 (rotina diária central): ...", batch/EtapaDoLote.h).
void despachaLote(const QString& comando, QWidget* janelaDoLote);

// The report sub-tasks: 8 shows the goal results "Metas", 9 sets Parametro(20) to "AUTO" and shows
// the salesperson report "MetaAcompanhamento"; each modally, by name, over the batch window. Under
// the scheduler, a failure of the report's own window rises from here when the window has closed.
void mostraMetas(QWidget* janelaDoLote);
void mostraMetaAcompanhamento(QWidget* janelaDoLote);

} // namespace faunora
