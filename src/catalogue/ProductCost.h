#pragma once
// The figures of the product record screen, worked out from its boxes as typed (decimal comma) and
// written back "0.00". Each step reads what the step before wrote, and the first box that is no
// number (or a zero cost) stops the work quietly: the later figures keep their previous texts.
#include <QString>

namespace faunora {

struct FigurasCusto {
    // inputs: base, discount %, IPI %, MVA %, freight, sale price, online-shop factor
    QString base, desconto, ipi, mva, frete, venda, fatorEcommerce;
    // outputs: final cost, mark-up, online-shop price and mark-up
    QString compra, mkup, vendaEcommerce, mkupEcommerce;
};
void CalculaCusto(FigurasCusto& f);

struct FigurasFidelidade {
    QString venda, compra;           // inputs: sale price, final cost
    QString vendaFidelidade, mkupFidelidade; // outputs
};
// `fator`: the loyalty factor (BuscaFidelidade's first ten characters).
void CalculaFidelidade(FigurasFidelidade& f, double fator);

// The final cost of the five components: base less discount, plus IPI, plus the tax substitution at
// 18 percent when the MVA is above 0, plus freight.
double custoFinal(double base, double desconto, double ipi, double mva, double frete);

} // namespace faunora
