#include "purchasing/OrderLines.h"

#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"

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
    return modoCaixa && porCaixa != 0 ? CLng(quantidade * porCaixa) : quantidade;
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
