/*
 * Carries out one batch run and holds the two report sub-tasks. despachaLote handles the shop
 * mails, then asks subtarefaSelecionada about each digit just before its turn. Parametro is shared
 * with the sub-tasks, so one that changes Parametro(0) decides which later digits run. An
 * exception from a step leaves despachaLote at once: the remaining digits are skipped and the
 * closing log line is not written.
 */
#include "batch/BatchDispatch.h"

#include "batch/EmailsEcommerce.h"
#include "batch/EtapaDoLote.h"
#include "core/ProcessContext.h"
#include "core/startup/BatchTasks.h"
#include "platform/Failure.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {

void mostraRelatorio(const QString& tela, QWidget* janelaDoLote)
{
    // A negative answer is taken as a screen that is not registered; it is logged and the batch
    // goes on.
    if (openScreenModal(tela, janelaDoLote) < 0)
        writeRunLog(QStringLiteral("Lote: a tela %1 não existe nesta instalação; nada feito.").arg(tela));
    // Under the scheduler a failure of the report's own window closed it: the task stops here.
    rethrowTaskFailure();
}

// What each sub-task does, as the run log names it.
const char* const kNomesDasTarefas[] = {
    "preços e operadores do ERP", "rotina diária central",  "tabelas do PDV",
    "campanha automática",        "saneamento de clientes", "mensagens de fidelidade",
    "arquivos do marketplace",    "respostas de SMS",       "resultado das metas",
    "acompanhamento de metas",
};

// The digit is the index into kNomesDasTarefas, so the names must stay ten and in task order.
QString etapaDaTarefa(int digito)
{
    return QStringLiteral("Lote, tarefa %1 (%2)").arg(digito).arg(QString::fromUtf8(kNomesDasTarefas[digito]));
}

} // namespace

bool subtarefaSelecionada(int digito, const QString& comando)
{
    const QString texto = QString::number(digito);
    // On the command line "/x1" the third character selects task 1. A shorter line gives an empty
    // text, which matches no digit. Tasks 2 to 9 are reached through Parametro(0) alone, so "/x0"
    // with Parametro(0) "6" runs both 0 and 6.
    if (digito <= 1 && comando.mid(2, 1) == texto)
        return true;
    return Parametro[0].toString() == texto;
}

void despachaLote(const QString& comando, QWidget* janelaDoLote)
{
    writeRunLog(QStringLiteral("Lote iniciado: linha de comando \"%1\", Parametro(0) \"%2\"")
                    .arg(comando, Parametro[0].toString()));
    const int emails = emEtapa(QStringLiteral("Lote, emails do e-commerce"), ProcessaEmailsEcommerce);
    writeRunLog(QStringLiteral("Lote: emails do e-commerce tratados: %1").arg(emails));
    for (int digito = 0; digito <= 9; ++digito) {
        if (!subtarefaSelecionada(digito, comando))
            continue;
        const QString tarefa = QString::number(digito);
        if (emEtapa(etapaDaTarefa(digito), [&] { return runBatchTask(tarefa, janelaDoLote); }))
            writeRunLog(QStringLiteral("Lote: tarefa %1 concluída").arg(tarefa));
        else
            writeRunLog(QStringLiteral("Lote: a tarefa %1 não existe nesta instalação; nada feito.").arg(tarefa));
    }
    writeRunLog(QStringLiteral("Lote terminado"));
}

void mostraMetas(QWidget* janelaDoLote) { mostraRelatorio(QStringLiteral("Metas"), janelaDoLote); }

void mostraMetaAcompanhamento(QWidget* janelaDoLote)
{
    // Set before the report opens, because the modal call returns only once the window has closed.
    Parametro[20] = QStringLiteral("AUTO");
    mostraRelatorio(QStringLiteral("MetaAcompanhamento"), janelaDoLote);
}

} // namespace faunora
