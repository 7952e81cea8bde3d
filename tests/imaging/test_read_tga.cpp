// The Targa reader against hand-computed images (Qt has no Targa reader here): every image type,
// plain and RLE, colour maps, row and pixel order, attribute alpha and the extension area.
#include "imaging/readers/TgaReader.h"

#include "ReaderTestFiles.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

// The test image, straight 0xAARRGGBB, top row first.
const int kW = 3, kH = 2;
const uint32_t kImage[kH][kW] = {{0xFF102030u, 0xFF405060u, 0xFF708090u}, {0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF000000u}};

struct Tga {
    int idLength = 0, mapType = 0, type = 2, mapLength = 0, mapBits = 0, depth = 24, descriptor = 0;
    int width = kW, height = kH;
    Bytes map, pixels;
};

Bytes tgaBytes(const Tga& t)
{
    Bytes out = {uint8_t(t.idLength), uint8_t(t.mapType), uint8_t(t.type), 0, 0};
    put16le(out, uint32_t(t.mapLength));
    out.push_back(uint8_t(t.mapBits));
    put32le(out, 0);
    put16le(out, uint32_t(t.width));
    put16le(out, uint32_t(t.height));
    out.push_back(uint8_t(t.depth));
    out.push_back(uint8_t(t.descriptor));
    out.insert(out.end(), size_t(t.idLength), 'i');
    out.insert(out.end(), t.map.begin(), t.map.end());
    out.insert(out.end(), t.pixels.begin(), t.pixels.end());
    return out;
}

void appendFooter(Bytes& tga, uint32_t extensionOffset, const char* signature = "TRUEVISION-XFILE.")
{
    put32le(tga, extensionOffset);
    put32le(tga, 0);
    tga.insert(tga.end(), signature, signature + 17);
    tga.push_back(0);
}

Bytes extensionArea(int attributesType)
{
    Bytes e(495, 0);
    e[0] = 495 & 255;
    e[1] = 495 >> 8;
    e[494] = uint8_t(attributesType);
    return e;
}

// Pixel bytes of the test image at a depth (blue, green, red[, alpha]); rows bottom first.
Bytes pixelValue(uint32_t p, int depth)
{
    const uint8_t b = uint8_t(p), g = uint8_t(p >> 8), r = uint8_t(p >> 16), a = uint8_t(p >> 24);
    switch (depth) {
    case 8: return {r};
    case 24: return {b, g, r};
    default: return {b, g, r, a};
    }
}

Bytes plainRows(int depth)
{
    Bytes out;
    for (int y = kH - 1; y >= 0; --y)
        for (int x = 0; x < kW; ++x) {
            const Bytes v = pixelValue(kImage[y][x], depth);
            out.insert(out.end(), v.begin(), v.end());
        }
    return out;
}

