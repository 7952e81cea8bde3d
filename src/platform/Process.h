#pragma once
// Starting other programs (the updater, the photo upload, scheduled commands). Always with an
// argument list, never through a shell, so no text of the user or of a file becomes a command.
#include <QString>
#include <QStringList>

namespace faunora {

// Results of runAndWait besides the program's own exit status.
constexpr int ProcessFailedToStart = -1;
constexpr int ProcessTimedOut = -2; // the program was killed
constexpr int ProcessCrashed = -3;

// Starts the program and does not wait for it; false when it could not be started.
bool startDetached(const QString& program, const QStringList& args, const QString& workingDir = QString());

// Runs the program and waits up to timeoutMs (negative: no limit); on time-out it is killed with
// everything it started. Its exit status, or one of the
// values above.
int runAndWait(const QString& program, const QStringList& args, int timeoutMs,
               const QString& workingDir = QString());

} // namespace faunora
