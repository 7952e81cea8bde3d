/*
 * Settles what happened to a message handed to the gateway and writes the result on the row
 * claimed for it. settleClaimedSend reduces the gateway's answer to one of three outcomes, picks
 * the caller's write for that outcome and runs it in a transaction on its own session. Messages
 * whose outcome stayed open are listed by nameUnconfirmedSends, which reads rows through the
 * caller's query and only writes to the run log.
 */
#include "promotions/ClaimedSend.h"

#include "core/ProcessContext.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace faunora {

namespace {

SendOutcome outcomeOf(const SendResult& sent, const QString& what)
{
    if (sent)
        return SendOutcome::Sent;
    // Anything other than a definite NotTaken counts as possibly delivered, so a doubtful failure
    // is not reported as a refusal.
    return settleFailedSend(sent, what) == FailedSend::NotTaken ? SendOutcome::NotTaken : SendOutcome::MayHaveGone;
}

QString outcomeInWords(SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Sent:
        return QStringLiteral("entregue ao gateway");
    case SendOutcome::NotTaken:
        return QStringLiteral("recusada pelo gateway");
    case SendOutcome::MayHaveGone:
        break;
    }
    return QStringLiteral("não confirmada");
}

const std::function<void(SqlSession&)>& writeOf(const ClaimWrites& writes, SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Sent:
        return writes.sent;
    case SendOutcome::NotTaken:
        return writes.notTaken;
    case SendOutcome::MayHaveGone:
        break;
    }
    // Returns a reference into `writes`, which must therefore outlive its use.
    return writes.mayHaveGone;
}

// One line of the run log: the message on a single line, as the gateway got it.
QString unconfirmedLine(const QString& pass, const UnconfirmedSend& m)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QString para = m.celular.isEmpty() ? QStringLiteral("celular não registrado") : m.celular;
    const QString texto = m.texto.isEmpty() ? QStringLiteral("texto não registrado")
                                            : QLatin1Char('"') + QString(m.texto).replace(lineBreaks, QStringLiteral(" ")) + QLatin1Char('"');
    // All values go into one arg call, so a "%1" inside the customer's text is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2 para %3, %4: %5").arg(pass, m.what, para, m.state, texto);
}

} // namespace

QString sendMoment(const QDateTime& moment) { return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString unconfirmedSince(const QDateTime& started)
{
    return started.isValid() ? QStringLiteral("envio iniciado em %1, sem confirmação do gateway").arg(sendMoment(started))
                             : QStringLiteral("sem confirmação do gateway");
}

void nameUnconfirmedSends(SqlSession& db, const QString& pass, const QString& select, const QVariantList& params,
                          const std::function<UnconfirmedSend(const QSqlQuery&)>& read)
{
    // The limit is bound last, after the caller's own values, so `select` must end where a LIMIT
    // clause can follow.
    QSqlQuery q = db.query(select + QStringLiteral(" LIMIT ?"), params + QVariantList{kUnconfirmedNamed});
    qint64 all = 0;
    QStringList lines;
    while (q.next()) {
        // The window count is taken before LIMIT applies, so every row carries the full total:
        // with 25 open messages, 20 are named and the closing line says 5 more.
        all = q.value(q.record().count() - 1).toLongLong();
        lines << unconfirmedLine(pass, read(q));
    }
    if (lines.isEmpty())
        return;
    // The lines were collected first so that this total can precede them.
    writeRunLog(QStringLiteral("%1: %2 mensagem(ns) não confirmada(s) por execuções anteriores: podem ter chegado ao cliente"
                               " e não são enviadas de novo.")
                    .arg(pass)
                    .arg(all));
    for (const QString& line : lines)
        writeRunLog(line);
    if (all > lines.size())
        writeRunLog(QStringLiteral("%1: e mais %2 não confirmada(s), mais antigas.").arg(pass).arg(all - lines.size()));
}

SendOutcome settleClaimedSend(const SendResult& sent, const QString& what, const ClaimWrites& writes,
                              const QString& rowSays)
{
    const SendOutcome outcome = outcomeOf(sent, what);
    const std::function<void(SqlSession&)>& write = writeOf(writes, outcome);
    // An outcome with no write opens no session; the row keeps what the claim put there.
    if (!write)
        return outcome;
    try {
        CentralDb db = dbClientes();
        Transaction t(db);
        write(db);
        // Only a commit that returns lets the outcome reach the caller; a DbError is logged below
        // and rethrown, so the caller gets the exception in place of an outcome, even if the
        // message was sent.
        t.commit();
    } catch (const DbError& e) {
        // A commit whose answer was lost may have written the outcome: the log does not say it did not.
        const QString written = e.mayHaveRun() ? QStringLiteral("mas o servidor não confirmou a gravação disso")
                                               : QStringLiteral("mas isso não pôde ser gravado");
        writeRunLog(QStringLiteral("%1: %2, %3 (%4); %5%6.")
                        .arg(what, outcomeInWords(outcome), written, e.text().trimmed(),
                             e.mayHaveRun() ? QStringLiteral("se não foi gravado, ") : QString(), rowSays));
        throw;
    }
    return outcome;
}

} // namespace faunora
