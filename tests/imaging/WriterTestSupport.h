/*
 * Generates PixelBuffers of top-down, unpadded 0xAARRGGBB rows, turns them into QImages, and
 * decodes encoded bytes through QImageReader so that the two can be compared. A buffer's
 * premultiplied flag decides the QImage format, so it has to match the pixels. Psnr measures how
 * far a lossy result strays, and ViewOf hands the same bytes on as a ConstByteView.
 */
#pragma once
// Fixtures of the writer tests: small generated pictures and comparisons against Qt's decoders.
#include <cstddef>

#include "imaging/PixelBuffer.h"
#include "imaging/readers/ByteView.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <gtest/gtest.h>

namespace faunora::testing {

// Parts are not masked, so each must be 0 to 255; a green of 256 would set the lowest red bit.
inline uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Smooth gradients with some texture: stands in for a product photo.
inline PixelBuffer PhotoLike(int w, int h)
{
    PixelBuffer p;
    p.width = w;
    p.height = h;
    p.premultiplied = true;
    p.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = double(x) / w, fy = double(y) / h;
            // Red stays within 7 to 247, so the conversion to unsigned never meets a negative
            // value; grain adds up to 16, and 247 + 16 = 263 is why the sum is capped.
            unsigned r = unsigned(127 + 120 * std::sin(fx * 6.1 + fy * 2.3));
            unsigned g = unsigned(127 + 110 * std::cos(fy * 5.2 - fx * 1.7));
            unsigned b = unsigned(127 + 100 * std::sin((fx + fy) * 9.0) * std::cos(fx * 3.0));
            unsigned n = unsigned((x * 7919 + y * 104729) % 17); // grain
            p.pixels[size_t(y) * size_t(w) + size_t(x)] =
                Argb(255, std::min(255u, r + n), std::min(255u, g + n / 2), std::min(255u, b + n / 3));
        }
    return p;
}

inline PixelBuffer Filled(int w, int h, uint32_t argbPremultiplied)
{
    PixelBuffer p;
    p.width = w;
    p.height = h;
    p.premultiplied = true;
    p.pixels.assign(size_t(w) * size_t(h), argbPremultiplied);
    return p;
}

inline QImage ToQImage(const PixelBuffer& p)
{
    QImage img(p.width, p.height, p.premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(img.scanLine(y), p.pixels.data() + size_t(y) * size_t(p.width), size_t(p.width) * 4);
    return img;
}

inline QImage DecodeWithQt(const QByteArray& bytes, const char* format = nullptr)
{
    // QBuffer wants a mutable array; opening it read-only keeps the caller's bytes unchanged. A
    // null format lets the reader detect it, and a failed decode returns a null image.
    QBuffer buf(const_cast<QByteArray*>(&bytes));
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    return reader.read();
}

// Peak signal-to-noise ratio of the colour channels of two same-sized opaque images.
inline double Psnr(const QImage& a, const QImage& b)
{
    QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double se = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            double d[3] = {double(qRed(p)) - qRed(q), double(qGreen(p)) - qGreen(q), double(qBlue(p)) - qBlue(q)};
            se += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    double mse = se / (3.0 * x.width() * x.height());
    // Equal images would divide by zero, so they score 99; an error of 1 in every channel gives
    // mse 1 and about 48.1 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

inline QByteArray bytesOf(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Written bytes as the library's readers take them.
inline ConstByteView ViewOf(const QByteArray& bytes)
{
    return ConstByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

} // namespace faunora::testing
