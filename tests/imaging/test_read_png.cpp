// The PNG reader against Qt's own decoder for every colour type, bit depth and interlacing, with and
// without zlib; the chunk and CRC rules; and the refusals of broken data.
#include "imaging/readers/PngPixels.h"
#include "imaging/readers/PngReader.h"

#include "ReaderTestFiles.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

struct Kind {
    int colourType;
    int depth;
};
const Kind kKinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
                       {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

Bytes paletteOf(int entries)
{
    Bytes p;
    for (int i = 0; i < entries; ++i) {
        p.push_back(uint8_t(i * 37 + 5));
        p.push_back(uint8_t(255 - i * 11));
        p.push_back(uint8_t(i * 3));
    }
    return p;
}

PngImage imageOf(Kind k, int w, int h, int interlace)
{
    PngImage s;
    s.width = w;
    s.height = h;
    s.depth = k.depth;
    s.colourType = k.colourType;
    s.interlace = interlace;
    if (k.colourType == 3) {
        s.paletteSize = std::min(1 << k.depth, 200);
        s.plte = paletteOf(s.paletteSize);
    }
    return s;
}

// Signature, the header, one IDAT of the rows at zlib level 6, and the end chunk.
Bytes plainPng(const Bytes& header, const Bytes& rows)
{
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibCompress(rows, 6));
    appendChunk(png, "IEND", {});
    return png;
}

DecodedImage decodedPng(const Bytes& png, bool zlib = true, ReadResult expect = ReadResult::Image)
{
    DecodedImage out;
    PngReadOptions options;
    options.useZlib = zlib;
    EXPECT_EQ(readPng(view(png), out, options).result, expect);
    return out;
}

void expectSameAsQt(const Bytes& png, bool zlib)
{
    const DecodedImage got = decodedPng(png, zlib);
    EXPECT_EQ(firstDifference(got.pixels, qtDecode(png, "png")), "");
}

} // namespace

TEST(PngReader, EveryColourTypeDepthAndInterlaceMatchesQt)
{
    for (const Kind& k : kKinds)
        for (int interlace : {0, 1})
            for (auto [w, h] : {std::pair{13, 11}, std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 3}, std::pair{33, 17}})
                for (bool zlib : {true, false}) {
                    SCOPED_TRACE("type " + std::to_string(k.colourType) + " depth " + std::to_string(k.depth) +
                                 " interlace " + std::to_string(interlace) + " " + std::to_string(w) + "x" +
                                 std::to_string(h) + (zlib ? " zlib" : " own inflater"));
                    expectSameAsQt(makePng(imageOf(k, w, h, interlace)), zlib);
                }
}

TEST(PngReader, TransparencyChunksMatchQtAndSetTheAlphaKind)
{
    // Palette with a short table: entries behind it stay opaque.
    PngImage pal = imageOf({3, 4}, 9, 7, 0);
    pal.trns = {0, 128, 255};
    Bytes png = makePng(pal);
    EXPECT_EQ(firstDifference(decodedPng(png).pixels, qtDecode(png, "png")), "");
    EXPECT_EQ(decodedPng(png).alphaKind, AlphaSimple);

    // Grey and truecolour keys at 8 and 16 bits (16-bit keys repeat the byte, see sampleAt).
    const std::pair<Kind, Bytes> keyed[] = {{{0, 8}, {0, 20}},
                                            {{0, 16}, {20, 20}},
                                            {{0, 2}, {0, 1}},
                                            {{2, 8}, {0, 7, 0, 36, 0, 65}}};
    for (const auto& [kind, trns] : keyed) {
        SCOPED_TRACE("type " + std::to_string(kind.colourType) + " depth " + std::to_string(kind.depth));
        PngImage s = imageOf(kind, 17, 9, 1);
        s.trns = trns;
        png = makePng(s);
        const DecodedImage got = decodedPng(png);
        EXPECT_EQ(firstDifference(got.pixels, qtDecode(png, "png")), "");
        EXPECT_EQ(got.alphaKind, AlphaSimple);
    }
    // Qt's reading of keyed 16-bit truecolour is not usable as a reference: checked against the
    // samples themselves.
    PngImage rgb16 = imageOf({2, 16}, 17, 9, 1);
    rgb16.trns = {7, 7, 36, 36, 65, 65};
    const DecodedImage got16 = decodedPng(makePng(rgb16));
    int keyed16 = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x) {
            const uint32_t r = sampleAt(x, y, 0, 16, 2, 0) >> 8, g = sampleAt(x, y, 1, 16, 2, 0) >> 8,
                           b = sampleAt(x, y, 2, 16, 2, 0) >> 8;
            const bool key = r == 7 && g == 36 && b == 65;
            keyed16 += key;
            EXPECT_EQ(got16.pixels.at(x, y), key ? 0u : 0xFF000000u | r << 16 | g << 8 | b);
        }
    EXPECT_GT(keyed16, 0);
    EXPECT_EQ(decodedPng(makePng(imageOf({6, 8}, 4, 4, 0))).alphaKind, AlphaPartial);
    EXPECT_EQ(decodedPng(makePng(imageOf({2, 8}, 4, 4, 0))).alphaKind, AlphaNone);
}