// Each row as one raw packet of its first two pixels and a run of one for the last.
Bytes rleRows(int depth)
{
    Bytes out;
    for (int y = kH - 1; y >= 0; --y) {
        out.push_back(1);
        for (int x = 0; x < 2; ++x) {
            const Bytes v = pixelValue(kImage[y][x], depth);
            out.insert(out.end(), v.begin(), v.end());
        }
        out.push_back(0x80);
        const Bytes v = pixelValue(kImage[y][2], depth);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

DecodedImage decodedTga(const Bytes& tga, ReadResult expect = ReadResult::Image)
{
    DecodedImage out;
    EXPECT_EQ(readTga(view(tga), out), expect);
    return out;
}

void expectImage(const DecodedImage& got, bool grey)
{
    ASSERT_EQ(got.pixels.width, kW);
    ASSERT_EQ(got.pixels.height, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t want = kImage[y][x];
            if (grey)
                want = 0xFF000000u | (want >> 16 & 255) * 0x010101u;
            EXPECT_EQ(got.pixels.at(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(got.imageType, 128);
    EXPECT_EQ(got.alphaKind, AlphaNone);
}

} // namespace

TEST(TgaReader, TrueColourAndGreyPlainAndRle)
{
    for (int depth : {24, 32}) {
        Tga t;
        t.depth = depth;
        t.pixels = plainRows(depth);
        expectImage(decodedTga(tgaBytes(t)), false);
        t.type = 10;
        t.pixels = rleRows(depth);
        expectImage(decodedTga(tgaBytes(t)), false);
    }
    Tga grey;
    grey.type = 3;
    grey.depth = 8;
    grey.pixels = plainRows(8);
    expectImage(decodedTga(tgaBytes(grey)), true);
    grey.type = 11;
    grey.pixels = rleRows(8);
    expectImage(decodedTga(tgaBytes(grey)), true);
}

TEST(TgaReader, ColourMappedPlainAndRle)
{
    // The map holds the six colours; pixel values are their indexes; with a footer of no extension
    // area the map's alpha is allowed, and 32-bit entries carry it.
    Tga t;
    t.type = 1;
    t.mapType = 1;
    t.depth = 8;
    t.mapLength = 6;
    t.mapBits = 24;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Bytes v = pixelValue(kImage[y][x], 24);
            t.map.insert(t.map.end(), v.begin(), v.end());
        }
    t.pixels = {3, 4, 5, 0, 1, 2};
    expectImage(decodedTga(tgaBytes(t)), false);
    t.type = 9;
    t.pixels = {0x82, 3, 0x82, 0};
    const DecodedImage runs = decodedTga(tgaBytes(t));
    EXPECT_EQ(runs.pixels.at(2, 1), kImage[1][0]);
    EXPECT_EQ(runs.pixels.at(1, 0), kImage[0][0]);

    // Two map entries; value 7 is past the map: transparent black, and since every alpha is then
    // 0 the finished image is opaque.
    Tga small;
    small.type = 1;
    small.mapType = 1;
    small.depth = 8;
    small.mapLength = 2;
    small.mapBits = 24;
    small.width = 3;
    small.height = 1;
    small.map = {0, 0, 255, 0, 255, 0};
    small.pixels = {0, 1, 7};
    const DecodedImage s = decodedTga(tgaBytes(small));
    EXPECT_EQ(s.pixels.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(s.pixels.at(1, 0), 0xFF00FF00u);
    EXPECT_EQ(s.pixels.at(2, 0), 0xFF000000u);
    EXPECT_EQ(s.alphaKind, AlphaNone);
    // Data too short for the header is not taken as Targa.
    Bytes cut = tgaBytes(small);
    cut.pop_back();
    decodedTga(cut, ReadResult::NotRecognised);
}

TEST(TgaReader, SixteenBitAttributeAlphaAndTheExtensionArea)
{
    // Words 7C00 (red, bit 15 clear) and FC00 (red, bit 15 set); 5-bit 1 widens to 9, 30 to 246.
    Tga t;
    t.depth = 16;
    t.width = 4;
    t.height = 1;
    t.descriptor = 1;
    t.pixels = {0x00, 0x7C, 0x00, 0xFC, 0x01, 0x00, 0x1E, 0x00};
    const DecodedImage withAlpha = decodedTga(tgaBytes(t));
    EXPECT_EQ(withAlpha.pixels.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(withAlpha.pixels.at(1, 0), 0u);
    EXPECT_EQ(withAlpha.pixels.at(2, 0), 0xFF000009u);
    EXPECT_EQ(withAlpha.pixels.at(3, 0), 0xFF0000F6u);
    EXPECT_EQ(withAlpha.alphaKind, AlphaSimple);

    // Attributes type 2 in the extension area forbids the alpha: opaque.
    Bytes forbidden = tgaBytes(t);
    const uint32_t ext = uint32_t(forbidden.size());
    const Bytes area = extensionArea(2);
    forbidden.insert(forbidden.end(), area.begin(), area.end());
    appendFooter(forbidden, ext);
    const DecodedImage opaque = decodedTga(forbidden);
    EXPECT_EQ(opaque.pixels.at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(opaque.alphaKind, AlphaNone);

    // Descriptor 0: bit 15 is not alpha.
    t.descriptor = 0;
    EXPECT_EQ(decodedTga(tgaBytes(t)).alphaKind, AlphaNone);
}

TEST(TgaReader, ThirtyTwoBitAlpha)
{
    Tga t;
    t.depth = 32;
    t.width = 2;
    t.height = 1;
    t.pixels = {10, 20, 30, 0, 40, 50, 60, 0};
    const DecodedImage zeros = decodedTga(tgaBytes(t));
    EXPECT_EQ(zeros.pixels.at(0, 0), 0xFF1E140Au);
    EXPECT_EQ(zeros.alphaKind, AlphaNone);
    // Colours above alpha 128 are straight: premultiplied on loading; the descriptor plays no part.
    t.pixels = {200, 10, 10, 128, 40, 50, 60, 255};
    const DecodedImage straight = decodedTga(tgaBytes(t));
    EXPECT_EQ(straight.pixels.at(0, 0), 0x80050564u);
    EXPECT_EQ(straight.alphaKind, AlphaPartial);
}

TEST(TgaReader, RowAndPixelOrder)
{
    Tga t;
    t.descriptor = 48; // top row first, right to left
    t.pixels = plainRows(24);
    const DecodedImage got = decodedTga(tgaBytes(t));
    // The first pixel of the data (image bottom-left) lands at the top right.
    EXPECT_EQ(got.pixels.at(2, 0), kImage[1][0]);
    EXPECT_EQ(got.pixels.at(0, 1), kImage[0][2]);
}

TEST(TgaReader, RecognitionAndRefusals)
{
    // 2 x 2, 24 bits, no footer: 30 bytes needed exactly.
    Tga t;
    t.width = 2;
    t.height = 2;
    t.pixels = Bytes(12, 7);
    const Bytes exact = tgaBytes(t);
    EXPECT_EQ(exact.size(), 30u);
    decodedTga(exact);
    decodedTga(Bytes(exact.begin(), exact.end() - 1), ReadResult::NotRecognised);
    // A signature (any case) in the last 22 bytes asks for 26 more bytes.
    Bytes withSignature = exact;
    appendFooter(withSignature, 0, "truevision-xfile.");
    decodedTga(withSignature);
    Bytes shortFooter(withSignature.begin(), withSignature.end());
    shortFooter.erase(shortFooter.begin() + 20);
    decodedTga(shortFooter, ReadResult::NotRecognised);

    decodedTga(Bytes(exact.begin(), exact.begin() + 18), ReadResult::NotRecognised);
    Tga mappedDeep;
    mappedDeep.type = 1;
    mappedDeep.mapType = 1;
    mappedDeep.mapLength = 1;
    mappedDeep.mapBits = 24;
    mappedDeep.map = {1, 2, 3};
    mappedDeep.pixels = Bytes(18, 0);
    decodedTga(tgaBytes(mappedDeep), ReadResult::NotRecognised);
    Tga badType;
    badType.type = 4;
    badType.pixels = plainRows(24);
    decodedTga(tgaBytes(badType), ReadResult::NotRecognised);

    // A run packet crossing the end of its row, and RLE data cut short.
    Tga crossing;
    crossing.type = 10;
    crossing.pixels = {0x83, 1, 2, 3, 0x81, 1, 2, 3};
    decodedTga(tgaBytes(crossing), ReadResult::NoImage);
    Tga cutRle;
    cutRle.type = 10;
    cutRle.pixels = rleRows(24);
    cutRle.pixels.resize(cutRle.pixels.size() - 2);
    decodedTga(tgaBytes(cutRle), ReadResult::NoImage);
}

TEST(TgaReader, UncompressedTrueColourMatchesQt)
{
    // Qt's Targa plugin reads only uncompressed true colour with the version-2 footer; the other
    // kinds are checked against the file's own values above.
    const int w = 37, h = 23;
    for (int depth : {24, 32})
        for (int descriptor : {0, 32}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " descriptor " + std::to_string(descriptor));
            Tga t;
            t.depth = depth;
            t.width = w;
            t.height = h;
            t.descriptor = descriptor;
            for (int r = 0; r < h; ++r) {
                const int y = descriptor & 32 ? r : h - 1 - r;
                for (int x = 0; x < w; ++x) {
                    const Bytes v = pixelValue(patternArgb(x, y, false), depth);
                    t.pixels.insert(t.pixels.end(), v.begin(), v.end());
                }
            }
            Bytes tga = tgaBytes(t);
            appendFooter(tga, 0);
            const PixelBuffer qt = qtDecode(tga, "tga");
            ASSERT_FALSE(qt.isEmpty());
            EXPECT_EQ(firstDifference(decodedTga(tga).pixels, qt), "");
        }
}
