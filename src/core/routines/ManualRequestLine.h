#pragma once
// The head office sets, for a store, the quantity it requests of one product from the distribution
// centre: the store's pending lines of the product in pedidos are replaced by one new line.
#include <QVariant>

namespace faunora {

// `quantidade`: whole units (number or text); 0 or less only removes the pending lines.
// `produto`: ERP code or barcode. `loja`: store number or ERP name (nomeLive).
// The delete and the insert run in one transaction. Returns false, after telling the user and
// changing nothing, when the quantity is not a whole number. Throws RefusedInput when the store or
// the product is not found (nothing changed); database failures rise as DbError.
bool GravaPedidoManual(const QVariant& quantidade, const QVariant& produto, const QVariant& loja);

} // namespace faunora
