#include "core/routines/CouponClaim.h"

#include "platform/SqlSession.h"

namespace faunora {

std::optional<ClaimedCoupon> claimCoupon(SqlSession& db, const QVariant& campaignId, const QVariant& cpf)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QSqlQuery q = db.query(
            QStringLiteral("select cupom, cpf from cupons where idcampanha = ? and enviado = 0 limit 1"), {campaignId});
        if (!q.next())
            return std::nullopt;
        const ClaimedCoupon candidate{q.value(0).toString(), q.value(1)};
        const int won = cpf.isValid()
            ? db.execute(QStringLiteral("update cupons set enviado = 1, cpf = ? where cupom = ? and enviado = 0"),
                         {cpf, candidate.cupom})
            : db.execute(QStringLiteral("update cupons set enviado = 1 where cupom = ? and enviado = 0"), {candidate.cupom});
        if (won == 1)
            return candidate;
    }
    return std::nullopt;
}

void returnCoupon(SqlSession& db, const ClaimedCoupon& coupon, const QVariant& cpf)
{
    db.execute(QStringLiteral("update cupons set enviado = 0, cpf = ? where cupom = ? and enviado = 1 and cpf = ?"),
               {coupon.previousCpf, coupon.cupom, cpf});
}

} // namespace faunora
