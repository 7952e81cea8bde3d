/*
 * Decodes Windows bitmaps, plain, masked or run-length, into top-down 32-bit pixels and writes
 * such pixels back as uncompressed 24- or 32-bit files. readBmp checks the header and sends
 * complete plain 32-bit data to decodeRaw32, which has its alpha judged; other pictures pass
 * through layoutOf into a DibLayout and on to decodeDib. That function can also be called directly
 * with a layout, and picks the plain or the run-length decoder. Size limits and the amount of data
 * are checked before pixels are allocated, and a picture that fails to decode leaves no pixels
 * behind.
 */
#include "imaging/readers/BmpCodec.h"

#include <cstring>

#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/ReaderAlpha.h"

namespace faunora {

namespace {

// RLE data gives its pixels by runs: two bytes give at most 255 pixels, and never more than a row
// (pixels past the row's end are dropped). End-of-line, end-of-picture and moves leave pixels black,
// but a picture its data could not cover by runs is a damaged file, refused before its pixels exist.
BestRatio rleBestRatio(int64_t width) { return {width < 255 ? width : 255, 16}; }

uint32_t opaque(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// Takes one colour out of a masked pixel and spreads it over 0 to 255. Mask 0x03E0 has shift 5 and
// max 31.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        // Ends because a zero mask has already returned.
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    uint8_t value(uint32_t pixel) const
    {
        // An absent channel reads as 0, which also avoids dividing by zero.
        if (!max)
            return 0;
        // Widened to 64 bits since a wide mask times 255 would overflow 32. For a five-bit channel
        // 31 gives 255 and 16 gives 131.
        return uint8_t(uint64_t((pixel & mask) >> shift) * 255 / max);
    }
};

// An index past the palette, or an entry cut off by the end of the data, gives opaque black rather
// than failing the picture.
uint32_t paletteColour(const DibLayout& dib, uint32_t index)
{
    if (int64_t(index) >= dib.paletteEntries)
        return 0xFF000000u;
    const int64_t o = int64_t(index) * 4;
    // Three bytes suffice because the fourth byte of an entry is not read. They are stored blue,
    // green, red.
    if (!dib.palette.contains(o, 3))
        return 0xFF000000u;
    return opaque(dib.palette.u8(o + 2), dib.palette.u8(o + 1), dib.palette.u8(o));
}

uint32_t* rowOf(const DibLayout& dib, PixelBuffer& out, int64_t storedRow)
{
    // Bottom-up storage is turned over here, so decoders can count rows as stored: in a height of
    // 10, stored row 0 lands on row 9.
    const int64_t y = dib.topDown ? storedRow : dib.height - 1 - storedRow;
    return out.pixels.data() + size_t(y) * size_t(out.width);
}

bool decodePlain(const DibLayout& dib, PixelBuffer& out)
{
    const int64_t stride = alignedScanWidth(dib.bitCount, dib.width);
    // All rows, padding included, must be present, since the loops below read through a raw
    // pointer without further checks.
    if (stride <= 0 || !dib.bits.contains(0, stride * dib.height))
        return false;
    uint32_t masks[3] = {dib.masks[0], dib.masks[1], dib.masks[2]};
    if (dib.compression != 3) {
        // Without masks from the file, 16-bit pixels hold five bits a channel and the top bit is
        // ignored.
        if (dib.bitCount == 16) {
            masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
        }
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int64_t r = 0; r < dib.height; ++r) {
        const uint8_t* s = dib.bits.data() + r * stride;
        uint32_t* d = rowOf(dib, out, r);
        switch (dib.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int bpp = dib.bitCount;
            const unsigned m = (1u << bpp) - 1;
            for (int x = 0; x < dib.width; ++x) {
                const int64_t bit = int64_t(x) * bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0. These depths divide 8, so no pixel crosses a byte.
                const unsigned v = (s[bit >> 3] >> (8 - bpp - (bit & 7))) & m;
                d[x] = paletteColour(dib, v);
            }
            break;
        }
        case 16:
            for (int x = 0; x < dib.width; ++x) {
                const uint32_t v = uint32_t(s[2 * x] | s[2 * x + 1] << 8);
                d[x] = opaque(red.value(v), green.value(v), blue.value(v));
            }
            break;
        case 24:
            for (int x = 0; x < dib.width; ++x, s += 3)
                d[x] = opaque(s[2], s[1], s[0]);
            break;
        case 32:
            // With masks the result is opaque whatever the remaining bits hold.
            if (dib.compression == 3) {
                for (int x = 0; x < dib.width; ++x, s += 4) {
                    const uint32_t v = uint32_t(s[0] | s[1] << 8 | s[2] << 16) | uint32_t(s[3]) << 24;
                    d[x] = opaque(red.value(v), green.value(v), blue.value(v));
                }
            } else {
                // The fourth byte is kept as stored for direct callers of decodeDib; in readBmp,
                // complete pictures of this kind take decodeRaw32 instead.
                for (int x = 0; x < dib.width; ++x, s += 4)
                    d[x] = uint32_t(s[3]) << 24 | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
            }
            break;
        default: return false;
        }
    }
    return true;
}

// RLE8 / RLE4: runs and absolute runs of palette indexes; pixels the data skips stay black.
bool decodeRle(const DibLayout& dib, PixelBuffer& out)
{
    const bool four = dib.compression == 2;
    // Filled first because moves and early line ends skip pixels without writing them.
    for (uint32_t& p : out.pixels)
        p = 0xFF000000u;
    const ConstByteView& b = dib.bits;
    int64_t pos = 0, x = 0, row = 0;
    auto put = [&](unsigned index) {
        // Pixels past the row's end are dropped but still counted in x; a run does not wrap into
        // the next row.
        if (x < dib.width && row < dib.height)
            rowOf(dib, out, row)[x] = paletteColour(dib, index);
        ++x;
    };
    // Ends once every row is done or at the end mark, so a file whose last row is closed needs no
    // mark. Data that runs out before either fails.
    while (row < dib.height) {
        if (!b.contains(pos, 2))
            return false;
        const unsigned count = b.u8(pos), value = b.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            // With four bits a pixel the run alternates the two halves of the byte: count 3 with
            // value 0x12 gives 1, 2, 1.
            for (unsigned i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            continue;
        }
        // After a zero count the second byte is a command: 0 ends the row, 1 ends the picture, 2
        // moves, and 3 or more is a number of pixels listed one by one.
        if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (!b.contains(pos, 2))
                return false;
            // Moves go right and on to later rows, never back. One that leaves the picture is
            // harmless: put drops the pixels, or the loop ends.
            x += b.u8(pos);
            row += b.u8(pos + 1);
            pos += 2;
        } else {
            const int64_t bytes = four ? (value + 1) / 2 : value;
            if (!b.contains(pos, bytes))
                return false;
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t byte = b.u8(pos + (four ? i / 2 : i));
                put(four ? ((i & 1) ? byte & 15 : byte >> 4) : byte);
            }
            // Listed pixels are padded to an even number of bytes: 5 four-bit pixels take 3 bytes
            // and the position advances by 4.
            pos += (bytes + 1) & ~int64_t(1);
        }
    }
    return true;
}

