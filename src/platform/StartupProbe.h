#pragma once
// The start-up benchmark measures a program from its launch to its first window on the screen. With
// FAUNORA_STARTUP_PROBE set, the first window that is shown writes one line ("first window: " and its
// name) to standard output and ends the run; without it nothing changes.
class QApplication;

namespace faunora {

void installStartupProbe(QApplication& app);

} // namespace faunora
