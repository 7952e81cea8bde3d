#pragma once
// The second text-message gateway: a fixed path with its own account, which can hold a message
// for a given day and time and answers with a one-digit code. The clinic schedules its reminders
// through it.
#include "core/messaging/SendResult.h"

#include <QDate>
#include <QString>

namespace faunora {

// The address of one request: FAUNORA_SMS2_HOST (a host[:port], or a base address with its scheme),
// "/api/simpleSend.ft?", the account (FAUNORA_SMS2_USER / FAUNORA_SMS2_PASSWORD), the recipient,
// the encoded text and, unless the date is 01/01/2001, day, month, year, formHour and formMinute.
// Every value is percent-encoded. Empty when the time text is unreadable.
QString sms2Address(const QString& celular, const QString& mensagem, const QDate& dataPedida,
                    const QString& horaPedida);

// The message the gateway's answer is shown with ("SMS - Sem Creditos", ...), or "" for an answer
// that carries no known code.
QString sms2AnswerMessage(const QString& answer);

// Sends (or schedules) one message through the second gateway. Success when the gateway answers
// code 5 (scheduled) or 6 (sent); codes 1 to 4, an unknown answer, a transport error, a time-out
// (FAUNORA_SMS2_TIMEOUT seconds) or an error status are failures with their reason. `reply` holds
// the gateway's answer text. Unless silent, an answer with a known code is shown in a message box.
SendResult EnviaSMSAgendado(const QString& celular, const QString& mensagem, const QDate& dataPedida,
                            const QString& horaPedida, const QString& tag = QStringLiteral("1"),
                            bool silencioso = true);

} // namespace faunora
