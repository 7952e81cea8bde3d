// PNG writer: colour-type choice, palette order and transparency, row filters, framing, and the
// round trip through Qt's reader and the library's own reader.
#include "PngChunks.h"
#include "WriterTestSupport.h"

#include "imaging/ImagingSwitches.h"
#include "imaging/readers/PngReader.h"
#include "imaging/writers/PngFilter.h"
#include "imaging/writers/PngWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

using namespace faunora;
using namespace faunora::testing;

namespace {

// Drives PngWriter with small synthetic pixel buffers and compares the bytes it produces with
// values worked out by hand. A test builds a buffer, one of the Save helpers encodes it into
// memory, and the chunk list is then picked apart for colour type, palette, transparency and the
// inflated rows. ExpectReadsBack closes the loop by decoding the same bytes with two independent
// readers. Find returns a pointer into the vector it was given, so that vector must outlive the
// pointer. A PngWriter keeps its properties between saves, so tests that share one depend on the
// order of their calls.
const Chunk* Find(const std::vector<Chunk>& chunks, const char* type)
{
    for (const auto& c : chunks)
        if (c.type == type)
            return &c;
    return nullptr;
}

// IHDR data is width (4 bytes), height (4 bytes), bit depth at offset 8 and colour type at offset
// 9. The chunk list must start with IHDR.
int ColourType(const std::vector<Chunk>& chunks) { return uint8_t(chunks.at(0).data[9]); }

QByteArray Inflated(const std::vector<Chunk>& chunks)
{
    // Takes the first IDAT as the whole zlib stream, which holds as long as the writer puts its
    // image data in a single chunk.
    const Chunk* idat = Find(chunks, "IDAT");
    EXPECT_NE(idat, nullptr);
    // 8 MiB bounds what a test may inflate: uncompress returns an error rather than growing the
    // buffer. The largest picture here needs 3,960,900 bytes.
    QByteArray out(8 << 20, 0);
    uLongf len = uLongf(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                         reinterpret_cast<const Bytef*>(idat->data.constData()), uLong(idat->data.size())),
              Z_OK);
    // uncompress has replaced len with the real output size, so the spare zeros are cut off and
    // callers can check the exact length.
    out.resize(qsizetype(len));
    return out;
}

// Filter type byte of every row of the filtered stream.
std::vector<int> RowFilters(const QByteArray& stream, int rowBytes)
{
    std::vector<int> f;
    // rowBytes leaves out the filter byte, hence the step of rowBytes + 1. With 60-byte rows the
    // filter bytes sit at 0, 61, 122 and so on.
    for (int pos = 0; pos < stream.size(); pos += rowBytes + 1)
        f.push_back(uint8_t(stream[pos]));
    return f;
}

// The empty path makes the writer deliver into the byte array instead of a file. The writer comes
// in by reference so that properties set by the test take effect.
QByteArray Save(const PixelBuffer& p, int alphaKind, PngWriter& w)
{
    QByteArray out;
    EXPECT_TRUE(w.SaveAsPNG(p, alphaKind, QString(), out));
    return out;
}

// A fresh writer for each call, so no property from an earlier save can change the bytes.
QByteArray Save(const PixelBuffer& p, int alphaKind)
{
    PngWriter w;
    return Save(p, alphaKind, w);
}

// Both readers must give back exactly the (premultiplied) pixels that were written.
void ExpectReadsBack(const QByteArray& png, const PixelBuffer& expected, const char* what)
{
    QImage qt = DecodeWithQt(png, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The size is checked before any pixel is read, which keeps the loops inside the decoded
    // image. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(qt.size(), QSize(expected.width, expected.height)) << what;
    DecodedImage own;
    PngReadResult r = readPng(ViewOf(png), own, PngReadOptions{});
    ASSERT_EQ(r.result, ReadResult::Image) << what;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            uint32_t want = expected.at(x, y);
            if ((want >> 24) != 0 && (want >> 24) != 255) {
                // Partial alpha goes through straight colour: allow the rounding of two conversions.
                QRgb q = qt.pixel(x, y);
                // Alpha is stored as it is and must match exactly; a colour channel is divided by
                // alpha on writing and multiplied again on reading, so it may be off by a little.
                EXPECT_EQ(qAlpha(q), int(want >> 24)) << what;
                EXPECT_NEAR(qRed(q), int((want >> 16) & 255), 2) << what;
                continue;
            }
            ASSERT_EQ(uint32_t(qt.pixel(x, y)), want) << what << " Qt at " << x << "," << y;
            ASSERT_EQ(own.pixels.at(x, y), want) << what << " own reader at " << x << "," << y;
        }
}

