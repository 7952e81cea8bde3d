#pragma once
// How the PNG writer stores an image: palette (colour type 3), grey (0), RGB (2) or RGBA (6), always
// 8 bits per sample, and whether transparency goes into a tRNS key or palette alphas. Also turns the
// premultiplied pixels into the sample bytes that the filter stage reads.
#include <cstddef>

#include "imaging/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace faunora {

struct PngImageData {
    int colourType = 6;
    // -1: no tRNS. Type 0: grey level. Type 2: v + 256 v + 65536 v. Type 3: any other value means
    // the palette has non-opaque entries.
    int32_t transparentKey = -1;
    std::vector<std::array<uint8_t, 3>> palette;   // red, green, blue per entry
    std::vector<uint8_t> paletteAlpha;            // tRNS alphas of the first entries (type 3)
    // Samples, image rows top row first, rowBytes per row (no padding).
    std::vector<uint8_t> pixels;
    size_t rowBytes = 0;
    int bytesPerPixel = 4;
};

namespace PngColourAnalysis {

// Palette or grey attempt. False when the image has more than 256 distinct pixel values or a value
// cannot be stored (the truecolour analysis then decides). `alphaKind` is the surface's Alpha.
bool BuildPaletteImage(const PixelBuffer& image, int alphaKind, PngImageData& out);

// RGB or RGBA. Throws std::runtime_error for a pixel whose colour exceeds its alpha.
void BuildTrueColorImage(const PixelBuffer& image, int alphaKind, PngImageData& out);

} // namespace PngColourAnalysis
} // namespace faunora
