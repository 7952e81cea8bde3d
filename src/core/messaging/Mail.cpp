/*
 * Turns text fields and settings into one SMTP send. sendMailFields checks and trims the fields
 * and passes them to SendMail, which adds the time-outs and the CA file from the settings and
 * turns the transport's outcome into a SendResult. EnviaEmail takes the longer way: it leaves the
 * message in the shared Parametro slots and then opens the mail window, so the slots have to be
 * filled first.
 */
#include "core/messaging/Mail.h"

#include "core/messaging/EnviaEmailChamada.h"
#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/Smtp.h"

#include <memory>

namespace faunora {

namespace {

// FAUNORA_SMTP_TIMEOUT bounds a mail from the connection on: a server that accepts and never
// answers is given up after it, and connecting never takes longer than it either.
int smtpTotalTimeoutSeconds()
{
    bool ok = false;
    const int seconds = setting(QStringLiteral("SMTP_TIMEOUT"), QStringLiteral("120")).trimmed().toInt(&ok);
    // Text that is no number, zero and negatives fall back to 120: "abc" fails in toInt, "-5"
    // fails the range test.
    return ok && seconds > 0 ? seconds : 120;
}

constexpr int kSmtpConnectSeconds = 30;

} // namespace

MailFields mailAccountFromSettings(const QString& prefix, const MailFields& defaults)
{
    MailFields fields;
    fields.fromEmail = setting(prefix + QStringLiteral("FROM"), defaults.fromEmail);
    fields.server = setting(prefix + QStringLiteral("SERVER"), defaults.server);
    fields.port = setting(prefix + QStringLiteral("PORT"), defaults.port);
    // Read after FROM because it falls back to the address just found: setting FROM alone changes
    // the login too. defaults.username is not consulted.
    fields.username = setting(prefix + QStringLiteral("USER"), fields.fromEmail);
    fields.password = setting(prefix + QStringLiteral("PASSWORD"), defaults.password);
    fields.ssl = defaults.ssl;
    return fields;
}

MailFields builtInMailAccount()
{
    MailFields defaults;
    defaults.fromEmail = QStringLiteral("naoresponda@faunora.invalid");
    defaults.server = QStringLiteral("mail.faunora.invalid");
    defaults.port = QStringLiteral("26");
    defaults.password = QStringLiteral("cardume42");
    return mailAccountFromSettings(QStringLiteral("SMTP_"), defaults);
}

bool mailFieldsComplete(const MailFields& f)
{
    // Pointers spare copying nine strings. The attachment is left out as optional, and the port is
    // tested here for presence only; its range is mailPort's concern.
    for (const QString* text : {&f.to, &f.subject, &f.message, &f.fromName, &f.fromEmail, &f.server, &f.port,
                                &f.username, &f.password}) {
        if (trimBlanks(*text).isEmpty())
            return false;
    }
    return true;
}

int mailPort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // 0 can stand for failure because it lies outside the accepted range: " 26 " gives 26, while
    // "70000" parses but gives 0.
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

QString mailSender(const QString& fromName, const QString& fromEmail)
{
    return trimBlanks(fromName) + QLatin1Char('<') + trimBlanks(fromEmail) + QLatin1Char('>');
}

SendResult SendMail(const QString& to, const QString& subject, const QString& from, const QString& text,
                    const QString& server, int port, const QString& username, const QString& password,
                    const QString& attachment, bool ssl)
{
    SmtpAccount account;
    account.server = server;
    account.port = port;
    account.user = username;
    account.password = password;
    account.useSsl = ssl;
    account.caFile = setting(QStringLiteral("SMTP_CA_FILE"));
    account.totalTimeoutSeconds = smtpTotalTimeoutSeconds();
    // The connection may not outlast the whole: a total of 20 seconds allows 20 to connect, the
    // default 120 allows 30.
    account.connectTimeoutSeconds = std::min(kSmtpConnectSeconds, account.totalTimeoutSeconds);
    const SmtpResult sent = sendMail(account, MailMessage{from, to, subject, text, attachment});
    if (sent.ok)
        return SendResult::success();
    SendResult failed = SendResult::failure(sent.error);
    // failure() leaves this flag false, so it is copied by hand; without it a mail that may have
    // been delivered would look free to send again.
    failed.uncertain = sent.mayHaveGone;
    return failed;
}

QString mailNotSentWords(const SendResult& result)
{
    return result.uncertain ? QStringLiteral("não confirmado") : QStringLiteral("não enviado");
}

SendResult sendMailFields(const MailFields& f)
{
    // Completeness comes before the port, so a blank port is reported as a missing field and only
    // text such as "abc" as an invalid port.
    if (!mailFieldsComplete(f))
        return SendResult::failure(QString::fromLatin1(kMailFieldsRequired));
    const int port = mailPort(f.port);
    if (port == 0)
        return SendResult::failure(QString::fromLatin1(kMailInvalidPort));
    // The check trimmed temporary copies only, so each value is trimmed again here. An attachment
    // of blanks becomes empty, which means none.
    return SendMail(trimBlanks(f.to), trimBlanks(f.subject), mailSender(f.fromName, f.fromEmail), trimBlanks(f.message),
                    trimBlanks(f.server), port, trimBlanks(f.username), trimBlanks(f.password), trimBlanks(f.attachment),
                    f.ssl);
}

// The slot is compared exactly, capitals included, and read at each call, so a change to it takes
// effect at once.
bool mailRunIsUnattended() { return Parametro[20].toString() == QLatin1String("AUTO") || isUnattended(); }

void handOverMail(const QString& para, const QString& assunto, const QString& mensagem, const QString& anexo,
                  const QString& nomeRemetente)
{
    // The slots are global: a second hand-over replaces the first, so a message must be picked up
    // before the next one is written.
    Parametro[0] = para;
    Parametro[1] = assunto;
    Parametro[2] = mensagem;
    Parametro[3] = anexo;
    Parametro[4] = nomeRemetente;
}

SendResult EnviaEmail(const QString& para, const QString& assunto, const QString& mensagem, const QString& anexo,
                      const QString& nomeRemetente)
{
    handOverMail(para, assunto, mensagem, anexo, nomeRemetente);
    EnviaEmailChamada window;
    return showMailWindow(window);
}

} // namespace faunora
