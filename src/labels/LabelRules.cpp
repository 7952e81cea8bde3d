#include "labels/LabelRules.h"

#include "labels/LabelCanvas.h"

namespace faunora {

void moveCurrencySign(LabelCanvas& canvas, const QString& priceText)
{
    if (priceText.size() == 5)
        canvas.moveRight(QStringLiteral("lbl_REAL"), 400);
    else if (priceText.size() == 4)
        canvas.moveRight(QStringLiteral("lbl_REAL"), 650);
}

} // namespace faunora
