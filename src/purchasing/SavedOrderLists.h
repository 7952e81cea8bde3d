#pragma once
// The order manager's two lists of saved orders: the last 50 orders of one model, and the orders
// waiting for approval that this run approves; and the notice the preview shows for a reopened order.
#include "purchasing/OrderManagerData.h"

#include <QList>
#include <QStringList>

namespace faunora {

// One row per order, newest first: order key, stock days, store, status, ChaveURL. At the
// distribution centre every store's orders; elsewhere those whose store contains the run's store name.
QList<QStringList> lastOrders(const QString& modelo, const ManagerStore& loja);

// Orders waiting for approval, one row each: order key, stock days, store, status, model. A store
// before its opening sees its own; the distribution centre every store's but those before opening.
// By model then store ("Fornecedor"), or newest first ("Data"). Nothing in any other run.
QList<QStringList> pendingApprovals(const ManagerStore& loja, bool porData);

// The preview's status notice for a reopened order (two lines and the order key, CR LF between),
// or an empty text for a status that has none.
QString savedOrderNotice(const QString& status, const QString& chave);

} // namespace faunora
