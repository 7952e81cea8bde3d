#pragma once
// The stores the grid's combo offers: the chain's seventeen grooming agendas, or in a grooming-book
// run (mode "5") the single agenda of the command line's store letter; and the store-choice lock of
// the store whose book has two agendas.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

struct LojasDoCombo {
    QStringList entradas;
    std::optional<int> loja; // the agenda the run's letter chooses (mode "5" only)
};
// The combo's entries for the command line.
LojasDoCombo lojasDoCombo(const QString& linhaDeComando);

// The entry of agenda 0 to 16 ("06-Tarvina"), or empty for any other number.
QString entradaDaLoja(int loja);

// The agenda number of a combo text: its first two characters.
int lojaDaEntrada(const QString& texto);

// What the unlock button does for a user label: each matching pattern, in order, sets the combo text
// and the store, and says whether the combo is enabled afterwards.
struct EscolhaDesbloqueio {
    QString textoCombo;
    bool habilitaCombo = false;
};
QList<EscolhaDesbloqueio> escolhasDoUsuario(const QString& rotuloUsuario);

} // namespace faunora
