// The PNG reader on arbitrary data, with zlib (CRCs compared) and with the own inflater (no CRCs).
// An image it makes has as many pixels as its size says.
#include "imaging/readers/PngReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const faunora::ConstByteView view(data, size);
    for (bool zlib : {true, false}) {
        faunora::DecodedImage out;
        faunora::PngReadOptions options;
        options.useZlib = zlib;
        if (faunora::readPng(view, out, options).result == faunora::ReadResult::Image &&
            out.pixels.pixels.size() != size_t(out.pixels.width) * size_t(out.pixels.height))
            abort();
    }
    return 0;
}
