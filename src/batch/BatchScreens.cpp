// Registers the batch robot's windows by name, and its own sub-tasks by their digit.
#include "batch/ArquivosRappi.h"
#include "batch/BatchDispatch.h"
#include "batch/ControleConector.h"
#include "batch/Firebird.h"
#include "batch/Firebird_GESTAO.h"
#include "batch/PrecosERP.h"
#include "batch/RotinaDiariaCentral.h"
#include "batch/SaneiaClientes.h"
#include "batch/TabelasPDV.h"
#include "core/startup/BatchTasks.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

// Has to run before despachaLote looks up a digit, since a digit without an entry is logged as not
// installed and passed over. Digits 3, 5 and 7 get no task here.
void registerScreens_batch()
{
    registerScreen<Firebird>("Firebird");
    registerScreen<ControleConector>("ControleConector");
    registerScreen<Firebird_GESTAO>("Firebird_GESTAO");
    registerBatchTask(QStringLiteral("0"), AtualizaPrecosERP);
    registerBatchTask(QStringLiteral("1"), RotinaDiariaCentral);
    registerBatchTask(QStringLiteral("2"), SobeTabelasPDV);
    // Tasks 4 and 6 need no batch window and return a result that the registry has no use for; the
    // lambdas take the window and drop the result.
    registerBatchTask(QStringLiteral("4"), [](QWidget*) { (void)SaneiaClientes(); });
    registerBatchTask(QStringLiteral("6"), [](QWidget*) { (void)GeraArquivosRappi(); });
    registerBatchTask(QStringLiteral("8"), mostraMetas);
    registerBatchTask(QStringLiteral("9"), mostraMetaAcompanhamento);
}

} // namespace faunora
