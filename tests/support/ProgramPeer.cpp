#include "support/ProgramPeer.h"

#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <grp.h>
#include <unistd.h>

namespace faunora::test {

namespace {
// Beside the test programs of the build: tests/<folder>/<folder>_tests and tests/peer.
QString peerExecutable() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../peer/faunora-test-peer"); }

QJsonObject failed(const QString& why) { return {{"ok", false}, {"error", why}}; }

QByteArray procFile(qint64 process, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(process).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

ProgramPeer::ProgramPeer(const QString& display, const QString& home, const QMap<QString, QString>& extra, uid_t account)
{
    QProcessEnvironment env = programRunEnvironment(home, extra);
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    // The display's keyboard library hands strndup a length past the end of a string it knows ends
    // sooner, which a sanitizer's strict string checks take for a fault of ours.
    QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    sanitizer.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
    if (!sanitizer.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
    m_process.setProcessEnvironment(env);
    // What the instance writes on its standard error (its failures, a sanitizer's report) goes with
    // the test's own, and never fills a pipe that no one reads.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (account != 0)
        m_process.setChildProcessModifier([account] {
            // Groups first: once the account is an ordinary one it may no longer change them.
            const gid_t groups[] = {gid_t(account), OrdinaryUser::kShopGroup};
            if (::setgroups(2, groups) != 0 || ::setgid(gid_t(account)) != 0 || ::setuid(account) != 0)
                ::_exit(126);
        });
    m_process.start(peerExecutable(), {});
    m_process.waitForStarted(20000);
    m_processId = m_process.processId();
}

ProgramPeer::~ProgramPeer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(20000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QJsonObject ProgramPeer::ask(const QString& command, int timeoutMs)
{
    if (!running())
        return failed(QStringLiteral("the instance is gone (exit status %1)").arg(m_process.exitCode()));
    m_process.write(command.toUtf8() + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (!m_pending.contains('\n')) {
            if (deadline.hasExpired() || !running()) {
                ++m_late; // its answer, when it comes, is not the next command's
                return failed(QStringLiteral("no answer to \"%1\"").arg(command));
            }
            m_process.waitForReadyRead(100);
            m_pending += m_process.readAllStandardOutput();
        }
        const qsizetype end = m_pending.indexOf('\n');
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (m_late == 0)
            return QJsonDocument::fromJson(line).object();
        --m_late;
    }
}

QJsonObject ProgramPeer::askUntil(const QString& command, const std::function<bool(const QJsonObject&)>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QJsonObject answer = ask(command, int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (done(answer) || deadline.hasExpired() || !running())
            return answer;
        QThread::msleep(100);
    }
}

qint64 ProgramPeer::residentBytes() const
{
    for (const QByteArray& line : procFile(processId(), "status").split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

qint64 ProgramPeer::processorMilliseconds() const
{
    // The fields after the program's name (in brackets): the user and system times are the 12th and
    // 13th of them, in clock ticks.
    const QByteArray stat = procFile(processId(), "stat");
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

QPoint ProgramPeer::where(const QString& control, const QString& what)
{
    const QJsonObject at = ask(QStringLiteral("where %1 %2").arg(control, what));
    return QPoint(at.value("x").toInt(), at.value("y").toInt());
}

QStringList ProgramPeer::messages()
{
    QStringList shown;
    for (const QJsonValue& m : ask(QStringLiteral("messages")).value("messages").toArray())
        shown << m.toString();
    return shown;
}

} // namespace faunora::test
