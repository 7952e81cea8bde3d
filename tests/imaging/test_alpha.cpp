// Alpha analysis, grey weights, flattening, alpha regions and the memory and file helpers.
#include "SurfaceFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;
namespace IH = faunora::ImageHelpers;

namespace {

// Builds a surface one pixel high, so a list index is also the x coordinate. EXPECT_TRUE is used
// because the ASSERT macros return void and cannot stand in a function with a result.
std::unique_ptr<ImageSurface> rowOf(std::initializer_list<Bgra> pixels)
{
    auto s = std::make_unique<ImageSurface>();
    EXPECT_TRUE(s->InitializeSurface(int(pixels.size()), 1));
    int x = 0;
    for (const Bgra& p : pixels)
        putPixel(*s, x++, 0, p);
    return s;
}

QRegion regionOf(std::initializer_list<QRect> rects)
{
    QRegion r;
    for (const QRect& rect : rects)
        r += rect;
    return r;
}

// Same area, whatever banding each region chose.
bool sameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

} // namespace

// Runs the analysis without corrections. Kind 1 goes with no usable alpha, 7 with colours that all
// fit under their alpha, and 6 with a colour above its alpha; alpha 1 means only 0 and 255 were
// met, 2 that a partial value was.
TEST(AlphaAnalysis, Verdicts)
{
    struct Case {
        const char* name;
        std::vector<Bgra> pixels;
        // Passed in as kind, which is both input and output: 0 asks for the scan, -1 leaves it
        // out.
        int kindIn;
        int expectKind;
        int expectAlpha;
    };
    // In {200, 10, 10, 128} blue 200 exceeds alpha 128, so the scan ends with kind 6 before the
    // partial alpha is counted and alpha stays 1. In {100, 100, 100, 128} the colours fit, so the
    // scan goes on and reports 2.
    const Case cases[] = {
        {"all alpha 0 with colours", {{10, 20, 30, 0}, {1, 2, 3, 0}}, 0, 1, 0},
        {"all opaque", {{10, 20, 30, 255}, {0, 0, 0, 255}}, 0, 1, 0},
        {"premultiplied partial", {{100, 100, 100, 128}, {0, 0, 0, 255}}, 0, 7, 2},
        {"premultiplied simple", {{0, 0, 0, 0}, {5, 5, 5, 255}}, 0, 7, 1},
        {"colour above alpha (stops first)", {{200, 10, 10, 128}}, 0, 6, 1},
        {"colour under zero then opaque", {{9, 0, 0, 0}, {5, 5, 5, 255}}, 0, 6, 1},
        {"stops before the partial pixel", {{9, 0, 0, 0}, {5, 5, 5, 255}, {1, 1, 1, 100}}, 0, 6, 1},
        {"kind -1 skips the scan", {{200, 10, 10, 128}}, -1, 1, 0},
    };
    for (const Case& c : cases) {
        ImageSurface s;
        ASSERT_TRUE(s.InitializeSurface(int(c.pixels.size()), 1));
        for (size_t i = 0; i < c.pixels.size(); ++i)
            putPixel(s, int(i), 0, c.pixels[i]);
        // -5 is no valid verdict, so a call that failed to write alpha would show up.
        int alpha = -5, kind = c.kindIn;
        IH::AnalyzeAlpha(IH::MapSurfaceBits(s), false, alpha, kind);
        EXPECT_EQ(kind, c.expectKind) << c.name;
        EXPECT_EQ(alpha, c.expectAlpha) << c.name;
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(pixelOf(s, int(i), 0), c.pixels[i]) << c.name << ": untouched without corrections";
    }
}

