#pragma once
// Ending the whole run at once, closing every window (the menus' "SAIR" and Esc, the version check,
// the updater).
#include <functional>

namespace faunora {

// Ends the process with status 0. Under a test hook it records the request and returns instead, so
// callers write `EndRun(); return;`.
void EndRun();

// True once EndRun was asked for in this run (only ever seen under the test hook).
bool runEndRequested();

// Tests: the hook runs in place of ending the process; an empty hook restores the real ending and
// clears the request.
void setEndRunHookForTests(std::function<void()> hook);

} // namespace faunora
