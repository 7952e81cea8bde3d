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
    int alreadyHandled = 0; // listed again (the run before stopped inside their receipt): not handled twice
    int sent = 0, failed = 0;
    int unconfirmed = 0; // may have gone out (the gateway did not answer in time): kept sent, marked
};

// The mark in agendaSMS.resposta of a message the gateway may have delivered without saying so (it did
// not answer in time), followed by when its send started (envioSemRespostaATempo).
inline const char16_t* const kEnvioNaoConfirmado = u"NAO CONFIRMADO: o gateway nao respondeu a tempo";

// agendaSMS.resposta of a claimed message from its claim until the gateway answers, and for good when
// the run stopped meanwhile: "NAO CONFIRMADO: envio iniciado em 18/03/2026 10:00:00, sem resposta
// registrada".
QString envioIniciadoSemResposta(const QDateTime& inicio);
// agendaSMS.resposta of a message the gateway did not answer in time: kEnvioNaoConfirmado and "(envio
// iniciado em 18/03/2026 10:00:00)".
QString envioSemRespostaATempo(const QDateTime& inicio);
// What a refused message's row says when it cannot wait again: another message of its campaign waits
// for the phone by then (scheduled by a run that took over while the gateway held this one).
inline const char16_t* const kRecusadaOutraAguarda = u"RECUSADA: outra mensagem da campanha aguarda para este celular";

// The moment of a purchase's message: 09:30:00 on the day `intervaloDias` after the purchase.
QDateTime automaticMessageMoment(const QDateTime& compra, int intervaloDias);

// One run. Each purchase of a campaign is handled once by its own key (receipt and campaign, in
// campanhaAutomaticaCompra): the key, the message (or its move), the coupon, the campaign's count and,
// with the receipt's last campaign, the watermark are one transaction, and a purchase handled before
// is passed over. A due message is claimed (sent, marked envioIniciadoSemResposta) before it is handed
// over; then, on a session of its own (promotions/ClaimedSend.h), one the gateway took loses the mark,
// one it refused is given back for a later run (unless another message of its campaign waits for the
// phone by then: it keeps kRecusadaOutraAguarda, so one message at most waits), and one it may have
// taken (time-out) is marked envioSemRespostaATempo and is never sent again (settleFailedSend logs
// both). Each run first names in its run log the messages earlier runs left not confirmed. Database
// failures rise. One run at a time (a lock of the central server, confirmed before each purchase and
// each claim): a run whose lock went with its connection stops there with LockLost
// (platform/NamedLock.h), and the next run does what it left.
AutomaticCampaignRun ProcessaCampanhaAutomatica();

} // namespace faunora
