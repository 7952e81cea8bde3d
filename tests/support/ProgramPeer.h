#pragma once
// A program instance of the test's own (tests/peer), shown on a display of the test's own
// (VirtualDisplay.h), on the test's program folder and database: the test opens its screens, types
// into them and reads them back through commands, while what the instance does with the display
// server (a drag to or from another instance, the clipboard) goes as for staff.
#include <QJsonObject>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <functional>

#include <sys/types.h>

namespace faunora::test {

class ProgramPeer {
public:
    // Started on `display` (none: off screen, for what needs no display server) with the program folder
    // `home`; `extra` settings on top; as the ordinary `account` of the shop (support/OrdinaryUser.h)
    // when one is given, as a clerk's program runs.
    ProgramPeer(const QString& display, const QString& home, const QMap<QString, QString>& extra = {},
                uid_t account = 0);
    ~ProgramPeer();
    ProgramPeer(const ProgramPeer&) = delete;
    ProgramPeer& operator=(const ProgramPeer&) = delete;

    // The answer to one command (see tests/peer/PeerMain.cpp); {"ok": false, "error": ...} when the
    // instance gave none within `timeoutMs` or is gone (an answer that comes later is passed over).
    QJsonObject ask(const QString& command, int timeoutMs = 60000);
    // Asks `command` until `done` holds of its answer, or the time is out; the last answer.
    QJsonObject askUntil(const QString& command, const std::function<bool(const QJsonObject&)>& done, int timeoutMs = 60000);

    // Returns once every command asked before has been carried out (an action is made after its
    // answer, before the next command is taken).
    void catchUp() { ask(QStringLiteral("messages")); }
    // Where that is on the display (the command "where").
    QPoint where(const QString& control, const QString& what);
    // The message boxes the instance showed so far.
    QStringList messages();

    // False once the instance has ended (what it wrote on its standard error is in the test's output).
    bool running() const { return m_process.state() == QProcess::Running; }
    // Its process, for a signal as another program or the system sends one (stopped, killed), and for
    // what it left behind once it ended.
    qint64 processId() const { return m_processId; }
    // What the system says of the process: the memory it holds (resident) and the processor time it
    // has taken so far.
    qint64 residentBytes() const;
    qint64 processorMilliseconds() const;
    // Waits until the instance has ended (at most `timeoutMs`); its exit status then, -1 while it runs.
    int ended(int timeoutMs = 20000)
    {
        m_process.waitForFinished(timeoutMs);
        return running() ? -1 : m_process.exitCode();
    }
    // Waits until the instance has ended (at most `timeoutMs`); the signal that ended it then, 0 when
    // none did or it runs.
    int endedBySignal(int timeoutMs = 20000)
    {
        m_process.waitForFinished(timeoutMs);
        return running() || m_process.exitStatus() != QProcess::CrashExit ? 0 : m_process.exitCode();
    }
    // Killed, as the system ends a program at once.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_pending;
    int m_late = 0; // answers still to come to commands no longer waited for
    qint64 m_processId = 0;
};

} // namespace faunora::test
