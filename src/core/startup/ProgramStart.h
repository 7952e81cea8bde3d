#pragma once
// Starting another program (the updater, a second copy of this program) without waiting for it.
#include <QString>
#include <QStringList>
#include <functional>

namespace faunora {

// Starts `program` with the argument list as given (never through a shell) and returns at once;
// false when it could not be started.
bool startProgramDetached(const QString& program, const QStringList& arguments);

// The file of this program's own executable.
QString ownExecutable();

// Tests see (and may refuse) every start here; an empty hook restores real starts.
using ProgramStartHook = std::function<bool(const QString& program, const QStringList& arguments)>;
void setProgramStartHookForTests(ProgramStartHook hook);

} // namespace faunora
