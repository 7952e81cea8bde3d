#pragma once
// The stores with a grooming book (relacaoLojaServico of schema faunoradb4): listed when active and
// their grooming number (Tosa) is not negative.
#include <QString>
#include <functional>
#include <optional>

namespace faunora {

struct LojaDeTosa {
    int tosa = 0;
    QString nomeLoja;
};

// Hands each listed store to `recebe`, by name. Failures rise; the stores handed on before stay handed.
void listaLojasDeTosa(const std::function<void(const LojaDeTosa&)>& recebe);

// The grooming number of the store of that exact name; nothing when it is not listed. Failures rise.
std::optional<int> tosaDaLoja(const QString& nomeLoja);

} // namespace faunora
