#pragma once
// A real SMTP server on 127.0.0.1 for tests (aiosmtpd under Debian's own python3): it takes AUTH
// LOGIN and PLAIN for one user and password, without TLS or with TLS from the first byte (as a mail
// provider's port 465, with a certificate the peer makes for 127.0.0.1), and keeps each message it
// receives so a test can read its envelope and content. It may also refuse each message at its end,
// keep it and never answer its end (a server that stalls once it has the whole message), or keep it
// and answer its end late (a slow server).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QWidget;

namespace faunora::test {

struct ReceivedMail {
    QString mailFrom;     // envelope sender
    QStringList rcptTos;  // envelope recipients
    QString login;        // the user that authenticated
    QByteArray content;   // the message as received (headers and body)
};

enum class SmtpPeerTls { None, Implicit };
// What the peer answers to the end of a message: 250 (kept), 554 (refused, not kept), or nothing
// ever (kept, the answer swallowed).
enum class SmtpPeerEnd { Answer, Refuse, Swallow };

class SmtpPeer {
public:
    // `answerAfterMs`: how long an answered message waits for its 250, the message being kept first.
    SmtpPeer(const QString& user = QStringLiteral("loja@faunora.test"),
             const QString& password = QStringLiteral("segredo-teste"), SmtpPeerTls tls = SmtpPeerTls::None,
             SmtpPeerEnd end = SmtpPeerEnd::Answer, int answerAfterMs = 0);
    // The default account, plain SMTP, answering the end of a message as `end` says, that late.
    explicit SmtpPeer(SmtpPeerEnd end, int answerAfterMs = 0)
        : SmtpPeer(QStringLiteral("loja@faunora.test"), QStringLiteral("segredo-teste"), SmtpPeerTls::None, end,
                   answerAfterMs) {}
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString startError() const { return m_error; }
    quint16 port() const { return m_port; }
    const QString& user() const { return m_user; }
    const QString& password() const { return m_password; }
    // The peer's own certificate (PEM), for a client to trust (FAUNORA_SMTP_CA_FILE); empty without TLS.
    QString certificateFile() const { return m_certificate; }

    // Messages taken so far, in the order received.
    QList<ReceivedMail> messages() const;
    bool waitForMessages(int count, int timeoutMs) const;

private:
    QString m_user;
    QString m_password;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QString m_certificate;
};

// The store mail account settings (FAUNORA_SMTP_SERVER, _PORT, _USER, _PASSWORD) that point at the
// peer, by name: for the environment of a run of the executable.
QList<QPair<QString, QString>> mailAccountSettings(const SmtpPeer& peer);

// Points the store mail account settings (FAUNORA_SMTP_SERVER, _PORT, _USER, _PASSWORD) at the peer,
// and takes them away again.
void pointMailAccountAt(const SmtpPeer& peer);
void clearMailAccountSettings();

// For a screen-show hook: when `w` is the mail window behind EnviaEmail, `before` runs and the window
// sends at once (it would wait a second first), and the answer is true; any other window, false.
bool sendsMailAtOnce(QWidget* w, const std::function<void()>& before = {});

// A loopback port on which nothing listens (bound and released at once).
quint16 closedLoopbackPort();

} // namespace faunora::test
