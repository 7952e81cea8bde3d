#pragma once
// How the confirming steps read one line of the order: its destination by its first cell's colour
// and its quantity in units or boxes, whatever the grid shows now.
#include "purchasing/OrderRows.h"

#include <QString>

namespace faunora {

// Yellow or light yellow: the distribution centre supplies the line.
bool linhaDoCD(const OrderRows& rows, int row);
// The quantity in units: the cell as it stands in units mode, converted (halves to even) in box mode;
// a cell that is no number counts 0.
double quantidadeEmUnidades(const OrderRows& rows, int row, bool modoCaixa);
// The quantity as the cell would show it in the mode `emCaixas` (a line without units per box keeps
// its units).
QString quantidadeMostrada(const OrderRows& rows, int row, bool modoCaixa, bool emCaixas);

} // namespace faunora
