/*
 * Starts a program from its argument list, either leaving it to run or waiting for it, and folds
 * its exit code, a failed start, a time-out and a crash into one int.
 */
#include "platform/Process.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace faunora {

bool startDetached(const QString& program, const QStringList& args, const QString& workingDir)
{
    return QProcess::startDetached(program, args, workingDir);
}

int runAndWait(const QString& program, const QStringList& args, int timeoutMs, const QString& workingDir)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    // Its own process group, so a time-out stops whatever it started as well.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, args);
    // This wait has Qt's own limit; timeoutMs counts from the moment the program has started.
    if (!process.waitForStarted())
        return ProcessFailedToStart;
    process.closeWriteChannel(); // nothing to type into it
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        // A negative id signals a whole group, and the child leads its own: child 1234 is reached
        // as -1234.
        if (process.processId() > 0)
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished();
        return ProcessTimedOut;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : ProcessCrashed;
}

} // namespace faunora
