#pragma once
// What a pass records on the row it claimed for a text message (a scheduled campaign message, a
// counted loyalty line, a received message being answered) once the gateway has answered. The write
// is a conditional write on the pass's own row, made only while the row still holds the claim's mark,
// so no server lock is needed for it. It runs on a session of its own, never on the lock's: a lock's
// session never makes its connection again, and the server may have restarted or dropped that
// connection while the gateway took its time. A message whose row stays not confirmed (the gateway
// did not answer in time, or the run stopped between the claim and the answer) may have reached the
// customer and is never sent again; each later run names it in its run log (nameUnconfirmedSends).
#include "core/messaging/SendResult.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>

class QSqlQuery;

namespace faunora {

class SqlSession;

enum class SendOutcome { Sent, NotTaken, MayHaveGone };

// The write of each outcome on the claimed row, run in one transaction; empty where that outcome
// records nothing.
struct ClaimWrites {
    std::function<void(SqlSession&)> sent, notTaken, mayHaveGone;
};

// The one rule after a claimed message was handed to the gateway: a failure is settled by
// settleFailedSend (which logs it), then the outcome's write runs on a new session on
// CnStringClientes. A write that cannot be made is logged, naming the message (`what`) and what its
// row says meanwhile (`rowSays`, such as "a linha 7 fica como não confirmada"; for a commit whose answer
// was lost, which may have written it, what the row says if it did not), and its failure rises.
SendOutcome settleClaimedSend(const SendResult& sent, const QString& what, const ClaimWrites& writes,
                              const QString& rowSays);

// One message a row leaves not confirmed, as the run log names it.
struct UnconfirmedSend {
    QString what;    // "Mensagem agendada 7"
    QString celular; // empty: not recorded
    QString state;   // what is known: "envio iniciado em 18/03/2026 10:00:00, sem confirmação do gateway"
    QString texto;   // the message; empty: not recorded
};

// The moment a send started, as the stored texts and the run log write it ("18/03/2026 10:00:00").
QString sendMoment(const QDateTime& moment);

// What a row of a claimed message says is known when it records only the moment the send started
// (invalid: not recorded): "envio iniciado em 18/03/2026 10:00:00, sem confirmação do gateway".
QString unconfirmedSince(const QDateTime& started);

// The most messages a run names one by one; the rest are counted.
constexpr int kUnconfirmedNamed = 20;

// Writes to the run log, each line beginning with `pass` ("Mensagens de fidelidade"), the messages
// that earlier runs left not confirmed: `select` (with its values `params`) lists them newest first,
// with the count of all of them in its last column (COUNT(*) OVER ()), and the first kUnconfirmedNamed
// are named; `read` makes one of them from its row. Nothing is written when there is none.
void nameUnconfirmedSends(SqlSession& db, const QString& pass, const QString& select, const QVariantList& params,
                          const std::function<UnconfirmedSend(const QSqlQuery&)>& read);

// Counts an outcome into a run's `sent`, `failed` (refused) and `unconfirmed`.
template <class Run>
void countOutcome(Run& run, SendOutcome outcome)
{
    ++(outcome == SendOutcome::Sent ? run.sent : outcome == SendOutcome::NotTaken ? run.failed : run.unconfirmed);
}

} // namespace faunora
