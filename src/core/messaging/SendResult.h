#pragma once
// The outcome of handing something to an outside peer (a text-message gateway, the mail server):
// either it was taken, or it was not and `reason` says why. Callers must look at it.
#include <QString>

namespace faunora {

struct [[nodiscard]] SendResult {
    bool ok = false;
    QString reason; // why it failed; empty on success
    QString reply;  // the peer's answer where it gives one (the second gateway's answer text)
    bool uncertain = false; // failed, yet the peer may have taken it (a time-out after sending)

    explicit operator bool() const { return ok; }

    static SendResult success(const QString& reply = QString()) { return {true, QString(), reply}; }
    static SendResult failure(const QString& reason, const QString& reply = QString())
    {
        return {false, reason, reply};
    }
};

} // namespace faunora
