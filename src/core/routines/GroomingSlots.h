#pragma once
// A slot of the grooming book (AGENDA of AGENDA_TOSA, the file every computer of the store shares
// through the program folder) is claimed in one step: a new row (a booking, a package visit) or a
// moved one lands only while no row of the store holds that day and slot, and a computer that comes
// second is told who got there first. The grooming book, the package form and the date transfer
// write through these.
#include <QString>
#include <QVariantList>

namespace faunora {

// The condition, for an INSERT ... SELECT or an UPDATE of AGENDA, that no row of the store other than
// row `exceto` holds the day ("dd/mm/yyyy", found anywhere in DATA) and the slot key; its values, in
// order, come from valoresHorarioLivre.
QString condicaoHorarioLivre();
QVariantList valoresHorarioLivre(int loja, const QString& dia, int indice, qint64 exceto = 0);

// Who holds the slot now, as the second clerk is told it: the pet and its customer ("REX (ANA)"), a
// booking whose pet is still being typed ("um agendamento de 005 - PAULA"), or "outro agendamento".
QString ocupanteDoHorario(int loja, const QString& dia, int indice);
// "O horário acabou de ser ocupado por <ocupante>."
QString avisoHorarioOcupado(int loja, const QString& dia, int indice);

} // namespace faunora
