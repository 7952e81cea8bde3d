#pragma once
// Mail sending: the fields of the mail window, their check, and the send through the store mail
// account. The window (EnviaEmailChamada) only wires its controls to these.
#include "core/messaging/SendResult.h"

#include <QString>

namespace faunora {

// What the mail window holds: the message (to, subject, text, attachment, sender name) and the
// account (sender address, server, port, user name, password, SSL).
struct MailFields {
    QString to, subject, message, attachment, fromName;
    QString fromEmail, server, port, username, password;
    bool ssl = false;
};

// A mail account from the settings FAUNORA_<prefix>FROM, _SERVER, _PORT, _USER (the sender address
// unless set) and _PASSWORD, each with the default given in `defaults`; the message fields stay
// empty and the SSL flag is the one given.
MailFields mailAccountFromSettings(const QString& prefix, const MailFields& defaults);

// The store mail account from the settings FAUNORA_SMTP_FROM, _SERVER, _PORT (26), _USER (the sender
// address) and _PASSWORD; the message fields stay empty.
MailFields builtInMailAccount();

// True when every field but the attachment holds more than blanks.
bool mailFieldsComplete(const MailFields& fields);
// The port text as a port number (1 to 65535), or 0 when it is not one.
int mailPort(const QString& text);
// "Name<addr>" with the name trimmed and no blank before "<".
QString mailSender(const QString& fromName, const QString& fromEmail);

// Hands one message to the server: authenticated SMTP, FAUNORA_SMTP_TIMEOUT seconds (default 120) in
// all from the connection on, at most 30 of them to connect. `to` may list several addresses separated by "," or ";"; an empty
// attachment means none. Failure carries the server's or the transport's reason; a mail the server had
// whole when its answer was lost is `uncertain`: it may have been delivered, so whatever it carried
// stays given and it is never sent again automatically.
SendResult SendMail(const QString& to, const QString& subject, const QString& from, const QString& text,
                    const QString& server, int port, const QString& username, const QString& password,
                    const QString& attachment, bool ssl);

// The window's send: the trimmed fields, checked, then SendMail. The failure reason is what the
// window's status line shows ("Error: All fields are required!", the server's error, ...).
SendResult sendMailFields(const MailFields& fields);

// How a log line names a mail that failed: "não enviado", or "não confirmado" when it may have been
// delivered (`uncertain`); the reason follows.
QString mailNotSentWords(const SendResult& result);

// The status-line texts of the mail window.
inline const char* const kMailFieldsRequired = "Error: All fields are required!";
inline const char* const kMailInvalidPort = "Error: Invalid port!";

// Puts the five values of a message into Parametro(0) to (4), where the mail windows take them from.
void handOverMail(const QString& para, const QString& assunto, const QString& mensagem, const QString& anexo,
                  const QString& nomeRemetente);

// Sends one e-mail through the mail window: writes the five values into Parametro(0) to (4), shows
// EnviaEmailChamada modally (it sends by itself one second after opening) and returns whether the
// message was handed to the server. In an unattended run (Parametro(20) = "AUTO", or the batch
// modes) a blank field or a failed send returns at once instead of waiting.
SendResult EnviaEmail(const QString& para, const QString& assunto, const QString& mensagem,
                      const QString& anexo, const QString& nomeRemetente);

// Whether no person is there to act on the mail window.
bool mailRunIsUnattended();

} // namespace faunora
