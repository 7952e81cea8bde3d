// Targa writer: output types, sizes and footer, the RLE packets, straight and premultiplied alpha,
// read back with the library's Targa reader.
#include "WriterTestSupport.h"

#include "imaging/readers/TgaReader.h"
#include "imaging/writers/TgaWriter.h"

#include <QFile>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::testing;

namespace {

// The empty name sends the file to out, and the fixed stamp time makes the date in an extension
// area predictable.
QByteArray Save(const PixelBuffer& p, bool premultiplied, bool compress, bool reduce)
{
    TgaWriter w;
    w.setStampTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    QByteArray out;
    EXPECT_TRUE(w.SaveAsTGA(QString(), out, p, premultiplied, compress, reduce));
    return out;
}

int Type(const QByteArray& t) { return uint8_t(t[2]); }
int Depth(const QByteArray& t) { return uint8_t(t[16]); }
// The footer is the last 26 bytes and begins with the offset of the extension area, lowest byte
// first; 0 means there is none. The casts to uint8_t keep bytes above 127 from being extended with
// their sign.
uint32_t FooterOffset(const QByteArray& t)
{
    int f = int(t.size()) - 26;
    return uint32_t(uint8_t(t[f])) | uint32_t(uint8_t(t[f + 1])) << 8 | uint32_t(uint8_t(t[f + 2])) << 16 |
           uint32_t(uint8_t(t[f + 3])) << 24;
}

DecodedImage ReadOwn(const QByteArray& tga)
{
    DecodedImage img;
    EXPECT_EQ(readTga(ViewOf(tga), img), ReadResult::Image);
    return img;
}

// Each value becomes its lowest bpp bytes, lowest first, so 5 turns into 5, 0, 0. The whole list
// is packed as a single row.
std::vector<uint8_t> Rle(std::vector<uint32_t> row, int bpp = 3)
{
    std::vector<uint8_t> px;
    for (uint32_t v : row)
        for (int i = 0; i < bpp; ++i)
            px.push_back(uint8_t(v >> (8 * i)));
    return TgaWriter::EncodeTgaRle(px.data(), bpp, int(row.size()), 1);
}

PixelBuffer Greys(int w, int h)
{
    PixelBuffer p = Filled(w, h, 0);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        uint32_t v = uint32_t(i * 37 % 256);
        p.pixels[i] = Argb(255, v, v, v);
    }
    return p;
}

} // namespace

