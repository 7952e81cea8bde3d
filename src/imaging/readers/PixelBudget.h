#pragma once
// The one bound on what reading an image may cost, whatever its format. A picture has at most
// kMaxImagePixels pixels, and a compressed picture no more pixels than its data can stand for at its
// format's best ratio, so that a small file never asks for large memory. Every reader checks both from
// the header, before any memory of the picture's size is allocated; what Qt reads for us keeps the cap.
#include <cstdint>

namespace faunora {

// Most pixels of one image: its 32-bit pixels counted in bits fit a signed 32-bit count, which keeps
// the pixel memory of any image read under 256 MiB (a photo of 67 megapixels, 8192 x 8191).
constexpr int64_t kMaxImagePixels = 0x7FFFFFFF / 32;

// The most a format's compressed data can give: `pixels` pixels for every `bits` bits of data.
struct BestRatio {
    int64_t pixels;
    int64_t bits;
};

// True when a width x height picture has pixels and no more than kMaxImagePixels of them.
constexpr bool pixelsWithinCap(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

// True when the picture is within the cap and `dataBytes` bytes of compressed data could give all its
// pixels at the format's best ratio; a picture its data cannot cover is a damaged file.
constexpr bool pictureWithinBounds(int64_t width, int64_t height, int64_t dataBytes, BestRatio best)
{
    if (!pixelsWithinCap(width, height) || dataBytes < 0 || best.pixels < 1 || best.bits < 1)
        return false;
    // Data beyond 2^40 bytes covers any picture within the cap; the clamp keeps the product in range.
    const int64_t bytes = dataBytes < (int64_t(1) << 40) ? dataBytes : (int64_t(1) << 40);
    return width * height <= bytes * 8 * best.pixels / best.bits;
}

} // namespace faunora
