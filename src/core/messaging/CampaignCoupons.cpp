/*
 * Picks the campaign running for this store, claims one coupon code, writes it into the campaign's
 * text and sends that by SMS. The claim comes before the send, so from then on each exit of
 * EnviaCupomCampanha has to settle who owns the code: the customer, the caller or the stock.
 * Without a campaign or a free code it falls back to fixed texts, with no code in the result.
 * Claim and return each run in their own database session, so a failed send is undone by a second
 * step, not by a rollback.
 */
#include "core/messaging/CampaignCoupons.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

#include <optional>

namespace faunora {

namespace {

constexpr QChar CR = QLatin1Char('\r');

struct Campaign {
    QVariant id;
    QString message;
};

std::optional<Campaign> activeCampaign(const QString& tipo)
{
    // A store list is ",3,7,": wrapping it in commas and looking for ",<store>," matches whole
    // entries only, so store 5 never takes store 15's campaign.
    const QString today = Hoje().toString(QStringLiteral("yyyy-MM-dd"));
    CentralDb db = dbClientes();
    // Both date bounds are inclusive, so a campaign that starts and ends today is found. Ascending
    // order puts a store list, which begins with a comma, ahead of a chain-wide number such as 99.
    QSqlQuery q = db.query(
        QStringLiteral("select idcampanha, mensagem, MsgExibe from campanha"
                       " where TipoCampanha like ? and datainicio <= ? and datafinal >= ?"
                       " and (loja > 98 or concat(',', loja, ',') like ?) and ativo = 1"
                       " order by loja asc limit 1"),
        {likeContains(tipo), today, today, QStringLiteral("%,") + QString::number(numLoja) + QStringLiteral(",%")});
    if (!q.next())
        return std::nullopt;
    return Campaign{q.value(0), q.value(1).toString()};
}

// An empty return tells EnviaCupomCampanha to send nothing and report success. Kinds other than
// the two tested here, which are matched exactly, also end that way.
QString greetingWithoutCampaign(const QString& tipo)
{
    const QString signature = QString::fromUtf16(kAssinatura);
    if (tipo == QLatin1String("FIDELIDADE"))
        return QString::fromUtf16(kBoasVindas) + CR + CR + signature;
    if (tipo == QLatin1String("CELULAR") && Parametro[12].toString() != QLatin1String("FIDELIDADE"))
        return QString::fromUtf16(kCelularCadastrado) + CR + CR + signature;
    return QString();
}

CouponSendResult sendText(const QString& celular, const QString& text, const QString& cupom = QString())
{
    CouponSendResult result;
    // Assigns just the SendResult part, so the coupon members keep their empty defaults. The code
    // is filled in on success alone; after a failure the caller decides whose it is.
    static_cast<SendResult&>(result) = EnviaSMS(celular, text, envioImediato(), QStringLiteral("00:00"));
    if (result.ok)
        result.cupom = cupom;
    return result;
}

} // namespace

std::optional<ClaimedCoupon> claimCoupon(const QVariant& campaignId, const QString& cpf)
{
    CentralDb db = dbClientes();
    return claimCoupon(db, campaignId, cpf);
}

void returnCoupon(const ClaimedCoupon& coupon, const QString& cpf)
{
    CentralDb db = dbClientes();
    returnCoupon(db, coupon, cpf);
}

CouponSendResult EnviaCupomCampanha(const QString& tipo, const QString& celular, const QString& cpf,
                                    const QString& observacao, CouponReturn devolucao)
{
    Q_UNUSED(observacao);
    const std::optional<Campaign> campaign = activeCampaign(tipo);
    if (!campaign) {
        const QString text = greetingWithoutCampaign(tipo);
        if (text.isEmpty()) {
            CouponSendResult nothingToSay;
            nothingToSay.ok = true; // the customer was greeted by the sign-up a moment ago
            return nothingToSay;
        }
        return sendText(celular, text);
    }

    QString text = campaign->message;
    text.replace(QLatin1Char('|'), CR);
    const std::optional<ClaimedCoupon> coupon = claimCoupon(campaign->id, cpf);
    // The campaign text is dropped here, because without a code it would go out with the marker
    // still in it.
    if (!coupon)
        return sendText(celular, QString::fromUtf16(kBoasVindas) + CR + QString::fromUtf16(kAssinatura));

    text.replace(QString::fromUtf16(kMarcadorCupom), coupon->cupom);
    text.replace(QLatin1Char('|'), CR);
    CouponSendResult result = sendText(celular, text, coupon->cupom);
    if (result.ok)
        return result;
    // Back into stock only when the gateway surely did not take the message; after a time-out it may
    // have delivered it, and the code stays the customer's: it must not go to a second customer.
    result.cupom = coupon->cupom;
    if (settleFailedSend(result, QStringLiteral("Mensagem com o cupom %1 para %2").arg(coupon->cupom, celular))
        == FailedSend::MayHaveGone)
        return result;
    if (devolucao == CouponReturn::ByCaller) {
        result.heldForCaller = *coupon;
        return result;
    }
    returnCoupon(*coupon, cpf);
    // The code is in stock again and may go to another customer, so the result must not name it.
    result.cupom.clear();
    return result;
}

} // namespace faunora
