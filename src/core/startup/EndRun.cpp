#include "core/startup/EndRun.h"

#include "platform/RunFiles.h"

#include <cstdio>
#include <unistd.h>

namespace faunora {

namespace {
std::function<void()> g_hook;
bool g_requested = false;
} // namespace

void EndRun()
{
    g_requested = true;
    if (g_hook) {
        g_hook();
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    removeRunFiles();
    // Every window goes with the process, as the store staff expect from "SAIR".
    _exit(0);
}

bool runEndRequested() { return g_requested; }

void setEndRunHookForTests(std::function<void()> hook)
{
    g_hook = std::move(hook);
    g_requested = false;
}

} // namespace faunora