TEST(AlphaAnalysis, Corrections)
{
    auto noAlpha = rowOf({{10, 20, 30, 0}, {1, 2, 3, 0}});
    int alpha = 0, kind = 0;
    // With every alpha at 0 the colours would be invisible, so the correction makes the pixels
    // opaque and keeps the colours.
    IH::AnalyzeAlpha(IH::MapSurfaceBits(*noAlpha), true, alpha, kind);
    EXPECT_EQ(pixelOf(*noAlpha, 0, 0), (Bgra{10, 20, 30, 255}));

    auto straight = rowOf({{200, 10, 10, 128}, {9, 9, 9, 0}, {1, 2, 3, 255}});
    kind = 0;
    // The correction premultiplies: 200 * 128 / 255 gives 100 and 10 * 128 / 255 gives 5. Under
    // alpha 0 the colour is cleared, and an opaque pixel stays as it was.
    IH::AnalyzeAlpha(IH::MapSurfaceBits(*straight), true, alpha, kind);
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(alpha, 2);
    EXPECT_EQ(pixelOf(*straight, 0, 0), (Bgra{100, 5, 5, 128}));
    EXPECT_EQ(pixelOf(*straight, 1, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(*straight, 2, 0), (Bgra{1, 2, 3, 255}));

    // Recomputed over all pixels: the partial pixel beyond the stop counts.
    auto late = rowOf({{9, 0, 0, 0}, {5, 5, 5, 255}, {100, 100, 100, 100}});
    // kind still holds the 6 of the previous call and must be set back to 0 to ask for a new scan.
    kind = 0;
    IH::AnalyzeAlpha(IH::MapSurfaceBits(*late), true, alpha, kind);
    EXPECT_EQ(alpha, 2);

    auto skipped = rowOf({{200, 10, 10, 128}});
    // Without a scan the picture counts as having no alpha, so the correction overwrites 128 with
    // 255 and does not premultiply the colours.
    kind = -1;
    IH::AnalyzeAlpha(IH::MapSurfaceBits(*skipped), true, alpha, kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(pixelOf(*skipped, 0, 0), (Bgra{200, 10, 10, 255}));
}

// Formula -1 gives a weight of 1 to each channel, and numbers outside the table, such as 8 and -7,
// fall back to the weights of formula 0. The comparison is exact, so the weights must be the same
// float values as here.
TEST(AlphaAnalysis, GreyWeights)
{
    struct Case { int formula; float r, g, b; };
    const Case cases[] = {
        {-1, 1, 1, 1},          {0, 0.299f, 0.587f, 0.114f}, {1, 0.213f, 0.715f, 0.072f}, {2, 0.333f, 0.334f, 0.333f},
        {3, 0.8f, 0.1f, 0.1f},  {4, 0.1f, 0.8f, 0.1f},        {5, 0.1f, 0.1f, 0.8f},        {6, 0.45f, 0.45f, 0.1f},
        {7, 0.1f, 0.45f, 0.45f}, {8, 0.299f, 0.587f, 0.114f}, {-7, 0.299f, 0.587f, 0.114f},
    };
    for (const Case& c : cases) {
        float r, g, b;
        IH::GrayScaleWeights(c.formula, r, g, b);
        EXPECT_EQ(r, c.r) << c.formula;
        EXPECT_EQ(g, c.g) << c.formula;
        EXPECT_EQ(b, c.b) << c.formula;
    }
}

TEST(Flatten, OverAColourIn24And32Bits)
{
    ImageSurface empty;
    std::vector<uint8_t> out;
    // A surface without pixels is refused rather than giving an empty result.
    EXPECT_FALSE(IH::FlattenToColor(empty, 0xFFFFFF, out, true));
    auto s = rowOf({{64, 0, 0, 128}, {1, 2, 3, 255}, {9, 9, 9, 0}});
    int rowBytes = 0;
    // 24-bit output over white: the half-transparent pixel keeps its premultiplied blue 64 and
    // gains 255 * 127 / 255 = 127, giving 191. Three pixels take 9 bytes, padded to a row of 12.
    ASSERT_TRUE(IH::FlattenToColor(*s, 0xFFFFFF, out, true, &rowBytes));
    EXPECT_EQ(rowBytes, 12);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 9),
              (std::vector<uint8_t>{191, 127, 127, 1, 2, 3, 255, 255, 255}));
    EXPECT_EQ(out[9], 0);       // fill bytes of the padded row
    // The fully transparent pixel comes out as blue 0, green 0, red 255, so the colour's low byte
    // is red. White could not show that order. The 32-bit result also replaces the old contents of
    // out and sets each alpha to 255.
    ASSERT_TRUE(IH::FlattenToColor(*s, 0x0000FF, out, false, &rowBytes));
    EXPECT_EQ(rowBytes, 12);
    EXPECT_EQ(out, (std::vector<uint8_t>{64, 0, 127, 255, 1, 2, 3, 255, 0, 0, 255, 255}));
}

