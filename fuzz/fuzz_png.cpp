// The PNG reader on arbitrary data: with zlib (CRCs compared), with the own inflater (no CRCs), and
// decoding into bottom-up memory of the caller's as the surface does, and averaged down into a smaller
// target as it reads. An image it makes has as many pixels as its size says, its pixels premultiplied,
// and the caller is asked for memory only within the pixel cap.
#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngReader.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const faunora::ConstByteView view(data, size);
    for (int variant = 0; variant < 4; ++variant) {
        faunora::DecodedImage out;
        faunora::PngReadOptions options;
        options.useZlib = variant != 1;
        std::vector<uint32_t> memory;
        if (variant >= 2)
            options.allocate = [&memory, variant](int w, int h) {
                if (!faunora::pixelsWithinCap(w, h))
                    abort();
                // Variant 3 reduces as it reads, into a target of a third of each side.
                const int tw = variant == 3 ? w / 3 + 1 : w, th = variant == 3 ? h / 3 + 1 : h;
                memory.assign(size_t(tw) * size_t(th), 0);
                return faunora::PixelTarget{memory.data() + size_t(tw) * size_t(th - 1), -ptrdiff_t(tw), tw, th};
            };
        if (faunora::readPng(view, out, options).result != faunora::ReadResult::Image)
            continue;
        const size_t expected = size_t(out.pixels.width) * size_t(out.pixels.height);
        if (variant >= 2 ? (!out.inTarget || memory.empty()) : out.pixels.pixels.size() != expected)
            abort();
        // Premultiplied pixels, averaged or not, never have a colour above their alpha.
        for (uint32_t p : variant >= 2 ? memory : out.pixels.pixels)
            if (((p >> 16) & 255) > p >> 24 || ((p >> 8) & 255) > p >> 24 || (p & 255) > p >> 24)
                abort();
    }
    return 0;
}
