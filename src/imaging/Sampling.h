#pragma once
// Sampling of 32-bit premultiplied bottom-up pixels, shared by resampling and rotated drawing.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace faunora {

// Read-only bottom-up pixels (row r is r rows above the bottom); every read is bounds-checked.
struct SourcePixels {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;

    const uint8_t* pixel(int x, int r) const
    {
        if (!data || x < 0 || r < 0 || x >= width || r >= height)
            return nullptr;
        return data + (size_t(r) * size_t(width) + size_t(x)) * 4;
    }
};

// A rectangle of the source in bottom-up terms: columns [left, right), rows [bottom, top).
struct SampleRect {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
};

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline void sampleNearest(const SourcePixels& src, const SampleRect& rect, int ix, int iy, uint8_t* out)
{
    const uint8_t* p = src.pixel(clampInt(ix, rect.left, rect.right - 1), clampInt(iy, rect.bottom, rect.top - 1));
    if (p)
        std::memcpy(out, p, 4);
}

// Two-by-two weighted sample at (fx, fy): column ix with 1 - tx and ix + 1 with tx, row iy with 1 - ty
// and iy + 1 with ty; the last column and the last row of the rectangle stand alone, so nothing outside
// the rectangle is read. Channel sums are truncated (a hair of tolerance absorbs rounding noise so that
// equal neighbours give back their own value).
inline void sampleBilinear(const SourcePixels& src, const SampleRect& rect, double fx, double fy, uint8_t* out)
{
    int ix = int(std::floor(fx));
    int iy = int(std::floor(fy));
    double tx = fx - ix;
    double ty = fy - iy;
    if (ix < rect.left) { ix = rect.left; tx = 0; }
    if (iy < rect.bottom) { iy = rect.bottom; ty = 0; }
    if (ix >= rect.right - 1) { ix = rect.right - 1; tx = 0; }
    if (iy >= rect.top - 1) { iy = rect.top - 1; ty = 0; }
    const double colW[2] = {1.0 - tx, tx};
    const double rowW[2] = {1.0 - ty, ty};
    double sum[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        if (rowW[dy] == 0.0)
            continue;
        for (int dx = 0; dx < 2; ++dx) {
            if (colW[dx] == 0.0)
                continue;
            const uint8_t* p = src.pixel(ix + dx, iy + dy);
            if (!p)
                continue;
            const double w = colW[dx] * rowW[dy];
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c] * w;
        }
    }
    for (int c = 0; c < 4; ++c) {
        const double v = sum[c] + 1e-9;
        out[c] = uint8_t(v >= 255.0 ? 255 : int(v));
    }
}

} // namespace faunora
