#include "imaging/readers/ReaderAlpha.h"

#include "imaging/readers/DecodedImage.h"

namespace faunora {

namespace {

enum class Scan { NoAlpha, Premultiplied, Straight };

struct ScanResult {
    Scan verdict = Scan::NoAlpha;
    bool partialSeen = false;
};

bool colourAbove(uint32_t p, uint32_t a)
{
    return ((p >> 16) & 255) > a || ((p >> 8) & 255) > a || (p & 255) > a;
}

ScanResult scan(const PixelBuffer& buffer)
{
    bool colourUnderZero = false;
    size_t zeros = 0, opaque = 0;
    ScanResult out;
    const size_t w = size_t(buffer.width);
    for (int row = buffer.height - 1; row >= 0; --row) {
        const uint32_t* p = buffer.pixels.data() + size_t(row) * w;
        for (size_t x = 0; x < w; ++x) {
            const uint32_t a = p[x] >> 24;
            if (a == 0) {
                if (!colourUnderZero && (p[x] & 0xFFFFFF) != 0)
                    colourUnderZero = true;
                ++zeros;
            } else if (a == 255) {
                if (colourUnderZero) {
                    out.verdict = Scan::Straight;
                    return out;
                }
                ++opaque;
            } else {
                if (colourUnderZero || colourAbove(p[x], a)) {
                    out.verdict = Scan::Straight;
                    return out;
                }
                out.partialSeen = true;
            }
        }
    }
    const size_t total = w * size_t(buffer.height);
    if (zeros == total || opaque == total)
        out.verdict = Scan::NoAlpha;
    else
        out.verdict = colourUnderZero ? Scan::Straight : Scan::Premultiplied;
    return out;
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
    if (correct)
        buffer.premultiplied = true;
    return v;
}

AlphaVerdict classifyAlpha(const PixelBuffer& buffer)
{
    AlphaVerdict v;
    const ScanResult s = scan(buffer);
    v.imageKind = s.verdict == Scan::NoAlpha ? KindPlain : s.verdict == Scan::Premultiplied ? KindPremultiplied : KindStraight;
    v.alphaKind = s.verdict == Scan::NoAlpha ? AlphaNone : s.partialSeen ? AlphaPartial : AlphaSimple;
    return v;
}

} // namespace faunora