TEST(PngReader, SixteenBitKeyComparesAllSixteenBits)
{
    // Truecolour: only the pixel equal to the key in every byte is transparent; 0A01 1402 1E03 and
    // 12FF 12FF 12FF (high bytes of the key 1234 1234 1234) stay opaque.
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", ihdr(3, 1, 16, 2, 0));
    appendChunk(png, "tRNS", {0x0A, 0x01, 0x14, 0x02, 0x1E, 0x03});
    appendChunk(png, "IDAT", zlibCompress({0, 0x0A, 0x01, 0x14, 0x02, 0x1E, 0x03, 0x0A, 0xFF, 0x14, 0x02, 0x1E, 0x03,
                                           0x12, 0xFF, 0x12, 0xFF, 0x12, 0xFF}, 6));
    appendChunk(png, "IEND", {});
    DecodedImage got = decodedPng(png);
    EXPECT_EQ(got.pixels.at(0, 0), 0u);
    EXPECT_EQ(got.pixels.at(1, 0), 0xFF0A141Eu);
    EXPECT_EQ(got.pixels.at(2, 0), 0xFF121212u);

    // Grey: key 1234 makes 1234 transparent and leaves 12FF opaque.
    png = pngSignature();
    appendChunk(png, "IHDR", ihdr(2, 1, 16, 0, 0));
    appendChunk(png, "tRNS", {0x12, 0x34});
    appendChunk(png, "IDAT", zlibCompress({0, 0x12, 0x34, 0x12, 0xFF}, 6));
    appendChunk(png, "IEND", {});
    got = decodedPng(png);
    EXPECT_EQ(got.pixels.at(0, 0), 0u);
    EXPECT_EQ(got.pixels.at(1, 0), 0xFF121212u);
}

TEST(PngReader, PremultipliesWithTruncation)
{
    const Bytes png = plainPng(ihdr(2, 1, 8, 6, 0), {0, 200, 100, 50, 128, 9, 9, 9, 0});
    const DecodedImage got = decodedPng(png);
    EXPECT_EQ(got.pixels.at(0, 0), 0x80643219u); // red 100, green 50, blue 25, alpha 128
    EXPECT_EQ(got.pixels.at(1, 0), 0u);
    EXPECT_EQ(got.imageType, 10);
}

TEST(PngReader, HeaderRefusals)
{
    struct Bad {
        const char* name;
        Bytes header;
    };
    Bytes compression1 = ihdr(4, 4, 8, 2, 0);
    compression1[10] = 1;
    const Bad bad[] = {{"interlace 2", ihdr(4, 4, 8, 2, 2)},
                       {"depth 3", ihdr(4, 4, 3, 0, 0)},
                       {"colour type 5", ihdr(4, 4, 8, 5, 0)},
                       {"compression 1", compression1},
                       {"width 0", ihdr(0, 4, 8, 2, 0)},
                       {"65536 x 1024", ihdr(65536, 1024, 8, 2, 0)},
                       // Pairs the format forbids.
                       {"truecolour at 4 bits", ihdr(4, 4, 4, 2, 0)},
                       {"grey with alpha at 1 bit", ihdr(4, 4, 1, 4, 0)},
                       {"truecolour with alpha at 2 bits", ihdr(4, 4, 2, 6, 0)},
                       {"palette at 16 bits", ihdr(4, 4, 16, 3, 0)}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const Bytes png = plainPng(b.header, Bytes(200, 0));
        EXPECT_FALSE(decodedPng(png, true, ReadResult::NoImage).hasImage());
    }
}

