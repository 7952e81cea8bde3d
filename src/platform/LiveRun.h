#pragma once
// A mark of this run that the program on any computer sharing a folder can tell alive from ended, for
// a claim that must hold only while its run lives (a bill taken for payment while the payment dialog
// is open). The run holds a lock on its own byte of a file in the folder ("EXECUCOES.lck"), taken at
// its first mark and never let go: the system lets it go when the run ends however it ends, a kill or
// a power cut included, so a claim left by a run that has ended is known for what it is.
#include <QString>

namespace faunora {

// This run's mark in `folder` (a number, as text); empty when the folder holds no marks (the lock
// file cannot be made there, or its file system has no such locks): a claim is then made without one,
// as it always was.
QString liveRunMark(const QString& folder);

// Whether the run whose mark in `folder` is `mark` has ended. A mark that cannot be looked at (the lock
// file unreadable) reads as alive: what it claims stays claimed. An empty mark is no run's: never
// ended.
bool runHasEnded(const QString& folder, const QString& mark);

} // namespace faunora
