#pragma once
#include <QString>

namespace faunora {

// The counter's store label: the store's number, "-" and its name in the ERP (nomeLoja.NomeLive);
// the number alone when the store list has no row for it.
QString counterStoreLabel(int store);

} // namespace faunora
