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

// The message answered (lida 1), once its claimed reply went or when there is nothing to send, only
// while it is still the claim of this pass.
void markAnswered(SqlSession& db, const Received& m)
{
    db.execute(QStringLiteral("UPDATE smsRecebido SET lida = 1 WHERE idsmsRecebido = ? AND lida = 2"), {m.id});
}

// In one transaction: the message claimed for this reply (unread for its first reply, answered for a
// later keyword's) with the reply's text and the moment, marked not confirmed until the gateway answers,
// and the coupon of a coupon reply taken; a reply with no coupon left is not sent and the message is
// answered. Nothing when another pass has the message.
std::optional<Reply> prepareReply(SqlSession& db, const Received& m, const Keyword& k, bool first)
{
    Transaction t(db);
    if (db.execute(QStringLiteral("UPDATE smsRecebido SET lida = 2, resposta = ?, envioIniciado = ? WHERE idsmsRecebido = ?"
                                  " AND lida = ?"),
                   {k.resposta, Agora(), m.id, first ? 0 : 1})
        != 1)
        return std::nullopt;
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
    if (!reply.send)
        markAnswered(db, m);
    t.commit();
    return reply;
}

// A reply the gateway did not take: its coupon back in stock and the message, while it is still this
// pass's, unread again before any reply of it went, so a later pass answers it, or answered by the
// replies that went.
void giveBack(SqlSession& db, const Received& m, const Reply& reply, bool first)
{
    if (first)
        db.execute(QStringLiteral("UPDATE smsRecebido SET lida = 0, resposta = NULL, envioIniciado = NULL"
                                  " WHERE idsmsRecebido = ? AND lida = 2"),
                   {m.id});
    else
        markAnswered(db, m);
    if (reply.coupon)
        returnCoupon(db, *reply.coupon, couponMark(m));
}

// Sends a reply and records how it ended (promotions/ClaimedSend.h); whether the gateway took it. One
// the gateway may have delivered without saying so keeps its coupon and lida = 2 (answered, not
// confirmed): no pass answers the message again.
bool sendReply(const Received& m, const Reply& reply, bool first)
{
    const SendResult sent = EnviaSMS(m.telefone, reply.text, envioImediato(), QStringLiteral("00:00"));
    return settleClaimedSend(sent, QStringLiteral("Resposta a %1").arg(m.telefone),
                             {[&](SqlSession& db) { markAnswered(db, m); },
                              [&](SqlSession& db) { giveBack(db, m, reply, first); }, nullptr},
                             QStringLiteral("a mensagem recebida %1 fica como respondida e não confirmada").arg(m.id))
           == SendOutcome::Sent;
}

} // namespace

void nameUnconfirmedReplies()
{
    CentralDb db = dbClientes();
    nameUnconfirmedSends(db, QStringLiteral("Resposta automática de SMS"),
                         QStringLiteral("SELECT idsmsRecebido, telefone, envioIniciado, resposta, COUNT(*) OVER ()"
                                        " FROM smsRecebido WHERE lida = 2 ORDER BY idsmsRecebido DESC"),
                         {}, [](const QSqlQuery& q) {
                             return UnconfirmedSend{QStringLiteral("Resposta à mensagem recebida %1").arg(q.value(0).toString()),
                                                    q.value(1).toString(), unconfirmedSince(q.value(2).toDateTime()), q.value(3).toString()};
                         });
}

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
    nameUnconfirmedReplies();
    const int count = keywordReplyPass();
    if (batchWindow)
        batchWindow->setWindowTitle(keywordReplyCaption(count));
}

} // namespace faunora
