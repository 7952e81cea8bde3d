#pragma once
// Loyalty purchase messages (task 5 of the batch robot): every purchase line of an enrolled product
// by its enrolled customer (the database's views vw_ultimasComprasCPF and vw_superFidelidade) raises
// the enrolment's count by the units bought, is recorded in fidelidadeCompras and tells the customer
// what was bought and how many units are still missing to the goal.
#include <QDate>
#include <QString>

namespace faunora {

// fidelidadeCompras.SMS_ENVIADO: 0 not sent (the gateway refused it), 1 sent, 2 not confirmed (from the
// count until the gateway answers, and for good when it did not answer in time: it may have delivered
// the message, which is never sent again).
constexpr int kLoyaltyNotSent = 0;
constexpr int kLoyaltySent = 1;
constexpr int kLoyaltyUnconfirmed = 2;

struct LoyaltyRun {
    int lines = 0, sent = 0, failed = 0, unconfirmed = 0;
    int alreadyCounted = 0; // listed again (the run before stopped inside their receipt): not counted twice
};

// The enrolment's text with its placeholders, in this order: 15 "W" -> "[units]short name",
// "YY" -> units still missing, "dd/mm/yyyy" -> the end date "dd/MM/yy", "|" -> a line break.
QString loyaltyMessage(const QString& smsCompra, double quantidade, const QString& apelido, int faltam,
                       const QDate& termino);

// One run. A line is counted once by its own key (its receipt line, as the purchase view lists it in
// idcupomFiscalItens, and the enrolment): the record, the count and, with the receipt's last line, the
// watermark are one transaction, and a line recorded before is passed over. Its message goes after the
// commit; the record keeps the message, its phone and that moment, and says "not confirmed" until the
// gateway answers, then "sent" or, refused, "not sent" (written on a session of its own,
// promotions/ClaimedSend.h; a refusal is logged and the run goes on). Each run first names in its run
// log the lines earlier runs left not confirmed. Database failures, and a line whose message lacks a
// value, rise. One run at a time (a lock
// of the central server, confirmed before each line): a run whose lock went with its connection stops
// there with LockLost (platform/NamedLock.h), its text the run log's line, and the next run counts the
// lines it left.
LoyaltyRun ProcessaSuperFidelidade();

} // namespace faunora
