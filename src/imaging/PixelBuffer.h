#pragma once
// Plain pixel hand-over between the format codecs and the image surface. Codecs know nothing of the
// surface: a reader fills a PixelBuffer, a writer reads one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faunora {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    // One 32-bit value per pixel, 0xAARRGGBB, rows top-down, stride == width.
    std::vector<uint32_t> pixels;
    // True when the colour channels are already multiplied by alpha (the surface's own form).
    bool premultiplied = false;

    bool isEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

} // namespace faunora
