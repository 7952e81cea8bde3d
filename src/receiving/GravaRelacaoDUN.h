#pragma once
// Box codes (`relacaoDucEan`): a box code (DUN) stands for a number of units of one item (EAN). The
// collector check turns every counted box code into its item and units.
#include <QString>

namespace faunora {

// Why the three texts of the box-code dialog cannot be registered, in the user's words; empty when
// they can: the box code needs 13 characters or more, the item's barcode 6 or more, and the units per
// box must be a whole number above 1.
QString recusaDaCaixa(const QString& duc, const QString& ean, const QString& fator);

// Registers the box code (blanks around each text do not count); a box code registered before is
// replaced, so a correction takes effect. A text too long for its column is refused (RefusedInput).
void GravaRelacaoDUN(const QString& duc, const QString& ean, const QString& fator);

} // namespace faunora
