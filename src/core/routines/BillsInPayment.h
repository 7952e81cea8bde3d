#pragma once
// What is taken for a payment until its money is known: the bills of the clinic's ledger (VACINAS of
// HISTORICO_CLINICO) the cashier takes (VAC_PAGO 1) before the payment dialog opens, and a grooming
// appointment the book's payment reserves. Each carries the mark of the run taking it (platform/
// LiveRun.h) and, once the dialog sends the money, the receipt's key, under which every money row is
// written (the central rows and their contingency copies). The run that took it settles it by what it
// recorded; a run that ended first (a kill, a power cut) leaves it to the next reader, who settles it
// by what was recorded under the key: paid, with its steps, when some money was; given back when none
// was; left as it is while the central server cannot tell.
#include <QString>

namespace faunora {

class LocalDb;

// A claim's mark as stored: the run's mark alone while the payment waits for the clerk; once CONFIRMA
// sends the money, also the receipt's key and what settling the claim needs ("mark|key|detail"). A run
// that can take no mark stores none (empty): its claim is then final as it is made, as it always was.
struct MarcaDeRecebimento {
    QString execucao; // the run's mark
    QString chave;    // the receipt's key; empty until its money is sent
    QString detalhe;  // what settling it writes (the store of a ledger row; the amount and user of an appointment)

    QString texto() const;
    static MarcaDeRecebimento de(const QString& texto);
    // The same run's mark with the receipt's key.
    MarcaDeRecebimento comChave(const QString& chaveDoRecebimento, const QString& detalheDoAcerto) const;
    MarcaDeRecebimento semChave() const { return {execucao, QString(), QString()}; }
};

// This run's mark for what it takes (empty where the program folder holds no marks); whether the run
// of a stored mark has ended is core/routines/RunMarks.h's `execucaoEncerrada`.
MarcaDeRecebimento marcaDoRecebimento();

// What a receipt recorded, found by its key: its central rows (recebimentoAntigo.chaveRecebimento
// "key:TYPE") or rows kept in contingency (CONTINGENCIA of CADASTRO_97). Unknown while the central
// server cannot be asked (told in the run log): nothing is to be given back or settled then.
enum class DinheiroDoRecebimento { Nenhum, Algum, Desconhecido };
DinheiroDoRecebimento dinheiroDoRecebimento(const QString& chave);
// The same for a receipt an ended run left, asked by a reader that may leave it for later: a server
// that let such an ask wait in vain is not asked again (Desconhecido at once) until it answers again,
// as a watch off the window's thread or any work of this run finds, so a screen that settles many
// receipts waits once for a silent server, not once for each receipt and at every open.
DinheiroDoRecebimento dinheiroDeUmaExecucaoEncerrada(const QString& chave);

// The ledger rows taken for payment by runs that have ended are settled by what their receipt
// recorded: unpaid again (VAC_PAGO 0, no mark) where none was, received at the mark's store with the
// package's visits paid where some was; left taken while the server cannot tell. On `ledger` (a
// session of HISTORICO_CLINICO): how many rows changed, and how many receipts were left waiting for
// the server. A ledger this run cannot write leaves them as they are (told in the run log), and a
// store's older ledger without marks has none.
struct AcertoDasCobrancas {
    int acertadas = 0;
    int esperandoOServidor = 0;
};
AcertoDasCobrancas acertaCobrancasDeExecucoesEncerradas(LocalDb& ledger);

// The condition of a ledger row whose payment is recorded: paid, and no longer being taken (a store's
// older ledger, without marks, only paid).
QString condicaoCobrancaPaga(LocalDb& ledger);

} // namespace faunora
