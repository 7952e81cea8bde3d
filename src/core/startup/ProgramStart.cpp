/*
 * Routes each program start through one replaceable hook, or to the platform's detached start when
 * none is set.
 */
#include "core/startup/ProgramStart.h"

#include "platform/Process.h"

#include <QCoreApplication>

namespace faunora {

namespace {
ProgramStartHook g_startHook;
} // namespace

bool startProgramDetached(const QString& program, const QStringList& arguments)
{
    // The hook's answer is the caller's result, so its false reads as a failed start.
    if (g_startHook)
        return g_startHook(program, arguments);
    return startDetached(program, arguments);
}

QString ownExecutable() { return QCoreApplication::applicationFilePath(); }

void setProgramStartHookForTests(ProgramStartHook hook) { g_startHook = std::move(hook); }

} // namespace faunora
