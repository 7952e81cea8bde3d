#pragma once
// Blocked slots of a store's grid (table Linhas of AGENDA_TOSA): for one day, for one weekday of
// every week, or for every day.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora {

enum class TipoBloqueio { ApenasODia, TodaSemana, TodosOsDias };

// Slot keys blocked on the day: its one-day blocks, the every-day blocks and the weekly blocks of its
// weekday.
QList<int> slotsBloqueados(int loja, const QDate& dia);

// Adds a block of the slot, entered today, for the day (or its weekday, or every day).
void bloqueiaSlot(int loja, int indice, const QDate& dia, TipoBloqueio tipo);

// Removes one block of the slot: the day's own block first, then an every-day block, then a weekly
// block of the day's weekday.
enum class Desbloqueio { DoDia, TodosOsDias, TodasAsSemanas, Nenhum };
Desbloqueio desbloqueiaSlot(int loja, int indice, const QDate& dia);

// The store's block password accepts the typed text: equal as written (case counts), and at least two
// characters long, so an empty or one-character stored password never opens anything.
bool senhaDeBloqueioAceita(const QString& digitada, const QVariant& guardada);

} // namespace faunora
