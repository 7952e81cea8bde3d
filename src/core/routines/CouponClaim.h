#pragma once
// Handing out one pre-generated coupon code of a campaign (table cupons): the kiosk's greeting
// messages, the unattended text messages and the discount requests all claim codes through here.
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

class SqlSession;

struct ClaimedCoupon {
    QString cupom;
    QVariant previousCpf; // the code's CPF before the claim, for putting it back
};

// Takes one unsent code of the campaign in the caller's session (and its transaction, so that what
// the caller writes with it lands with the claim or not at all) and marks it handed out, recording
// the CPF when one is given. The update wins only while the code is still unsent, so two callers at
// the same moment never get the same code; a lost race moves on to another code. Nothing when the
// campaign has no code left. Each mark carries a key made before it is sent: a mark sent outside a
// transaction whose answer never came (the code may be marked sent, and surely went in no message)
// is kept by the process, and the next claim outside a transaction first puts that code back in
// stock, only while it still carries that mark (logged both times).
std::optional<ClaimedCoupon> claimCoupon(SqlSession& db, const QVariant& campaignId, const QVariant& cpf = QVariant());

// Puts a claimed code back in stock in the caller's session (its message was not sent): unsent again
// with its former CPF, while it still carries the claim's CPF.
void returnCoupon(SqlSession& db, const ClaimedCoupon& coupon, const QVariant& cpf);

} // namespace faunora
