/*
 * Sends the wrong-photo notice through EnviaEmail, with recipient and sender name taken from the
 * settings at each call, and logs a failure before returning it.
 */
#include "core/messaging/PhotoNotice.h"

#include "core/messaging/Mail.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

namespace faunora {

QString photoNoticeRecipient()
{
    return setting(QStringLiteral("PHOTO_NOTICE_TO"), QStringLiteral("fotos@faunora.com.br"));
}

QString photoNoticeSender()
{
    return setting(QStringLiteral("PHOTO_NOTICE_FROM"), QStringLiteral("naoresponda@faunora.com.br"));
}

SendResult EnviaAvisoFotoErrada(const QString& texto)
{
    // The sender setting fills the name argument; the address mailed from still belongs to the
    // mail account.
    SendResult result = EnviaEmail(photoNoticeRecipient(), QStringLiteral("Notificação de Foto Errada"), texto,
                                   QString(), photoNoticeSender());
    if (!result)
        writeRunLog(QStringLiteral("Aviso de foto errada %1: %2").arg(mailNotSentWords(result), result.reason));
    return result;
}

} // namespace faunora
