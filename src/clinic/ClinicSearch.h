#pragma once
// The clinic search: one row per pet with its client, ordered by the pet's or the client's name, and
// the first row (in that order) whose client name, pet name or phone begins with the typed text.
#include <QString>
#include <QVector>

namespace faunora {

// The options "NOME DO CLIENTE", "PET - NOME" and "TELEFONE", in their index order.
enum class SearchMode { ClientName = 0, PetName = 1, Phone = 2 };

struct SearchRow {
    int clientCode = 0;
    int petCode = 0;
    QString petName, breed, clientName, phone1, phone2, phone3;
};

// Every pet with its client (a client without pets has no row), in the mode's order.
QVector<SearchRow> searchRows(SearchMode mode);

// The first row that matches the typed text as a prefix (any case, every character literal), or
// `current` when none does. An empty text matches the first row.
int findSearchRow(const QVector<SearchRow>& rows, SearchMode mode, const QString& typed, int current);

// What a choice hands back in Parametro slots 0 and 1: Enter names the pet only in the pet-name mode;
// a double-click always does.
struct SearchChoice {
    int clientCode;
    int petCode;
};
SearchChoice searchChoice(const SearchRow& row, SearchMode mode, bool byDoubleClick);

} // namespace faunora
