#include "platform/Process.h"

#include <QProcess>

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
    process.start(program, args);
    if (!process.waitForStarted())
        return ProcessFailedToStart;
    process.closeWriteChannel(); // nothing to type into it
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return ProcessTimedOut;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : ProcessCrashed;
}

} // namespace faunora
