#include "imaging/readers/GifReader.h"

#include "imaging/readers/PixelBudget.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace faunora {

namespace {

constexpr int kMaxCodes = 4096;

// The most pixels LZW data can give per bit. Each new table entry is an earlier string plus one pixel,
// so entry k (from 2^m + 2 on, m the minimum code size) holds at most k - 2^m pixels and no string is
// longer than 4095 - 2^m. Only 12-bit codes reach that: while codes are w < 12 bits wide the table has
// fewer than 2^w entries, so a code gives under 2^w - 2^m pixels, less per bit. Clear codes give none.
// So n bits of data give at most n x (4095 - 2^m) / 12 pixels.
BestRatio lzwBestRatio(int minCodeSize) { return {int64_t(kMaxCodes - 1) - (int64_t(1) << minCodeSize), 12}; }

// Thrown-free "position past the end" tracking: every read goes through here.
class Walker {
public:
    explicit Walker(ConstByteView d) : d_(d) {}
    bool in(int64_t p) const { return d_.contains(p, 1); }
    uint8_t at(int64_t p) const { return d_.u8(p); }
    // Steps over data sub-blocks starting at p; returns the position of the terminating zero,
    // or -1 when the blocks run past the end.
    int64_t subBlocksEnd(int64_t p) const
    {
        while (in(p) && d_.u8(p) != 0)
            p += int64_t(d_.u8(p)) + 1;
        return in(p) ? p : -1;
    }

private:
    ConstByteView d_;
};

bool signatureOk(ConstByteView d)
{
    if (d.size() < 6)
        return false;
    char sig[7] = {};
    for (int i = 0; i < 6; ++i)
        sig[i] = char(std::tolower(d.u8(i)));
    return std::strcmp(sig, "gif89a") == 0 || std::strcmp(sig, "gif87a") == 0;
}

// LZW decoding of the concatenated sub-block data into indices; false on a broken code stream or
// when fewer than `count` pixels come out.
bool decodeLzw(const std::vector<uint8_t>& data, int minCodeSize, std::vector<uint8_t>& out, size_t count)
{
    if (minCodeSize < 1 || minCodeSize > 11)
        return false;
    out.assign(count, 0);
    const int clearCode = 1 << minCodeSize, endCode = clearCode + 1;
    std::vector<uint16_t> prefix(kMaxCodes);
    std::vector<uint8_t> suffix(kMaxCodes), stack(kMaxCodes + 1);
    for (int i = 0; i < clearCode; ++i)
        suffix[size_t(i)] = uint8_t(i);
    int codeSize = minCodeSize + 1, next = endCode + 1, prev = -1;
    uint8_t first = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    size_t pos = 0, written = 0;
    while (written < count) {
        while (bitCount < codeSize) {
            if (pos >= data.size())
                return false;
            bits |= uint32_t(data[pos++]) << bitCount;
            bitCount += 8;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clearCode) {
            codeSize = minCodeSize + 1;
            next = endCode + 1;
            prev = -1;
            continue;
        }
        if (code == endCode)
            return false;
        size_t sp = 0;
        int c = code;
        if (prev == -1) {
            if (code >= clearCode)
                return false;
            first = uint8_t(code);
            out[written++] = first;
            prev = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes))
            return false;
        if (code == next) {
            stack[sp++] = first;
            c = prev;
        }
        while (c >= clearCode) {
            if (sp >= stack.size())
                return false;
            stack[sp++] = suffix[size_t(c)];
            c = prefix[size_t(c)];
        }
        first = uint8_t(c);
        stack[sp++] = first;
        while (sp > 0 && written < count)
            out[written++] = stack[--sp];
        if (next < kMaxCodes) {
            prefix[size_t(next)] = uint16_t(prev);
            suffix[size_t(next)] = first;
            ++next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        prev = code;
    }
    return true;
}

// Image rows in the order an interlaced image stores them.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < height; y += step[p])
            rows.push_back(y);
    return rows;
}

} // namespace

