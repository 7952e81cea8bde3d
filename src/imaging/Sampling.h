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

// One axis of a two-by-two sample: index with weight0 and index + 1 with weight1 (weight1 0 when the
// index is the last of the range, which then stands alone).
struct BilinearTap {
    int index = 0;
    double weight0 = 1;
    double weight1 = 0;
};

inline BilinearTap bilinearTap(double f, int lo, int hi)
{
    int i = int(std::floor(f));
    double t = f - i;
    if (i < lo) {
        i = lo;
        t = 0;
    }
    if (i >= hi - 1) {
        i = hi - 1;
        t = 0;
    }
    return BilinearTap{i, 1.0 - t, t};
}

// Sums the up-to-four pixels of a row pair (rows[1] may be null when its weight is 0).
inline void blendTaps(const uint8_t* const rows[2], const BilinearTap& rowTap, const BilinearTap& colTap, uint8_t* out)
{
    const double rowW[2] = {rowTap.weight0, rowTap.weight1};
    const double colW[2] = {colTap.weight0, colTap.weight1};
    double sum[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        if (rowW[dy] == 0.0 || !rows[dy])
            continue;
        for (int dx = 0; dx < 2; ++dx) {
            if (colW[dx] == 0.0)
                continue;
            const uint8_t* p = rows[dy] + size_t(colTap.index + dx) * 4;
            const double wgt = colW[dx] * rowW[dy];
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c] * wgt;
        }
    }
    for (int c = 0; c < 4; ++c) {
        const double v = sum[c] + 1e-9;
        out[c] = uint8_t(v >= 255.0 ? 255 : int(v));
    }
}

// Two-by-two weighted sample at (fx, fy): column ix with 1 - tx and ix + 1 with tx, row iy with 1 - ty
// and iy + 1 with ty; the last column and the last row of the rectangle stand alone, so nothing outside
// the rectangle is read. Channel sums are truncated (a hair of tolerance absorbs rounding noise so that
// equal neighbours give back their own value).
inline void sampleBilinear(const SourcePixels& src, const SampleRect& rect, double fx, double fy, uint8_t* out)
{
    const BilinearTap col = bilinearTap(fx, rect.left, rect.right);
    const BilinearTap row = bilinearTap(fy, rect.bottom, rect.top);
    const uint8_t* rows[2] = {src.pixel(0, row.index), row.weight1 != 0 ? src.pixel(0, row.index + 1) : nullptr};
    if (rows[0])
        blendTaps(rows, row, col, out);
}

} // namespace faunora
