#pragma once
// Text messages through the gateway template of the active `urlSMS` row, and the percent-encoding
// every gateway and geocoding address uses.
#include "core/messaging/SendResult.h"
#include "platform/Http.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace faunora {

// Percent-encodes the Windows-1252 bytes of the text: letters, digits and "-._~" stay, a space is
// "+" (spaceAsPlus) or "%20", every other byte "%XX" (upper-case hex). A character the code page
// cannot hold travels as "?" (%3F).
QString URLEncode(const QString& text, bool spaceAsPlus = false);

// "hh:mm" or "hh:mm:ss" (hours may have one digit); an invalid QTime when it is neither.
QTime parseHoraPedida(const QString& text);

// The moment a message is handed to the gateway for: the requested date and time when that lies
// after `now`, else `now`. The time text is "hh:mm" or "hh:mm:ss"; invalid QDateTime when unreadable.
QDateTime smsSendMoment(const QDate& requestedDate, const QString& requestedTime, const QDateTime& now);

// The template with its placeholders filled: <CELULAR> (encoded), <MSG> (encoded), <DIA>, <MES>,
// <ANO>, <HORA>, <MINUTO> of the send moment, in this order, every occurrence.
QString fillSmsTemplate(const QString& templateText, const QString& celular, const QString& mensagem,
                        const QDateTime& sendMoment);

// Sends one message to one mobile number through the active template (`urlSMS`): one GET of the
// filled address. Success only when the gateway answered with a 2xx status; a missing template,
// an unreadable time, a transport error, a time-out (FAUNORA_SMS_TIMEOUT seconds) or an error
// status is a failure with its reason. Callers that mean "now" pass 01/01/2001 and "00:00".
// `tag` and `flag` are carried for the callers' sake and change nothing.
SendResult EnviaSMS(const QString& celular, const QString& mensagem, const QDate& dataPedida,
                    const QString& horaPedida, const QString& tag = QStringLiteral("1"), bool flag = true);

// The date callers pass to mean "send at once".
inline QDate envioImediato() { return QDate(2001, 1, 1); }

} // namespace faunora
