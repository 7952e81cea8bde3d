/*
 * Turns hand-over slots into texts, numbers and shown prices; slots and list cells share one
 * number rule, numberOf().
 */
#include "labels/HandOver.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"

namespace faunora {

QString slotText(int slot) { return Parametro[slot].toString(); }

double numberOf(const QVariant& value, bool* ok)
{
    // An unset value, a boolean or a date matches none of these types, so the result stays 0.
    const int type = value.typeId();
    std::optional<DecimalText> number;
    if (type == QMetaType::Int || type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::QString)
        number = readNumberBR(value);
    if (ok)
        *ok = number.has_value();
    return number ? number->value : 0;
}

double slotNumber(int slot, bool* ok) { return numberOf(Parametro[slot], ok); }

QString slotTwoDecimals(int slot) { return shownPrice(Parametro[slot]); }

} // namespace faunora
