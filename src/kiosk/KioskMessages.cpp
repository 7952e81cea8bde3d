/*
 * Reports a failed send to the run log alone and then returns normally, so the caller can carry
 * on.
 */
#include "kiosk/KioskMessages.h"

#include "platform/MsgBox.h"

namespace faunora {

void registraMensagem(const QString& oQue, const SendResult& envio)
{
    if (envio.ok)
        return;
    // Filling both places in one arg call keeps a "%2" inside oQue from being taken for a
    // placeholder.
    writeRunLog(envio.uncertain ? QStringLiteral("%1 não confirmada (o gateway pode tê-la entregue): %2").arg(oQue, envio.reason)
                                : QStringLiteral("%1 não enviada: %2").arg(oQue, envio.reason));
}

} // namespace faunora
