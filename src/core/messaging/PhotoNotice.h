#pragma once
// The wrong-photo notice: a store tells the chain's photo staff that a product's photo may be wrong.
// The kiosk's price screen and the purchase-order preview send it, each with its own text.
#include "core/messaging/SendResult.h"

#include <QString>

namespace faunora {

// The staff mailbox that receives the notices (FAUNORA_PHOTO_NOTICE_TO).
QString photoNoticeRecipient();
// The chain's no-reply address, the notices' sender name (FAUNORA_PHOTO_NOTICE_FROM).
QString photoNoticeSender();

// Sends the notice text under the subject "Notificação de Foto Errada" through the mail window. A
// failed send is written to the run log, as nobody at the store waits for the answer.
SendResult EnviaAvisoFotoErrada(const QString& texto);

} // namespace faunora