TEST(PngReader, CrcRules)
{
    const PngImage s = imageOf({2, 8}, 5, 5, 0);
    const Bytes idat = zlibCompress(pngImageData(s), 6);
    auto build = [&](int64_t idatCrc, int64_t textCrc) {
        Bytes png = pngSignature();
        appendChunk(png, "IHDR", ihdr(5, 5, 8, 2, 0));
        appendChunk(png, "tEXt", {'a', 0, 'b'}, textCrc);
        appendChunk(png, "IDAT", idat, idatCrc);
        appendChunk(png, "IEND", {});
        return png;
    };
    // Only IHDR, PLTE, tRNS and IDAT are compared; a stored CRC of 0 never is.
    decodedPng(build(-1, 0x12345678));
    decodedPng(build(0, -1));
    decodedPng(build(0x12345678, -1), true, ReadResult::NoImage);
    // Without zlib no CRC is compared.
    decodedPng(build(0x12345678, -1), false);

    // A wrong tRNS CRC gives the image without transparency.
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", ihdr(5, 5, 8, 2, 0));
    appendChunk(png, "tRNS", {0, 0, 0, 29, 0, 58}, 1);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", {});
    EXPECT_EQ(decodedPng(png).alphaKind, AlphaNone);
}

TEST(PngReader, ChunkWalkEdges)
{
    const PngImage s = imageOf({0, 8}, 6, 4, 0);
    const Bytes idat = zlibCompress(pngImageData(s), 9);
    const Bytes want = makePng(s);

    // A zero-length IDAT is skipped, IDAT split in two joins, an IEND with data still ends the walk
    // and what follows it is never read.
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", ihdr(6, 4, 8, 0, 0));
    appendChunk(png, "IDAT", {});
    appendChunk(png, "IDAT", Bytes(idat.begin(), idat.begin() + 10));
    appendChunk(png, "IDAT", Bytes(idat.begin() + 10, idat.end()));
    appendChunk(png, "IEND", {1, 2, 3});
    png.insert(png.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'j', 'u', 'n', 'k'});
    EXPECT_EQ(firstDifference(decodedPng(png).pixels, qtDecode(want, "png")), "");

    // Data that ends before IEND, a chunk reaching past the data, a length of 2^31 or more.
    Bytes noEnd(want.begin(), want.end() - 12);
    decodedPng(noEnd, true, ReadResult::NoImage);
    Bytes longChunk = want;
    longChunk[33 + 3] = 0xFF; // IDAT length low byte
    decodedPng(longChunk, true, ReadResult::NoImage);
    Bytes hugeLength = want;
    hugeLength[33] = 0x80;
    decodedPng(hugeLength, true, ReadResult::NoImage);

    // No signature, or fewer than 8 bytes: not PNG.
    decodedPng(Bytes(want.begin() + 1, want.end()), true, ReadResult::NotRecognised);
    decodedPng(Bytes(want.begin(), want.begin() + 7), true, ReadResult::NotRecognised);
}

TEST(PngReader, CutOffImageDataFailsWithBothInflaters)
{
    const PngImage s = imageOf({2, 8}, 40, 30, 0);
    const Bytes full = zlibCompress(pngImageData(s), 9);
    for (bool zlib : {true, false}) {
        Bytes png = pngSignature();
        appendChunk(png, "IHDR", ihdr(40, 30, 8, 2, 0));
        appendChunk(png, "IDAT", Bytes(full.begin(), full.begin() + long(full.size() / 2)));
        appendChunk(png, "IEND", {});
        decodedPng(png, zlib, ReadResult::NoImage);
    }
}

