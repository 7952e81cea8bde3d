// GIF writer and octree palette: palette choice, layout bytes, transparency, LZW (including the
// 4096-code reset) checked by reading back with Qt's GIF reader and the library's own.
#include "WriterTestSupport.h"

#include "imaging/readers/GifReader.h"
#include "imaging/writers/GifWriter.h"
#include "imaging/writers/OctreePalette.h"

#include <QFile>
#include <QTemporaryDir>
#include <set>

using namespace faunora;
using namespace faunora::testing;

namespace {

struct Saved {
    QByteArray bytes;
    bool adaptiveAfter = false;
    std::vector<int32_t> palette;
};

Saved Save(const PixelBuffer& p, bool adaptive = true, int tolerance = 128)
{
    GifWriter w;
    Saved s;
    s.adaptiveAfter = adaptive;
    EXPECT_TRUE(w.SaveAsGIF(p, QString(), s.bytes, s.adaptiveAfter, uint8_t(tolerance)));
    s.palette = w.palette();
    return s;
}

DecodedImage ReadOwn(const QByteArray& gif)
{
    DecodedImage img;
    EXPECT_EQ(readGif(ViewOf(gif), img), ReadResult::Image);
    return img;
}

// Both readers give the same picture; exact palettes give back the very pixels.
void ExpectSameAsBothReaders(const QByteArray& gif, const PixelBuffer& expected, bool exact)
{
    QImage qt = DecodeWithQt(gif, "gif").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    DecodedImage own = ReadOwn(gif);
    ASSERT_EQ(qt.size(), QSize(expected.width, expected.height));
    ASSERT_EQ(own.pixels.width, expected.width);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            ASSERT_EQ(uint32_t(qt.pixel(x, y)), own.pixels.at(x, y)) << x << "," << y;
            uint32_t want = expected.at(x, y);
            if ((want >> 24) == 0) {
                ASSERT_EQ(own.pixels.at(x, y), 0u) << x << "," << y;
            } else if (exact) {
                ASSERT_EQ(own.pixels.at(x, y), want) << x << "," << y;
            }
        }
}

PixelBuffer Colours(int count, int width = 16)
{
    int h = (count + width - 1) / width;
    PixelBuffer p = Filled(width, h, Argb(255, 0, 0, 0));
    for (int i = 0; i < count; ++i)
        p.pixels[size_t(i)] = Argb(255, uint32_t(i % 16 * 17), uint32_t(i / 16 % 16 * 17), uint32_t(i / 256 * 40));
    return p;
}

} // namespace

