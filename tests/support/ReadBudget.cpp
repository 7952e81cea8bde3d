/*
 * Measures one read by elapsed time and by the kernel's memory figures for this process.
 */
#include "ReadBudget.h"

#include <QElapsedTimer>

#include <fstream>
#include <string>

namespace faunora::test {

namespace {

// The number after `key`, in kB: stoll skips the blanks and stops at the unit; -1 when no line
// starts with it.
int64_t statusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return int64_t(-1);
}

} // namespace

ReadCost measureRead(const std::function<void()>& read)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = statusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    read();
    ReadCost cost;
    cost.seconds = double(clock.nsecsElapsed()) / 1e9;
    // Whole MiB, the rest cut off: 1536 kB gives 1.
    cost.peakGrowthMiB = (statusKb("VmHWM:") - before) / 1024;
    return cost;
}

} // namespace faunora::test
