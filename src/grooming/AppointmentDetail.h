#pragma once
// What the appointment detail screen decides without a window: which buttons each status offers,
// the open balance, the number the ready message goes to, and the ready message itself (campaign,
// coupon, closing hour and store phone).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

// The buttons a status disables and enables (the others keep their design state); status 7 also shows
// the new-coupon button. Null and statuses outside 0, 1, 2, 3, 6, 7 change nothing.
struct RegraDeStatus {
    QStringList desabilita, habilita;
    bool mostraNovoCupom = false;
};
RegraDeStatus regraDoStatus(const QVariant& status, int loja);

// Freight + service + knot fee + hydration + other − paid, each box read as a number (empty: 0).
double saldoDoAgendamento(const QString& frete, const QString& servico, const QString& no, const QString& hidratacao,
                          const QString& outros, const QString& pago);
// A box's number as the system writes and reads it ("55", "40,5"); 0 for an empty or unreadable box.
double numeroDaCaixa(const QString& texto);

// The number the ready message goes to: the phone, else the mobile, whichever has one of `digitos`
// as its third character (the first digit after the area code); empty when neither has.
QString numeroParaAviso(const QString& fone, const QString& celular, const QString& digitos);

// The store's closing hour on that day ("19:30"); empty for stores outside 0 to 14.
QString horarioDeFechamento(int loja, const QDate& dia);
// The store's phone (FAUNORA_TELEFONE_LOJA_<n>, n 0 to 14); empty otherwise.
QString telefoneDaLoja(int loja);

// The two built-in ready texts: 1 without a campaign, 2 for a campaign without coupons left.
QString textoProntoPadrao(int qual);
// Fills the placeholders in order, then turns "|" into CR LF.
QString preencheMensagemPronto(QString texto, const QString& cliente, const QString& pet, const QString& fechamento,
                               const QString& telefone, const QString& cupom);

// Sends the ready message for the pet to `celular`: the breed's "SMS_TOSA" campaign, else the store's
// (before a chain-wide one), with one of its coupons; built-in text 1 without a campaign (or when the
// server cannot be read) and text 2 when the campaign has no coupon left. A send the gateway refused
// is tried once more, and its coupon put back when that fails too; a send it may have taken (a
// time-out) is neither tried again nor given back: it is not confirmed (settleFailedSend).
struct ResultadoPronto {
    bool enviado = false;
    bool naoConfirmado = false; // not sent as far as the gateway said, yet it may have gone out
    QString motivo;
    QString texto; // what was sent (or tried)
};
ResultadoPronto EnviaSmsPronto(const QString& celular, const QString& cliente, const QString& pet, const QString& raca,
                               int loja);

} // namespace faunora
