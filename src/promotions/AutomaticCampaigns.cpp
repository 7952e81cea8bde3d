#include "promotions/AutomaticCampaigns.h"

#include "core/ProcessContext.h"
#include "core/messaging/CampaignCoupons.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/CouponClaim.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/NamedLock.h"
#include "promotions/ClaimedSend.h"
#include "promotions/ReceiptProgress.h"

#include <QSqlQuery>

namespace faunora {

namespace {

constexpr int kRunWaitSeconds = 600;

struct Purchase {
    QVariant campanha, campanhaCupom;
    int intervaloDias = 0;
    QString sms, celular, cpf;
    QVariant idCupomFiscal;
    QDateTime dataHora;
};

// In receipt order, so that the watermark passes a receipt only with its last campaign.
QList<Purchase> listedPurchases(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idcampanhaAutomatica, idcampanhaCupom, intervaloDias, SMS, Celular,"
                                          " idCupomFiscal, CPF, DataHora FROM vw_campanhaAutomatica"
                                          " ORDER BY idCupomFiscal, idcampanhaAutomatica"));
    QList<Purchase> all;
    while (q.next())
        all << Purchase{q.value(0), q.value(1), q.value(2).toInt(), q.value(3).toString(), q.value(4).toString(),
                        q.value(6).toString(), q.value(5), q.value(7).toDateTime()};
    return all;
}

// The purchase's message scheduled with a coupon, or the one waiting for the campaign and phone moved.
// The campaign's row locked by this transaction, then whether a message of the campaign waits for the
// phone, read as it stands: every writer of a waiting message takes that row first (the scheduling and
// the give-back of a refused message, which may run on two computers once a run's lock went), so one
// message at most waits whatever the runs' locks do.
bool messageWaits(SqlSession& db, const QVariant& campanha, const QString& celular)
{
    db.scalar(QStringLiteral("SELECT idcampanhaAutomatica FROM campanhaAutomatica WHERE idcampanhaAutomatica = ?"
                             " FOR UPDATE"),
              {campanha});
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM agendaSMS WHERE idCampanhaAutomatica = ? AND celular = ?"
                                    " AND enviado = 0 LOCK IN SHARE MODE"),
                     {campanha, celular})
               .toInt()
        > 0;
}

void scheduleMessage(SqlSession& db, const Purchase& p, const QDateTime& moment, AutomaticCampaignRun& run)
{
    if (messageWaits(db, p.campanha, p.celular)) {
        db.execute(QStringLiteral("UPDATE agendaSMS SET dataEnvio = ? WHERE idCampanhaAutomatica = ? AND celular = ?"
                                  " AND enviado = 0"),
                   {moment, p.campanha, p.celular});
        ++run.postponed;
    } else if (const std::optional<ClaimedCoupon> coupon = claimCoupon(db, p.campanhaCupom, p.cpf)) {
        QString text = p.sms;
        text.replace(QString::fromUtf16(kMarcadorCupom), coupon->cupom);
        db.execute(QStringLiteral("INSERT INTO agendaSMS (idAgendaSMS, dataEnvio, idCampanhaAutomatica, celular, SMS,"
                                  " enviado, resposta) VALUES (NULL, ?, ?, ?, ?, 0, '')"),
                   {moment, p.campanha, p.celular, text});
        db.execute(QStringLiteral("UPDATE campanhaAutomatica SET quantidade = quantidade - 1 WHERE idcampanhaAutomatica = ?"),
                   {p.campanha});
        ++run.scheduled;
    } else {
        ++run.withoutCoupon;
    }
}

// One transaction: the purchase's key and its message (unless handled before) and, with the receipt's
// last campaign, the watermark past the receipt; while the run's lock is still its own.
void schedule(SqlSession& db, const NamedLock& turn, const Purchase& p, bool closesReceipt, AutomaticCampaignRun& run)
{
    if (!p.dataHora.isValid())
        throw RefusedInput(QStringLiteral("A compra do cupom fiscal %1 não tem data.").arg(p.idCupomFiscal.toString()));
    const QDateTime moment = automaticMessageMoment(p.dataHora, p.intervaloDias);
    turn.confirm();
    Transaction t(db);
    if (insertOnce(db, QStringLiteral("INSERT INTO campanhaAutomaticaCompra (idCupomFiscal, idcampanhaAutomatica)"
                                      " VALUES (?, ?)"),
                   {p.idCupomFiscal, p.campanha}))
        scheduleMessage(db, p, moment, run);
    else
        ++run.alreadyHandled;
    if (closesReceipt)
        passReceipt(db, Watermark::Campaigns, p.idCupomFiscal);
    t.commit();
}

struct Due {
    QVariant id, campanha;
    QDateTime moment;
    QString celular, sms;
    QDateTime claimed; // when this run claimed it
};

QList<Due> dueMessages(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idAgendaSMS, idCampanhaAutomatica, dataEnvio, celular, SMS FROM agendaSMS"
                                          " WHERE enviado = 0 AND dataEnvio <= ? ORDER BY idAgendaSMS"),
                           {Agora().addDays(1)});
    QList<Due> due;
    while (q.next())
        due << Due{q.value(0), q.value(1), q.value(2).toDateTime(), q.value(3).toString(), q.value(4).toString(), QDateTime()};
    return due;
}

