/*
 * Closes or clears the open appointment that the grid and its dialogs share: losing it empties
 * only the row, whose id becomes 0, while the reset puts every shared variable back to its
 * starting value.
 */
#include "grooming/GroomingGlobals.h"
#include "platform/MsgBox.h"

namespace faunora {

void agendamentoPerdido(Gravacao motivo)
{
    MsgBox(avisoDaGravacao(motivo), vbExclamation, QStringLiteral("Atenção"));
    linhaAgendamento = {};
}

void resetGroomingGlobals()
{
    linhaAgendamento = {};
    indiceAgendamento = 0;
    dataAgendamento.clear();
    statusEscolhido = 0;
    buscarPet = QVariant();
    textoAgenda.clear();
    identTosador1.clear();
    identTosador2.clear();
    valorServico.clear();
    valorNo.clear();
    valorHidratacao.clear();
    valorAdicional.clear();
    avaliacaoPet.fill(QString());
    resultadoLigacao = 0;
    avisoProntoFalhou = false;
}

} // namespace faunora
