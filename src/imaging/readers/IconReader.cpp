/*
 * Reads an icon or cursor container: checks the directory, corrects its entries from the image
 * data they point to, picks the one nearest the requested size and depth, and decodes it. An entry
 * that fails these checks refuses the whole container, even if another would have been chosen. The
 * corrections must come first, because both pickEntry and decodeBmpEntry work from the adjusted
 * Entry values. PNG images go to readPng; bitmaps go through decodeDib and take transparency from
 * their alpha byte or 1-bit mask.
 */
#include "imaging/readers/IconReader.h"

#include <cstdlib>
#include <cstring>

#include "imaging/readers/BmpCodec.h"
#include "imaging/readers/ReaderAlpha.h"

namespace faunora {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// A directory entry as read, then adjusted (local copy; the data is not touched).
struct Entry {
    // A side of 256 does not fit in a byte and is stored as 0; width() and height() undo that.
    uint8_t widthByte = 0;
    uint8_t heightByte = 0;
    int bitCount = 0;
    bool png = false;
    uint32_t bytesInRes = 0;
    uint32_t imageOffset = 0;

    int width() const { return widthByte ? widthByte : 256; }
    int height() const { return heightByte ? heightByte : 256; }
};

bool checkPngEntry(ConstByteView d, Entry& e)
{
    e.png = true;
    const int64_t off = e.imageOffset;
    const uint8_t* sig = d.ptr(off, 26);
    if (!sig || std::memcmp(sig, kPngSignature, 8) != 0 || std::memcmp(sig + 12, "IHDR", 4) != 0) {
        e.bitCount = 0;
        return false;
    }
    auto takeSize = [&](uint32_t v, uint8_t& field) {
        if (v == 256)
            field = 0;
        else if (v >= 1 && v <= 255)
            field = uint8_t(v);
        else
            e.bitCount = 0;
    };
    takeSize(d.u32be(off + 16), e.widthByte);
    takeSize(d.u32be(off + 20), e.heightByte);
    // A zero depth is derived from IHDR: 16-bit samples and the alpha types 4 and 6 count as 32,
    // truecolour as 24, and the rest keep their sample depth.
    if (e.bitCount == 0) {
        const int depth = d.u8(off + 24), type = d.u8(off + 25);
        if (depth == 16 || ((type == 4 || type == 6) && depth != 0))
            e.bitCount = 32;
        else if (type == 2 && depth != 0)
            e.bitCount = 24;
        else
            e.bitCount = depth;
    }
    return e.bitCount > 0;
}

// Returns a 1-based position, with 0 for no usable entry. The list must not be empty.
int pickEntry(const std::vector<Entry>& entries, int w, int h, int depth)
{
    const int n = int(entries.size());
    if (n < 2)
        return entries[0].bitCount != 0 ? 1 : 0;
    int best = 10000, chosen = 0;
    std::vector<int> scores(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const Entry& e = entries[size_t(i)];
        if (e.bitCount == 0)
            continue;
        int dw = e.width() - w, dh = e.height() - h;
        if (e.width() < w)
            dw *= 2;
        if (e.height() < h)
            dh *= 2;
        // For 32x32 at 32 bits, a 48x48 32-bit entry scores 16 + 16 = 32, while a 16x16 one scores
        // -32 - 32 = -64, its shortfall doubled. Only positive scores compete in this pass, and
        // the earlier entry wins a tie.
        int score = dw + dh + std::abs(depth - e.bitCount);
        // This also keeps deeper entries out of the second pass, where their total exceeds the
        // starting best of 10000.
        if (e.bitCount > 32)
            score = -10000;
        scores[size_t(i)] = score;
        if (score == 0)
            return i + 1;
        if (score > 0 && score < best) {
            best = score;
            chosen = i + 1;
        }
    }
    if (chosen)
        return chosen;
    // Reached when no score was positive: the smallest magnitude wins, with depth now measured
    // against 32 instead of the request. Walking backwards gives ties to the later entry.
    for (int i = n - 1; i >= 0; --i) {
        const int score = std::abs(scores[size_t(i)]) + std::abs(32 - entries[size_t(i)].bitCount);
        if (score < best) {
            best = score;
            chosen = i + 1;
        }
    }
    return chosen ? chosen : 1;
}

// Colour-table entries the entry's data leaves room for (GDI's biClrUsed of the original).
int64_t colourCount(const Entry& e, uint32_t headerSize)
{
    if (e.bitCount >= 9)
        return 0;
    const int64_t pixels = alignedScanWidth(e.bitCount, e.width()) * e.height();
    const int64_t mask = alignedScanWidth(1, e.width()) * e.height();
    // A 16x16 4-bit entry of 296 bytes with a 40-byte header leaves 296 - 128 - 64 - 40 = 64
    // bytes, so 16 colours.
    return (int64_t(e.bytesInRes) - pixels - mask - int64_t(headerSize & 255)) / 4;
}

bool decodeBmpEntry(ConstByteView d, const Entry& e, bool cursor, DecodedImage& out)
{
    const ConstByteView entry = d.slice(e.imageOffset, e.bytesInRes);
    if (entry.size() < 4)
        return false;
    const uint32_t headerSize = entry.u32le(0);
    DibLayout dib;
    // The size comes from the directory because a bitmap header in an icon conventionally counts
    // the colour and mask rows together, doubling the height.
    dib.width = e.width();
    dib.height = e.height();
    dib.bitCount = e.bitCount;
    int64_t colourOffset = int64_t(headerSize);
    if (e.bitCount <= 8) {
        const int64_t full = int64_t(1) << e.bitCount;
        const int64_t count = colourCount(e, headerSize);
        dib.paletteEntries = (count <= 0 || count > full) ? full : count;
        dib.palette = entry.from(headerSize);
    }
    // The pixels are located after a full-size table even when paletteEntries is smaller: 8 bits
    // with a 40-byte header puts them at 40 + 1024 = 1064.
    if (e.bitCount < 16)
        colourOffset += 4 * (int64_t(1) << e.bitCount);
    dib.bits = entry.from(colourOffset);
    if (!decodeDib(dib, out.pixels))
        return false;
    PixelBuffer& px = out.pixels;
    if (e.bitCount == 32) {
        for (uint32_t& p : px.pixels)
            p = premultiplyArgb(p);
        out.imageType = cursor ? 12 : 8;
    } else {
        const int64_t rowBytes = alignedScanWidth(1, px.width);
        const int64_t maskBytes = rowBytes * px.height;
        // The mask is located from the end of the entry, so it does not depend on where the colour
        // data stops.
        const ConstByteView mask = entry.slice(int64_t(e.bytesInRes) - maskBytes, maskBytes);
        if (mask.empty())
            return false;
        for (int r = 0; r < px.height; ++r) {
            const uint8_t* m = mask.data() + r * rowBytes;
            uint32_t* row = px.pixels.data() + size_t(px.height - 1 - r) * size_t(px.width);
            for (int x = 0; x < px.width; ++x) {
                // The leftmost pixel is the high bit: x = 10 reads byte 1, shifted right by 5. A
                // set bit zeroes colour as well as alpha, as premultiplied pixels require.
                if ((m[x >> 3] >> (7 - (x & 7))) & 1)
                    row[x] = 0;
                else
                    row[x] |= 0xFF000000u;
            }
        }
        out.imageType = cursor ? 5 : 3;
    }
    px.premultiplied = true;
    out.alphaKind = classifyAlpha(px).alphaKind;
    return true;
}

} // namespace