// Makes count distinct opaque colours by counting in base 7: i = 58 gives (60, 30, 31). Pixels
// left over in the last row keep the fill (1, 2, 3), which the formula never yields, so
// Colours(40) holds 41 colours while Colours(256) fills its 16 rows exactly. Blue passes 255 from
// i = 441, so count must stay at or below that.
PixelBuffer Colours(int count, int width = 16)
{
    int h = (count + width - 1) / width;
    PixelBuffer p = Filled(width, h, Argb(255, 1, 2, 3));
    for (int i = 0; i < count; ++i)
        p.pixels[size_t(i)] = Argb(255, uint32_t(i % 7 * 30), uint32_t(i / 7 % 7 * 30), uint32_t(i / 49 * 30 + 1));
    return p;
}

} // namespace

TEST(PngWriter, OnePixelImagesAndTheFraming)
{
    QByteArray white = Save(Filled(1, 1, Argb(255, 255, 255, 255)), 0);
    auto chunks = Chunks(white);
    EXPECT_EQ(Types(chunks), (QList<QByteArray>{"IHDR", "IDAT", "IEND"}));
    // White has equal channels, so grey (type 0) is chosen ahead of a one-entry palette.
    EXPECT_EQ(ColourType(chunks), 0);
    EXPECT_EQ(white.left(8), bytesOf({137, 80, 78, 71, 13, 10, 26, 10}));
    // IEND has length 0, so its CRC covers the type name alone and these 12 bytes are constant.
    EXPECT_EQ(white.right(12), bytesOf({0, 0, 0, 0, 'I', 'E', 'N', 'D', 174, 66, 96, 130}));
    // Big-endian width 1 and height 1, depth 8, colour type 0, then compression, filter and
    // interlace methods, all 0.
    EXPECT_EQ(chunks[0].data, bytesOf({0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0}));

    chunks = Chunks(Save(Filled(1, 1, Argb(255, 255, 0, 0)), 0));
    EXPECT_EQ(Types(chunks), (QList<QByteArray>{"IHDR", "PLTE", "IDAT", "IEND"}));
    EXPECT_EQ(ColourType(chunks), 3);
    EXPECT_EQ(Find(chunks, "PLTE")->data, bytesOf({255, 0, 0}));
}

TEST(PngWriter, EachColourTypeReadsBackExactly)
{
    struct Case { const char* name; PixelBuffer image; int alphaKind; int colourType; bool trns; };
    PixelBuffer photo = PhotoLike(37, 23);
    PixelBuffer holes = photo;
    // Fully clear pixels with no partial alpha can be expressed by a single colour key, so this
    // picture stays RGB with a tRNS chunk.
    for (size_t i = 0; i < holes.pixels.size(); i += 5)
        holes.pixels[i] = 0;
    PixelBuffer soft = photo;
    // One half-transparent pixel is enough to need a full alpha channel, because a colour key can
    // only mean clear or opaque.
    soft.pixels[7] = Argb(128, 100, 50, 20);
    PixelBuffer grey = Filled(5, 4, Argb(255, 0, 0, 0));
    for (size_t i = 0; i < grey.pixels.size(); ++i)
        grey.pixels[i] = Argb(255, uint32_t(i * 12), uint32_t(i * 12), uint32_t(i * 12));
    PixelBuffer paletteHoles = Colours(40);
    paletteHoles.pixels[3] = 0;
    paletteHoles.pixels[9] = Argb(128, 64, 32, 16);
    const std::vector<Case> cases = {
        {"opaque photo", photo, 0, 2, false},
        {"photo with holes", holes, 1, 2, true},
        {"photo with a soft pixel", soft, 2, 6, false},
        {"grey ramp", grey, 0, 0, false},
        {"palette with alphas", paletteHoles, 2, 3, true},
        {"exactly 256 colours", Colours(256), 0, 3, false},
    };
    for (const Case& c : cases) {
        QByteArray png = Save(c.image, c.alphaKind);
        auto chunks = Chunks(png);
        EXPECT_EQ(ColourType(chunks), c.colourType) << c.name;
        EXPECT_EQ(Find(chunks, "tRNS") != nullptr, c.trns) << c.name;
        ExpectReadsBack(png, c.image, c.name);
    }
    // One step past the 256 entries a palette can hold, the writer turns to RGB.
    EXPECT_EQ(ColourType(Chunks(Save(Colours(257), 0))), 2);
}

