/*
 * Turns premultiplied pixels into the sample bytes of a PNG image and chooses the colour type.
 * BuildPaletteImage tries one byte per pixel, as grey levels or palette indices, and returns false
 * when the image does not fit. BuildTrueColorImage stores three or four bytes per pixel. It
 * overwrites each output field that the palette attempt may have set, so it can follow a false
 * result with the same output object.
 */
#include "imaging/writers/PngColourAnalysis.h"

#include "imaging/writers/WriterSupport.h"

#include <stdexcept>

namespace faunora::PngColourAnalysis {

namespace {

inline uint8_t channelB(uint32_t p) { return uint8_t(p); }
inline uint8_t channelG(uint32_t p) { return uint8_t(p >> 8); }
inline uint8_t channelR(uint32_t p) { return uint8_t(p >> 16); }
inline uint8_t channelA(uint32_t p) { return uint8_t(p >> 24); }

// Straight colour of a premultiplied channel; -1 when the channel exceeds what its alpha allows.
inline int straighten(uint8_t c, uint8_t a)
{
    // A channel of 64 at alpha 128 gives 127, the fraction being cut off. A channel of 130 at
    // alpha 128 would give 258 and is reported as -1. The alpha must not be 0, so callers handle
    // fully transparent pixels first.
    int v = int(c) * 255 / int(a);
    return v > 255 ? -1 : v;
}

// The distinct pixel values (read as signed 32-bit numbers, alpha in the top byte) in ascending
// order; false at the 257th.
bool collectColours(const PixelBuffer& image, std::vector<int32_t>& list)
{
    list.clear();
    list.reserve(256);
    bool have = false;
    uint32_t previous = 0;
    for (uint32_t p : image.pixels) {
        // Runs of one value are common in images, and skipping them saves a binary search per
        // pixel.
        if (have && p == previous)
            continue;
        have = true;
        previous = p;
        bool found;
        size_t at = SortedFind(list, int32_t(p), found);
        if (found)
            continue;
        if (list.size() == 256)
            return false;
        list.insert(list.begin() + std::ptrdiff_t(at), int32_t(p));
    }
    return true;
}

// Grey level to mark transparency with, as the colour analysis chooses it for a grey image.
int32_t greyKey(const std::vector<int32_t>& list, int32_t keyBefore)
{
    std::array<bool, 256> used{};
    for (int32_t v : list) {
        uint32_t p = uint32_t(v);
        bool black = channelB(p) == 0 && channelG(p) == 0 && channelR(p) == 0;
        // Fully transparent black does not occupy level 0, because such pixels are written with
        // the key level instead of their own.
        if (!black || channelA(p) != 0)
            used[channelB(p)] = true;
    }
    if (!used[0])
        return 0;
    // Stopping at list.size() is enough: when one of the n values is transparent black, the others
    // use at most n - 1 levels, so one of 0 to n - 1 is free. With levels 0 and 1 in use besides
    // it, n is 3 and the key is 2.
    for (size_t level = 1; level < list.size(); ++level)
        if (!used[level])
            return int32_t(level);
    return keyBefore;
}

// Index of each pixel value in the palette, by the same binary search as the list was built with.
template <typename IndexOf>
void fillIndexBytes(const PixelBuffer& image, PngImageData& out, IndexOf indexOf)
{
    out.bytesPerPixel = 1;
    out.rowBytes = size_t(image.width);
    out.pixels.resize(image.pixels.size());
    uint32_t previous = 0;
    uint8_t previousByte = 0;
    bool have = false;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t p = image.pixels[i];
        if (!have || p != previous) {
            previousByte = indexOf(p);
            previous = p;
            have = true;
        }
        out.pixels[i] = previousByte;
    }
}

} // namespace