// Style 2 follows the pixels, style 1 spans each row from its first to its last visible pixel, and
// style 0 takes one box. In this row only x = 2 is transparent: style 2 leaves it out, style 1
// covers it.
TEST(AlphaRegions, Styles)
{
    auto row = rowOf({{1, 1, 1, 255}, {1, 1, 1, 10}, {0, 0, 0, 0}, {2, 2, 2, 255}});
    row->setAlpha(2);
    EXPECT_TRUE(sameArea(IH::CreateAlphaRegion(*row, 2), regionOf({QRect(0, 0, 2, 1), QRect(3, 0, 1, 1)})));
    // Neighbouring visible pixels must share a rectangle: x 0 and 1 form one, x 3 the other.
    EXPECT_EQ(IH::CreateAlphaRegion(*row, 2).rectCount(), 2);
    EXPECT_TRUE(sameArea(IH::CreateAlphaRegion(*row, 1), regionOf({QRect(0, 0, 4, 1)})));
    EXPECT_EQ(IH::CreateAlphaRegion(*row, 0).boundingRect(), QRect(0, 0, 4, 1));
    // The surface's own method has to agree with the helper.
    EXPECT_EQ(row->CreateRegion(2).rectCount(), 2);

    ImageSurface column;
    ASSERT_TRUE(column.InitializeSurface(8, 8));
    column.setAlpha(1);
    for (int y = 2; y <= 4; ++y)
        putPixel(column, 5, y, {0, 0, 0, 255});
    EXPECT_TRUE(sameArea(IH::CreateAlphaRegion(column, 0), QRegion(5, 2, 1, 3)));
    EXPECT_TRUE(sameArea(IH::CreateAlphaRegion(column, 2), QRegion(5, 2, 1, 3)));
    // Style 0 is the bounding box, transparent pixels included.
    putPixel(column, 0, 7, {0, 0, 0, 1});
    // An alpha of 1 already counts as visible, so the box grows to x 0 to 5 and y 2 to 7, which is
    // 6 by 6.
    EXPECT_TRUE(sameArea(IH::CreateAlphaRegion(column, 0), QRegion(0, 2, 6, 6)));
    putPixel(column, 0, 7, {0, 0, 0, 0});

    // Alpha 0: the whole rectangle whatever the style; fully transparent with alpha: nothing.
    column.setAlpha(0);
    for (int style : {0, 1, 2})
        EXPECT_TRUE(sameArea(IH::CreateAlphaRegion(column, style), QRegion(0, 0, 8, 8)));
    // setAlpha is not called here: the empty result depends on a new surface not starting with
    // alpha 0, which would give the whole rectangle.
    ImageSurface clear;
    ASSERT_TRUE(clear.InitializeSurface(4, 4));
    for (int style : {0, 1, 2})
        EXPECT_TRUE(IH::CreateAlphaRegion(clear, style).isEmpty());
    ImageSurface empty;
    EXPECT_TRUE(IH::CreateAlphaRegion(empty, 2).isEmpty());
}

TEST(AlphaRegions, ManyRectanglesInSlices)
{
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(64, 100));
    s.setAlpha(1);
    // Opaque even columns between clear odd ones keep runs from joining sideways, so each of the
    // 100 rows has 32 separate pixels, 3200 in all.
    paintSurface(s, [](int x, int) { return x % 2 ? Bgra{0, 0, 0, 0} : Bgra{0, 0, 0, 255}; });
    const QRegion whole = IH::CreateAlphaRegion(s, 2);
    std::vector<QRect> rects;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 64; x += 2)
            rects.emplace_back(x, y, 1, 1);
    ASSERT_EQ(rects.size(), 3200u);
    // The index passed is that of the last rectangle, inclusive, hence size - 1. The point (62,
    // 99) lies in that last rectangle, so the check below fails if the final slice is dropped.
    const QRegion sliced = IH::RegionFromRectsChunked(rects, int(rects.size()) - 1, 0, 64);
    EXPECT_TRUE(sameArea(sliced, whole));
    EXPECT_TRUE(sliced.contains(QPoint(62, 99)));
    EXPECT_FALSE(sliced.contains(QPoint(63, 99)));
    // A first index after the last, or one past the end of the list, gives an empty region instead
    // of reading outside it.
    EXPECT_TRUE(IH::RegionFromRects(rects, 5, 2, 0, 64).isEmpty());
    EXPECT_TRUE(IH::RegionFromRects(rects, 0, 5000, 0, 64).isEmpty());
}

