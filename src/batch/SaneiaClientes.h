#pragma once
// Sub-task 4: customer rows that reach the customers' schema with empty or malformed values (from the
// kiosk, the online-shop import, the ERP connector) are repaired by fifteen fixed statements, and
// every repaired row is marked for a new synchronisation by the ERP connector. Each statement repairs
// only the rows that still match it, so running the list again is harmless; no transaction spans it.
#include <QList>

namespace faunora {

// Runs the fifteen statements in order over one connection and returns the rows each one matched
// (-1 for a town whose IBGE code is not set: FAUNORA_IBGE_POMARINA, _CERRADO, _CAMPESTRE,
// _RIBEIRINHA, seven digits each; such a statement is left out and logged). The relation
// CLIENTES_SEM_SINCRONIA belongs to the database, not to the program. Failures rise.
QList<int> SaneiaClientes();

} // namespace faunora