TEST(TgaWriter, SizesHeaderAndFooter)
{
    PixelBuffer p = PhotoLike(3, 2);
    QByteArray plain = Save(p, false, false, false);
    EXPECT_EQ(plain.size(), 62);
    EXPECT_EQ(plain.left(18), bytesOf({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0}));
    EXPECT_EQ(FooterOffset(plain), 0u);
    EXPECT_EQ(plain.right(18), QByteArray("TRUEVISION-XFILE.\0", 18));
    // Bottom row first, blue-green-red.
    uint32_t bottomLeft = p.at(0, 1);
    EXPECT_EQ(plain.mid(18, 3), bytesOf({int(bottomLeft & 255), int(bottomLeft >> 8 & 255), int(bottomLeft >> 16 & 255)}));

    PixelBuffer a = p;
    a.pixels[0] = Argb(128, 64, 64, 64);
    QByteArray pre = Save(a, true, false, false);
    // One partly transparent pixel makes the file 32-bit, and keeping it premultiplied calls for
    // an extension area: 18 + 24 + 495 + 26 = 563, with the area at 18 + 24 = 42.
    EXPECT_EQ(pre.size(), 563);
    EXPECT_EQ(FooterOffset(pre), 42u);
    EXPECT_EQ(Depth(pre), 32);
    EXPECT_EQ(uint8_t(pre[17]), 8);
    QByteArray ext = pre.mid(42, 495);
    EXPECT_EQ(ext.left(2), bytesOf({0xEF, 0x01}));
    EXPECT_EQ(ext.mid(367, 12), bytesOf({3, 0, 4, 0, 0xE9, 0x07, 5, 0, 6, 0, 7, 0}));
    EXPECT_EQ(ext.mid(426, 24), QByteArray("Faunora Image Surface 3\0", 24));
    EXPECT_EQ(ext.mid(467, 8), bytesOf({3, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    // Attribute type 4 in the Targa extension area declares premultiplied alpha, which tells a
    // reader not to multiply again.
    EXPECT_EQ(uint8_t(ext[494]), 4);
    // The top-left pixel is the first pixel of the last row in the file: kept premultiplied...
    EXPECT_EQ(pre.mid(18 + 12, 4), bytesOf({64, 64, 64, 128}));
    // ...or straightened, without an extension area.
    QByteArray straight = Save(a, false, false, false);
    // 64 x 255 / 128 = 127.5, cut to 127.
    EXPECT_EQ(straight.mid(18 + 12, 4), bytesOf({127, 127, 127, 128}));
    EXPECT_EQ(FooterOffset(straight), 0u);
    EXPECT_EQ(straight.size(), 18 + 24 + 26);
}

TEST(TgaWriter, RunLengthPackets)
{
    // The top bit marks a run and the other seven hold the length minus one: 0x83 is a run of 4,
    // 0x02 three pixels as they are.
    EXPECT_EQ(Rle({5, 5, 5, 5}), (std::vector<uint8_t>{0x83, 5, 0, 0}));
    EXPECT_EQ(Rle({1, 2, 2}), (std::vector<uint8_t>{0x00, 1, 0, 0, 0x81, 2, 0, 0}));
    EXPECT_EQ(Rle({1, 2, 3}), (std::vector<uint8_t>{0x02, 1, 0, 0, 2, 0, 0, 3, 0, 0}));
    std::vector<uint8_t> long130 = Rle(std::vector<uint32_t>(130, 9), 1);
    // A packet holds at most 128 pixels, so 130 split into 128 and 2.
    EXPECT_EQ(long130, (std::vector<uint8_t>{0xFF, 9, 0x81, 9}));
    std::vector<uint32_t> different(200);
    for (size_t i = 0; i < different.size(); ++i)
        different[i] = uint32_t(i);
    std::vector<uint8_t> lit = Rle(different, 1);
    // 200 different pixels need packets of 128 and 72, each with one header byte: 1 + 128 + 1 + 72
    // = 202. The second header is at 129 and holds 72 - 1.
    ASSERT_EQ(lit.size(), 202u);
    EXPECT_EQ(lit[0], 127);
    EXPECT_EQ(lit[129], 71);
    // Rows are packed on their own.
    std::vector<uint8_t> two = {7, 7, 7, 7, 7, 7};
    // A run of six crossing the row end would be one packet, 0x85; two packets show that it stops
    // there.
    EXPECT_EQ(TgaWriter::EncodeTgaRle(two.data(), 1, 3, 2), (std::vector<uint8_t>{0x82, 7, 0x82, 7}));
}

TEST(TgaWriter, CompressionOnlyWhenSmaller)
{
    EXPECT_EQ(Type(Save(Filled(2, 2, Argb(255, 1, 1, 1)), false, true, false)), 2); // too narrow
    EXPECT_EQ(Type(Save(Filled(4, 1, Argb(255, 1, 2, 3)), false, true, false)), 10);
    PixelBuffer three = Filled(3, 1, Argb(255, 1, 2, 3));
    three.pixels[1] = Argb(255, 4, 5, 6);
    three.pixels[2] = Argb(255, 7, 8, 9);
    // Packed, these take a header and 9 bytes, 10 against 9, so the plain form stays.
    EXPECT_EQ(Type(Save(three, false, true, false)), 2);
}

TEST(TgaWriter, ReducedDepth)
{
    PixelBuffer grey = Greys(20, 10);
    QByteArray g = Save(grey, false, false, true);
    EXPECT_EQ(Type(g), 3);
    EXPECT_EQ(Depth(g), 8);
    EXPECT_EQ(uint8_t(g[1]), 0);
    EXPECT_EQ(g.size(), 18 + 200 + 26);

    PixelBuffer c256 = Filled(16, 16, 0);
    for (size_t i = 0; i < 256; ++i)
        c256.pixels[i] = Argb(255, uint32_t(i), uint32_t(255 - i), 7);
    QByteArray mapped = Save(c256, false, false, true);
    EXPECT_EQ(Type(mapped), 1);
    EXPECT_EQ(mapped.mid(1, 1), bytesOf({1}));
    EXPECT_EQ(mapped.mid(5, 3), bytesOf({0, 1, 24})); // 256 entries of 24 bits
    EXPECT_EQ(mapped.mid(18, 6), bytesOf({7, 255, 0, 7, 254, 1})); // ascending red
    // 17 x 16 leaves 16 pixels after the copied 256; their blue of 10 occurs nowhere else, which
    // makes a 257th colour, one too many for the map.
    PixelBuffer c257 = Filled(17, 16, Argb(255, 9, 9, 10));
    for (size_t i = 0; i < 256; ++i)
        c257.pixels[i] = c256.pixels[i];
    EXPECT_EQ(Type(Save(c257, false, false, true)), 2);

    PixelBuffer partial = Greys(4, 4);
    partial.pixels[3] = Argb(100, 50, 50, 50);
    QByteArray p = Save(partial, false, false, true);
    EXPECT_EQ(Type(p), 2);
    EXPECT_EQ(Depth(p), 32);
    EXPECT_EQ(uint8_t(p[17]), 8);
}

TEST(TgaWriter, EveryWrittenTypeReadsBack)
{
    PixelBuffer photo = PhotoLike(37, 21);
    PixelBuffer holes = photo;
    for (size_t i = 0; i < holes.pixels.size(); i += 3)
        holes.pixels[i] = 0;
    // The base colour and at most 50 others stay within a map of 256, and the runs of six between
    // them make packing pay.
    PixelBuffer mapped = Filled(30, 20, Argb(255, 200, 10, 10));
    for (size_t i = 0; i < mapped.pixels.size(); i += 7)
        mapped.pixels[i] = Argb(255, 10, 200, uint32_t(i % 50));
    PixelBuffer mappedHoles = mapped;
    std::fill(mappedHoles.pixels.begin(), mappedHoles.pixels.begin() + 60, 0u);
    struct Case { const char* name; PixelBuffer image; bool compress, reduce; int type; };
    const std::vector<Case> cases = {
        {"24-bit", photo, false, false, 2},     {"24-bit RLE", mapped, true, false, 10},
        {"32-bit", holes, false, false, 2},     {"32-bit RLE", mappedHoles, true, false, 10},
        {"grey", Greys(40, 9), false, true, 3}, {"grey RLE", Filled(40, 9, Argb(255, 3, 3, 3)), true, true, 11},
        {"mapped", mapped, false, true, 1},     {"mapped RLE", mapped, true, true, 9},
    };
    for (const Case& c : cases) {
        QByteArray tga = Save(c.image, false, c.compress, c.reduce);
        EXPECT_EQ(Type(tga), c.type) << c.name;
        DecodedImage back = ReadOwn(tga);
        ASSERT_EQ(back.pixels.width, c.image.width) << c.name;
        ASSERT_EQ(back.pixels.height, c.image.height) << c.name;
        // Exact equality holds though the alpha was written straight, since pixels here are opaque
        // or wholly zero and both forms agree for these.
        EXPECT_EQ(back.pixels.pixels, c.image.pixels) << c.name;
    }
    // Premultiplied output with its extension area reads back unchanged too.
    PixelBuffer soft = photo;
    // A partly transparent pixel would risk rounding if straightened and multiplied back, so this
    // one is written premultiplied.
    soft.pixels[5] = Argb(128, 64, 20, 100);
    DecodedImage back = ReadOwn(Save(soft, true, true, false));
    EXPECT_EQ(back.pixels.pixels, soft.pixels);
}

TEST(TgaWriter, FailuresLeaveNothing)
{
    QTemporaryDir dir;
    TgaWriter w;
    QByteArray out("keep");
    EXPECT_FALSE(w.SaveAsTGA(QString(), out, static_cast<ImageSurface*>(nullptr), false, false, false));
    EXPECT_FALSE(w.SaveAsTGA(QString(), out, PixelBuffer{}, false, false, false));
    EXPECT_EQ(out, QByteArray("keep"));
    // A colour above its alpha cannot be straightened: no file at all.
    PixelBuffer broken = Filled(4, 4, Argb(10, 200, 0, 0));
    // Premultiplied colour cannot exceed its alpha; 200 x 255 / 10 would not fit in a byte.
    EXPECT_FALSE(w.SaveAsTGA(dir.filePath("b.tga"), out, broken, false, false, false));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.tga")));
    ASSERT_TRUE(w.SaveAsTGA(dir.filePath("ok.tga"), out, Greys(5, 5), false, false, false));
    QFile f(dir.filePath("ok.tga"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // With a file name given, the buffer receives the same bytes as the file, in place of its
    // earlier content.
    EXPECT_EQ(f.readAll(), out);
}
