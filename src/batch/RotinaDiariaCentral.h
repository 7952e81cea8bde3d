#pragma once
// Batch sub-task 1, the daily upkeep of the central tables, in this order: the receipts that reached
// the central tables twice are removed (their ids listed in the batch window's `List1`), the month's
// sales of every product and store are rebuilt (`giroLoja`, progress in the window's caption), the
// product copy of faunoradb4 is refreshed, and on the 7th of the month the catalogue's sales rankings
// are renewed. The fourth command-line character "R" (upper case only) makes it a reprocessing run:
// a person names the month to rebuild, and the rankings are renewed whatever the day.
#include <QDate>
#include <QString>

class QWidget;

namespace faunora {

void RotinaDiariaCentral(QWidget* janelaDoLote);

// The answer to the month question ("2024-05-15", "15/05/2024") as the month to rebuild, its first
// day; invalid when the answer is no date.
QDate mesDaResposta(const QString& resposta);

} // namespace faunora
