#pragma once
// What an open window does when the run ends by a signal (a logout, a shutdown: platform/RunFiles.h),
// which ends it without closing its windows: work a window stores in steps and finishes only at its
// end (a bill taken for payment, a package's visits written before its bill) is ended as the window's
// cancel would end it, so that the run leaves no sale half-made. A kill or a power cut cannot do this:
// what money depends on is set right by the next run that reads it.
#include <functional>

class QObject;

namespace faunora {

// `end` runs, on the window's thread, once such a signal came and before the run ends, for as long as
// `window` lives; the latest window's first (a dialog before the window that opened it). It shows
// nothing and asks nobody; a failure of one goes to the run log, and the next runs all the same.
void endWithTheRun(QObject* window, std::function<void()> end);

// Runs every such end now: the run is ending by a signal.
void endOpenWork();

} // namespace faunora