TEST(PngReader, FilterTypeAboveFour)
{
    // Non-interlaced: the row is taken unfiltered; interlaced: no image.
    const Bytes png = plainPng(ihdr(2, 1, 8, 0, 0), {7, 10, 20});
    const DecodedImage got = decodedPng(png);
    EXPECT_EQ(got.pixels.at(0, 0), 0xFF0A0A0Au);
    EXPECT_EQ(got.pixels.at(1, 0), 0xFF141414u);

    const Bytes interlaced = plainPng(ihdr(1, 1, 8, 0, 1), {7, 10});
    decodedPng(interlaced, true, ReadResult::NoImage);
}

TEST(PngReader, AdamSevenDataSizes)
{
    PngHeader h;
    h.width = 1;
    h.height = 1;
    h.depth = 8;
    h.interlace = 1;
    // Passes 2, 4 and 6 have a row but no column: the block counts a byte for each, the rows none.
    EXPECT_EQ(pngExpectedDataSize(h), 5);
    EXPECT_EQ(pngRequiredDataSize(h), 2);
    h.interlace = 0;
    h.width = 10;
    h.depth = 1;
    EXPECT_EQ(pngExpectedDataSize(h), 3); // two bytes of samples and the filter byte
}

TEST(PngReader, PalettesAndGreyRamps)
{
    // 2-bit grey 0..3 becomes 0, 85, 170, 255.
    const Bytes grey = plainPng(ihdr(4, 1, 2, 0, 0), {0, 0x1B});
    const DecodedImage g = decodedPng(grey);
    EXPECT_EQ(g.pixels.at(1, 0), 0xFF555555u);
    EXPECT_EQ(g.pixels.at(2, 0), 0xFFAAAAAAu);

    // Palette image without PLTE: black and white at depth 1, all black at depth 8.
    const Bytes mono = plainPng(ihdr(2, 1, 1, 3, 0), {0, 0x40});
    const DecodedImage m = decodedPng(mono);
    EXPECT_EQ(m.pixels.at(0, 0), 0xFF000000u);
    EXPECT_EQ(m.pixels.at(1, 0), 0xFFFFFFFFu);

    // An index beyond the palette gives no image; a PLTE of 7 bytes fails; the same in a grey
    // image is ignored; a PLTE of 300 entries is accepted.
    auto palettePng = [](const Bytes& plte, int colourType, uint8_t index) {
        Bytes png = pngSignature();
        appendChunk(png, "IHDR", ihdr(1, 1, 8, colourType, 0));
        appendChunk(png, "PLTE", plte);
        appendChunk(png, "IDAT", zlibCompress({0, index}, 6));
        appendChunk(png, "IEND", {});
        return png;
    };
    decodedPng(palettePng(paletteOf(4), 3, 5), true, ReadResult::NoImage);
    decodedPng(palettePng(paletteOf(4), 3, 3));
    decodedPng(palettePng(Bytes(7, 1), 3, 0), true, ReadResult::NoImage);
    decodedPng(palettePng(Bytes(7, 1), 0, 0));
    decodedPng(palettePng(paletteOf(300), 3, 255));
}

TEST(PngReader, SliceInsideALargerArrayAndPlatformHandOver)
{
    const Bytes png = makePng(imageOf({6, 8}, 7, 5, 1));
    Bytes larger(100, 0xEE);
    larger.insert(larger.end(), png.begin(), png.end());
    larger.insert(larger.end(), 50, 0xEE);
    DecodedImage out;
    PngReadOptions options;
    EXPECT_EQ(readPng(ConstByteView(larger.data() + 100, png.size()), out, options).result, ReadResult::Image);
    EXPECT_EQ(firstDifference(out.pixels, qtDecode(png, "png")), "");

    // The platform decoder is offered the data first; when it takes it nothing else runs.
    size_t offered = 0;
    options.platformDecoder = [&](ConstByteView d) {
        offered = d.size();
        return true;
    };
    const PngReadResult r = readPng(view(png), out, options);
    EXPECT_TRUE(r.platformDecoded);
    EXPECT_EQ(offered, png.size());
    EXPECT_FALSE(out.hasImage());
}

