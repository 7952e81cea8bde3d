#pragma once
// What a format reader hands back: the pixels (premultiplied, top row first), the alpha kind and
// the image-type code the surface takes over, and how the reader judged the data.
#include <cstddef>
#include <functional>

#include "imaging/PixelBuffer.h"

namespace faunora {

// Alpha kinds of the surface: none, only fully transparent or opaque pixels, partial.
enum AlphaKind { AlphaNone = 0, AlphaSimple = 1, AlphaPartial = 2 };

struct DecodedImage {
    PixelBuffer pixels;   // premultiplied, stride == width, top row first
    int alphaKind = AlphaNone;
    int imageType = -1;
    bool inTarget = false; // the pixels went into the caller's memory (PixelAllocator), not `pixels`

    bool hasImage() const { return !pixels.isEmpty(); }
    void clear() { *this = DecodedImage(); }
};

// Memory a reader may decode straight into: rows of width words, `top` the image's top row, `stride`
// words from one row to the next (negative for memory that keeps its rows bottom-up). A reader that
// can reduce as it reads (PNG) takes a smaller target (width and height set, each no larger than the
// image's): each of its pixels is then the average of the image's pixels it covers.
struct PixelTarget {
    uint32_t* top = nullptr;
    ptrdiff_t stride = 0;
    int width = 0; // 0: the image's own size
    int height = 0;
};
// Gives the memory for an image of the size; a null top refuses.
using PixelAllocator = std::function<PixelTarget(int width, int height)>;

// How a reader judged the bytes it was offered.
enum class ReadResult {
    NotRecognised, // not this format: the next reader may try
    NoImage,       // this format, but no image could be made from it
    Image          // the DecodedImage holds the image
};

inline uint32_t premultiplyArgb(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    const uint32_t r = ((argb >> 16) & 255) * a / 255;
    const uint32_t g = ((argb >> 8) & 255) * a / 255;
    const uint32_t b = (argb & 255) * a / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace faunora