TEST(Helpers, ArithmeticTables)
{
    // Rows are rounded up to 4 bytes: five 24-bit pixels take 15 bytes and become 16, and 33
    // one-bit pixels need a second 32-bit word, so 8. A width whose size overflows gives -1.
    EXPECT_EQ(IH::AlignedScanWidth(24, 1), 4);
    EXPECT_EQ(IH::AlignedScanWidth(24, 5), 16);
    EXPECT_EQ(IH::AlignedScanWidth(32, 7), 28);
    EXPECT_EQ(IH::AlignedScanWidth(1, 33), 8);
    EXPECT_EQ(IH::AlignedScanWidth(32, 0x7FFFFFFF), -1);

    const std::vector<int32_t> list{10, 20, 30};
    struct Find { int32_t value; int position; bool notFound; };
    // Positions count from 1. A missing value gets the place where it would be inserted: 25 goes
    // before 30 at position 3, and 35 goes after the end at 4.
    for (const Find& f : {Find{20, 2, false}, Find{5, 1, true}, Find{25, 3, true}, Find{35, 4, true},
                          Find{10, 1, false}, Find{30, 3, false}}) {
        bool notFound = false;
        EXPECT_EQ(IH::SortedListFind(list, f.value, 3, notFound), f.position) << f.value;
        EXPECT_EQ(notFound, f.notFound) << f.value;
    }
    bool notFound = false;
    EXPECT_EQ(IH::SortedListFind({}, 7, 0, notFound), 1);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(IH::SortedListFind(list, 20, 99, notFound), 2);       // a count beyond the list is cut

    EXPECT_EQ(IH::SwapLongBytes(0x11223344u), 0x44332211u);
    EXPECT_EQ(IH::SwapLongBytes(0x80000001u), 0x01000080u);
    // The signed form must carry a byte into the sign bit unharmed.
    EXPECT_EQ(IH::SwapLongBytes(int32_t(0x000000FF)), int32_t(0xFF000000u));

    // Ties go to the even neighbour, so 0.5 gives 0 while both 1.5 and 2.5 give 2; the final 0 of
    // the expression is the result for -0.5.
    for (double v : {0.5, 1.5, 2.5, -0.5, 76.245})
        EXPECT_EQ(IH::roundHalfEven(v), v == 76.245 ? 76 : (v == 0.5 ? 0 : (v == 1.5 ? 2 : (v == 2.5 ? 2 : 0))));
}

