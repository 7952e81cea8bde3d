#pragma once
// Bills of the clinic's ledger (VACINAS of HISTORICO_CLINICO) taken for payment. The cashier takes a
// customer's rows (VAC_PAGO 1) before the payment dialog opens, so that two counters never take one
// bill's money, and until the money is recorded the rows carry the mark of the run taking them
// (VAC_RECEBENDO, platform/LiveRun.h). A run that ended with rows so taken (a kill, a power cut) never
// recorded their money: every reader of unpaid bills first gives such rows back, and a bill still
// marked is not yet paid for anyone.
#include <QString>

namespace faunora {

class SqlSession;

// This run's mark for the rows it takes; empty where the ledger's folder holds no marks (the rows are
// then taken as they always were).
QString marcaDoRecebimento();

// The rows taken for payment by runs that have ended are unpaid again (VAC_PAGO 0, no mark), in one
// statement on `ledger` (a session of HISTORICO_CLINICO); returns how many. A ledger this run cannot
// write leaves them as they are (told in the run log): they stay taken, as they were.
int devolveCobrancasDeExecucoesEncerradas(SqlSession& ledger);

// The condition of a ledger row whose payment is recorded: paid, and no longer being taken.
inline constexpr const char* kCobrancaPaga = "(VAC_PAGO = 1 AND IFNULL(VAC_RECEBENDO, '') = '')";

} // namespace faunora
