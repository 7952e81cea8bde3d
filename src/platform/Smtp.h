#pragma once
// One plain-text e-mail, with at most one attached file, handed to an SMTP server with user name and
// password authentication (libcurl). The password never reaches a log or an error text.
#include <QString>
#include <QStringList>

namespace faunora {

struct SmtpAccount {
    QString server;         // host name or address
    int port = 25;          // 1 to 65535
    QString user;
    QString password;
    bool useSsl = false;    // true: TLS from the first byte (smtps); false: plain SMTP
    QString caFile;         // PEM certificates the server's is checked against; empty: the system's
    int connectTimeoutSeconds = 30;
    int totalTimeoutSeconds = 120;
};

struct MailMessage {
    QString from;           // "Name<addr>", "Name <addr>" or "addr"
    QString to;             // one or more addresses of the same forms, separated by "," or ";"
    QString subject;
    QString body;           // plain text
    QString attachmentPath; // empty: no attachment
};

struct SmtpResult {
    bool ok = false;
    QString error;          // why the message was not taken; empty when ok
    // Failed after the server had the whole message and its end, with no answer to it (a time-out or
    // a dropped connection): the server may have taken it and may deliver it.
    bool mayHaveGone = false;
};

// The address part of "Name<addr>" / "Name <addr>" / "addr" (trimmed); empty when there is none.
QString mailAddressOf(const QString& mailbox);
// The addresses of a recipient list separated by "," or ";" (blank entries skipped).
QStringList mailRecipients(const QString& list);
// The message as it goes on the wire (headers, body, attachment), CR LF line ends.
QByteArray composeMail(const MailMessage& message, QString* error = nullptr);

// Connects, authenticates, sends and reports whether the server took the message, or may have.
SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message);

} // namespace faunora