TEST(Helpers, FilesAndProbes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("foto.bin"));
    EXPECT_FALSE(IH::FileExists(name));
    EXPECT_TRUE(IH::FileExists(dir.path()));            // a directory has attributes
    // With true the file is opened for reading only and is not created when absent; with false it
    // is created, as the next block relies on.
    EXPECT_EQ(IH::OpenFileHandle(name, true), nullptr);
    {
        // The handle lives only in this block, so the file is closed and its bytes are written out
        // before it is read again.
        auto f = IH::OpenFileHandle(name, false);
        ASSERT_NE(f, nullptr);
        f->write("1234");
    }
    EXPECT_TRUE(IH::FileExists(name));
    EXPECT_EQ(IH::OpenFileHandle(dir.path(), true), nullptr);
    QFile::setPermissions(name, QFileDevice::ReadOwner);
    // A privileged account can write despite the permissions, so the refusal is checked only where
    // they take effect.
    if (!QFileInfo(name).isWritable()) {
        EXPECT_EQ(IH::OpenFileHandle(name, false), nullptr);      // read-only stays read-only
    }
    auto r = IH::OpenFileHandle(name, true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->readAll(), QByteArray("1234"));
    // Closed before the removal, since some platforms do not delete a file that is still open.
    r.reset();
    // The file still has read-only permissions here, and removal is expected to succeed all the
    // same.
    EXPECT_TRUE(IH::RemoveFile(name));
    EXPECT_FALSE(IH::FileExists(name));
    EXPECT_FALSE(IH::RemoveFile(name));

    {
        ImagingSwitchScope on(true, true);
        EXPECT_TRUE(IH::DllHasFunction(QStringLiteral("gdiplus.dll"), QStringLiteral("GdiplusStartup")));
        EXPECT_TRUE(IH::DllHasFunction(QStringLiteral("ZLIB1.DLL"), QStringLiteral("crc32")));
        // The function name alone is not enough: crc32 is found only together with a known library
        // name.
        EXPECT_FALSE(IH::DllHasFunction(QStringLiteral("other.dll"), QStringLiteral("crc32")));
    }
    ImagingSwitchScope off(false, false);
    EXPECT_FALSE(IH::DllHasFunction(QStringLiteral("gdiplus.dll"), QStringLiteral("GdiplusStartup")));
    EXPECT_FALSE(IH::DllHasFunction(QStringLiteral("zlib.dll"), QStringLiteral("crc32")));
}

TEST(Helpers, ViewsAreBoundsChecked)
{
    ImageSurface s;
    // A surface that was never initialised gives an invalid view rather than one with a null row
    // to trip over.
    EXPECT_FALSE(IH::MapSurfaceBits(s).isValid());
    ASSERT_TRUE(s.InitializeSurface(3, 2));
    const ByteView v = IH::MapSurfaceBits(s);
    ASSERT_TRUE(v.isValid());
    EXPECT_EQ(v.rowBytes, 12);
    // Two rows of 12 bytes make row 2, byte 12 and pixel 3 the first positions past the end; each
    // must give null.
    EXPECT_EQ(v.row(2), nullptr);
    EXPECT_EQ(v.row(-1), nullptr);
    EXPECT_EQ(v.at(12, 0), nullptr);
    EXPECT_EQ(v.pixel(3, 0), nullptr);
    EXPECT_EQ(v.pixel(2, 1), s.pixelAddress(2, 0));     // row 1 of the view is the top row
    PixelBlock b;
    EXPECT_FALSE(b.allocate(0, 5));
    // 50000 * 50000 is 2.5 billion pixels, more than a signed 32-bit count holds. A refused
    // allocation leaves the block empty.
    EXPECT_FALSE(b.allocate(50000, 50000));
    EXPECT_TRUE(b.isEmpty());
}

TEST(Helpers, PicturesFromBytes)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "BMP");
    }
    // Two leading bytes make the offset matter: a decoder that ignored it would start at "xx" and
    // not at the bitmap header.
    const QByteArray padded = QByteArray("xx") + bmp;
    {
        ImagingSwitchScope on(true, true);
        const Picture p = IH::PictureFromBytes(padded, 2, int(bmp.size()));
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.type, 1);
        EXPECT_EQ(p.image.size(), QSize(3, 2));
        EXPECT_TRUE(IH::PictureFromBytes(padded, 2, int(bmp.size()) + 1).isNull());    // beyond the end
        EXPECT_TRUE(IH::PictureFromBytes(QByteArray("not a picture at all"), 0, 20).isNull());
    }
    // Only the first switch differs from the block above, so it alone turns off decoding from
    // bytes. PictureFromHandle still works with it off, keeps the type it is given, and returns a
    // null picture for the unknown type 9.
    ImagingSwitchScope off(false, true);
    EXPECT_TRUE(IH::PictureFromBytes(padded, 2, int(bmp.size())).isNull());
    EXPECT_EQ(IH::PictureFromHandle(img, 3).type, 3);
    EXPECT_TRUE(IH::PictureFromHandle(img, 9).isNull());
}
