#pragma once
// Saved shelf-label lists: table Imprimir of the local file etiqueta01, one row per list row under the
// list's name. The type, promotion and loyalty-mode cells are not kept: a loaded row prints by the
// rules of a row without promotion.
#include <QString>

namespace faunora {

class ListaEtiquetas;

// The name a list is saved under: today "dd/MM/yyyy", "-", the time "HH:mm:ss", " L", the store
// being worked on, " ", the typed name ("25/03/2024-14:35:07 L5 Loja: 5").
QString savedListName(const QString& typed);
bool savedListExists(const QString& name);
// Every data row of the list under that name, with the user label and today, in one transaction.
void saveLabelList(const ListaEtiquetas& list, const QString& name);
// Appends the rows saved under that name to the list, in the order they were saved.
void loadLabelList(ListaEtiquetas& list, const QString& name);

} // namespace faunora
