// The GIF reader against Qt's own decoder (with and without transparency, interlaced, local tables),
// and its handling of the first frame, extensions, signatures and broken data.
#include "imaging/readers/GifReader.h"

#include "ReaderTestFiles.h"

#include <gtest/gtest.h>

#include <map>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

// A plain LZW encoder (dictionary of strings), enough to make test files Qt can read.
Bytes lzwEncode(const Bytes& indices, int minCodeSize)
{
    // Codes below clear stand for single pixel indices, clear and end take the next two values,
    // and dictionary strings start after them. With minCodeSize 2 that gives clear 4, end 5 and a
    // first string code of 6, written 3 bits wide.
    const int clear = 1 << minCodeSize, end = clear + 1;
    Bytes out;
    uint32_t bits = 0;
    int count = 0, codeSize = minCodeSize + 1, next = end + 1;
    auto putCode = [&](int code) {
        // Codes are packed from the lowest bit up. Fewer than 8 bits are left over between calls,
        // so a 12-bit code brings the buffer to 19 bits at most and never overflows its 32.
        bits |= uint32_t(code) << count;
        count += codeSize;
        while (count >= 8) {
            out.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    // A string is keyed by the code of its prefix plus one more index, so each entry stays two
    // integers however long the string grows.
    std::map<std::pair<int, int>, int> dict;
    putCode(clear);
    int prefix = -1;
    for (uint8_t c : indices) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const auto it = dict.find({prefix, c});
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        putCode(prefix);
        if (next < 4096) {
            dict[{prefix, c}] = next++;
            // A decoder learns each string one code later than the encoder, so the width grows
            // only once next has passed the power of two. With 3-bit codes, adding string 7 makes
            // next 8 and keeps the width; adding string 8 makes next 9 and moves to 4 bits.
            // Growing one step sooner would put the two out of step.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // All 4096 codes are taken, so clear goes out at the current width before the
            // dictionary and width are reset. The pending pair is not recorded, but its last index
            // still starts the next string.
            putCode(clear);
            dict.clear();
            codeSize = minCodeSize + 1;
            next = end + 1;
        }
        prefix = c;
    }
    if (prefix >= 0)
        putCode(prefix);
    putCode(end);
    if (count > 0)
        out.push_back(uint8_t(bits));
    return out;
}

// Entry 1 with shift 0 is 60, 160, 17. Larger tables wrap modulo 256. The shift changes red and
// blue, so a local table (shift 7) cannot pass for the global one (shift 0).
Bytes table(int entries, int shift)
{
    Bytes t;
    for (int i = 0; i < entries; ++i) {
        t.push_back(uint8_t(i * 60 + shift));
        t.push_back(uint8_t(200 - i * 40));
        t.push_back(uint8_t(i * 17 + shift));
    }
    return t;
}

// The defaults make a 6 by 5 image in four colours. Keep indexRange within 1 << minCodeSize, or
// pixel indices would collide with the clear and end codes.
struct Frame {
    int left = 0, top = 0, width = 6, height = 5;
    bool interlaced = false;
    int localEntries = 0; // 0: no local table
    int transparent = -1; // graphic control extension when >= 0 (or -2: extension without the flag)
    int indexRange = 4;   // pixel indices 0 .. indexRange-1
    int minCodeSize = 2;
};

void appendFrame(Bytes& gif, const Frame& f)
{
    if (f.transparent != -1) {
        gif.insert(gif.end(), {0x21, 0xF9, 4, uint8_t(f.transparent >= 0 ? 1 : 0), 0, 0,
                               uint8_t(f.transparent >= 0 ? f.transparent : 0), 0});
    }
    gif.push_back(0x2C);
    put16le(gif, uint32_t(f.left));
    put16le(gif, uint32_t(f.top));
    put16le(gif, uint32_t(f.width));
    put16le(gif, uint32_t(f.height));
    uint8_t packed = f.interlaced ? 0x40 : 0;
    if (f.localEntries) {
        int bits = 0;
        // The format stores a table size as a power of two, 2 << bits, so the count is rounded up:
        // 8 entries give bits 2, and 5 would also give a table of 8.
        while ((2 << bits) < f.localEntries)
            ++bits;
        packed |= uint8_t(0x80 | bits);
        const Bytes t = table(2 << bits, 7);
        gif.insert(gif.end(), packed);
        gif.insert(gif.end(), t.begin(), t.end());
    } else {
        gif.push_back(packed);
    }
    // Pixels in stored order: interlaced images store their rows by passes.
    std::vector<int> rows;
    // For a height of 5 the passes yield rows 0, 4, 2, 1, 3. The pixel formula below uses the real
    // row number, so the decoded picture is the same with or without interlacing.
    if (f.interlaced) {
        for (int y = 0; y < f.height; y += 8) rows.push_back(y);
        for (int y = 4; y < f.height; y += 8) rows.push_back(y);
        for (int y = 2; y < f.height; y += 4) rows.push_back(y);
        for (int y = 1; y < f.height; y += 2) rows.push_back(y);
    } else {
        for (int y = 0; y < f.height; ++y) rows.push_back(y);
    }
    Bytes indices;
    for (int y : rows)
        for (int x = 0; x < f.width; ++x)
            indices.push_back(uint8_t((x + 2 * y + x * y / 3) % f.indexRange));
    const Bytes data = lzwEncode(indices, f.minCodeSize);
    gif.push_back(uint8_t(f.minCodeSize));
    // Each sub-block carries a length byte, so at most 255 data bytes fit in one; the zero length
    // pushed after the loop ends the chain.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    gif.push_back(0);
}

// Writes 13 bytes, then the colour table if there is one. The signature must have at least six
// characters, as exactly six are copied.
Bytes header(int width, int height, int globalEntries, const char* signature = "GIF89a")
{
    Bytes gif(signature, signature + 6);
    put16le(gif, uint32_t(width));
    put16le(gif, uint32_t(height));
    if (globalEntries) {
        int bits = 0;
        while ((2 << bits) < globalEntries)
            ++bits;
        gif.insert(gif.end(), {uint8_t(0x80 | bits), 0, 0});
        const Bytes t = table(2 << bits, 0);
        gif.insert(gif.end(), t.begin(), t.end());
    } else {
        gif.insert(gif.end(), {0, 0, 0});
    }
    return gif;
}

Bytes gifOf(const Frame& f, int globalEntries = 4)
{
    Bytes gif = header(f.width, f.height, globalEntries);
    appendFrame(gif, f);
    gif.push_back(0x3B);
    return gif;
}

DecodedImage decodedGif(const Bytes& gif, ReadResult expect = ReadResult::Image)
{
    DecodedImage out;
    EXPECT_EQ(readGif(view(gif), out), expect);
    return out;
}

} // namespace

