#include "promotions/KeywordReply.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/CouponClaim.h"
#include "platform/Clock.h"
#include "promotions/ClaimedSend.h"

#include <QSqlQuery>
#include <QWidget>

namespace faunora {

namespace {

const QString kCouponPlaceholder = QStringLiteral("xxx.xxx.xxx-x");
const QString kAlreadyUsed
    = QStringLiteral("FAUNORA informa - esse numero de celular ja foi utilizado para essa campanha.");

struct Received {
    int id;
    QString telefone, mensagem;
};

struct Keyword {
    int id;
    QVariant palavra; // NULL matches nothing
    QString resposta;
    bool matches(const QString& mensagem) const
    {
        return !palavra.isNull() && mensagem.toUpper().contains(palavra.toString(), Qt::CaseSensitive);
    }
};

struct Reply {
    QString text;
    std::optional<ClaimedCoupon> coupon;
    bool send = true; // false: a coupon reply with no coupon left
};

QList<Received> unreadMessages(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idsmsRecebido, telefone, mensagem FROM smsRecebido"
                                          " WHERE lida = 0 AND mensagem LIKE 'pet%' ORDER BY data DESC"));
    QList<Received> all;
    while (q.next())
        all << Received{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return all;
}

QList<Keyword> keywords(SqlSession& db)
{
    QSqlQuery q = db.query(
        QStringLiteral("SELECT idsmsPalavraChave, palavraChave, RESPOSTA FROM smsPalavraChave ORDER BY idsmsPalavraChave"));
    QList<Keyword> all;
    while (q.next())
        all << Keyword{q.value(0).toInt(), q.value(1), q.value(2).toString()};
    return all;
}

QString couponMark(const Received& m) { return QStringLiteral("C") + m.telefone; }

// In one transaction: the message claimed (its first reply) or its reply text rewritten (a later
// keyword), and the coupon of a coupon reply taken. Nothing when another pass has the message.
std::optional<Reply> prepareReply(SqlSession& db, const Received& m, const Keyword& k, bool first)
{
    Transaction t(db);
    if (first) {
        if (db.execute(QStringLiteral("UPDATE smsRecebido SET lida = 1, resposta = ? WHERE idsmsRecebido = ? AND lida = 0"),
                       {k.resposta, m.id}) != 1)
            return std::nullopt;
    } else {
        db.execute(QStringLiteral("UPDATE smsRecebido SET resposta = ? WHERE idsmsRecebido = ?"), {k.resposta, m.id});
    }
    Reply reply{k.resposta, std::nullopt, true};
    if (k.resposta.contains(kCouponPlaceholder)) {
        // One coupon per phone and campaign, also between passes running at once.
        db.query(QStringLiteral("SELECT idsmsPalavraChave FROM smsPalavraChave WHERE idsmsPalavraChave = ? FOR UPDATE"),
                 {k.id});
        const int given = db.scalar(QStringLiteral("SELECT COUNT(*) FROM cupons WHERE cpf = ? AND idcampanha = ?"),
                                    {couponMark(m), k.id})
                              .toInt();
        if (given > 0)
            reply.text = kAlreadyUsed;
        else if ((reply.coupon = claimCoupon(db, k.id, couponMark(m))))
            reply.text.replace(kCouponPlaceholder, reply.coupon->cupom);
        else
            reply.send = false;
    }
    t.commit();
    return reply;
}

// A reply the gateway did not take: its coupon back in stock and, before any reply of the message
// went, the message unread again while it is still this pass's, so a later pass answers it.
void giveBack(SqlSession& db, const Received& m, const Reply& reply, bool first)
{
    if (first)
        db.execute(QStringLiteral("UPDATE smsRecebido SET lida = 0, resposta = NULL WHERE idsmsRecebido = ? AND lida = 1"),
                   {m.id});
    if (reply.coupon)
        returnCoupon(db, *reply.coupon, couponMark(m));
}

// A reply the gateway may have delivered without saying so: the message keeps its coupon, is marked
// lida = 2 (answered, not confirmed) and no pass answers it again.
void markUnconfirmed(SqlSession& db, const Received& m)
{
    db.execute(QStringLiteral("UPDATE smsRecebido SET lida = 2 WHERE idsmsRecebido = ? AND lida = 1"), {m.id});
}

// Sends a reply and records how it ended (promotions/ClaimedSend.h); whether the gateway took it.
bool sendReply(const Received& m, const Reply& reply, bool first)
{
    const SendResult sent = EnviaSMS(m.telefone, reply.text, envioImediato(), QStringLiteral("00:00"));
    return settleClaimedSend(sent, QStringLiteral("Resposta a %1").arg(m.telefone),
                             {nullptr, [&](SqlSession& db) { giveBack(db, m, reply, first); },
                              [&](SqlSession& db) { markUnconfirmed(db, m); }},
                             QStringLiteral("a mensagem recebida %1 fica como respondida").arg(m.id))
           == SendOutcome::Sent;
}

} // namespace

int keywordReplyPass()
{
    CentralDb db = dbClientes();
    const QList<Received> messages = unreadMessages(db);
    const QList<Keyword> words = keywords(db);
    int count = 0;
    for (const Received& m : messages) {
        bool first = true;
        for (const Keyword& k : words) {
            if (!k.matches(m.mensagem))
                continue;
            const std::optional<Reply> reply = prepareReply(db, m, k, first);
            if (!reply)
                break; // another pass answers this message
            if (reply->send && !sendReply(m, *reply, first))
                break;
            first = false;
            ++count;
        }
    }
    return count;
}

QString keywordReplyCaption(qint64 count)
{
    return Agora().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + QString::number(count)
           + QStringLiteral(" Respostas Enviadas");
}

void RespondeSMSPalavraChave(QWidget* batchWindow)
{
    const int count = keywordReplyPass();
    if (batchWindow)
        batchWindow->setWindowTitle(keywordReplyCaption(count));
}

} // namespace faunora
