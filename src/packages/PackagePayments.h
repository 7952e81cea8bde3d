#pragma once
// What becomes of a package's bill after the sale: the grooming book's check that it was paid, and
// the unattended clean-up of the packages still unpaid after the day of sale.
#include <QDate>
#include <QString>

namespace faunora {

enum class PagamentoDoPacote { SemFatura, Pago, NaoPago };
// Looks the package's bill up by its key (the first bill that carries it); when paid (its money
// recorded: a bill a counter is still taking is not), every visit of the package turns paid too. A
// blank key names no bill.
PagamentoDoPacote confirmaPagamentoDoPacote(const QString& chave);

// The note a cancelled package bill carries.
inline const char kPacoteCancelado[] = "PACOTE CANCELADO POR FALTA DE PGTO";

// Cancels every package bill still unpaid and dated before `hoje`: the bill is closed as cancelled
// only while it is still unpaid (a counter may be taking its payment at that moment), and then, in
// the same transaction over both files, its visits are deleted from the grooming book; a bill paid
// meanwhile keeps its visits. Only package bills are taken (PET_CODIGO -1, VAC_CODIGO "9CV9", the
// name beginning "_PACOTE - "). A bill taken for payment by a run that has ended is settled first by
// what its receipt recorded (unpaid again when nothing was).
// A package whose bill never came (its sale ended before the package closed) is cancelled too: its
// visits booked before `hoje` are deleted, unless the run whose form wrote them still lives (the
// package may still be on its form). Returns how many bills it cancelled.
int LimpaPacotes(const QDate& hoje);

} // namespace faunora
