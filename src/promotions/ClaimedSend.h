#pragma once
// What a pass records on the row it claimed for a text message (a scheduled campaign message, a
// counted loyalty line, a received message being answered) once the gateway has answered. The write
// is a conditional write on the pass's own row, made only while the row still holds the claim's mark,
// so no server lock is needed for it. It runs on a session of its own, never on the lock's: a lock's
// session never makes its connection again, and the server may have restarted or dropped that
// connection while the gateway took its time.
#include "core/messaging/SendResult.h"

#include <QString>
#include <functional>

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
// row says meanwhile (`rowSays`, such as "a linha 7 fica como não confirmada"), and its failure rises.
SendOutcome settleClaimedSend(const SendResult& sent, const QString& what, const ClaimWrites& writes,
                              const QString& rowSays);

// Counts an outcome into a run's `sent`, `failed` (refused) and `unconfirmed`.
template <class Run>
void countOutcome(Run& run, SendOutcome outcome)
{
    ++(outcome == SendOutcome::Sent ? run.sent : outcome == SendOutcome::NotTaken ? run.failed : run.unconfirmed);
}

} // namespace faunora
