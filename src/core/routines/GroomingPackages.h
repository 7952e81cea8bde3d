#pragma once
// A grooming package: its visits in the grooming book carry the package key (AGENDA.BUSCAR_ENDERECO)
// and its one bill in the clinic's ledger carries the same key (VACINAS.VAC_FATURADO_USUARIO). The
// package screens and the clinic's cashier both turn the visits paid once the bill is.
#include <QString>

namespace faunora {

// A key that names no package: single bookings carry a blank in BUSCAR_ENDERECO, so a blank key
// would reach every one of them.
bool chaveDePacoteVazia(const QString& chave);

// Sets PACOTE "S" on every visit of the package; returns how many. A blank key marks nothing.
int marcaVisitasDoPacotePagas(const QString& chave);

} // namespace faunora
