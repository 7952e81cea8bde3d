#include "core/startup/ProgramStart.h"

#include "platform/Process.h"

#include <QCoreApplication>

namespace faunora {

namespace {
ProgramStartHook g_hook;
} // namespace

bool startProgramDetached(const QString& program, const QStringList& arguments)
{
    if (g_hook)
        return g_hook(program, arguments);
    return startDetached(program, arguments);
}

QString ownExecutable() { return QCoreApplication::applicationFilePath(); }

void setProgramStartHookForTests(ProgramStartHook hook) { g_hook = std::move(hook); }

} // namespace faunora
