#pragma once
// The outcome of handing something to an outside peer (a text-message gateway, the mail server):
// either it was taken, or it was not and `reason` says why. Callers must look at it.
#include <QString>

namespace faunora {

struct [[nodiscard]] SendResult {
    bool ok = false;
    QString reason; // why it failed; empty on success
    QString reply;  // the peer's answer where it gives one (the second gateway's answer text)
    bool uncertain = false; // failed, yet the peer may have taken it (a time-out or a lost answer after sending)

    explicit operator bool() const { return ok; }

    static SendResult success(const QString& reply = QString()) { return {true, QString(), reply}; }
    static SendResult failure(const QString& reason, const QString& reply = QString())
    {
        return {false, reason, reply};
    }
};

// The one rule for a message that failed to go, wherever a second copy or a second coupon would harm:
// - NotTaken: the peer surely did not take it (refused, an error status, no connection): the caller
//   gives back what the message handed out (its coupon) and may send the message again later;
// - MayHaveGone: it may have gone out (a time-out or a lost answer after the request went out): the
//   caller keeps the coupon claimed and marks the message as not confirmed, and it is never sent
//   again automatically.
// The run log says which, with `what` naming the message ("Resposta a 11911112222").
enum class FailedSend { NotTaken, MayHaveGone };
FailedSend settleFailedSend(const SendResult& result, const QString& what);

} // namespace faunora
