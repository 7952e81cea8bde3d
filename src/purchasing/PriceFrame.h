#pragma once
// The price frame of the order preview ("Alteração de Preço"): a product's sale price and purchase
// cost components as typed, the final cost and mark-up they give, and their save.
#include <QString>
#include <optional>

namespace faunora {

struct PriceBoxes {
    QString venda, mkup, compra, base, desc, ipi, mva, frete; // the boxes' texts (pt-BR numbers)
};

// The final cost of the components by the formula AtualizaCustoCompra stores: net base = base less
// the discount, plus IPI, plus 18 % of the MVA margin when the MVA is above 0, plus the freight.
// Nothing when a box is empty or no number.
std::optional<double> CalculaCustoFinal(const PriceBoxes& caixas);
// The mark-up of the sale price over a cost as shown; nothing when either is no number or the cost is 0.
std::optional<double> markupSobre(const QString& venda, const QString& custo);

} // namespace faunora