bool BuildPaletteImage(const PixelBuffer& image, int alphaKind, PngImageData& out)
{
    std::vector<int32_t> list;
    if (!collectColours(image, list))
        return false;
    const size_t n = list.size();

    std::vector<uint8_t> alpha(n, 255);
    int nonOpaque = 0;
    size_t lastNonOpaque = 0;
    if (alphaKind != 0) {
        for (size_t i = 0; i < n; ++i) {
            alpha[i] = channelA(uint32_t(list[i]));
            if (alpha[i] != 255) {
                ++nonOpaque;
                lastNonOpaque = i + 1;
            }
        }
    }
    // -1 means that no value is non-opaque, a positive number is the 1-based list position of the
    // only one, and 0 means several. Several rule out the grey form below, which has a single key.
    int32_t key = nonOpaque == 0 ? -1 : nonOpaque == 1 ? int32_t(lastNonOpaque) : 0;
    out.colourType = 3;

    if (key != 0) {
        bool grey = true;
        for (int32_t v : list) {
            uint32_t p = uint32_t(v);
            if (channelB(p) != channelG(p) || channelG(p) != channelR(p)) {
                grey = false;
                break;
            }
        }
        if (grey) {
            out.colourType = 0;
            if (alphaKind > 0)
                key = greyKey(list, key);
        }
    }
    out.transparentKey = key;
    out.palette.clear();
    out.paletteAlpha.clear();

    if (out.colourType == 0) {
        // A fully transparent pixel needs the key; without one the palette attempt gives up.
        for (uint32_t p : image.pixels)
            if (channelA(p) == 0 && key == -1)
                return false;
        out.bytesPerPixel = 1;
        out.rowBytes = size_t(image.width);
        out.pixels.resize(image.pixels.size());
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            uint32_t p = image.pixels[i];
            // The three channels are equal here, so blue alone gives the grey level.
            out.pixels[i] = channelA(p) == 0 ? uint8_t(key) : channelB(p);
        }
        return true;
    }

    // Palette order: non-opaque colours from the front, opaque ones from the back.
    std::vector<uint8_t> indexOfListed(n);
    if (key == -1) {
        for (size_t i = 0; i < n; ++i)
            indexOfListed[i] = uint8_t(i);
    } else {
        // Alphas 255, 0, 255, 128 get the indices 3, 0, 2, 1. With the non-opaque entries in
        // front, the alpha table can end before the first opaque one.
        size_t front = 0, back = n - 1;
        for (size_t i = 0; i < n; ++i)
            indexOfListed[i] = uint8_t(alpha[i] != 255 ? front++ : back--);
    }
    out.palette.assign(n, {0, 0, 0});
    std::vector<uint8_t> entryAlpha(n, 255);
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = uint32_t(list[i]);
        std::array<uint8_t, 3> rgb{channelR(p), channelG(p), channelB(p)};
        // Alpha 0 is handled apart because straighten divides by it.
        if (alpha[i] == 0) {
            rgb = {0, 0, 0};
        } else if (alpha[i] != 255) {
            for (auto& c : rgb) {
                int v = straighten(c, alpha[i]);
                if (v < 0)
                    return false;
                c = uint8_t(v);
            }
        }
        out.palette[indexOfListed[i]] = rgb;
        entryAlpha[indexOfListed[i]] = alpha[i];
    }
    // Palette entries beyond the end of a PNG alpha table count as opaque, so only the leading
    // non-opaque ones are kept.
    if (key != -1) {
        size_t count = 0;
        while (count < n && entryAlpha[count] != 255)
            ++count;
        out.paletteAlpha.assign(entryAlpha.begin(), entryAlpha.begin() + std::ptrdiff_t(count));
    }
    // The list holds every pixel value of the image, so the search always hits; indexOfListed then
    // maps list order to palette order.
    fillIndexBytes(image, out, [&](uint32_t p) {
        bool found;
        return indexOfListed[SortedFind(list, int32_t(p), found)];
    });
    return true;
}

void BuildTrueColorImage(const PixelBuffer& image, int alphaKind, PngImageData& out)
{
    out.transparentKey = -1;
    out.palette.clear();
    out.paletteAlpha.clear();
    out.colourType = alphaKind == 0 ? 2 : 6;
    if (alphaKind != 0) {
        // A grey level that no opaque pixel has, tried in blue, then green, then red, makes RGB with
        // a tRNS key possible; partial transparency rules it out.
        bool partial = false;
        for (int shift : {0, 8, 16}) {
            std::array<bool, 256> seen{};
            int count = 0;
            for (uint32_t p : image.pixels) {
                uint8_t a = channelA(p);
                if (a == 255) {
                    uint8_t v = uint8_t(p >> shift);
                    if (!seen[v]) {
                        seen[v] = true;
                        if (++count == 256)
                            break;
                    }
                } else if (a != 0) {
                    partial = true;
                    break;
                }
            }
            if (partial)
                break;
            // Getting here with fewer than 256 levels means the pass reached the last pixel
            // without meeting partial transparency, so RGB with a key loses nothing. A channel
            // that uses all 256 levels ends its pass early and the next one is tried.
            if (count < 256) {
                int v = 0;
                while (seen[size_t(v)])
                    ++v;
                // The key is a grey with v in all three channels, for example 197379 for v = 3. As
                // v is missing from one channel of the opaque pixels, none of them can equal the
                // key.
                out.transparentKey = v + 256 * v + 65536 * v;
                out.colourType = 2;
                break;
            }
        }
    }

    const bool rgba = out.colourType == 6;
    out.bytesPerPixel = rgba ? 4 : 3;
    out.rowBytes = size_t(image.width) * size_t(out.bytesPerPixel);
    out.pixels.resize(out.rowBytes * size_t(image.height));
    // The low byte of the key is v itself. Without a key, fully transparent pixels come out white
    // in RGB.
    const uint8_t keyByte = out.transparentKey == -1 ? 255 : uint8_t(out.transparentKey);
    uint8_t* dst = out.pixels.data();
    for (uint32_t p : image.pixels) {
        uint8_t a = channelA(p);
        uint8_t r = channelR(p), g = channelG(p), b = channelB(p);
        if (a == 0) {
            if (rgba) {
                r = g = b = 0;
            } else {
                r = g = b = keyByte;
            }
        } else if (a != 255) {
            // A channel larger than its alpha has no straight colour. The palette attempt returns
            // false for this, but here there is no other form to fall back on, so it throws.
            int rs = straighten(r, a), gs = straighten(g, a), bs = straighten(b, a);
            if (rs < 0 || gs < 0 || bs < 0)
                throw std::runtime_error("Invalid premultiplied pixel");
            r = uint8_t(rs);
            g = uint8_t(gs);
            b = uint8_t(bs);
        }
        *dst++ = r;
        *dst++ = g;
        *dst++ = b;
        if (rgba)
            *dst++ = a;
    }
}

} // namespace faunora::PngColourAnalysis