TEST(GifReader, MatchesQt)
{
    struct Case {
        const char* name;
        Frame frame;
        int global;
    };
    Frame plain;
    Frame big;
    big.width = 97;
    big.height = 61;
    big.indexRange = 200;
    big.minCodeSize = 8;
    Frame interlaced = big;
    interlaced.interlaced = true;
    Frame transparent;
    transparent.transparent = 3;
    Frame flagClear;
    flagClear.transparent = -2;
    // This keeps transparent index 3 from the copied frame and also has a global table, so the
    // reader must choose the local one and apply the transparency to it.
    Frame local = transparent;
    local.localEntries = 8;
    local.indexRange = 8;
    local.minCodeSize = 3;
    const Case cases[] = {{"plain", plain, 4},         {"large 256 colours", big, 256},
                          {"interlaced", interlaced, 256}, {"transparent index 3", transparent, 4},
                          {"extension without the flag", flagClear, 4}, {"local table", local, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = gifOf(c.frame, c.global);
        const DecodedImage got = decodedGif(gif);
        EXPECT_EQ(firstDifference(got.pixels, qtDecode(gif, "gif")), "");
        EXPECT_EQ(got.imageType, 9);
        EXPECT_EQ(got.alphaKind, c.frame.transparent >= 0 ? AlphaSimple : AlphaNone);
    }
}

TEST(GifReader, FirstFrameAtItsOwnSizeAfterSkippedBlocks)
{
    Bytes gif = header(40, 30, 4);
    gif.insert(gif.end(), {0, 0});                                          // stray zero bytes
    gif.insert(gif.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 0});               // comment
    gif.insert(gif.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    Frame first;
    first.left = 5;
    first.top = 7;
    Frame second;
    // If this extension were wrongly applied to the first image, its index 0 pixels, such as the
    // one at (0, 0), would turn transparent.
    second.transparent = 0;
    appendFrame(gif, first);
    appendFrame(gif, second);
    gif.push_back(0x3B);
    const DecodedImage got = decodedGif(gif);
    EXPECT_EQ(got.pixels.width, 6);
    EXPECT_EQ(got.pixels.height, 5);
    // The extension after the first image plays no part: everything opaque.
    EXPECT_EQ(got.alphaKind, AlphaNone);
    const Bytes colours = table(4, 0);
    // Pixel (1, 0) has index 1, whose colour is 60, 160, 17, so the expected value is 0xFF3CA011.
    EXPECT_EQ(got.pixels.at(1, 0), 0xFF000000u | uint32_t(colours[3]) << 16 | uint32_t(colours[4]) << 8 | colours[5]);
}

TEST(GifReader, IndexPastTheColourTableIsTransparent)
{
    // A 4-entry table with 3-bit codes and indices up to 7.
    Frame f;
    f.indexRange = 8;
    f.minCodeSize = 3;
    const DecodedImage got = decodedGif(gifOf(f, 4));
    int clear = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            // Repeats the index formula of appendFrame and must change with it. Pixel (4, 0) has
            // index 4, the first one past the table, and must read as 0.
            const bool outside = (x + 2 * y + x * y / 3) % 8 >= 4;
            clear += outside;
            EXPECT_EQ(got.pixels.at(x, y) == 0, outside);
        }
    // Makes sure the pattern really reached indices outside the table; otherwise the loop would
    // prove nothing about them.
    EXPECT_GT(clear, 0);
    EXPECT_EQ(got.alphaKind, AlphaSimple);
}

