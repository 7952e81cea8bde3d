#pragma once
// What reading one input cost: the time it took and the memory it made resident at its peak. The
// tests of the readers' bounds run every generated file through it and hold each reader to a limit.
#include <cstdint>
#include <functional>

namespace faunora::test {

struct ReadCost {
    double seconds = 0;
    int64_t peakGrowthMiB = 0; // resident memory at the peak, above what the process held before
};

// Runs `read` once and measures it; the kernel's high-water mark is reset first, so a test process
// may measure several reads one after another.
ReadCost measureRead(const std::function<void()>& read);

} // namespace faunora::test
