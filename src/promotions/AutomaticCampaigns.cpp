#include "promotions/AutomaticCampaigns.h"

#include "core/ProcessContext.h"
#include "core/messaging/CampaignCoupons.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/CouponClaim.h"
#include "core/screens/RefusedInput.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/NamedLock.h"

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

QList<Purchase> listedPurchases(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idcampanhaAutomatica, idcampanhaCupom, intervaloDias, SMS, Celular,"
                                          " idCupomFiscal, CPF, DataHora FROM vw_campanhaAutomatica"));
    QList<Purchase> all;
    while (q.next())
        all << Purchase{q.value(0), q.value(1), q.value(2).toInt(), q.value(3).toString(), q.value(4).toString(),
                        q.value(6).toString(), q.value(5), q.value(7).toDateTime()};
    return all;
}

// The purchase's message scheduled (with a coupon) or the waiting one moved, the campaign's count
// and the watermark, all together, while the run's lock is still its own.
void schedule(SqlSession& db, const NamedLock& turn, const Purchase& p, AutomaticCampaignRun& run)
{
    if (!p.dataHora.isValid())
        throw RefusedInput(QStringLiteral("A compra do cupom fiscal %1 não tem data.").arg(p.idCupomFiscal.toString()));
    const QDateTime moment = automaticMessageMoment(p.dataHora, p.intervaloDias);
    turn.confirm();
    Transaction t(db);
    const int waiting = db.scalar(QStringLiteral("SELECT COUNT(*) FROM agendaSMS WHERE idCampanhaAutomatica = ?"
                                                 " AND celular = ? AND enviado = 0"),
                                  {p.campanha, p.celular})
                            .toInt();
    if (waiting > 0) {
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
    db.execute(QStringLiteral("INSERT INTO campanhaAutomaticaConfig (idConfig, ultimoIdCupomFiscal) VALUES (1, ?)"
                              " ON DUPLICATE KEY UPDATE ultimoIdCupomFiscal = VALUES(ultimoIdCupomFiscal)"),
               {p.idCupomFiscal});
    t.commit();
}

void sendDue(SqlSession& db, const NamedLock& turn, AutomaticCampaignRun& run)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idAgendaSMS, dataEnvio, celular, SMS FROM agendaSMS"
                                          " WHERE enviado = 0 AND dataEnvio <= ? ORDER BY idAgendaSMS"),
                           {Agora().addDays(1)});
    struct Due {
        QVariant id;
        QDateTime moment;
        QString celular, sms;
    };
    QList<Due> due;
    while (q.next())
        due << Due{q.value(0), q.value(1).toDateTime(), q.value(2).toString(), q.value(3).toString()};
    for (const Due& d : due) {
        // Claimed first: a message is handed over once.
        turn.confirm();
        if (db.execute(QStringLiteral("UPDATE agendaSMS SET enviado = 1 WHERE idAgendaSMS = ? AND enviado = 0"), {d.id}) != 1)
            continue;
        QString text = d.sms;
        text.replace(u'|', QStringLiteral("\r\n"));
        const SendResult sent = EnviaSMS(d.celular, text, d.moment.date(), d.moment.time().toString(QStringLiteral("HH:mm:ss")),
                                         d.id.toString(), true);
        if (sent) {
            ++run.sent;
            continue;
        }
        const QString what = QStringLiteral("Mensagem agendada %1 para %2").arg(d.id.toString(), d.celular);
        const bool notTaken = settleFailedSend(sent, what) == FailedSend::NotTaken;
        // The send may have taken long enough for the connection to go.
        turn.confirm(QStringLiteral("A mensagem agendada %1 ficou marcada como enviada%2.")
                         .arg(d.id.toString(), notTaken ? QStringLiteral(", mas o gateway a recusou") : QString()));
        if (notTaken) {
            db.execute(QStringLiteral("UPDATE agendaSMS SET enviado = 0 WHERE idAgendaSMS = ?"), {d.id});
            ++run.failed;
        } else {
            // Handed over, perhaps delivered: it stays sent, marked, and no run sends it again.
            db.execute(QStringLiteral("UPDATE agendaSMS SET resposta = ? WHERE idAgendaSMS = ?"),
                       {QString::fromUtf16(kEnvioNaoConfirmado), d.id});
            ++run.unconfirmed;
        }
    }
}

} // namespace

QDateTime automaticMessageMoment(const QDateTime& compra, int intervaloDias)
{
    return QDateTime(compra.date().addDays(intervaloDias), QTime(9, 30));
}

AutomaticCampaignRun ProcessaCampanhaAutomatica()
{
    CentralDb db = dbClientes();
    // Runs on two computers at once take their turns: one message and one coupon per purchase.
    const NamedLock turn(db, QStringLiteral("faunora.campanhaAutomatica"), kRunWaitSeconds,
                         QStringLiteral("Campanha automática"));
    AutomaticCampaignRun run;
    for (const Purchase& p : listedPurchases(db))
        schedule(db, turn, p, run);
    sendDue(db, turn, run);
    return run;
}

} // namespace faunora
