#pragma once
// The greeting text message of a loyalty sign-up or a mobile-number opt-in at the kiosk, with one
// coupon code of the campaign of that kind running in this store.
#include "core/messaging/SendResult.h"
#include "core/routines/CouponClaim.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

// Who puts a claimed code back in stock when its text message surely did not go out: the send itself,
// or the caller, that has another message to carry the code (the kiosk's welcome mail).
enum class CouponReturn { WhenNotSent, ByCaller };

// The outcome of EnviaCupomCampanha: whether the message went out, and the code that is the customer's
// (empty when none is): the one the message carried or may have carried, or, with CouponReturn::
// ByCaller, the one it surely did not carry, then also in `heldForCaller`, for the caller to give back
// unless its other message carries it.
struct [[nodiscard]] CouponSendResult : SendResult {
    QString cupom;
    std::optional<ClaimedCoupon> heldForCaller;
};

// Fixed texts of the greeting.
inline const char16_t* const kBoasVindas
    = u"Bem Vindo ao programa de fidelidade Faunora! Informe seu CPF ao caixa para ter vantagens exclusivas.";
inline const char16_t* const kAssinatura = u"Faunora - #fidelidadeQueAjuda";
inline const char16_t* const kCelularCadastrado = u"Faunora - Celular cadastrado com sucesso! ";
inline const char16_t* const kMarcadorCupom = u"XXX.XXX.XXX-X";

// One unsent code of a campaign taken for `cpf` (marked sent, `cpf` written) in a session of its own
// (core/routines/CouponClaim.h claims inside the caller's); nothing when the campaign has no unsent
// code. Database failures rise.
std::optional<ClaimedCoupon> claimCoupon(const QVariant& campaignId, const QString& cpf);
// Puts a claimed code back in stock (its send failed).
void returnCoupon(const ClaimedCoupon& coupon, const QString& cpf);

// Kind "FIDELIDADE" or "CELULAR". Finds the active campaign of the kind for `numLoja` today (a
// campaign listing this store wins over a chain-wide one), claims one of its unsent codes for the
// CPF (one statement that only one caller can win), puts it into the campaign text and sends it to
// the number. A send that the gateway surely did not take (connection refused, an error status) puts
// the code back in stock (or, with CouponReturn::ByCaller, leaves that to the caller); after a time-out
// the code stays claimed (the gateway may have delivered it) and the run log says so. Without a campaign or a code a fixed
// welcome text is sent instead and no code is returned; with nothing to say (kind "CELULAR" right
// after a loyalty sign-up, Parametro(12) = "FIDELIDADE") nothing is sent and the result is a success.
// Database failures rise as DbError.
CouponSendResult EnviaCupomCampanha(const QString& tipo, const QString& celular, const QString& cpf,
                                    const QString& observacao = QString(),
                                    CouponReturn devolucao = CouponReturn::WhenNotSent);

} // namespace faunora
