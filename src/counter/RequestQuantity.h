#pragma once
// The quantity boxes of the request dialogs: whole units only, refused with a clear message.
#include <QFont>
#include <QString>

namespace faunora {

// True for a whole number; otherwise tells the user and returns false (nothing is written).
bool checkWholeQuantity(const QString& typed);
// Courier New 21.75 bold, the quantity boxes' font.
QFont quantityFont();

} // namespace faunora