// Relies on readBmp having checked the size limit and that every row is present; the row pointers
// are used here untested.
bool decodeRaw32(ConstByteView data, int64_t pixelOffset, int width, int height, DecodedImage& out)
{
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    PixelBuffer& px = out.pixels;
    px.width = width;
    px.height = int(rows);
    px.pixels.resize(size_t(width) * size_t(rows));
    const int64_t stride = int64_t(width) * 4;
    for (int64_t r = 0; r < rows; ++r) {
        // Stored rows run bottom-up unless the height is negative.
        const int64_t y = height < 0 ? r : rows - 1 - r;
        // Stored blue, green, red, alpha bytes are already 0xAARRGGBB in little-endian memory, so
        // whole rows can be copied.
        std::memcpy(px.pixels.data() + size_t(y) * size_t(width), data.ptr(pixelOffset + r * stride, stride),
                    size_t(stride));
    }
    const AlphaVerdict v = analyzeAlpha(px, true);
    out.alphaKind = v.alphaKind;
    out.imageType = v.imageKind;
    return true;
}

// Offsets count from the start of the file, where the info header begins at 14. Fills the layout
// and refuses combinations the decoders do not handle, but leaves the depth of uncompressed
// pictures and the amount of pixel data to decodeDib.
bool layoutOf(ConstByteView data, DibLayout& dib)
{
    const uint32_t headerSize = data.u32le(14);
    if (headerSize < 40 || !data.contains(14, headerSize))
        return false;
    const int32_t width = data.i32le(18), height = data.i32le(22);
    dib.width = width;
    // Negating is defined because readBmp has already refused INT32_MIN.
    dib.height = height < 0 ? -height : height;
    dib.topDown = height < 0;
    dib.bitCount = data.u16le(28);
    dib.compression = data.u32le(30);
    const uint32_t used = data.u32le(46);
    int64_t paletteStart = 14 + int64_t(headerSize);
    if (dib.compression == 3 || dib.compression == 6) {
        if (dib.bitCount != 16 && dib.bitCount != 32)
            return false;
        // The masks follow a 40-byte header; larger headers carry them inside, at the same place.
        if (!data.contains(54, 12))
            return false;
        for (int i = 0; i < 3; ++i)
            dib.masks[i] = data.u32le(54 + 4 * i);
        // Masks after a short header push the palette back, by three values of four bytes or, for
        // compression 6, by four.
        if (headerSize == 40)
            paletteStart += dib.compression == 6 ? 16 : 12;
        // Both masked forms become 3, so the decoder has one value to test.
        dib.compression = 3;
    } else if (dib.compression == 1 || dib.compression == 2) {
        // Run-length data must have the depth its kind implies, and be stored bottom-up.
        if (dib.bitCount != (dib.compression == 1 ? 8 : 4) || dib.topDown)
            return false;
    } else if (dib.compression != 0) {
        return false;
    }
    if (dib.bitCount <= 8) {
        const int64_t full = int64_t(1) << dib.bitCount;
        // Zero means a full palette, and larger counts are cut to what the depth can index: 4 bits
        // with 0 gives 16 entries.
        dib.paletteEntries = (used == 0 || used > full) ? full : used;
        dib.palette = data.from(paletteStart);
    }
    dib.bits = data.from(data.u32le(10));
    return true;
}

} // namespace

