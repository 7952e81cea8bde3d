/*
 * Judges the alpha of decoded pixels from the pixel values alone. scanRows does the looking; scan
 * feeds it a PixelBuffer, classifyAlphaRows feeds it rows given by pointer and step, and verdictOf
 * turns the result into the public kinds. analyzeAlpha uses the same scan but can also rewrite the
 * buffer to match the verdict.
 */
#include "imaging/readers/ReaderAlpha.h"

#include "imaging/readers/DecodedImage.h"

#include <bit>

namespace faunora {

// The pixels are read as bytes blue, green, red, alpha: the memory form of 0xAARRGGBB here.
static_assert(std::endian::native == std::endian::little);

namespace {

enum class Scan { NoAlpha, Premultiplied, Straight };

struct ScanResult {
    Scan verdict = Scan::NoAlpha;
    bool partialSeen = false;
};

// Premultiplied colour cannot exceed its alpha, so blue 200 at alpha 128 proves straight alpha, as
// does colour under alpha 0 once another alpha value turns up. The scan returns at that proof, and
// partialSeen then covers only the pixels before it.
ScanResult scanRows(const uint8_t* firstRow, std::ptrdiff_t rowStep, int rows, int width)
{
    bool colourUnderZero = false;
    size_t zeros = 0, opaque = 0;
    ScanResult out;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* p = firstRow + rowStep * r;
        for (int x = 0; x < width; ++x, p += 4) {
            const uint8_t a = p[3];
            if (a == 0) {
                if (!colourUnderZero && (p[0] | p[1] | p[2]) != 0)
                    colourUnderZero = true;
                ++zeros;
            } else if (a == 255) {
                if (colourUnderZero) {
                    out.verdict = Scan::Straight;
                    return out;
                }
                ++opaque;
            } else {
                if (colourUnderZero || p[0] > a || p[1] > a || p[2] > a) {
                    out.verdict = Scan::Straight;
                    return out;
                }
                out.partialSeen = true;
            }
        }
    }
    // If all alphas are 0, or all are 255, the channel carries no information, even with colour
    // under the zeros. Zeros mixed with 255 and no colour beneath them count as premultiplied.
    const size_t total = size_t(width) * size_t(rows);
    if (zeros == total || opaque == total)
        out.verdict = Scan::NoAlpha;
    else
        out.verdict = colourUnderZero ? Scan::Straight : Scan::Premultiplied;
    return out;
}

// Bottom row first, as the surface stores them.
ScanResult scan(const PixelBuffer& buffer)
{
    if (buffer.isEmpty())
        return {};
    const auto* bottom = reinterpret_cast<const uint8_t*>(buffer.pixels.data() + size_t(buffer.height - 1) * size_t(buffer.width));
    return scanRows(bottom, -std::ptrdiff_t(buffer.width) * 4, buffer.height, buffer.width);
}

AlphaVerdict verdictOf(const ScanResult& s)
{
    AlphaVerdict v;
    v.imageKind = s.verdict == Scan::NoAlpha ? KindPlain : s.verdict == Scan::Premultiplied ? KindPremultiplied : KindStraight;
    v.alphaKind = s.verdict == Scan::NoAlpha ? AlphaNone : s.partialSeen ? AlphaPartial : AlphaSimple;
    return v;
}

} // namespace

AlphaVerdict analyzeAlpha(PixelBuffer& buffer, bool correct, bool skipScan)
{
    AlphaVerdict v;
    ScanResult s;
    if (!skipScan)
        s = scan(buffer);
    switch (s.verdict) {
    case Scan::NoAlpha:
        v.imageKind = KindPlain;
        v.alphaKind = AlphaNone;
        // Turns 0x00102030 into 0xFF102030; pixels whose alpha is 0 throughout would otherwise
        // stay fully transparent.
        if (correct)
            for (uint32_t& p : buffer.pixels)
                p |= 0xFF000000u;
        break;
    case Scan::Premultiplied:
        v.imageKind = KindPremultiplied;
        v.alphaKind = s.partialSeen ? AlphaPartial : AlphaSimple;
        break;
    case Scan::Straight:
        v.imageKind = KindStraight;
        v.alphaKind = s.partialSeen ? AlphaPartial : AlphaSimple;
        // The scan may have stopped before it met a partial alpha, so this pass over all pixels
        // settles alphaKind anew while converting. imageKind keeps telling what was found, not
        // what the buffer holds afterwards.
        if (correct) {
            bool partial = false;
            for (uint32_t& p : buffer.pixels) {
                const uint32_t a = p >> 24;
                partial |= (a != 0 && a != 255);
                p = premultiplyArgb(p);
            }
            v.alphaKind = partial ? AlphaPartial : AlphaSimple;
        }
        break;
    }
    // Opaque pixels are the same in both forms, so the flag holds for the plain verdict too.
    if (correct)
        buffer.premultiplied = true;
    return v;
}

AlphaVerdict classifyAlpha(const PixelBuffer& buffer)
{
    return verdictOf(scan(buffer));
}

AlphaVerdict classifyAlphaRows(const uint8_t* firstRow, std::ptrdiff_t rowStep, int rows, int width)
{
    // Without pixels the answer is KindPlain with AlphaNone.
    if (!firstRow || rows <= 0 || width <= 0)
        return verdictOf({});
    return verdictOf(scanRows(firstRow, rowStep, rows, width));
}

} // namespace faunora