namespace {

// What a target of tw x th gets from a picture: the mean of the premultiplied channels of the pixels
// that fall to each of its pixels (column x * tw / w, row y * th / h), rounded.
std::vector<uint32_t> boxAverage(const PixelBuffer& full, int tw, int th)
{
    std::vector<uint64_t> sums(size_t(tw) * size_t(th) * 4, 0), counts(size_t(tw) * size_t(th), 0);
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const size_t at = size_t(y * th / full.height) * size_t(tw) + size_t(x * tw / full.width);
            const uint32_t v = full.at(x, y);
            for (int c = 0; c < 4; ++c)
                sums[at * 4 + size_t(c)] += (v >> (24 - 8 * c)) & 255;
            ++counts[at];
        }
    std::vector<uint32_t> out(counts.size());
    for (size_t i = 0; i < out.size(); ++i)
        for (int c = 0; c < 4; ++c)
            out[i] |= uint32_t((sums[i * 4 + size_t(c)] + counts[i] / 2) / counts[i]) << (24 - 8 * c);
    return out;
}

// Decoded into a target of tw x th, top row first.
std::vector<uint32_t> reducedPng(const Bytes& png, int tw, int th, bool zlib)
{
    std::vector<uint32_t> target(size_t(tw) * size_t(th), 0xDEADBEEF);
    DecodedImage out;
    PngReadOptions options;
    options.useZlib = zlib;
    options.allocate = [&](int, int) { return PixelTarget{target.data(), ptrdiff_t(tw), tw, th}; };
    EXPECT_EQ(readPng(view(png), out, options).result, ReadResult::Image);
    EXPECT_TRUE(out.inTarget);
    return target;
}

} // namespace

// A picture read into a smaller target, as a screen that shows it small reads it, gets in each pixel
// the average of those it covers, whatever pass of an interlaced picture brings them, at every colour
// type and depth, with zlib or the own inflater.
TEST(PngReader, AReducedReadIsTheAverageOfThePixelsEachTargetPixelCovers)
{
    const struct {
        int w, h, tw, th;
    } sizes[] = {{37, 23, 5, 4}, {100, 7, 33, 2}, {9, 40, 9, 3}, {16, 16, 1, 1}};
    for (const Kind& k : kKinds)
        for (int interlace : {0, 1})
            for (const auto& s : sizes)
                for (bool zlib : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << "type " << k.colourType << " depth " << k.depth << " interlace "
                                                    << interlace << " " << s.w << "x" << s.h << " into " << s.tw << "x"
                                                    << s.th << (zlib ? " zlib" : " own inflater"));
                    const Bytes png = makePng(imageOf(k, s.w, s.h, interlace));
                    const DecodedImage full = decodedPng(png, zlib);
                    EXPECT_EQ(reducedPng(png, s.tw, s.th, zlib), boxAverage(full.pixels, s.tw, s.th));
                }
}

// A target smaller than a 2,048th of the picture's side is reached through sums of that size (each
// within 32 bits), averaged again: a picture of one colour stays that colour.
TEST(PngReader, ATinyTargetOfAWidePictureKeepsItsColour)
{
    PngImage s = imageOf({2, 8}, 5000, 3, 0);
    s.filterCycle = 1;
    Bytes rows;
    for (int y = 0; y < s.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < s.width; ++x)
            rows.insert(rows.end(), {200, 100, 50});
    }
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", ihdr(s.width, s.height, 8, 2, 0));
    appendChunk(png, "IDAT", zlibCompress(rows, 6));
    appendChunk(png, "IEND", {});
    EXPECT_EQ(reducedPng(png, 1, 1, true), std::vector<uint32_t>{0xFFC86432u});
    EXPECT_EQ(reducedPng(png, 2, 1, false), (std::vector<uint32_t>{0xFFC86432u, 0xFFC86432u}));
}
