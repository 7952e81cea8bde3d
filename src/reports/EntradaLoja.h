#pragma once
// A store entry of the performance reports' store list, one fixed text layout: the store number in two
// digits, "-", the store's name, 100 blanks and its mail address. Readers take the store from the
// first two characters and the address from the last 100.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

QString entradaDaLista(int idServico, const QString& nomeLoja, const QString& email);
// The store number of an entry, or of a text typed in its place: the number its first two
// characters make, 0 when they make none (0 matches no store).
int numeroDaLoja(const QString& entrada);
// The mail address of an entry: its last 100 characters without the blanks around.
QString emailDaLoja(const QString& entrada);

// The entries of the stores that have a mail address, in store-number order; only the store `loja`
// when one is given.
QStringList listaDeLojas(std::optional<int> loja = std::nullopt);

} // namespace faunora
