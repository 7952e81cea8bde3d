#pragma once
// What the appointment detail stores as it closes, and the status chosen for the open appointment
// (statusEscolhido) applied to its AGENDA row: the status with its time stamp, the values of the
// arrival dialog or of the groomers' report, the pick-up state, or the row's deletion; and how its
// slot cell changes at once.
#include "grooming/AgendaRepository.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace faunora {

struct MudancaNaCelula {
    std::optional<QColor> cor; // the new text colour; nothing leaves it
    bool apagada = false;      // the row was deleted: caption emptied, button-text colour
    bool mostraCarro = false;
    QString figura;            // the car's new picture file; empty leaves it
    // The row was no longer the appointment: nothing was written, the clerk was told and the
    // appointment closed (agendamentoPerdido); the book shows itself anew.
    bool perdida = false;
};

// What the detail hands back, stored by the detail itself before it closes (a write the file refuses
// leaves it open with its notes): the pick-up flag `buscar` ("N" drops the pick-up fee with it), the
// slot label rebuilt from the row's service, pet and breed, and the notes `obs`.
Gravacao gravaRetornoDoDetalhe(Agendamento& linha, const QVariant& buscar, const QString& obs);

// `linha` is the open appointment. For an arrival, `mostraValores` shows the values dialog, which
// answers in Parametro(10) to (13). Always ends with statusEscolhido at 0.
MudancaNaCelula AtualizaStatus(Agendamento& linha, const std::function<void()>& mostraValores);

} // namespace faunora
