#pragma once
// The order manager's weight filter ("Filtro de Peso"): one comparison and a number, such as
// " >= 0 " or "<1,5". Only the operator, from a fixed list, reaches the statement's text; the number
// is bound.
#include <QString>
#include <optional>

namespace faunora {

struct WeightFilter {
    QString op;   // =, <>, <, <=, >, >=
    double value = 0;
};

// Nothing for any other text (a blank one included).
std::optional<WeightFilter> readWeightFilter(const QString& text);
// readWeightFilter, and a refused text told in a warning box titled "Filtro de Peso" (the order
// manager before it opens an order, the preview before it lists the products).
std::optional<WeightFilter> acceptWeightFilter(const QString& text);

} // namespace faunora
