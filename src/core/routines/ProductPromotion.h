#pragma once
// The one promotion of a product: of the promotions of the product in force on a day at a store, the
// oldest (lowest `idPromocoes`). The counter, the kiosk, the shelf labels and the kiosk's carousel
// all choose by this rule, so one product never shows two promotions at once.
#include <QDate>
#include <QString>
#include <QVariantList>

namespace faunora {

// A statement piece that gives the id of the promotion chosen for the product named by
// `productExpression` (a column such as "p.codigo", or "?" for a bound code); it takes the values of
// `chosenPromotionValues`, in that order, where it stands.
QString chosenPromotionId(const QString& productExpression);
QVariantList chosenPromotionValues(const QDate& day, int store);

// The whole statement for one product, with `columns` of `promocoes` (no row: no promotion); its
// values are `chosenPromotionStatementValues`.
QString chosenPromotionStatement(const QString& columns);
QVariantList chosenPromotionStatementValues(const QString& productCode, const QDate& day, int store);

} // namespace faunora
