#include "catalogue/ProductCost.h"

#include "platform/VbFormat.h"

#include <initializer_list>

namespace faunora {

namespace {

QString duasCasas(double v) { return Format(v, QStringLiteral("0.00")); }

// Every text read as a number in the regional form; false at the first that is none.
bool numeros(std::initializer_list<std::pair<const QString*, double*>> pares)
{
    for (const auto& [texto, valor] : pares)
        if (!parseNumberBR(*texto, valor))
            return false;
    return true;
}

// "value / cost × 100 − 100", false for a zero cost or a text that is no number.
bool margem(const QString& valor, const QString& custo, QString* saida)
{
    double v = 0, c = 0;
    if (!numeros({{&valor, &v}, {&custo, &c}}) || c == 0)
        return false;
    *saida = duasCasas(v / c * 100 - 100);
    return true;
}

} // namespace

double custoFinal(double base, double desconto, double ipi, double mva, double frete)
{
    const double liquido = base - base * desconto / 100;
    const double comIpi = (ipi + 100) * liquido / 100;
    if (mva > 0)
        return comIpi + ((mva + 100) * comIpi / 100 - liquido) * 0.18 + frete;
    return comIpi + frete;
}

void CalculaCusto(FigurasCusto& f)
{
    double b = 0, d = 0, i = 0, m = 0, fr = 0, v = 0, e = 0;
    if (!numeros({{&f.base, &b}, {&f.desconto, &d}, {&f.ipi, &i}, {&f.mva, &m}, {&f.frete, &fr}}))
        return;
    f.compra = duasCasas(custoFinal(b, d, i, m, fr));
    if (!margem(f.venda, f.compra, &f.mkup) || !numeros({{&f.venda, &v}, {&f.fatorEcommerce, &e}}))
        return;
    f.vendaEcommerce = duasCasas(v * e);
    margem(f.vendaEcommerce, f.compra, &f.mkupEcommerce);
}

void CalculaFidelidade(FigurasFidelidade& f, double fator)
{
    double v = 0;
    if (!parseNumberBR(f.venda, &v))
        return;
    f.vendaFidelidade = duasCasas(fator * v);
    margem(f.vendaFidelidade, f.compra, &f.mkupFidelidade);
}

} // namespace faunora