ReadResult readGif(ConstByteView d, DecodedImage& out)
{
    out.clear();
    if (!signatureOk(d))
        return ReadResult::NotRecognised;
    const Walker w(d);
    if (!w.in(10))
        return ReadResult::NoImage;
    int64_t colourCount = 0, table = 13;
    int64_t p = 13;
    if (w.at(10) & 0x80) {
        colourCount = int64_t(1) << ((w.at(10) & 7) + 1);
        p = 13 + 3 * colourCount;
    }
    int transparent = -1;
    for (;;) {
        if (!w.in(p))
            return ReadResult::NoImage;
        const uint8_t b = w.at(p);
        if (b == 0x00) {
            ++p;
        } else if (b == 0x21) {
            if (!w.in(p + 1))
                return ReadResult::NoImage;
            const uint8_t label = w.at(p + 1);
            if (label == 0xFF) {
                if (!w.in(p + 2))
                    return ReadResult::NoImage;
                p = w.subBlocksEnd(p + 3 + w.at(p + 2));
                if (p < 0)
                    return ReadResult::NoImage;
                ++p;
            } else if (label == 0xF9) {
                if (!w.in(p + 6))
                    return ReadResult::NoImage;
                if (w.at(p + 3) & 1)
                    transparent = w.at(p + 6);
                else
                    transparent = -1;
                p += 8;
            } else {
                p = w.subBlocksEnd(p + 2);
                if (p < 0)
                    return ReadResult::NoImage;
                ++p;
            }
        } else {
            break;
        }
    }
    if (w.at(p) != 0x2C)
        return ReadResult::NotRecognised;
    const int64_t s = p;
    if (!w.in(s + 9))
        return ReadResult::NoImage;
    const int width = d.u16le(s + 5), height = d.u16le(s + 7);
    const uint8_t packed = w.at(s + 9);
    int64_t codeSizePos = s + 10;
    if (packed & 0x80) {
        colourCount = int64_t(1) << ((packed & 7) + 1);
        table = s + 10;
        codeSizePos = s + 10 + 3 * colourCount;
    }
    if (!w.in(codeSizePos))
        return ReadResult::NoImage;
    const int64_t e = w.subBlocksEnd(codeSizePos + 1);
    if (e < 0)
        return ReadResult::NoImage;
    if (e - s < 3 || colourCount == 0)
        return ReadResult::NotRecognised;
    if (width < 1 || height < 1)
        return ReadResult::NotRecognised;
    const uint8_t* colours = d.ptr(table, colourCount * 3);
    if (!colours)
        return ReadResult::NoImage;

    std::vector<uint8_t> lzw;
    for (int64_t q = codeSizePos + 1; q < e; q += int64_t(w.at(q)) + 1)
        lzw.insert(lzw.end(), d.data() + q + 1, d.data() + q + 1 + w.at(q));
    const size_t count = size_t(width) * size_t(height);
    const int minCodeSize = w.at(codeSizePos);
    if (minCodeSize < 1 || minCodeSize > 11 ||
        !pictureWithinBounds(width, height, int64_t(lzw.size()), lzwBestRatio(minCodeSize)))
        return ReadResult::NoImage;
    std::vector<uint8_t> indices;
    if (!decodeLzw(lzw, minCodeSize, indices, count))
        return ReadResult::NoImage;

    PixelBuffer& px = out.pixels;
    px.width = width;
    px.height = height;
    px.premultiplied = true;
    px.pixels.assign(count, 0);
    const std::vector<int> rows = rowOrder(height, packed & 0x40);
    bool anyTransparent = false;
    for (int k = 0; k < height; ++k) {
        const uint8_t* src = indices.data() + size_t(k) * size_t(width);
        uint32_t* dst = px.pixels.data() + size_t(rows[size_t(k)]) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int i = src[x];
            // An index outside the table has no colour: it is left transparent.
            if (i == transparent || i >= colourCount) {
                anyTransparent = true;
                continue;
            }
            const uint8_t* c = colours + i * 3;
            dst[x] = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
        }
    }
    out.alphaKind = (transparent != -1 || anyTransparent) ? AlphaSimple : AlphaNone;
    out.imageType = 9;
    return ReadResult::Image;
}

} // namespace faunora
