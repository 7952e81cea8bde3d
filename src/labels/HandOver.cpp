#include "labels/HandOver.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

namespace faunora {

QString slotText(int slot) { return Parametro[slot].toString(); }

double numberOf(const QVariant& value, bool* ok)
{
    double number = 0;
    bool read = false;
    const int type = value.typeId();
    if (type == QMetaType::Int || type == QMetaType::Double || type == QMetaType::LongLong)
        number = value.toDouble(&read);
    else if (type == QMetaType::QString)
        read = parseNumberBR(value.toString(), &number);
    if (ok)
        *ok = read;
    return read ? number : 0;
}

double slotNumber(int slot, bool* ok) { return numberOf(Parametro[slot], ok); }

QString slotTwoDecimals(int slot) { return Format(Parametro[slot], QStringLiteral("0.00")); }

} // namespace faunora