TEST(PngWriter, GreyKeysAndPaletteTransparency)
{
    // Transparent pixels, no visible black: grey key 0.
    PixelBuffer g = Filled(3, 1, 0);
    // With levels 0 (clear) and 9 (opaque), no opaque pixel uses 0, so the key can be 0. A grey
    // key is stored as one 16-bit big-endian sample.
    g.pixels[1] = Argb(255, 9, 9, 9);
    auto chunks = Chunks(Save(g, 1));
    EXPECT_EQ(ColourType(chunks), 0);
    EXPECT_EQ(Find(chunks, "tRNS")->data, bytesOf({0, 0}));
    // Visible black and levels 1 and 2 take the key 3.
    PixelBuffer g2 = Filled(4, 1, 0);
    g2.pixels[1] = Argb(255, 0, 0, 0);
    g2.pixels[2] = Argb(255, 1, 1, 1);
    g2.pixels[3] = Argb(255, 2, 2, 2);
    chunks = Chunks(Save(g2, 1));
    EXPECT_EQ(Find(chunks, "tRNS")->data, bytesOf({0, 3}));
    // Alpha kind 1 with only opaque black and white still gets a tRNS key 1.
    PixelBuffer bw = Filled(2, 1, Argb(255, 0, 0, 0));
    bw.pixels[1] = Argb(255, 255, 255, 255);
    chunks = Chunks(Save(bw, 1));
    EXPECT_EQ(ColourType(chunks), 0);
    EXPECT_EQ(Find(chunks, "tRNS")->data, bytesOf({0, 1}));
    // The same pixels with alpha kind 0: the kind passed in, not the pixels, decides whether the
    // key is written here.
    EXPECT_EQ(Find(Chunks(Save(bw, 0)), "tRNS"), nullptr);

    // Alphas 255, 0 and 128: the two non-opaque colours first, in ascending pixel value.
    PixelBuffer p = Filled(3, 1, Argb(255, 200, 10, 10));
    p.pixels[1] = 0;
    p.pixels[2] = Argb(128, 32, 100, 64);
    chunks = Chunks(Save(p, 2));
    EXPECT_EQ(ColourType(chunks), 3);
    // The order fits a signed 32-bit comparison: 0x80206440 is negative and so comes before 0. The
    // opaque colour stands last, which lets tRNS stop after two entries.
    EXPECT_EQ(Find(chunks, "tRNS")->data, bytesOf({128, 0}));
    // Palette entries hold straight colour, divided by alpha and cut down: 32 * 255 / 128 = 63.75
    // gives 63, and 100 * 255 / 128 gives 199.
    EXPECT_EQ(Find(chunks, "PLTE")->data, bytesOf({63, 199, 127, 0, 0, 0, 200, 10, 10}));
}

TEST(PngWriter, TruecolourKeyOrFullAlpha)
{
    PixelBuffer many = Colours(300);
    for (auto& px : many.pixels)
        px |= 1; // no opaque pixel has blue 0
    many.pixels[5] = 0;
    PngWriter unfiltered;
    // Choice 1 stores rows with filter 0, so the inflated bytes are the samples themselves and can
    // be compared by offset.
    unfiltered.SetProperty(PngProperties::FilterChoice, 1, {});
    auto chunks = Chunks(Save(many, 1, unfiltered));
    EXPECT_EQ(ColourType(chunks), 2);
    EXPECT_EQ(Find(chunks, "tRNS")->data, bytesOf({0, 0, 0, 0, 0, 0}));
    QByteArray raw = Inflated(chunks);
    // Skips the row's filter byte and five 3-byte pixels: pixel 5 is at bytes 16 to 18.
    EXPECT_EQ(raw.mid(1 + 5 * 3, 3), bytesOf({0, 0, 0})); // the transparent pixel carries the key
    many.pixels[6] = Argb(100, 50, 50, 50);
    EXPECT_EQ(ColourType(Chunks(Save(many, 2))), 6);
}

TEST(PngWriter, LargeImagesStillMakeOneValidStream)
{
    // Several megabytes of image data are deflated in slices; the result is one zlib stream.
    PixelBuffer big = PhotoLike(1100, 900);
    // A single partial alpha forces RGBA, four bytes a pixel, which makes the stream about 4 MB.
    big.pixels[12345] = Argb(77, 20, 30, 40);
    QByteArray png = Save(big, 2);
    auto chunks = Chunks(png);
    EXPECT_EQ(ColourType(chunks), 6);
    EXPECT_EQ(Inflated(chunks).size(), 900 * (1100 * 4 + 1));
    ExpectReadsBack(png, big, "large");
    // Saving the same picture twice must give identical bytes, slicing included.
    EXPECT_EQ(png, Save(big, 2));
}

