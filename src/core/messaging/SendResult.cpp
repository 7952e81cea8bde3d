/*
 * Logs a failed send and reduces it to the two cases callers act on. Only the uncertain flag
 * decides; ok is not looked at, so pass failures only.
 */
#include "core/messaging/SendResult.h"

#include "platform/MsgBox.h"

namespace faunora {

FailedSend settleFailedSend(const SendResult& result, const QString& what)
{
    if (result.uncertain) {
        writeRunLog(QStringLiteral("%1: não confirmada, o gateway não respondeu e pode ter entregue a mensagem (%2);"
                                   " ela não será enviada de novo automaticamente.")
                        .arg(what, result.reason));
        return FailedSend::MayHaveGone;
    }
    writeRunLog(QStringLiteral("%1: não enviada (%2).").arg(what, result.reason));
    return FailedSend::NotTaken;
}

} // namespace faunora
