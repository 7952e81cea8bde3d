#pragma once
// Corrections of the catalogue straight from an order line, once the order screen is unlocked: the
// description, the units per box and the weight asked in a prompt, and the inactivation. Each writes
// the line's cell and the product found by the line's barcode (exact text), at once.
#include "purchasing/OrderRows.h"

#include <QString>

namespace faunora {

// The product statements, by barcode. A blank barcode names no product: nothing is written.
void AtualizaDescricaoProduto(const QString& codBarra, const QString& descricao);
void AtualizaQtdCaixaProduto(const QString& codBarra, int porCaixa);
void AtualizaPesoProduto(const QString& codBarra, const QString& pesoComPonto);
// Unit "IN", off the online shop and the delivery marketplace, "_" after the supplier's code.
void InativaProduto(const QString& codBarra);

// The prompts of the corrections on a line of the main grid. Cancel (an empty answer) writes
// nothing; a units-per-box that is no whole number above 0 or a weight that is no number is refused
// with a message. True when the cell and the product were written.
bool corrigeDescricao(OrderRows& rows, int row);
bool corrigeQtdCaixa(OrderRows& rows, int row);
bool corrigePeso(OrderRows& rows, int row);
// "I": the line painted inactive and the product inactivated.
void inativaLinha(OrderRows& rows, int row);

} // namespace faunora