// Bytes in a stored row, rounded up to a multiple of four: 5 pixels of 24 bits are 120 bits,
// rounded to 128, so 16 bytes. Negative input gives -1.
int64_t alignedScanWidth(int bitsPerPixel, int64_t width)
{
    if (bitsPerPixel < 0 || width < 0)
        return -1;
    return ((int64_t(bitsPerPixel) * width + 31) & ~int64_t(31)) / 8;
}

bool dibDataCanGive(int64_t width, int64_t height, int bitCount, uint32_t compression, int64_t dataBytes)
{
    // Run-length data has no fixed size, so it is held to the best ratio its runs could reach;
    // other data must hold all its rows.
    if (compression == 1 || compression == 2)
        return pictureWithinBounds(width, height, dataBytes, rleBestRatio(width));
    const int64_t rows = alignedScanWidth(bitCount, width) * height;
    return rows >= 0 && rows <= dataBytes;
}

bool decodeDib(const DibLayout& dib, PixelBuffer& out)
{
    // Emptied first, so a refusal on any path below leaves no pixels from an earlier picture.
    out = PixelBuffer();
    if (!pixelsWithinCap(dib.width, dib.height))
        return false;
    switch (dib.bitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    // The data must be able to describe the image before the pixels are allocated.
    if (!dibDataCanGive(dib.width, dib.height, dib.bitCount, dib.compression, int64_t(dib.bits.size())))
        return false;
    out.width = dib.width;
    out.height = dib.height;
    out.pixels.assign(size_t(dib.width) * size_t(dib.height), 0);
    const bool ok = (dib.compression == 1 || dib.compression == 2) ? decodeRle(dib, out) : decodePlain(dib, out);
    // Discards a partly decoded picture.
    if (!ok)
        out = PixelBuffer();
    return ok;
}

ReadResult readBmp(ConstByteView data, DecodedImage& out)
{
    out.clear();
    // The 34 bytes reach through the compression field, the last one read before layoutOf makes
    // its own check of the header.
    if (data.u8(0) != 'B' || data.u8(1) != 'M' || !data.contains(0, 34))
        return ReadResult::NotRecognised;
    const int64_t pixelOffset = data.u32le(10);
    const int32_t width = data.i32le(18), height = data.i32le(22);
    const int bitCount = data.u16le(28);
    // INT32_MIN is refused because its positive value does not fit in an int.
    if (width < 1 || height == 0 || height == INT32_MIN)
        return ReadResult::NotRecognised;
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    if (!pixelsWithinCap(width, rows))
        return ReadResult::NotRecognised;
    // Plain 32-bit data that is cut short does not qualify for the direct copy; it goes on to
    // decodeDib, whose check of the data size refuses it.
    const bool complete = data.contains(pixelOffset, alignedScanWidth(bitCount, width) * rows);
    if (complete && bitCount == 32 && data.u32le(30) == 0)
        return decodeRaw32(data, pixelOffset, width, height, out) ? ReadResult::Image : ReadResult::NotRecognised;

    DibLayout dib;
    if (!layoutOf(data, dib) || !decodeDib(dib, out.pixels))
        return ReadResult::NotRecognised;
    for (uint32_t& p : out.pixels.pixels)
        p |= 0xFF000000u;
    // With alpha at 255 the plain and the premultiplied forms are the same, so the flag holds
    // without touching the colours.
    out.pixels.premultiplied = true;
    out.alphaKind = AlphaNone;
    out.imageType = 1;
    return ReadResult::Image;
}

// Writes 32 bits when the picture has alpha and keep32 asks for it, else 24 bits with any alpha
// composed over the fill colour. The output is left empty on failure.
bool encodeBmp(const PixelBuffer& img, bool keep32, uint32_t fillColor, std::vector<uint8_t>& out)
{
    out.clear();
    if (img.isEmpty() || img.pixels.size() < size_t(img.width) * size_t(img.height))
        return false;
    const AlphaVerdict v = classifyAlpha(img);
    const bool as32 = v.alphaKind != AlphaNone && keep32;
    const int bpp = as32 ? 32 : 24;
    const int64_t stride = alignedScanWidth(bpp, img.width);
    const int64_t imageSize = stride * img.height;
    // The file size must stay within a signed 32-bit number.
    if (imageSize + 54 > 0x7FFFFFFF)
        return false;
    // The zero fill also supplies the row padding and the header fields not set below, among them
    // compression 0.
    out.assign(size_t(54 + imageSize), 0);
    uint8_t* h = out.data();
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = uint8_t(value >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, uint32_t(54 + imageSize));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(img.width));
    // A positive height declares bottom-up rows, which is why the loop below takes the image's
    // last row first.
    put32(22, uint32_t(img.height));
    h[26] = 1;
    h[28] = uint8_t(bpp);
    put32(34, uint32_t(imageSize));
    // The fill colour has red in its lowest byte, the reverse of the pixels' order.
    const uint32_t fr = fillColor & 255, fg = (fillColor >> 8) & 255, fb = (fillColor >> 16) & 255;
    const bool flatten = v.alphaKind != AlphaNone;
    for (int r = 0; r < img.height; ++r) {
        const uint32_t* s = img.pixels.data() + size_t(img.height - 1 - r) * size_t(img.width);
        uint8_t* d = out.data() + 54 + r * stride;
        for (int x = 0; x < img.width; ++x) {
            const uint32_t p = s[x], a = p >> 24;
            uint32_t red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            if (as32) {
                d[0] = uint8_t(blue); d[1] = uint8_t(green); d[2] = uint8_t(red); d[3] = uint8_t(a);
                d += 4;
                continue;
            }
            if (flatten && a != 255) {
                // Composed over the fill colour; sums above 255 (broken premultiplication) are clamped.
                auto over = [a](uint32_t c, uint32_t fill) {
                    // Colours count as premultiplied, so just the fill is weighted: colour 100 at
                    // alpha 128 over 255 gives 100 + 127 = 227. At alpha 0 the fill stands alone,
                    // whatever colour is left in the pixel.
                    const uint32_t v = a == 0 ? fill : c + (255 - a) * fill / 255;
                    return uint8_t(v > 255 ? 255 : v);
                };
                red = over(red, fr); green = over(green, fg); blue = over(blue, fb);
            }
            d[0] = uint8_t(blue); d[1] = uint8_t(green); d[2] = uint8_t(red);
            d += 3;
        }
    }
    return true;
}

} // namespace faunora
