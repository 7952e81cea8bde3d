#pragma once
// The payment guide's items and what it draws of them: the pet's open (or all) ledger rows, and the
// subtotal text of an item line.
#include "clinic/ItemLedger.h"

#include <QString>
#include <QVector>

namespace faunora {

struct GuideItem {
    ShownItem shown; // the row as listed, which billing marks only while it is still so
    QString day, code, description;
    double quantity = 0, value = 0, total = 0;
    bool billed = false;
};

// The pet's items not yet on a guide, in the order entered; or all of them, newest first.
QVector<GuideItem> guideItems(int petCode, bool all);

// "SubTotal R$   5,00": the amount with two decimals after "SubTotal R$" and three blanks for a
// four-character amount, two for five, one for six or more.
QString guideSubtotal(double amount);

constexpr int kGuideFirstRow = 195;
constexpr int kGuideRowStep = 60;
constexpr int kGuideMaxItems = 8;

} // namespace faunora
