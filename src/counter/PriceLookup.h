#pragma once
// The price look-up behind the counter's search box: a barcode (whole code) first, then the start of
// a description; the promotion of the day for the store and the loyalty price are handed over to the
// price screen in Parametro slots 0 to 10. Callable without a window.
#include "core/routines/PromotionsOfDay.h"

#include <QString>

namespace faunora {

class RegrasFidelidade;

enum class PriceLookupOutcome {
    Nothing,     // empty text: nothing searched
    AgendaNova,  // the exact text "AGENDA NOVA": the central appointment book opens instead
    NotFound,    // searched; nothing found (slots 0 to 10 empty)
    Found,       // slots filled; the price screen shows them
};

// Runs the search for the text of the search box as typed (upper case). Slots 0 to 10 are emptied
// first whenever the database is searched. `regras`: the loyalty rules the caller keeps for the
// store (the counter renews them with its lists); without them the rules are read for this search.
PriceLookupOutcome ConsultaPrecoProduto(const QString& typed, const RegrasFidelidade* regras = nullptr);

} // namespace faunora
