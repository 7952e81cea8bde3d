// Drop shadows (box-blurred alpha in one colour) and tiling of the image over a rectangle.
#include "SurfaceTestSupport.h"

#include "imaging/DeviceContext.h"
#include "imaging/ImageSurface.h"

using namespace faunora;
using namespace faunora::testing;

namespace {

// 32 x 32 opaque tile whose every pixel is distinct.
PixelBuffer Tile()
{
    // The largest step, 31 x 7 = 217, fits in a byte, so no channel wraps round. Blue stays at
    // 100, which tells a tile pixel from the background's 255.
    PixelBuffer p = Filled(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            p.pixels[size_t(y * 32 + x)] = Argb(255, uint32_t(x * 7), uint32_t(y * 7), 100);
    return p;
}

constexpr uint32_t kBackground = 0xFF0000FFu; // opaque blue

QImage Destination(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(kBackground);
    return img;
}

// Repeats the formula in Tile and has to change together with it; x and y are positions inside one
// tile, so callers reduce them first.
uint32_t TilePixel(int x, int y) { return Argb(255, uint32_t(x * 7), uint32_t(y * 7), 100); }

// Drawing may round a channel by one.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > 1)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DropShadow, BlurredCornersAndSolidInside)
{
    auto s = Surface(Filled(10, 10, Argb(255, 9, 9, 9)), 0);
    // Depth 1 averages over 3 x 3 pixels and adds one pixel on each side, so 10 becomes 12.
    std::unique_ptr<ImageSurface> shadow = s->CreateDropShadow(1, 0xC0C0C0);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->Width(), 12);
    EXPECT_EQ(shadow->Height(), 12);
    EXPECT_EQ(shadow->Alpha(), 2);
    EXPECT_EQ(shadow->ImageType(), 7);
    // At a corner one of the nine averaged pixels is covered: 255 / 9 = 28. The colour is
    // premultiplied with that, 192 x 28 / 255 = 21.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {11, 0}, {0, 11}, {11, 11}})
        EXPECT_EQ(At(*shadow, x, y), Argb(28, 192 * 28 / 255, 192 * 28 / 255, 192 * 28 / 255));
    for (int y = 2; y <= 9; ++y)
        for (int x = 2; x <= 9; ++x)
            ASSERT_EQ(At(*shadow, x, y), Argb(255, 192, 192, 192)) << x << "," << y;
    EXPECT_EQ(At(*shadow, 1, 5), Argb(170, 128, 128, 128)); // two of three columns: 6 x 255 / 9
    EXPECT_EQ(s->Width(), 10); // the surface itself is unchanged
}

TEST(DropShadow, DepthZeroIsTheSilhouetteAndDepthIsLimited)
{
    PixelBuffer p = Filled(5, 4, 0);
    // In rows of 5, indexes 6 and 7 are the points (1, 1) and (2, 1). Their own colour is not
    // carried over; just the alpha counts, so 100 gives a premultiplied red of 100.
    p.pixels[6] = Argb(255, 10, 20, 30);
    p.pixels[7] = Argb(100, 10, 20, 30);
    auto s = Surface(p, 2);
    auto silhouette = s->CreateDropShadow(0, 0x0000FF); // red
    ASSERT_TRUE(silhouette);
    EXPECT_EQ(silhouette->Width(), 5);
    EXPECT_EQ(At(*silhouette, 1, 1), Argb(255, 255, 0, 0));
    EXPECT_EQ(At(*silhouette, 2, 1), Argb(100, 100, 0, 0));
    EXPECT_EQ(At(*silhouette, 0, 0), 0u);
    // Depth stops at 10 on the upper side, which adds 2 x 10 pixels, and at 0 on the lower.
    EXPECT_EQ(s->CreateDropShadow(15)->Width(), 5 + 20);
    EXPECT_EQ(s->CreateDropShadow(-3)->Width(), 5);
}

TEST(DropShadow, RenderedAtTheGivenCorner)
{
    ImageSurface empty;
    QImage dest = Destination(40, 40);
    DeviceContext dc(&dest);
    EXPECT_FALSE(empty.CreateDropShadow());
    EXPECT_FALSE(empty.RenderDropShadow_JIT(&dc, 0, 0));
    EXPECT_EQ(dest.pixel(0, 0), kBackground);

    auto s = Surface(Filled(10, 10, Argb(255, 0, 0, 0)), 0);
    // The corner given is that of the shadow, blur included, so with depth 2 the image itself
    // would begin at 5 + 2 and 6 + 2.
    ASSERT_TRUE(s->RenderDropShadow_JIT(&dc, 5, 6, 2, 0xFFFFFF, 100));
    EXPECT_EQ(dest.pixel(4, 6), kBackground);
    EXPECT_EQ(dest.pixel(10, 12), 0xFFFFFFFFu); // inside the image's footprint (starts at 7, 8)
    EXPECT_NE(dest.pixel(5, 6), kBackground);  // the faint corner of the blur
}

TEST(TileImage, SmallerThanATileSqueezesTheWholeImage)
{
    auto s = Surface(Tile(), 0);
    QImage dest = Destination(20, 20);
    DeviceContext dc(&dest);
    ASSERT_TRUE(s->TileImage(&dc, 0, 0, 20, 20, 32, 32));
    QRgb corner = dest.pixel(19, 19);
    // Squeezing brings the last column, 217, to this corner. A cut-out would show column 19, which
    // is 19 x 7 = 133.
    EXPECT_GT(qRed(corner), 200); // the far corner of the image, not of a cut-out
    EXPECT_GT(qGreen(corner), 200);
}

TEST(TileImage, RepeatsAcrossTheWidthCutToTheHeight)
{
    auto s = Surface(Tile(), 0);
    QImage dest = Destination(500, 20);
    DeviceContext dc(&dest);
    ASSERT_TRUE(s->TileImage(&dc, 0, 0, 500, 20, 32, 32));
    // A step of 13 shares no factor with 32, so the samples fall on changing columns of the tile,
    // up to the last one, which is cut after 500 - 480 = 20 pixels.
    for (int x = 0; x < 500; x += 13)
        for (int y = 0; y < 20; y += 7)
            ASSERT_TRUE(Near(dest.pixel(x, y), TilePixel(x % 32, y))) << x << "," << y;
}

TEST(TileImage, GapsMirroredTilesAndStaggeredRows)
{
    auto s = Surface(Tile(), 0);
    {
        QImage dest = Destination(200, 40);
        DeviceContext dc(&dest);
        ASSERT_TRUE(s->TileImage(&dc, 0, 0, 200, 40, 32, 32, 10));
        // 32 pixels of tile and 10 of gap place a tile every 42 pixels; the gap does not apply
        // downwards, where the next band starts at 32.
        for (int tileX : {0, 42, 84, 126})
            EXPECT_TRUE(Near(dest.pixel(tileX + 3, 5), TilePixel(3, 5))) << tileX;
        EXPECT_EQ(dest.pixel(35, 5), kBackground); // the gap stays transparent
        EXPECT_TRUE(Near(dest.pixel(42 + 3, 32 + 2), TilePixel(3, 2))); // next band
    }
    {
        QImage dest = Destination(128, 32);
        DeviceContext dc(&dest);
        ASSERT_TRUE(s->TileImage(&dc, 0, 0, 128, 32, 32, 32, 0, 0, false, true));
        for (int x = 0; x < 32; x += 5) {
            EXPECT_TRUE(Near(dest.pixel(x, 4), TilePixel(x, 4)));
            // Tiles at odd positions are mirrored, so the one at 32 and the one at 96 show column
            // 31 - x.
            EXPECT_TRUE(Near(dest.pixel(32 + x, 4), TilePixel(31 - x, 4)));
            EXPECT_TRUE(Near(dest.pixel(96 + x, 4), TilePixel(31 - x, 4)));
        }
    }
    {
        QImage dest = Destination(128, 64);
        DeviceContext dc(&dest);
        ASSERT_TRUE(s->TileImage(&dc, 0, 0, 128, 64, 32, 32, 0, 0, true));
        EXPECT_TRUE(Near(dest.pixel(0, 32 + 3), TilePixel(16, 3)));  // right half of a tile first
        EXPECT_TRUE(Near(dest.pixel(16, 32 + 3), TilePixel(0, 3)));  // then shifted by half a tile
        EXPECT_TRUE(Near(dest.pixel(50, 32 + 3), TilePixel(2, 3)));
    }
}

TEST(TileImage, RefusalsAndSettingsKept)
{
    auto s = Surface(Tile(), 0);
    s->setHighQualityInterpolation(true);
    QImage dest = Destination(64, 64);
    DeviceContext dc(&dest);
    EXPECT_FALSE(s->TileImage(nullptr, 0, 0, 64, 64));
    EXPECT_FALSE(s->TileImage(&dc, 0, 0, 0, 64));
    ImageSurface empty;
    EXPECT_FALSE(empty.TileImage(&dc, 0, 0, 64, 64));
    // The working surface would pass the size cap: the tiling fails and says so.
    EXPECT_FALSE(s->TileImage(&dc, 0, 0, 40000, 40000));
    // The size of 16 x 16 forces the tiles to be scaled, and the interpolation setting chosen
    // above must still stand afterwards.
    ASSERT_TRUE(s->TileImage(&dc, 0, 0, 64, 64, 16, 16));
    EXPECT_TRUE(s->HighQualityInterpolation());
}
