/*
 * Works out a quantity cell's next text from one key and leaves writing it to the caller, who
 * keeps `first` between keys.
 */
#include "purchasing/QuantityTyping.h"

#include "purchasing/OrderPreview.h"

namespace faunora {

std::optional<TypedQuantity> typeQuantityKey(const QString& text, QChar key, bool& first)
{
    if (key == QChar(8)) {
        QString resto = text;
        resto.chop(1);
        return TypedQuantity{resto.isEmpty() ? QStringLiteral("0") : resto, false};
    }
    if (!key.isDigit() || key.unicode() > '9')
        return std::nullopt;
    const QString typed = first ? QString(key) : text + key;
    // Tested before `first` is cleared, so a refused digit changes nothing: 999999999 and a 1
    // stays 999999999.
    if (orderCellNumber(typed) > kMaiorQuantidadePedido)
        return TypedQuantity{text, false};
    first = false;
    return TypedQuantity{orderCellText(orderCellNumber(typed)), true};
}

} // namespace faunora
