#include "core/routines/CouponClaim.h"

#include "core/routines/SaveKey.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "platform/SqlSession.h"

#include <QMutex>

namespace faunora {

namespace {

// A mark sent outside a transaction whose answer never came: the code may be marked sent, and the
// message that was to carry it never went. Kept by the process until the server answers again.
struct LostClaim {
    ClaimedCoupon coupon;
    QString key;
};

QMutex lostClaimsMutex;
QList<LostClaim> lostClaims;

void noteLostClaim(const LostClaim& lost)
{
    {
        const QMutexLocker lock(&lostClaimsMutex);
        lostClaims << lost;
    }
    writeRunLog(QStringLiteral("Cupom %1: o servidor não respondeu à marcação do envio, e nenhuma mensagem o levou; ele "
                               "volta ao estoque na próxima marcação de cupom, se a marcação tiver sido gravada.")
                    .arg(lost.coupon.cupom));
}

// Puts back in stock each code whose mark's answer was lost, while it still carries that mark: no
// message carried it. A failure leaves the rest for the next claim.
void giveBackLostClaims(SqlSession& db)
{
    QList<LostClaim> pending;
    {
        const QMutexLocker lock(&lostClaimsMutex);
        pending = lostClaims;
    }
    for (const LostClaim& lost : std::as_const(pending)) {
        const int back = db.execute(QStringLiteral("update cupons set enviado = 0, cpf = ?, chaveEnvio = NULL"
                                                   " where cupom = ? and enviado = 1 and chaveEnvio = ?"),
                                    {lost.coupon.previousCpf, lost.coupon.cupom, lost.key});
        {
            const QMutexLocker lock(&lostClaimsMutex);
            lostClaims.removeIf([&](const LostClaim& l) { return l.key == lost.key; });
        }
        if (back > 0)
            writeRunLog(QStringLiteral("Cupom %1 devolvido ao estoque: sua marcação de envio ficou sem resposta do "
                                       "servidor e nenhuma mensagem o levou.")
                            .arg(lost.coupon.cupom));
    }
}

// Marks one code sent under `key`; 1 when this call won it.
int markSent(SqlSession& db, const ClaimedCoupon& candidate, const QVariant& cpf, const QString& key)
{
    try {
        return cpf.isValid()
            ? db.execute(QStringLiteral("update cupons set enviado = 1, cpf = ?, chaveEnvio = ? where cupom = ? and enviado = 0"),
                         {cpf, key, candidate.cupom})
            : db.execute(QStringLiteral("update cupons set enviado = 1, chaveEnvio = ? where cupom = ? and enviado = 0"),
                         {key, candidate.cupom});
    } catch (const DbError& e) {
        if (e.mayHaveRun())
            noteLostClaim({candidate, key});
        throw;
    }
}

} // namespace

std::optional<ClaimedCoupon> claimCoupon(SqlSession& db, const QVariant& campaignId, const QVariant& cpf)
{
    // Only a mark outside a transaction can be lost with its answer; inside one it goes with it.
    if (!db.inTransaction())
        giveBackLostClaims(db);
    for (int attempt = 0; attempt < 20; ++attempt) {
        QSqlQuery q = db.query(
            QStringLiteral("select cupom, cpf from cupons where idcampanha = ? and enviado = 0 limit 1"), {campaignId});
        if (!q.next())
            return std::nullopt;
        const ClaimedCoupon candidate{q.value(0).toString(), q.value(1)};
        if (markSent(db, candidate, cpf, newSaveKey()) == 1)
            return candidate;
    }
    return std::nullopt;
}

void returnCoupon(SqlSession& db, const ClaimedCoupon& coupon, const QVariant& cpf)
{
    db.execute(QStringLiteral("update cupons set enviado = 0, cpf = ?, chaveEnvio = NULL where cupom = ? and enviado = 1"
                              " and cpf = ?"),
               {coupon.previousCpf, coupon.cupom, cpf});
}

} // namespace faunora
