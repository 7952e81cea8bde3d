#include "purchasing/OrderLines.h"

#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"

#include <cmath>

namespace faunora {

bool linhaDoCD(const OrderRows& rows, int row)
{
    const CellColour c = rows.back(Grid::Flex1, row, kCodBarra);
    return c == CellColour::Yellow || c == CellColour::LightYellow;
}

double quantidadeEmUnidades(const OrderRows& rows, int row, bool modoCaixa)
{
    const double quantidade = orderCellNumber(rows.text(Grid::Flex1, row, kPedido));
    const double porCaixa = orderCellNumber(rows.text(Grid::Flex1, row, kCX));
    // Whole units, halves to even; a product too big for a whole number is left to the save to refuse
    // with its message rather than ending the run.
    return modoCaixa && porCaixa != 0 ? std::nearbyint(quantidade * porCaixa) : quantidade;
}

QString quantidadeMostrada(const OrderRows& rows, int row, bool modoCaixa, bool emCaixas)
{
    const double porCaixa = orderCellNumber(rows.text(Grid::Flex1, row, kCX));
    if (emCaixas == modoCaixa || porCaixa == 0)
        return rows.text(Grid::Flex1, row, kPedido);
    const double unidades = quantidadeEmUnidades(rows, row, modoCaixa);
    return emCaixas ? Format(unidades / porCaixa, QStringLiteral("0.0")) : orderCellText(unidades);
}

} // namespace faunora