TEST(GifReader, SignaturesAndRefusals)
{
    Frame f;
    Bytes mixed = gifOf(f);
    // Overwrites just the six signature bytes. Mixed case is accepted, while the unknown version
    // 88a below is refused.
    std::memcpy(mixed.data(), "gIf87A", 6);
    decodedGif(mixed);
    Bytes v88 = gifOf(f);
    std::memcpy(v88.data(), "GIF88a", 6);
    decodedGif(v88, ReadResult::NotRecognised);

    Bytes trailerFirst = header(6, 5, 4);
    trailerFirst.push_back(0x3B);
    decodedGif(trailerFirst, ReadResult::NotRecognised);

    // The frame has no local table either, so there are no colours to decode with.
    Bytes noTable = header(6, 5, 0);
    appendFrame(noTable, f);
    decodedGif(noTable, ReadResult::NotRecognised);

    // Cut inside the image's sub-blocks, or a code stream that ends before the pixels do.
    const Bytes whole = gifOf(f);
    // The four bytes removed are the trailer, the zero terminator and the last two data bytes, so
    // the sub-block's length byte promises more than is left.
    decodedGif(Bytes(whole.begin(), whole.end() - 4), ReadResult::NoImage);
    Bytes shortData = header(6, 5, 4);
    appendFrame(shortData, f);
    // 13 header bytes and 12 table bytes come before the descriptor, whose low height byte is at
    // offset 7. The data still holds 30 pixels where 6 by 50 needs 300.
    shortData[13 + 12 + 7] = 50; // the descriptor claims 50 rows
    shortData.push_back(0x3B);
    decodedGif(shortData, ReadResult::NoImage);

    decodedGif(Bytes{'G', 'I', 'F'}, ReadResult::NotRecognised);
}
