#pragma once
// What becomes of a package's bill after the sale: the grooming book's check that it was paid, and
// the unattended clean-up of the packages still unpaid after the day of sale.
#include <QDate>
#include <QString>

namespace faunora {

enum class PagamentoDoPacote { SemFatura, Pago, NaoPago };
// Looks the package's bill up by its key (the first bill that carries it); when paid, every visit of
// the package turns paid too. A blank key names no bill.
PagamentoDoPacote confirmaPagamentoDoPacote(const QString& chave);

// The note a cancelled package bill carries.
inline const char kPacoteCancelado[] = "PACOTE CANCELADO POR FALTA DE PGTO";

// Cancels every package bill still unpaid and dated before `hoje`: its visits are deleted from the
// grooming book first, then the bill is closed as cancelled, so a run stopped in between leaves the
// bill for the next run. Only package bills are taken (PET_CODIGO -1, VAC_CODIGO "9CV9", the name
// beginning "_PACOTE - "). Returns how many bills it cancelled.
int LimpaPacotes(const QDate& hoje);

} // namespace faunora
