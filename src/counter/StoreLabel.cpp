/*
 * Builds a store's label from nomeLoja: store 12 named CENTRO gives "12-CENTRO", or just "12"
 * without a row.
 */
#include "counter/StoreLabel.h"

#include "core/ProcessContext.h"

#include <QSqlQuery>

namespace faunora {

QString counterStoreLabel(int store)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT numLoja, nomeLive FROM nomeLoja WHERE numLoja = ? LIMIT 1"), {store});
    if (!q.next())
        return QString::number(store);
    return q.value(0).toString() + u'-' + q.value(1).toString();
}

} // namespace faunora
