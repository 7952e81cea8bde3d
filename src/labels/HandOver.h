#pragma once
// Reading the label hand-over (Parametro) and the list's cells as the label windows read them: a slot
// holds a text or a number; a number written in text is read by the one rule of typed numbers and
// prices kept as text (readNumberBR: "139,90", and "139.90" too, is 139,9).
#include <QString>
#include <QVariant>

namespace faunora {

QString slotText(int slot);

// A number as it is, a text as readNumberBR reads it; anything else counts as 0 with *ok false, so a
// label or list cell that holds no number never stops a print run.
double numberOf(const QVariant& value, bool* ok = nullptr);
double slotNumber(int slot, bool* ok = nullptr);

// The slot as a price is shown (shownPrice: 12,5 -> 12,50); a text that is no number as it stands.
QString slotTwoDecimals(int slot);

} // namespace faunora