// A write on a claimed message, only while it is still this run's claim waiting for the gateway's answer.
void writeClaimed(SqlSession& db, const Due& d, const QString& set, const QVariantList& values = {})
{
    db.execute(QStringLiteral("UPDATE agendaSMS SET %1 WHERE idAgendaSMS = ? AND enviado = 1 AND resposta = ?").arg(set),
               values + QVariantList{d.id, envioIniciadoSemResposta(d.claimed)});
}

// A refused message waits again, with its coupon, unless another of its campaign waits for the phone.
void giveBack(SqlSession& db, const Due& d)
{
    if (messageWaits(db, d.campanha, d.celular))
        writeClaimed(db, d, QStringLiteral("resposta = ?"), {QString::fromUtf16(kRecusadaOutraAguarda)});
    else
        writeClaimed(db, d, QStringLiteral("enviado = 0, resposta = ''"));
}

void sendClaimed(const Due& d, AutomaticCampaignRun& run)
{
    QString text = d.sms;
    text.replace(u'|', QStringLiteral("\r\n"));
    const SendResult sent = EnviaSMS(d.celular, text, d.moment.date(), d.moment.time().toString(QStringLiteral("HH:mm:ss")),
                                     d.id.toString(), true);
    const QString what = QStringLiteral("Mensagem agendada %1 para %2").arg(d.id.toString(), d.celular);
    const QString rowSays =
        QStringLiteral("a mensagem agendada %1 fica como enviada e não confirmada, e não será enviada de novo")
            .arg(d.id.toString());
    // Taken: the mark goes. Refused: back to waiting, with its coupon, for a later run (giveBack). No
    // answer in time: it may have gone, and the mark says so.
    countOutcome(run, settleClaimedSend(sent, what,
                                        {[&d](SqlSession& db) { writeClaimed(db, d, QStringLiteral("resposta = ''")); },
                                         [&d](SqlSession& db) { giveBack(db, d); },
                                         [&d](SqlSession& db) {
                                             writeClaimed(db, d, QStringLiteral("resposta = ?"), {envioSemRespostaATempo(d.claimed)});
                                         }},
                                        rowSays));
}

void sendDue(SqlSession& db, const NamedLock& turn, AutomaticCampaignRun& run)
{
    for (Due& d : dueMessages(db)) {
        turn.confirm();
        // Claimed first, marked not confirmed with the moment of its send until the gateway answers: a
        // message is handed over once, and one whose run stopped during its send is never taken for
        // unsent nor said to have had no answer in time.
        d.claimed = Agora();
        if (db.execute(QStringLiteral("UPDATE agendaSMS SET enviado = 1, resposta = ? WHERE idAgendaSMS = ?"
                                      " AND enviado = 0"),
                       {envioIniciadoSemResposta(d.claimed), d.id})
            != 1)
            continue;
        sendClaimed(d, run);
    }
}

// The messages that earlier runs left sent and not confirmed, named in the run log.
void nameUnconfirmedScheduled(SqlSession& db)
{
    nameUnconfirmedSends(db, QStringLiteral("Campanha automática"),
                         QStringLiteral("SELECT idAgendaSMS, celular, resposta, SMS, COUNT(*) OVER () FROM agendaSMS"
                                        " WHERE enviado = 1 AND resposta LIKE 'NAO CONFIRMADO:%' ORDER BY idAgendaSMS DESC"),
                         {}, [](const QSqlQuery& q) {
                             return UnconfirmedSend{QStringLiteral("Mensagem agendada %1").arg(q.value(0).toString()),
                                                    q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
                         });
}

} // namespace

QString envioIniciadoSemResposta(const QDateTime& inicio)
{
    return QStringLiteral("NAO CONFIRMADO: envio iniciado em %1, sem resposta registrada").arg(sendMoment(inicio));
}

QString envioSemRespostaATempo(const QDateTime& inicio)
{
    return QString::fromUtf16(kEnvioNaoConfirmado) + QStringLiteral(" (envio iniciado em %1)").arg(sendMoment(inicio));
}

QDateTime automaticMessageMoment(const QDateTime& compra, int intervaloDias)
{
    return QDateTime(compra.date().addDays(intervaloDias), QTime(9, 30));
}

AutomaticCampaignRun ProcessaCampanhaAutomatica()
{
    CentralDb db = dbClientes();
    // Runs on two computers at once take their turns, so they do not work on the same purchases; each
    // purchase and each message is handled once by its own key or claim whatever happens.
    const NamedLock turn(db, QStringLiteral("faunora.campanhaAutomatica"), kRunWaitSeconds,
                         QStringLiteral("Campanha automática"));
    nameUnconfirmedScheduled(db);
    AutomaticCampaignRun run;
    const QList<Purchase> purchases = listedPurchases(db);
    for (qsizetype i = 0; i < purchases.size(); ++i)
        schedule(db, turn, purchases[i], closesItsReceipt(purchases, i), run);
    sendDue(db, turn, run);
    return run;
}

} // namespace faunora
