// Resize, trim, mirror and swap of the image surface.
#include "SurfaceTestSupport.h"

#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"

using namespace faunora;
using namespace faunora::testing;

namespace {

// A surface whose every pixel is distinct (opaque), so moves and flips show.
std::unique_ptr<ImageSurface> Numbered(int w, int h, int alpha = 0)
{
    // Red holds ten times the column and green ten times the row, so a pixel tells where it came
    // from: (3, 2) has red 30 and green 20. Column and row numbers above 25 would no longer fit in
    // a byte.
    PixelBuffer p = Filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels[size_t(y * w + x)] = Argb(255, uint32_t(x * 10), uint32_t(y * 10), 77);
    return Surface(p, alpha);
}

// A transparent w x h surface with the given visible pixels (rows from the top).
std::unique_ptr<ImageSurface> Sparse(int w, int h, std::vector<std::pair<int, int>> visible)
{
    PixelBuffer p = Filled(w, h, 0);
    // Each visible pixel carries its own coordinates as red and green, and has alpha 200, so
    // trimming must also count partly transparent pixels as visible.
    for (auto [x, y] : visible)
        p.pixels[size_t(y * w + x)] = Argb(200, uint32_t(x), uint32_t(y), 0);
    return Surface(p, 2);
}

struct Rect {
    // The start value -7 is not a result any case here expects, so it shows whether a call wrote
    // to its output arguments.
    int x = -7, y = -7, w = -7, h = -7;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
// Lets gtest print a failed comparison as position and size instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

} // namespace

TEST(Resize, SameSizeOrNoImage)
{
    ImageSurface empty;
    EXPECT_FALSE(empty.Resize(10, 10));
    auto s = Numbered(5, 4);
    quintptr handle = s->Handle();
    // Size 0 x 0 and the present size both succeed without work: the unchanged handle shows that
    // the bitmap was not replaced.
    EXPECT_TRUE(s->Resize(0, 0));
    EXPECT_TRUE(s->Resize(5, 4));
    EXPECT_EQ(s->Handle(), handle);
}

TEST(Resize, ScalesOnEachWayAndKeepsSettings)
{
    struct Way { const char* name; bool gdiPlus; bool highQuality; uint32_t flags; };
    for (Way way : {Way{"bridge", true, true, 0}, Way{"own nearest", false, false, 0},
                    Way{"render without blend", false, false, ImageSurface::CapAlphaBlend | ImageSurface::CapNtModern}}) {
        // Going from 2 x 2 to 4 x 6 uses different factors for width and height, so swapped axes
        // would show.
        auto s = Numbered(2, 2);
        s->setCapabilityFlags(way.flags);
        s->setIsGDIplusEnabled(way.gdiPlus);
        s->setHighQualityInterpolation(way.highQuality);
        // Tag, image type and source bytes are set first because Resize replaces the pixels but
        // must carry these over.
        s->setTag(QVariant(42));
        s->SetImageType(10);
        s->StoreSourceBytes("src");
        ASSERT_TRUE(s->Resize(4, 6)) << way.name;
        EXPECT_EQ(s->Width(), 4) << way.name;
        EXPECT_EQ(s->Height(), 6) << way.name;
        EXPECT_EQ(s->ImageType(), 10) << way.name;
        EXPECT_EQ(s->Tag().toInt(), 42) << way.name;
        EXPECT_EQ(s->sourceBytes(), QByteArray("src")) << way.name;
        EXPECT_EQ(s->HighQualityInterpolation(), way.highQuality) << way.name;
        if (!way.highQuality) { // nearest neighbour: each pixel becomes a 2 x 3 block
            EXPECT_EQ(At(*s, 0, 0), Argb(255, 0, 0, 77)) << way.name;
            // Nearest neighbour takes source column 3 / 2 = 1 and row 5 / 3 = 1, hence red 10 and
            // green 10. Pixel (2, 2) below comes from column 1 and row 2 / 3 = 0.
            EXPECT_EQ(At(*s, 3, 5), Argb(255, 10, 10, 77)) << way.name;
            EXPECT_EQ(At(*s, 2, 2), Argb(255, 10, 0, 77)) << way.name;
        }
    }
}

TEST(Resize, NegativeWidthMirrorsOnEveryWay)
{
    for (bool highQuality : {false, true}) {
        auto s = Numbered(6, 3);
        s->setIsGDIplusEnabled(highQuality);
        s->setHighQualityInterpolation(highQuality);
        ASSERT_TRUE(s->Resize(-6, 3));
        EXPECT_EQ(s->Width(), 6);
        for (int x = 0; x < 6; ++x) {
            uint32_t p = At(*s, x, 1);
            // Column 0 must show source column 5, so red 50. The tolerance of 1 leaves room for
            // rounding in the high quality way.
            EXPECT_NEAR(int((p >> 16) & 255), (5 - x) * 10, 1) << "hq " << highQuality << " x " << x;
            EXPECT_NEAR(int((p >> 8) & 255), 10, 1);
        }
    }
}

TEST(Resize, MirroredToAnotherSizeScalesTheMirroredImage)
{
    auto s = Numbered(3, 2);
    s->setHighQualityInterpolation(false);
    ASSERT_TRUE(s->Resize(-6, -4));
    ASSERT_EQ(s->Width(), 6);
    ASSERT_EQ(s->Height(), 4);
    // Both signs are negative and both sides double, so (0, 0) comes from source (2, 1) with red
    // 20 and green 10, and (5, 3) from source (0, 0).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(*s, x, y), Argb(255, uint32_t((2 - x / 2) * 10), uint32_t((1 - y / 2) * 10), 77))
                << x << "," << y;
}

TEST(TrimImage, ReportsAndCrops)
{
    // The method is a set of side bits: 2 trims the top, 1 | 8 the left and bottom, and both 0 and
    // 15 trim all four sides.
    struct Case {
        const char* name;
        int w, h;
        std::vector<std::pair<int, int>> visible;
        int method;
        Rect expected;
        bool found;
    };
    std::vector<std::pair<int, int>> lowerRows;
    for (int y = 3; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            lowerRows.push_back({x, y});
    // In "all sides" the visible pixels span columns 2 to 5 and rows 3 to 7, giving 4 x 5 at (2,
    // 3). "left and bottom" keeps the top and right borders, so the width is 12 - 2 = 10 and the
    // height 8. A picture with nothing visible returns false and a rectangle of zeros.
    const std::vector<Case> cases = {
        {"top only", 10, 10, lowerRows, 2, {0, 3, 10, 7}, true},
        {"all sides", 12, 9, {{2, 3}, {5, 7}, {4, 5}}, 0, {2, 3, 4, 5}, true},
        {"left and bottom", 12, 9, {{2, 3}, {5, 7}}, 1 | 8, {2, 0, 10, 8}, true},
        {"last column of the top row", 6, 5, {{5, 0}, {1, 3}}, 15, {1, 0, 5, 4}, true},
        {"nothing visible", 6, 5, {}, 15, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto s = Sparse(c.w, c.h, c.visible);
        Rect r;
        // With false as first argument the call reports the rectangle and leaves the picture
        // alone, as the width check below confirms.
        EXPECT_EQ(s->TrimImage(false, c.method, r.x, r.y, r.w, r.h), c.found) << c.name;
        EXPECT_EQ(r, c.expected) << c.name;
        EXPECT_EQ(s->Width(), c.w) << c.name;
        if (!c.found)
            continue;
        Rect crop;
        ASSERT_TRUE(s->TrimImage(true, c.method, crop.x, crop.y, crop.w, crop.h)) << c.name;
        // After a real crop the rectangle describes the new picture, so its position is (0, 0) and
        // not the old offset.
        EXPECT_EQ(crop, (Rect{0, 0, c.expected.w, c.expected.h})) << c.name;
        EXPECT_EQ(s->Width(), c.expected.w) << c.name;
        EXPECT_EQ(s->Height(), c.expected.h) << c.name;
        for (auto [x, y] : c.visible) {
            if (x >= c.expected.x && y >= c.expected.y) {
                // Pixels move by the trimmed offset but keep their colour: in "all sides", (5, 7)
                // is found at (3, 4), still with red 5 and green 7.
                EXPECT_EQ(At(*s, x - c.expected.x, y - c.expected.y), Argb(200, uint32_t(x), uint32_t(y), 0)) << c.name;
            }
        }
    }
}

TEST(TrimImage, WholeImageAndRefusals)
{
    auto s = Numbered(4, 3);
    quintptr handle = s->Handle();
    Rect r;
    EXPECT_TRUE(s->TrimImage(true, 0, r.x, r.y, r.w, r.h));
    EXPECT_EQ(r, (Rect{0, 0, 4, 3}));
    EXPECT_EQ(s->Handle(), handle); // no crop of a picture without a transparent border
    Rect untouched;
    // A negative method is refused before any output argument is written, and so is a surface
    // without an image below.
    EXPECT_FALSE(s->TrimImage(true, -1, untouched.x, untouched.y, untouched.w, untouched.h));
    EXPECT_EQ(untouched, Rect{});
    ImageSurface empty;
    EXPECT_FALSE(empty.TrimImage(true, 0, untouched.x, untouched.y, untouched.w, untouched.h));
    EXPECT_EQ(untouched, Rect{});
}

TEST(MirrorImage, AxesAndHalfTurn)
{
    auto s = Numbered(4, 3);
    // Asking for neither axis counts as a refusal, not as a successful copy.
    EXPECT_FALSE(s->MirrorImage(false, false));
    ASSERT_TRUE(s->MirrorImage(true, false));
    EXPECT_EQ(At(*s, 0, 0), Argb(255, 30, 0, 77));
    // Mirroring a second time restores the original, so the vertical flip is checked on its own:
    // (1, 0) then comes from (1, 2), with red 10 and green 20.
    ASSERT_TRUE(s->MirrorImage(true, false));
    ASSERT_TRUE(s->MirrorImage(false, true));
    EXPECT_EQ(At(*s, 1, 0), Argb(255, 10, 20, 77));
    auto turned = Numbered(4, 3);
    ASSERT_TRUE(turned->MirrorImage(true, true));
    // Both axes together make a half turn, so (0, 0) comes from the opposite corner (3, 2).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(*turned, x, y), Argb(255, uint32_t((3 - x) * 10), uint32_t((2 - y) * 10), 77));
    ImageSurface empty;
    EXPECT_FALSE(empty.MirrorImage(true, true));
}

TEST(SwapSurfaces, ExchangesImagesOnly)
{
    auto a = Numbered(4, 3, 0);
    auto b = Sparse(7, 2, {{1, 1}});
    a->SetImageType(10);
    b->SetImageType(9);
    a->setTag(QVariant("a"));
    a->setManageOwnDC(true);
    // Selected before the swap to show that the selection stays with the object, as the tag does,
    // while size, type, Alpha and pixels change sides.
    a->LoadSurfaceInDC(true);
    a->SwapSurfaces(b.get());
    EXPECT_EQ(a->Width(), 7);
    EXPECT_EQ(a->Height(), 2);
    EXPECT_EQ(a->ImageType(), 9);
    EXPECT_EQ(a->Alpha(), 2);
    EXPECT_EQ(b->Width(), 4);
    EXPECT_EQ(b->ImageType(), 10);
    EXPECT_EQ(b->Alpha(), 0);
    EXPECT_EQ(a->Tag().toString(), "a");
    EXPECT_TRUE(a->isSelectedInDC());
    // Sparse stores plain coordinates and Numbered stores them times ten, so these two pixels
    // prove that the pixel data moved along with the sizes.
    EXPECT_EQ(At(*a, 1, 1), Argb(200, 1, 1, 0));
    EXPECT_EQ(At(*b, 3, 2), Argb(255, 30, 20, 77));
    // Without a partner the call does nothing, and b keeps the picture it has just received.
    b->SwapSurfaces(nullptr);
    EXPECT_EQ(b->Width(), 4);
}
