/*
 * Turns the typed texts of the price frame into a final cost and a mark-up, and saves them. Both
 * calculations read their texts through one parser and give no value as soon as one text is not a
 * number. The save does not repeat that check: it passes the texts on to the stored cost and then
 * refreshes the product's lines in the grids.
 */
#include "purchasing/PriceFrame.h"

#include "core/routines/PurchaseCost.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"

#include <QDate>

namespace faunora {

namespace {

std::optional<double> numeroDigitado(const QString& texto)
{
    double v = 0;
    if (!parseNumberBR(texto, &v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> CalculaCustoFinal(const PriceBoxes& caixas)
{
    const auto base = numeroDigitado(caixas.base);
    const auto desc = numeroDigitado(caixas.desc);
    const auto ipi = numeroDigitado(caixas.ipi);
    const auto mva = numeroDigitado(caixas.mva);
    const auto frete = numeroDigitado(caixas.frete);
    if (!base || !desc || !ipi || !mva || !frete)
        return std::nullopt;
    // With base 100, discount 10, IPI 5, MVA 40 and freight 2, the net is 90 and with IPI 94.5.
    // The MVA part is (132.3 - 90) * 0.18 = 7.614, so the result is 104.114. The margin is taken
    // over the net without IPI.
    const double liquida = *base - *base * *desc / 100;
    const double comIpi = (*ipi + 100) * liquida / 100;
    if (*mva > 0)
        return *frete + comIpi + ((*mva + 100) * comIpi / 100 - liquida) * 0.18;
    return *frete + comIpi;
}

std::optional<double> markupSobre(const QString& venda, const QString& custo)
{
    const auto v = numeroDigitado(venda);
    const auto c = numeroDigitado(custo);
    // A cost of 0 is refused before the division. A sale of 150 over a cost of 100 gives 50.
    if (!v || !c || *c == 0)
        return std::nullopt;
    return *v / *c * 100 - 100;
}

void OrderPreview::SalvaPreco(const QString& codigo, const PriceBoxes& caixas)
{
    AtualizaCustoCompra(codigo, caixas.venda, caixas.base, caixas.desc, caixas.ipi, caixas.mva, caixas.frete, QDate(2000, 1, 1));
    // The texts stand in FLEX2's column order, because the loop below uses the column number as
    // the index. A column added to or moved in that grid needs the same change here.
    const QString formatados[] = {Format(caixas.venda, QStringLiteral("0.00")), Format(caixas.mkup, QStringLiteral("0")),
                                  Format(caixas.compra, QStringLiteral("0.00")), Format(caixas.base, QStringLiteral("0.00")),
                                  Format(caixas.desc, QStringLiteral("0")),      Format(caixas.ipi, QStringLiteral("0")),
                                  Format(caixas.mva, QStringLiteral("0.00")),    Format(caixas.frete, QStringLiteral("0.0"))};
    // The product's own row, wherever a sort has put it.
    for (int r : m_rows->rowsByText(kCodLive).value(codigo)) {
        for (int c = 0; c < gridColumnCount(Grid::FLEX2); ++c)
            m_rows->setText(Grid::FLEX2, r, c, formatados[c]);
        // The main grid repeats the final cost, so it is written together with FLEX2 to keep both
        // grids equal.
        m_rows->setText(Grid::Flex1, r, kCusto, formatados[kCFin]);
    }
}

} // namespace faunora
