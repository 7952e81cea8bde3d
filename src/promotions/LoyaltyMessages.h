#pragma once
// Loyalty purchase messages (task 5 of the batch robot): every purchase line of an enrolled product
// by its enrolled customer (the database's views vw_ultimasComprasCPF and vw_superFidelidade) raises
// the enrolment's count by the units bought, is recorded in fidelidadeCompras and tells the customer
// what was bought and how many units are still missing to the goal.
#include <QDate>
#include <QString>

namespace faunora {

// fidelidadeCompras.SMS_ENVIADO: 0 not sent (refused), 1 sent, 2 not confirmed (the gateway did not
// answer in time and may have delivered it; never sent again).
constexpr int kLoyaltySent = 1;
constexpr int kLoyaltyUnconfirmed = 2;

struct LoyaltyRun {
    int lines = 0, sent = 0, failed = 0, unconfirmed = 0;
};

// The enrolment's text with its placeholders, in this order: 15 "W" -> "[units]short name",
// "YY" -> units still missing, "dd/mm/yyyy" -> the end date "dd/MM/yy", "|" -> a line break.
QString loyaltyMessage(const QString& smsCompra, double quantidade, const QString& apelido, int faltam,
                       const QDate& termino);

// One run. Count, record and watermark of a line are one transaction; its message goes after the
// commit and the line is marked sent when the gateway took it (a refusal is logged, the run goes
// on). Database failures, and a line whose message lacks a value, rise. One run at a time (a lock of
// the central server, confirmed before each line and each mark): a run whose lock went with its
// connection stops there with LockLost (platform/NamedLock.h), its text the run log's line.
LoyaltyRun ProcessaSuperFidelidade();

} // namespace faunora
