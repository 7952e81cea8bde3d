#pragma once
// Small helpers for the image-surface tests: pixels addressed top-down as (blue, green, red, alpha).
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"

#include <QImage>
#include <array>
#include <cstring>
#include <functional>

namespace faunora::test {

using Bgra = std::array<int, 4>;

inline void putPixel(ImageSurface& s, int x, int y, Bgra p)
{
    uint8_t* d = s.pixelAddress(x, y);
    for (int c = 0; c < 4; ++c)
        d[c] = uint8_t(p[size_t(c)]);
}

inline Bgra pixelOf(const ImageSurface& s, int x, int y)
{
    const uint8_t* d = s.pixelAddress(x, y);
    return d ? Bgra{d[0], d[1], d[2], d[3]} : Bgra{-1, -1, -1, -1};
}

inline void fillSurface(ImageSurface& s, Bgra p)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            putPixel(s, x, y, p);
}

// Fills with a function of (x, y); the result is made premultiplied-valid (colours capped at alpha).
inline void paintSurface(ImageSurface& s, const std::function<Bgra(int, int)>& f)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            Bgra p = f(x, y);
            for (int c = 0; c < 3; ++c)
                p[size_t(c)] = std::min(p[size_t(c)], p[3]);
            putPixel(s, x, y, p);
        }
}

inline Bgra imagePixel(const QImage& image, int x, int y)
{
    const QRgb v = image.pixel(x, y);
    return Bgra{qBlue(v), qGreen(v), qRed(v), qAlpha(v)};
}

// The surface as a top-down premultiplied QImage (for comparisons with QPainter).
inline QImage toQImage(const ImageSurface& s)
{
    QImage img(s.Width(), s.Height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(img.scanLine(y), s.pixelAddress(0, y), size_t(s.scanWidth()));
    return img;
}

} // namespace faunora::test
