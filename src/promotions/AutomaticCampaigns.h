#pragma once
// Automatic campaigns (task 3 of the batch robot): each purchase the database's view
// vw_campanhaAutomatica lists schedules one message with a coupon for 09:30 on the day the
// campaign's interval after it (or moves the message already waiting for that campaign and phone
// there); then every waiting message due before this time tomorrow goes to the gateway with its
// date and time.
#include <QDate>
#include <QDateTime>

namespace faunora {

struct AutomaticCampaignRun {
    int scheduled = 0, postponed = 0, withoutCoupon = 0;
    int sent = 0, failed = 0;
    int unconfirmed = 0; // may have gone out (the gateway did not answer in time): kept sent, marked
};

// The mark in agendaSMS.resposta of a message the gateway may have delivered without saying so.
inline const char16_t* const kEnvioNaoConfirmado = u"NAO CONFIRMADO: o gateway nao respondeu a tempo";

// The moment of a purchase's message: 09:30:00 on the day `intervaloDias` after the purchase.
QDateTime automaticMessageMoment(const QDateTime& compra, int intervaloDias);

// One run. Each purchase (count, message, coupon, campaign count and watermark) is one transaction;
// a due message is claimed before it is handed over; one the gateway refused is given back for a
// later run, one it may have taken (time-out) stays sent with the mark kEnvioNaoConfirmado and is
// never sent again (settleFailedSend logs both). Database failures rise. One run at a time (a lock of
// the central server, confirmed before each purchase, each claim and each mark after a send): a run
// whose lock went with its connection stops there with LockLost (platform/NamedLock.h).
AutomaticCampaignRun ProcessaCampanhaAutomatica();

} // namespace faunora