TEST(PngWriter, FilterChoices)
{
    PngWriter w;
    PixelBuffer rgb = Colours(300, 20); // more colours than a palette holds: RGB
    // The writer is shared by these calls, so each one sets the choice or, for 0, removes it to
    // get the default. The removal's result is ignored because there may be nothing to remove.
    auto rows = [&](int choice, const PixelBuffer& p, int bpp) {
        if (choice == 0)
            w.RemoveProperty(PngProperties::FilterChoice, {});
        else
            EXPECT_TRUE(w.SetProperty(PngProperties::FilterChoice, choice, {}));
        QByteArray s = Inflated(Chunks(Save(p, 0, w)));
        EXPECT_EQ(s.size(), p.height * (p.width * bpp + 1));
        return RowFilters(s, p.width * bpp);
    };
    EXPECT_EQ(rows(0, rgb, 3), std::vector<int>(15, 4));
    // Values outside 1 to 6 are accepted by the store and behave like the default, which is Paeth
    // (4) for RGB.
    EXPECT_EQ(rows(7, rgb, 3), std::vector<int>(15, 4));
    EXPECT_EQ(rows(-1, rgb, 3), std::vector<int>(15, 4));
    // Palette indexes default to no filter: 20 colours at width 5 give four rows of type 0.
    EXPECT_EQ(rows(0, Colours(20, 5), 1), std::vector<int>(4, 0));
    for (int choice = 1; choice <= 5; ++choice)
        EXPECT_EQ(rows(choice, rgb, 3), std::vector<int>(15, choice - 1));
    std::vector<int> adaptive = rows(6, rgb, 3);
    // On the top row the row above counts as zeros, so the adaptive choice is expected to be None
    // or Sub.
    EXPECT_TRUE(adaptive[0] == 0 || adaptive[0] == 1);
    ExpectReadsBack(Save(rgb, 0, w), rgb, "adaptive");

    // All-zero samples: every trial ties, the last one tried wins.
    std::vector<uint8_t> zeros(4 * 3 * 3, 0);
    std::vector<uint8_t> f = PngFilter::FilterRows(zeros.data(), 12, 3, 4, 6, 6);
    EXPECT_EQ(RowFilters(QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size())), 12),
              (std::vector<int>{1, 4, 4}));
    // Up on the top row stores it unchanged.
    std::vector<uint8_t> top = {10, 20, 30, 40, 50, 60};
    f = PngFilter::FilterRows(top.data(), 3, 2, 1, 0, 3);
    // Choice 3 is Up, filter type 2. The second row then stores differences: 40 - 10, 50 - 20 and
    // 60 - 30 are all 30.
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 4), (std::vector<uint8_t>{2, 10, 20, 30}));
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 4, f.end()), (std::vector<uint8_t>{2, 30, 30, 30}));
    // The estimate is 10 + 20 - 15 = 15, which equals the upper-left value, so that one wins over
    // left and above.
    EXPECT_EQ(PngFilter::PaethPredictor(10, 20, 15), 15);
}

TEST(PngWriter, RepeatableAndAllOrNothingInFiles)
{
    PngWriter w;
    w.SetProperty(PngProperties::Title, "Ração", {});
    PixelBuffer p = PhotoLike(20, 10);
    EXPECT_EQ(Save(p, 0, w), Save(p, 0, w));

    QTemporaryDir dir;
    QString path = dir.filePath("x.png");
    QByteArray untouched("keep");
    ASSERT_TRUE(w.SaveAsPNG(p, 0, path, untouched));
    // When a path is given the result goes to the file, and the caller's byte array keeps what it
    // held.
    EXPECT_EQ(untouched, QByteArray("keep"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Save(p, 0, w));
    f.close();

    {
        // With the second switch off, saving must fail before it creates a file or touches the
        // byte array.
        ImagingSwitchScope noZlib(true, false);
        QString other = dir.filePath("y.png");
        EXPECT_FALSE(w.SaveAsPNG(p, 0, other, untouched));
        EXPECT_FALSE(QFile::exists(other));
        EXPECT_FALSE(w.SaveAsPNG(p, 0, QString(), untouched));
        EXPECT_EQ(untouched, QByteArray("keep"));
    }
    // A pixel that breaks the premultiplied rule fails the truecolour path: nothing is left.
    PixelBuffer broken = PhotoLike(20, 20);
    // Premultiplied channels may not exceed alpha; 200 over alpha 10 has no straight colour to
    // store.
    broken.pixels[0] = Argb(10, 200, 200, 200);
    EXPECT_FALSE(w.SaveAsPNG(broken, 2, QString(), untouched));
    // This failure comes while encoding, and the byte array ends up empty rather than keeping its
    // old content.
    EXPECT_TRUE(untouched.isEmpty());
    EXPECT_FALSE(w.SaveAsPNG(broken, 2, dir.filePath("z.png"), untouched));
    EXPECT_FALSE(QFile::exists(dir.filePath("z.png")));
    EXPECT_FALSE(w.SaveAsPNG(PixelBuffer{}, 0, QString(), untouched));
}
