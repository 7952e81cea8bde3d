// The icon reader on arbitrary data, for a few wanted sizes; the caller's bytes are never changed, and
// an image it makes is within the pixel cap.
#include "imaging/readers/IconReader.h"
#include "imaging/readers/PixelBudget.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> before(data, data + size);
    for (int want : {16, 32, 256}) {
        faunora::IconRequest request;
        request.desiredWidth = want;
        request.desiredHeight = want;
        faunora::DecodedImage out;
        const auto r = faunora::readIcon(faunora::ConstByteView(data, size), request, out);
        if (r.result == faunora::ReadResult::Image &&
            (out.pixels.pixels.size() != size_t(out.pixels.width) * size_t(out.pixels.height) ||
             !faunora::pixelsWithinCap(out.pixels.width, out.pixels.height)))
            abort();
    }
    if (size && std::memcmp(before.data(), data, size) != 0)
        abort();
    return 0;
}
