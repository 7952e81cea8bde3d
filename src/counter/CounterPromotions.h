#pragma once
// The counter's three promotion lists of the day: in force today, starting today and ending today
// (on a Monday the last two also take Sunday), for the store of the run. Reads only.
#include "core/routines/PromotionsOfDay.h"

#include <QDate>
#include <QStringList>
#include <QVector>
#include <array>

namespace faunora {

// Eight cells per row: code, description, type text, X, Y, Z, first day, last day.
using PromotionRows = QVector<QStringList>;

// The text of a promotion type in a list (OUTRA_D has a long form in the lists of today's changes);
// empty for a type that has none.
QString promotionTypeText(const QString& tipo, PromotionList list);

// The three lists for `store` (numLoja) on `today`, through one connection.
std::array<PromotionRows, 3> loadPromotionLists(const QDate& today, int store);

struct PromotionListLook {
    const char* grid;
    const char* label;
    const char* caption;  // followed by " (" count ")"
    int red, green, blue;
};
const PromotionListLook& promotionListLook(PromotionList list);

// Header texts and widths (twips) of the eight columns.
struct PromotionColumn {
    const char* header;
    int width;
};
extern const std::array<PromotionColumn, 8> kPromotionColumns;

} // namespace faunora