TEST(GifWriter, OneOpaqueColourLayout)
{
    Saved s = Save(Filled(3, 2, Argb(255, 10, 20, 30)));
    const QByteArray& b = s.bytes;
    EXPECT_EQ(b.left(13), bytesOf({'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x81, 0, 0}));
    EXPECT_EQ(b.mid(13, 12), bytesOf({10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.mid(25, 11), bytesOf({0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0, 2})); // no graphic control extension
    EXPECT_EQ(b.right(2), bytesOf({0x00, 0x3B}));
    EXPECT_FALSE(s.adaptiveAfter);
    ExpectSameAsBothReaders(b, Filled(3, 2, Argb(255, 10, 20, 30)), true);
}

TEST(GifWriter, TransparencyAndTheTransparentSlot)
{
    PixelBuffer p = Filled(4, 2, 0);
    p.pixels[0] = Argb(255, 255, 0, 0);
    p.pixels[1] = Argb(255, 0, 255, 0);
    p.pixels[2] = Argb(255, 0, 0, 255);
    Saved s = Save(p);
    ASSERT_EQ(s.palette.size(), 4u);
    // Three colours in ascending colour value, then the slot written as white, named by the extension.
    EXPECT_EQ(s.bytes.mid(13, 12), bytesOf({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
    EXPECT_EQ(s.bytes.mid(25, 8), bytesOf({0x21, 0xF9, 0x04, 0x01, 0, 0, 3, 0}));
    ExpectSameAsBothReaders(s.bytes, p, true);

    // Alpha 127 is below the tolerance of 128 and becomes transparent; 128 is opaque, un-premultiplied.
    PixelBuffer soft = Filled(2, 1, Argb(127, 100, 100, 100));
    soft.pixels[1] = Argb(128, 64, 32, 0);
    s = Save(soft);
    ASSERT_EQ(s.palette.size(), 2u);
    EXPECT_EQ(s.palette[0], 127 + 256 * 63);
    s = Save(soft, true, 0);
    ASSERT_EQ(s.palette.size(), 3u); // both written opaque; the picture still has alpha, so the slot stays
    EXPECT_EQ(s.palette[1], 200 + 256 * 200 + 65536 * 200);
}

TEST(GifWriter, FullyTransparentPictureIsAValidGif)
{
    Saved s = Save(Filled(5, 3, 0));
    ASSERT_EQ(s.palette.size(), 2u);
    EXPECT_EQ(s.bytes.mid(25, 8), bytesOf({0x21, 0xF9, 0x04, 0x01, 0, 0, 1, 0}));
    ExpectSameAsBothReaders(s.bytes, Filled(5, 3, 0), true);
}

TEST(GifWriter, PaletteChoice)
{
    // Exactly 256 opaque colours fit; with one transparent pixel they do not (limit 255).
    PixelBuffer c256 = Colours(256);
    Saved s = Save(c256);
    EXPECT_FALSE(s.adaptiveAfter);
    EXPECT_EQ(uint8_t(s.bytes[10]), 0x87);
    ExpectSameAsBothReaders(s.bytes, c256, true);

    PixelBuffer c256t = Colours(272);
    for (size_t i = 256; i < 272; ++i)
        c256t.pixels[i] = c256t.pixels[0];
    c256t.pixels[260] = 0;
    s = Save(c256t);
    EXPECT_TRUE(s.adaptiveAfter);
    EXPECT_LE(s.palette.size(), 256u);
    EXPECT_EQ(s.palette.back(), kGifTransparentSlot);
    ExpectSameAsBothReaders(s.bytes, c256t, false);

    // Not adaptive: the fixed 247 colours (248 with the slot).
    PixelBuffer many = PhotoLike(64, 48);
    s = Save(many, false);
    EXPECT_TRUE(s.adaptiveAfter);
    EXPECT_EQ(s.palette, GifWriter::FixedPalette());
    EXPECT_EQ(s.palette.size(), 247u);
    EXPECT_EQ(s.palette[1], 51 << 16); // blue runs innermost
    EXPECT_EQ(s.palette[216], 8 + 8 * 256 + 8 * 65536);
    ExpectSameAsBothReaders(s.bytes, many, false);
    many.pixels[0] = 0;
    EXPECT_EQ(Save(many, false).palette.size(), 248u);

    // Adaptive: close to the photo.
    s = Save(PhotoLike(64, 48), true);
    QImage back = DecodeWithQt(s.bytes, "gif");
    EXPECT_GT(Psnr(ToQImage(PhotoLike(64, 48)), back), 28.0);
}

TEST(GifWriter, TwoColoursAndTheLzwTableReset)
{
    // Noise over two colours: enough distinct strings to fill the 4096-code table several times.
    PixelBuffer p = Filled(300, 200, Argb(255, 0, 0, 0));
    uint32_t seed = 7;
    for (auto& px : p.pixels) {
        seed = seed * 1103515245u + 12345u;
        if (seed & 0x10000)
            px = Argb(255, 255, 255, 255);
    }
    Saved s = Save(p);
    EXPECT_EQ(s.palette.size(), 2u);
    ExpectSameAsBothReaders(s.bytes, p, true);
    // Sub-blocks: full ones are 254 bytes long.
    int pos = 13 + 12 + 10 + 1;
    int full = 0;
    while (uint8_t(s.bytes[pos]) != 0) {
        int len = uint8_t(s.bytes[pos]);
        EXPECT_LE(len, 254);
        full += len == 254;
        pos += 1 + len;
    }
    EXPECT_GT(full, 10);
    EXPECT_EQ(pos + 2, s.bytes.size());
}

TEST(GifWriter, FilesAreAllOrNothing)
{
    QTemporaryDir dir;
    GifWriter w;
    bool adaptive = true;
    QByteArray untouched("keep");
    ASSERT_TRUE(w.SaveAsGIF(PhotoLike(20, 20), dir.filePath("a.gif"), untouched, adaptive, 128));
    EXPECT_EQ(untouched, QByteArray("keep"));
    QFile f(dir.filePath("a.gif"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Save(PhotoLike(20, 20)).bytes);
    EXPECT_FALSE(w.SaveAsGIF(PhotoLike(2, 2), dir.filePath("missing/b.gif"), untouched, adaptive, 128));
    EXPECT_FALSE(w.SaveAsGIF(PixelBuffer{}, QString(), untouched, adaptive, 128));
}

TEST(OctreePalette, MergesAndAverages)
{
    // Colours that make the same six choices land in one leaf, averaged.
    std::vector<int32_t> grid = {0x000000, 0x010101, 0x020202, -1};
    std::vector<int32_t> palette;
    OctreePalette octree;
    ASSERT_TRUE(octree.Build(grid, 2, 2, 256, 6, palette));
    EXPECT_EQ(palette, (std::vector<int32_t>{0x010101}));

    // Many spread colours are merged down to the limit.
    std::vector<int32_t> spread;
    for (int r = 0; r < 256; r += 8)
        for (int g = 0; g < 256; g += 8)
            for (int b = 0; b < 256; b += 32)
                spread.push_back(r | g << 8 | b << 16);
    ASSERT_TRUE(octree.Build(spread, int(spread.size()), 1, 255, 6, palette));
    EXPECT_LE(palette.size(), 255u);
    EXPECT_GT(palette.size(), 32u);
    std::set<int32_t> distinct(palette.begin(), palette.end());
    EXPECT_EQ(distinct.size(), palette.size());
    ASSERT_TRUE(octree.Build(spread, int(spread.size()), 1, 8, 6, palette));
    EXPECT_LE(palette.size(), 8u);
}
