// The PNG reader on arbitrary data: with zlib (CRCs compared), with the own inflater (no CRCs), and
// decoding into bottom-up memory of the caller's as the surface does. An image it makes has as many
// pixels as its size says, and the caller is asked for memory only within the pixel cap.
#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngReader.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const faunora::ConstByteView view(data, size);
    for (int variant = 0; variant < 3; ++variant) {
        faunora::DecodedImage out;
        faunora::PngReadOptions options;
        options.useZlib = variant != 1;
        std::vector<uint32_t> memory;
        if (variant == 2)
            options.allocate = [&memory](int w, int h) {
                if (!faunora::pixelsWithinCap(w, h))
                    abort();
                memory.assign(size_t(w) * size_t(h), 0);
                return faunora::PixelTarget{memory.data() + size_t(w) * size_t(h - 1), -ptrdiff_t(w)};
            };
        if (faunora::readPng(view, out, options).result != faunora::ReadResult::Image)
            continue;
        const size_t expected = size_t(out.pixels.width) * size_t(out.pixels.height);
        if (variant == 2 ? (!out.inTarget || memory.empty()) : out.pixels.pixels.size() != expected)
            abort();
    }
    return 0;
}
