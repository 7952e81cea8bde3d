#pragma once
// Small image files made by the reader tests themselves (PNG through zlib and a chunk writer of our
// own, GIF with a plain LZW encoder, icon and bitmap headers by hand), and the comparison against
// Qt's own decoders.
#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <zlib.h>

namespace faunora::testfiles {

using Bytes = std::vector<uint8_t>;

inline void put32be(Bytes& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}
inline void put16le(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void put32le(Bytes& out, uint32_t v)
{
    put16le(out, v & 0xFFFF);
    put16le(out, v >> 16);
}

inline Bytes zlibCompress(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    Bytes out(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A chunk with its length and CRC; crcOverride replaces the CRC when non-negative.
inline void appendChunk(Bytes& png, const char* type, const Bytes& data, int64_t crcOverride = -1)
{
    put32be(png, uint32_t(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(::crc32(0, png.data() + typeAt, uInt(data.size() + 4)));
    put32be(png, crcOverride >= 0 ? uint32_t(crcOverride) : crc);
}

inline Bytes pngSignature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

inline Bytes ihdr(int w, int h, int depth, int colourType, int interlace)
{
    Bytes d;
    put32be(d, uint32_t(w));
    put32be(d, uint32_t(h));
    d.push_back(uint8_t(depth));
    d.push_back(uint8_t(colourType));
    d.push_back(0);
    d.push_back(0);
    d.push_back(uint8_t(interlace));
    return d;
}

inline int channelsOf(int colourType)
{
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Sample c of pixel (x, y), already scaled to the bit depth; alpha samples run through 0 and the top.
inline uint32_t sampleAt(int x, int y, int c, int depth, int colourType, int paletteSize)
{
    const uint32_t top = depth == 16 ? 255 : (1u << depth) - 1;
    uint32_t v = uint32_t(x * 7 + y * 13 + c * 29 + (x * y) % 5);
    if (colourType == 3)
        return v % uint32_t(paletteSize);
    const bool alpha = (colourType == 4 && c == 1) || (colourType == 6 && c == 3);
    if (alpha) {
        const uint32_t pick = uint32_t(x + 2 * y) % 4;
        v = pick == 0 ? 0 : pick == 1 ? top : v % (top + 1);
    } else {
        v %= top + 1;
    }
    // 16-bit samples repeat the byte, so that any sensible 16-to-8-bit reduction gives the byte.
    return depth == 16 ? v * 257 : v;
}

struct PngImage {
    int width = 1, height = 1, depth = 8, colourType = 0, interlace = 0;
    int paletteSize = 0;       // colour type 3
    Bytes plte, trns;          // extra chunks (empty: none)
    int filterCycle = 5;       // row filter = row % filterCycle (0 to 4)
};

// Raw scanlines (with filter bytes) of one pass or of the whole image.
inline Bytes encodeRows(const PngImage& s, int x0, int y0, int dx, int dy, int cols, int rows)
{
    const int ch = channelsOf(s.colourType);
    const int bitsPerPixel = s.depth * ch;
    const size_t rowBytes = (size_t(bitsPerPixel) * cols + 7) / 8;
    const size_t unit = std::max<size_t>(1, size_t(bitsPerPixel) / 8);
    Bytes out, prev(rowBytes, 0), raw(rowBytes);
    for (int r = 0; r < rows; ++r) {
        std::fill(raw.begin(), raw.end(), 0);
        for (int k = 0; k < cols; ++k) {
            const int x = x0 + k * dx, y = y0 + r * dy;
            for (int c = 0; c < ch; ++c) {
                const uint32_t v = sampleAt(x, y, c, s.depth, s.colourType, s.paletteSize);
                const size_t bit = (size_t(k) * ch + c) * s.depth;
                if (s.depth == 16) {
                    raw[bit / 8] = uint8_t(v >> 8);
                    raw[bit / 8 + 1] = uint8_t(v);
                } else if (s.depth == 8) {
                    raw[bit / 8] = uint8_t(v);
                } else {
                    raw[bit / 8] |= uint8_t(v << (8 - s.depth - bit % 8));
                }
            }
        }
        const int filter = r % s.filterCycle;
        out.push_back(uint8_t(filter));
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= unit ? raw[i - unit] : 0, b = prev[i], c = i >= unit ? prev[i - unit] : 0;
            int pred = 0;
            switch (filter) {
            case 1: pred = a; break;
            case 2: pred = b; break;
            case 3: pred = (a + b) / 2; break;
            case 4: {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default: break;
            }
            out.push_back(uint8_t(raw[i] - pred));
        }
        prev = raw;
    }
    return out;
}

inline Bytes pngImageData(const PngImage& s)
{
    if (!s.interlace)
        return encodeRows(s, 0, 0, 1, 1, s.width, s.height);
    static const int ys[7] = {0, 0, 4, 0, 2, 0, 1}, xs[7] = {0, 4, 0, 2, 0, 1, 0};
    static const int dys[7] = {8, 8, 8, 4, 4, 2, 2}, dxs[7] = {8, 8, 4, 4, 2, 2, 1};
    Bytes all;
    for (int p = 0; p < 7; ++p) {
        const int cols = (s.width - xs[p] + dxs[p] - 1) / dxs[p], rows = (s.height - ys[p] + dys[p] - 1) / dys[p];
        if (cols <= 0 || rows <= 0)
            continue;
        const Bytes part = encodeRows(s, xs[p], ys[p], dxs[p], dys[p], cols, rows);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline Bytes makePng(const PngImage& s, int level = 6)
{
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", ihdr(s.width, s.height, s.depth, s.colourType, s.interlace));
    if (!s.plte.empty())
        appendChunk(png, "PLTE", s.plte);
    if (!s.trns.empty())
        appendChunk(png, "tRNS", s.trns);
    appendChunk(png, "IDAT", zlibCompress(pngImageData(s), level));
    appendChunk(png, "IEND", {});
    return png;
}

// Qt's decode of the bytes, in the surface's form: straight ARGB premultiplied with the library's
// truncating rule.
inline PixelBuffer qtDecode(const Bytes& bytes, const char* format, int imageIndex = 0)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (imageIndex > 0)
        reader.jumpToImage(imageIndex);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    PixelBuffer out;
    if (image.isNull())
        return out;
    out.width = image.width();
    out.height = image.height();
    out.premultiplied = true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.pixels.push_back(premultiplyArgb(line[x]));
    }
    return out;
}

// Empty when equal, else a description of the first difference.
inline std::string firstDifference(const PixelBuffer& got, const PixelBuffer& want)
{
    if (got.width != want.width || got.height != want.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " against " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (got.at(x, y) != want.at(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d): %08X against %08X", x, y, got.at(x, y),
                              want.at(x, y));
                return text;
            }
    return {};
}

// Colour value (0 to 255 per channel) of the test pattern at (x, y); alpha runs through 0, 255
// and partial values when withAlpha is set.
inline uint32_t patternArgb(int x, int y, bool withAlpha)
{
    const uint32_t r = uint32_t(x * 23 + y * 5) & 255, g = uint32_t(x * 3 + y * 31) & 255, b = uint32_t(x * y * 7) & 255;
    uint32_t a = 255;
    if (withAlpha) {
        const int pick = (x + 3 * y) % 4;
        a = pick == 0 ? 0 : pick == 1 ? 255 : uint32_t(40 + x * 9 + y) & 255;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

// A device-independent bitmap: the 40-byte header, the palette and the rows (bottom row first
// unless topDown), padded to 4 bytes. Pixels are palette indices (x + y) % paletteSize at 1, 4
// and 8 bits, and the pattern colours at 16 (5-5-5), 24 and 32 bits.
struct Dib {
    int width = 5, height = 4, bitCount = 24;
    bool topDown = false;
    bool withAlpha = false; // 32 bits: the alpha byte of the pattern, else 0
    int headerHeight = 0;   // 0: the height (negative when topDown)
    uint32_t compression = 0;
};

inline int dibPaletteSize(int bitCount) { return bitCount <= 8 ? (1 << bitCount) : 0; }

inline uint32_t dibPalette(int i) { return 0xFF000000u | uint32_t(i * 50 % 256) << 16 | uint32_t(255 - i * 13 % 256) << 8 | uint32_t(i * 7 % 256); }

inline Bytes dibBytes(const Dib& d)
{
    Bytes out;
    put32le(out, 40);
    put32le(out, uint32_t(d.width));
    put32le(out, uint32_t(d.headerHeight ? d.headerHeight : (d.topDown ? -d.height : d.height)));
    put16le(out, 1);
    put16le(out, uint32_t(d.bitCount));
    put32le(out, d.compression);
    for (int i = 0; i < 5; ++i)
        put32le(out, 0);
    for (int i = 0; i < dibPaletteSize(d.bitCount); ++i) {
        const uint32_t c = dibPalette(i);
        out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
    }
    const size_t stride = ((size_t(d.bitCount) * d.width + 31) / 32) * 4;
    for (int r = 0; r < d.height; ++r) {
        const int y = d.topDown ? r : d.height - 1 - r;
        Bytes row(stride, 0);
        for (int x = 0; x < d.width; ++x) {
            const uint32_t p = patternArgb(x, y, d.withAlpha);
            const size_t bit = size_t(x) * d.bitCount;
            switch (d.bitCount) {
            case 1: case 4: case 8:
                row[bit / 8] |= uint8_t(((x + y) % dibPaletteSize(d.bitCount)) << (8 - d.bitCount - bit % 8));
                break;
            case 16: {
                const uint32_t w = ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
                row[bit / 8] = uint8_t(w);
                row[bit / 8 + 1] = uint8_t(w >> 8);
                break;
            }
            default:
                row[bit / 8] = uint8_t(p);
                row[bit / 8 + 1] = uint8_t(p >> 8);
                row[bit / 8 + 2] = uint8_t(p >> 16);
                if (d.bitCount == 32)
                    row[bit / 8 + 3] = d.withAlpha ? uint8_t(p >> 24) : 0;
                break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Expected straight colour of pixel (x, y) of a Dib (alpha 255 unless 32-bit with alpha).
inline uint32_t dibExpected(const Dib& d, int x, int y)
{
    if (d.bitCount <= 8)
        return dibPalette((x + y) % dibPaletteSize(d.bitCount));
    const uint32_t p = patternArgb(x, y, d.withAlpha && d.bitCount == 32);
    if (d.bitCount == 16) {
        const auto widen = [](uint32_t v5) { return v5 * 255 / 31; };
        return 0xFF000000u | widen((p >> 19) & 31) << 16 | widen((p >> 11) & 31) << 8 | widen((p >> 3) & 31);
    }
    return d.bitCount == 32 && d.withAlpha ? p : (p | 0xFF000000u);
}

inline Bytes bmpFile(const Dib& d)
{
    const Bytes dib = dibBytes(d);
    Bytes out = {'B', 'M'};
    put32le(out, uint32_t(14 + dib.size()));
    put32le(out, 0);
    put32le(out, uint32_t(14 + 40 + 4 * dibPaletteSize(d.bitCount)));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

inline ConstByteView view(const Bytes& b) { return ConstByteView(b.data(), b.size()); }

} // namespace faunora::testfiles
