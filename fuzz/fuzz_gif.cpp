// The GIF reader on arbitrary data: it never reads outside the data, and an image it makes
// has as many pixels as its size says, within the pixel cap.
#include "imaging/readers/GifReader.h"
#include "imaging/readers/PixelBudget.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    faunora::DecodedImage out;
    if (faunora::readGif(faunora::ConstByteView(data, size), out) == faunora::ReadResult::Image &&
        (out.pixels.pixels.size() != size_t(out.pixels.width) * size_t(out.pixels.height) ||
         !faunora::pixelsWithinCap(out.pixels.width, out.pixels.height)))
        abort();
    return 0;
}
