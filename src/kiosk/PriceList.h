#pragma once
// The price display's list of a description look-up: every active product (unit "IN" left out)
// whose description begins with the typed text, in description order, with its loyalty price.
#include <QList>
#include <QStringList>

namespace faunora {

// Columns of a row: barcode, description, price "0.00", model, product code, loyalty price "0.00"
// (empty without one).
enum PriceListColumn { ColCodAlt, ColDescr, ColPreco, ColModelo, ColCodLive, ColFidelidade, PriceListColumns };

QList<QStringList> listaDescricao(const QString& typed);

} // namespace faunora
