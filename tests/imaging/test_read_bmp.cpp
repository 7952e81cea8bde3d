// The BMP reader against Qt's decoder (every bit depth, bottom-up and top-down, RLE8), the 32-bit
// alpha rules, refusals, and the BMP writer's layout.
#include "imaging/readers/BmpCodec.h"

#include "ReaderTestFiles.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

DecodedImage decodedBmp(const Bytes& bmp, ReadResult expect = ReadResult::Image)
{
    DecodedImage out;
    EXPECT_EQ(readBmp(view(bmp), out), expect);
    return out;
}

} // namespace

TEST(BmpReader, OpaqueKindsMatchQt)
{
    for (int bits : {1, 4, 8, 16, 24})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up"));
            Dib d;
            d.width = 13;
            d.height = 7;
            d.bitCount = bits;
            d.topDown = topDown;
            const Bytes bmp = bmpFile(d);
            const DecodedImage got = decodedBmp(bmp);
            if (bits != 16) { // Qt widens 5-bit channels its own way; checked by hand below
                EXPECT_EQ(firstDifference(got.pixels, qtDecode(bmp, "bmp")), "");
            }
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x)
                    ASSERT_EQ(got.pixels.at(x, y), dibExpected(d, x, y)) << x << "," << y;
            EXPECT_EQ(got.alphaKind, AlphaNone);
            EXPECT_EQ(got.imageType, 1);
        }
}

TEST(BmpReader, ThirtyTwoBitAlpha)
{
    // Alpha bytes all 0: opaque with its colours, kind 1. Straight alpha: premultiplied, kind 6.
    for (bool topDown : {false, true}) {
        Dib d;
        d.bitCount = 32;
        d.topDown = topDown;
        DecodedImage plain = decodedBmp(bmpFile(d));
        EXPECT_EQ(plain.imageType, 1);
        EXPECT_EQ(plain.alphaKind, AlphaNone);
        EXPECT_EQ(firstDifference(plain.pixels, qtDecode(bmpFile(d), "bmp")), "");

        d.withAlpha = true;
        const DecodedImage alpha = decodedBmp(bmpFile(d));
        EXPECT_EQ(alpha.imageType, 6);
        EXPECT_EQ(alpha.alphaKind, AlphaPartial);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                EXPECT_EQ(alpha.pixels.at(x, y), premultiplyArgb(dibExpected(d, x, y)));
    }
}

TEST(BmpReader, SliceOffsetRleAndBitFields)
{
    Dib d;
    d.bitCount = 32;
    d.withAlpha = true;
    d.topDown = true;
    const Bytes bmp = bmpFile(d);
    Bytes larger(37, 1);
    larger.insert(larger.end(), bmp.begin(), bmp.end());
    DecodedImage inside;
    EXPECT_EQ(readBmp(ConstByteView(larger.data() + 37, bmp.size()), inside), ReadResult::Image);
    EXPECT_EQ(firstDifference(inside.pixels, decodedBmp(bmp).pixels), "");

    // RLE8: a run of 3 of index 1, an absolute run of 3 (padded), end of line, end of bitmap.
    Dib rle;
    rle.width = 6;
    rle.height = 2;
    rle.bitCount = 8;
    rle.compression = 1;
    Bytes file = bmpFile(rle);
    const size_t pixels = 14 + 40 + 1024;
    file.resize(pixels);
    file.insert(file.end(), {3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 6, 2, 0, 1});
    const DecodedImage got = decodedBmp(file);
    EXPECT_EQ(firstDifference(got.pixels, qtDecode(file, "bmp")), "");
    EXPECT_EQ(got.pixels.at(0, 1), dibPalette(1));
    EXPECT_EQ(got.pixels.at(4, 1), dibPalette(5));
    EXPECT_EQ(got.pixels.at(5, 0), dibPalette(2));

    // 32-bit bit fields (compression 3) go the opaque way.
    Dib fields;
    fields.bitCount = 32;
    fields.withAlpha = true;
    Bytes f = bmpFile(fields);
    f[30] = 3;
    // Masks follow the header: red, green, blue; pixel data moves 12 bytes on.
    const Bytes masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    f.insert(f.begin() + 54, masks.begin(), masks.end());
    f[10] = uint8_t(54 + 12);
    const DecodedImage bf = decodedBmp(f);
    EXPECT_EQ(bf.alphaKind, AlphaNone);
    EXPECT_EQ(bf.pixels.at(2, 1), dibExpected(fields, 2, 1) | 0xFF000000u);
}

TEST(BmpReader, Refusals)
{
    Dib d;
    Bytes zeroWidth = bmpFile(d);
    zeroWidth[18] = 0;
    decodedBmp(zeroWidth, ReadResult::NotRecognised);
    // A cut-off bitmap of any depth gives no image (32-bit ones included).
    for (int bits : {8, 24, 32}) {
        d.bitCount = bits;
        const Bytes whole = bmpFile(d);
        decodedBmp(Bytes(whole.begin(), whole.end() - 3), ReadResult::NotRecognised);
    }
    // Huge sizes and offsets in the header never read outside the data.
    Bytes huge = bmpFile(d);
    huge[21] = 0x7F;
    huge[25] = 0x7F;
    decodedBmp(huge, ReadResult::NotRecognised);
    Bytes farOffset = bmpFile(d);
    farOffset[13] = 0xFF;
    decodedBmp(farOffset, ReadResult::NotRecognised);
    decodedBmp(Bytes{'B', 'M', 0, 0}, ReadResult::NotRecognised);
    decodedBmp(Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, ReadResult::NotRecognised);
}

TEST(BmpWriter, LayoutAndAlphaChoices)
{
    PixelBuffer opaque;
    opaque.width = 3;
    opaque.height = 1;
    opaque.pixels = {0xFF102030u, 0xFF405060u, 0xFF708090u};
    Bytes out;
    ASSERT_TRUE(encodeBmp(opaque, false, 0, out));
    EXPECT_EQ(out.size(), 66u);
    EXPECT_EQ(out[28], 24);
    EXPECT_EQ(out[34], 12); // image size: 9 bytes of pixels and 3 of padding
    EXPECT_EQ(out[2], 66);
    EXPECT_EQ(out[54], 0x30);
    EXPECT_EQ(out[56], 0x10);

    // Transparency over the fill colour (white), or kept as 32 bits.
    PixelBuffer clear;
    clear.width = 2;
    clear.height = 2;
    clear.pixels = {0x80000040u, 0u, 0xFF010203u, 0xFF040506u};
    ASSERT_TRUE(encodeBmp(clear, false, 0xFFFFFF, out));
    EXPECT_EQ(out[28], 24);
    // Bottom row first: the top row starts at 54 + 8.
    EXPECT_EQ(out[62], 64 + 127);
    EXPECT_EQ(out[63], 127);
    EXPECT_EQ(out[65], 255);
    ASSERT_TRUE(encodeBmp(clear, true, 0xFFFFFF, out));
    EXPECT_EQ(out.size(), 54u + 16u);
    EXPECT_EQ(out[28], 32);
    EXPECT_EQ(out[54 + 8 + 3], 0x80);

    // What the writer writes, the reader reads back.
    DecodedImage back;
    ASSERT_EQ(readBmp(view(out), back), ReadResult::Image);
    EXPECT_EQ(back.pixels.pixels, clear.pixels);
}
