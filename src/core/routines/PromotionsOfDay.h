#pragma once
// The promotions of one store on one day, as the store screens list them (the counter and the
// promotions in force of the shelf labels): shown promotions (Exibe = 1) whose store list holds the
// store's two digits, in force today, starting today or ending today. On a Monday the last two also
// take the promotions that started or ended on the Sunday, which nobody was there to see.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

namespace faunora {

enum class PromotionList { InForce = 0, Starting = 1, Ending = 2 };

// One promotion as the lists show it: texts, a NULL column empty, dates "dd/MM/yyyy", prices
// through shownPromotionArgument.
struct PromotionOfDay {
    QString id, codigo, descricao, tipo, arg1, arg2, arg3, inicio, final;
    bool cartaz = false; // the poster was made: Cartaz other than 0 (NULL too, as older rows have it)
};
using PromotionsOfDay = QVector<PromotionOfDay>;

// The three lists for `store` on `today`, each by description, through one connection.
std::array<PromotionsOfDay, 3> loadPromotionsOfDay(const QDate& today, int store);

// The store as promotion store lists write it ("05"), and the pattern that finds it in one.
QString promotionStoreCode(int store);
QString promotionStorePattern(int store);

// How the lists word a promotion type ("DE X POR Y"); empty for a type they do not word.
QString promotionTypeDescription(const QString& tipo);

// Whether argument `index` (0 to 2 for ARG1 to ARG3) of a promotion type is a price: the DE and POR
// of DE_POR and FIDELIDADE, the unit price of PARTIR_P and F_PARTIR_P, the unit's price of OUTRA_P.
bool promotionArgumentIsPrice(const QString& tipo, int index);
// An argument as the screens show it: a price through shownPrice ("139.90" is "139,90"), any other
// (a quantity, a percentage, a word) as stored.
QString shownPromotionArgument(const QString& tipo, int index, const QString& stored);

// A column of `promocoes` as the lists and the register show it: NULL empty, a date "dd/MM/yyyy".
QString promotionCellText(const QVariant& value);

} // namespace faunora
