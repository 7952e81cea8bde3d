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

// What a measure counts that the read does not hold: under AddressSanitizer a freed block waits in
// quarantine (256 MB unless ASAN_OPTIONS says otherwise), resident, before it is reused, so a read
// that frees much shows that much more memory than it ever held. A bound on peakGrowthMiB adds it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kSanitizerQuarantineMiB = 256;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int64_t kSanitizerQuarantineMiB = 256;
#else
constexpr int64_t kSanitizerQuarantineMiB = 0;
#endif
#else
constexpr int64_t kSanitizerQuarantineMiB = 0;
#endif

} // namespace faunora::test