int32_t iconColourCount(int bitDepth)
{
    // Depth 16 has no case and gives 0xFFFF00; 32 gives -1.
    switch (bitDepth) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    case 24: return int32_t(0xFF000000u);
    default: return bitDepth < 24 ? 0xFFFF00 : -1;
    }
}

IconReadResult readIcon(ConstByteView d, const IconRequest& request, DecodedImage& out)
{
    out.clear();
    IconReadResult r;
    if (d.size() < 6)
        return r;
    // The signed 16-bit conversion makes counts from 32768 up negative, so they are refused below.
    const int n = int16_t(d.u16le(4));
    const int type = d.u16le(2);
    if (n <= 0 || d.u16le(0) != 0 || (type != 1 && type != 2))
        return r;
    if (!d.contains(6, int64_t(16) * n))
        return r;
    std::vector<Entry> entries(static_cast<size_t>(n));
    int64_t total = 6 + int64_t(16) * n;
    for (int i = 0; i < n; ++i) {
        const int64_t at = 6 + int64_t(16) * i;
        Entry& e = entries[size_t(i)];
        e.widthByte = d.u8(at);
        e.heightByte = d.u8(at + 1);
        e.bitCount = d.u16le(at + 6);
        e.bytesInRes = d.u32le(at + 8);
        e.imageOffset = d.u32le(at + 12);
        total += e.bytesInRes;
    }
    // The directory and all declared entry sizes together must fit the data; the 64-bit sum cannot
    // wrap.
    if (total > int64_t(d.size()))
        return r;
    for (Entry& e : entries) {
        if (!d.contains(int64_t(e.imageOffset) + 14, 2))
            return r;
        // Offset 14 holds the bit count in a BITMAPINFOHEADER, but in a PNG it lands on the "DR"
        // of IHDR, read little-endian as 0x5244. A nonzero bitmap value overrides the directory's
        // depth.
        const uint16_t probe = d.u16le(int64_t(e.imageOffset) + 14);
        if (probe == 0x5244) {
            if (!checkPngEntry(d, e))
                return r;
        } else if (probe != 0) {
            e.bitCount = probe;
        } else if (e.bitCount == 0) {
            return r;
        }
    }
    r.cursor = type != 1;
    for (const Entry& e : entries)
        r.entries.push_back({e.width(), e.height(), e.bitCount, e.png});
    // From here on the data counts as an icon, so later failures report NoImage.
    r.result = ReadResult::NoImage;
    if (request.directoryOnly)
        return r;

    const int w = request.desiredWidth < 1 ? 32 : request.desiredWidth;
    const int h = request.desiredHeight < 1 ? 32 : request.desiredHeight;
    r.chosen = pickEntry(entries, w, h, request.bitDepth);
    if (r.chosen == 0)
        return r;
    const Entry& e = entries[size_t(r.chosen - 1)];
    if (e.png) {
        const ConstByteView entryData = d.slice(e.imageOffset, e.bytesInRes);
        if (entryData.empty())
            return r;
        const PngReadResult p = readPng(entryData, out, request.png);
        r.platformDecoded = p.platformDecoded;
        // NotRecognised from readPng becomes NoImage too, since the container itself was
        // recognised.
        r.result = p.result == ReadResult::Image ? ReadResult::Image : ReadResult::NoImage;
        if (r.result == ReadResult::Image && !p.platformDecoded)
            out.imageType = 11;
        return r;
    }
    // Decoding can fail at the mask after the colours are already in out, hence the clear on
    // failure.
    if (decodeBmpEntry(d, e, r.cursor, out))
        r.result = ReadResult::Image;
    else
        out.clear();
    return r;
}

} // namespace faunora
