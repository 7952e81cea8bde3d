#include "support/SmtpPeer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTcpServer>
#include <QThread>

namespace faunora::test {

namespace {

// Debian's interpreter: the one that has python3-aiosmtpd, whatever is first on the PATH.
const char* const kPython = "/usr/bin/python3";

QString scriptPath() { return QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/tests/support/smtp_peer.py"); }

// A self-signed certificate for 127.0.0.1 and its key, made with Debian's openssl; empty on failure
// (with the reason in `error`).
QString makeCertificate(const QString& folder, QString* error)
{
    const QString cert = QDir(folder).filePath(QStringLiteral("peer-cert.pem"));
    const QString key = QDir(folder).filePath(QStringLiteral("peer-key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("/usr/bin/openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl could not make the peer's certificate: ") + QString::fromUtf8(openssl.readAllStandardError());
        return QString();
    }
    return cert;
}

} // namespace

SmtpPeer::SmtpPeer(const QString& user, const QString& password, SmtpPeerTls tls, SmtpPeerEnd end, int answerAfterMs)
    : m_user(user), m_password(password)
{
    QStringList arguments{scriptPath(), QStringLiteral("--folder"), m_folder.path(), QStringLiteral("--user"), user,
                          QStringLiteral("--password"), password};
    if (end != SmtpPeerEnd::Answer)
        arguments << QStringLiteral("--end") << (end == SmtpPeerEnd::Refuse ? QStringLiteral("refuse") : QStringLiteral("swallow"));
    if (answerAfterMs > 0)
        arguments << QStringLiteral("--answer-after") << QString::number(answerAfterMs / 1000.0);
    if (tls == SmtpPeerTls::Implicit) {
        // The messages folder holds the certificate too: the peer lists only its .json files.
        m_certificate = makeCertificate(m_folder.path(), &m_error);
        if (m_certificate.isEmpty())
            return;
        arguments << QStringLiteral("--cert") << m_certificate << QStringLiteral("--key")
                  << QDir(m_folder.path()).filePath(QStringLiteral("peer-key.pem"));
    }
    // The peer's own log goes to a file, so a chatty run never fills a pipe nobody reads.
    m_process.setStandardErrorFile(QDir(m_folder.path()).filePath(QStringLiteral("peer.log")));
    m_process.start(QString::fromLatin1(kPython), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(20000);
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(200);
    const QByteArray line = m_process.readLine().trimmed();
    bool ok = false;
    const uint port = line.toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        QFile log(QDir(m_folder.path()).filePath(QStringLiteral("peer.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("SMTP peer did not start: ") + QString::fromUtf8(line) + QString::fromUtf8(log.readAll());
        return;
    }
    m_port = quint16(port);
}

SmtpPeer::~SmtpPeer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the peer ends when its stdin closes
    if (!m_process.waitForFinished(5000)) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QList<ReceivedMail> SmtpPeer::messages() const
{
    QList<ReceivedMail> mails;
    const QDir dir(m_folder.path());
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile meta(dir.filePath(name));
        QFile eml(dir.filePath(QString(name).replace(QStringLiteral(".json"), QStringLiteral(".eml"))));
        if (!meta.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(meta.readAll()).object();
        ReceivedMail mail;
        mail.mailFrom = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& r : o.value(QStringLiteral("rcpt_tos")).toArray())
            mail.rcptTos << r.toString();
        mail.login = o.value(QStringLiteral("login")).toString();
        mail.content = eml.readAll();
        mails << mail;
    }
    return mails;
}

bool SmtpPeer::waitForMessages(int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (messages().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

bool sendsMailAtOnce(QWidget* w, const std::function<void()>& before)
{
    if (w->objectName() != QLatin1String("EnviaEmailChamada"))
        return false;
    if (before)
        before();
    w->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
    return true;
}

QList<QPair<QString, QString>> mailAccountSettings(const SmtpPeer& peer)
{
    return {{"FAUNORA_SMTP_SERVER", "127.0.0.1"},
            {"FAUNORA_SMTP_PORT", QString::number(peer.port())},
            {"FAUNORA_SMTP_USER", peer.user()},
            {"FAUNORA_SMTP_PASSWORD", peer.password()}};
}

void pointMailAccountAt(const SmtpPeer& peer)
{
    for (const auto& [name, value] : mailAccountSettings(peer))
        qputenv(name.toLatin1().constData(), value.toUtf8());
}

void clearMailAccountSettings()
{
    for (const char* name : {"FAUNORA_SMTP_SERVER", "FAUNORA_SMTP_PORT", "FAUNORA_SMTP_USER", "FAUNORA_SMTP_PASSWORD"})
        qunsetenv(name);
}

} // namespace faunora::test
