#pragma once
// The kiosk's text messages that do not go out: the customer is not held up, and the run log says
// which message and why.
#include "core/messaging/SendResult.h"

namespace faunora {

// Writes a run-log line for a message that failed ("<what> não enviada: ..."; "não confirmada" when
// the gateway may have delivered it); nothing for one that went out.
void registraMensagem(const QString& oQue, const SendResult& envio);

} // namespace faunora
