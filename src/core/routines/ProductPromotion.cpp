/*
 * Builds SQL texts and, separately, the values they bind, so placeholders and lists must change
 * together. With no matching promotion MIN gives NULL, and the outer comparison then returns no
 * row.
 */
#include "core/routines/ProductPromotion.h"

#include "core/routines/PromotionsOfDay.h"

namespace faunora {

QString chosenPromotionId(const QString& productExpression)
{
    // The product's index (code, start, end) serves the look-up; the store list is read on its rows.
    return QStringLiteral("(SELECT MIN(c.idPromocoes) FROM promocoes c USE INDEX (ix_promocoes_produto)"
                          " WHERE c.CodigoProduto = %1 AND c.DataInicio <= ? AND c.DataFinal >= ?"
                          " AND c.loja LIKE ?)")
        .arg(productExpression);
}

QVariantList chosenPromotionValues(const QDate& day, int store)
{
    // Bound twice, for start and end; both days are inclusive.
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    return {text, text, promotionStorePattern(store)};
}

QString chosenPromotionStatement(const QString& columns)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM promocoes WHERE idPromocoes = ") +
           chosenPromotionId(QStringLiteral("?"));
}

QVariantList chosenPromotionStatementValues(const QString& productCode, const QDate& day, int store)
{
    // The code goes first because its placeholder precedes the dates and the store.
    return QVariantList{productCode} + chosenPromotionValues(day, store);
}

} // namespace faunora
