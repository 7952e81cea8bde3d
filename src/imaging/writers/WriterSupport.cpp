/*
 * Carries work that format encoders have in common: bringing pixels to premultiplied form,
 * searching sorted colour lists, writing a finished file, and spreading a loop over threads. The
 * functions keep no state between calls; results go back to the caller. RunInParallel sizes its
 * team from UsableCoreCount and the amount of work, so small jobs stay on the calling thread.
 */
#include "imaging/writers/WriterSupport.h"

#include "imaging/readers/DecodedImage.h"
#include "platform/FileWrite.h"

#include <sched.h>
#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace faunora {

const PixelBuffer& PremultipliedPixels(const PixelBuffer& in, PixelBuffer& scratch)
{
    if (in.premultiplied)
        return in;
    scratch.width = in.width;
    scratch.height = in.height;
    scratch.premultiplied = true;
    scratch.pixels.resize(in.pixels.size());
    std::transform(in.pixels.begin(), in.pixels.end(), scratch.pixels.begin(), premultiplyArgb);
    return scratch;
}

bool WriteFileAtomically(const QString& path, const char* data, qint64 size)
{
    return !path.isEmpty() && writeWholeFile(path, QByteArray::fromRawData(data, size));
}

size_t SortedFind(const std::vector<int32_t>& list, int32_t value, bool& found)
{
    auto it = std::lower_bound(list.begin(), list.end(), value);
    found = it != list.end() && *it == value;
    return size_t(it - list.begin());
}

size_t UsableCoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call fails when the system's CPU mask is larger than cpu_set_t, and hardware_concurrency
    // may return 0, hence the fallback with a floor of one.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return size_t(CPU_COUNT(&set));
    return size_t(std::max(1u, std::thread::hardware_concurrency()));
}

void RunInParallel(int items, size_t costPerItem, const std::function<void(int, int)>& work)
{
    constexpr size_t kMinPixelsPerThread = 64 * 1024;
    size_t byCost = std::max<size_t>(1, size_t(std::max(items, 0)) * costPerItem / kMinPixelsPerThread);
    size_t threads = std::min<size_t>({UsableCoreCount(), size_t(std::max(items, 1)), byCost});
    if (threads <= 1) {
        work(0, items);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    // An exception leaving a std::thread would end the process, so the first one caught is held
    // until the threads are joined.
    auto guarded = [&](int first, int end) {
        try {
            work(first, end);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    int first = 0;
    for (size_t t = 0; t < threads; ++t) {
        // Multiplying before dividing spreads the remainder: 10 items on 4 threads end at 2, 5, 7
        // and 10; 64 bits keep the product from overflowing.
        int end = int(int64_t(items) * int64_t(t + 1) / int64_t(threads));
        if (t + 1 == threads) {
            guarded(first, end); // the calling thread takes the last range
        } else {
            try {
                pool.emplace_back(guarded, first, end);
            } catch (const std::system_error&) {
                guarded(first, end); // no thread to be had: do it here
            }
        }
        first = end;
    }
    for (auto& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace faunora
