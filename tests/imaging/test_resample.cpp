// Resampling (nearest and bilinear) and mirroring of source rectangles.
#include "SurfaceFixtures.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Pixel (x, y) of a block, y counted from the top.
Bgra blockPixel(PixelBlock& b, int x, int y)
{
    // Blocks hold the bottom row first, so row y from the top is height - 1 - y. If pixel() yields
    // null, the -1 values match no real pixel and the comparison fails instead of the test
    // crashing.
    const uint8_t* p = b.pixel(x, b.height - 1 - y);
    return p ? Bgra{p[0], p[1], p[2], p[3]} : Bgra{-1, -1, -1, -1};
}

// An image whose pixel (x, y) is (x, y, 7, 255): every pixel tells where it came from.
std::unique_ptr<ImageSurface> coordinateImage(int w, int h, bool smooth)
{
    // Coordinates go into bytes, so w and h must not exceed 256 if each position is to stay
    // distinct.
    auto s = std::make_unique<ImageSurface>();
    EXPECT_TRUE(s->InitializeSurface(w, h));
    s->setHighQualityInterpolation(smooth);
    paintSurface(*s, [](int x, int y) { return Bgra{x, y, 7, 255}; });
    return s;
}

// w and h go in as the wanted size and come back as the size produced. A source size of 0 stands
// for the whole image, and the empty block makes the surface's own pixels the source.
bool resample(ImageSurface& s, PixelBlock& out, int srcX, int srcY, int srcW, int srcH, int destX, int destY, int& w,
              int& h, ImageSurface* host = nullptr)
{
    PixelBlock none;
    float light = 0;
    return s.ResamplePixels(nullptr, out, none, host, srcX, srcY, srcW, srcH, destX, destY, w, h, light);
}

} // namespace

TEST(Resample, NearestDoublesEachPixel)
{
    auto s = coordinateImage(10, 10, false);
    PixelBlock out;
    int w = 20, h = 20;
    ASSERT_TRUE(resample(*s, out, 0, 0, 0, 0, 0, 0, w, h));
    ASSERT_EQ(out.width, 20);
    // Whole-number division pairs the pixels: output columns 6 and 7 both come from column 3.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(blockPixel(out, x, y), (Bgra{x / 2, y / 2, 7, 255})) << x << "," << y;
}

// At scale one each sample falls exactly on a pixel and its neighbours get no weight, so smooth
// and nearest must agree.
TEST(Resample, BilinearAtScaleOneReproducesTheImage)
{
    for (bool smooth : {false, true}) {
        auto s = coordinateImage(12, 9, smooth);
        PixelBlock out;
        int w = 12, h = 9;
        ASSERT_TRUE(resample(*s, out, 0, 0, 0, 0, 0, 0, w, h));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(blockPixel(out, x, y), pixelOf(*s, x, y)) << smooth << " " << x << "," << y;
    }
}

TEST(Resample, BilinearWeightsAndEdges)
{
    // Across: 0 and 200 scaled to four columns: 0, 100, then the last column stands alone.
    ImageSurface row;
    ASSERT_TRUE(row.InitializeSurface(2, 1));
    row.setHighQualityInterpolation(true);
    putPixel(row, 0, 0, {0, 0, 0, 255});
    putPixel(row, 1, 0, {200, 0, 0, 255});
    PixelBlock out;
    int w = 4, h = 1;
    ASSERT_TRUE(resample(row, out, 0, 0, 0, 0, 0, 0, w, h));
    // Steps of 2 / 4 = 0.5 give positions 0, 0.5, 1 and 1.5. The second mixes to (0 + 200) / 2 =
    // 100; the last has no right neighbour to mix with and stays 200.
    EXPECT_EQ(blockPixel(out, 0, 0)[0], 0);
    EXPECT_EQ(blockPixel(out, 1, 0)[0], 100);
    EXPECT_EQ(blockPixel(out, 2, 0)[0], 200);
    EXPECT_EQ(blockPixel(out, 3, 0)[0], 200);

    // Down: top 200, bottom 0, to four rows (sampled from the bottom row up): 200, 200, 100, 0.
    ImageSurface column;
    ASSERT_TRUE(column.InitializeSurface(1, 2));
    column.setHighQualityInterpolation(true);
    putPixel(column, 0, 0, {200, 0, 0, 255});
    putPixel(column, 0, 1, {0, 0, 0, 255});
    w = 1;
    h = 4;
    ASSERT_TRUE(resample(column, out, 0, 0, 0, 0, 0, 0, w, h));
    // Counted from the bottom, the positions are again 0, 0.5, 1 and 1.5, so the unmixed repeat
    // appears at the top.
    EXPECT_EQ(blockPixel(out, 0, 0)[0], 200);
    EXPECT_EQ(blockPixel(out, 0, 1)[0], 200);
    EXPECT_EQ(blockPixel(out, 0, 2)[0], 100);
    EXPECT_EQ(blockPixel(out, 0, 3)[0], 0);

    // A sub-rectangle is never blended with what lies outside it.
    auto s = coordinateImage(10, 10, true);
    w = 8;
    h = 8;
    // The rectangle covers columns 2 to 5 and rows 3 to 6; a stored coordinate outside these
    // ranges would reveal mixing with a pixel beyond its edge.
    ASSERT_TRUE(resample(*s, out, 2, 3, 4, 4, 0, 0, w, h));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Bgra p = blockPixel(out, x, y);
            ASSERT_GE(p[0], 2);
            ASSERT_LE(p[0], 5);
            ASSERT_GE(p[1], 3);
            ASSERT_LE(p[1], 6);
        }
    EXPECT_EQ(blockPixel(out, 7, 0), (Bgra{5, 3, 7, 255}));
}

TEST(Resample, ClippingAtTheOriginAndHosts)
{
    auto s = coordinateImage(100, 100, false);
    PixelBlock out;
    int w = 100, h = 100;
    // 30 of the 100 columns lie left of the destination, so w shrinks to 70 and the block begins
    // at source column 30.
    ASSERT_TRUE(resample(*s, out, 0, 0, 0, 0, -30, 0, w, h));
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(blockPixel(out, 0, 0), (Bgra{30, 0, 7, 255}));

    w = 100;
    h = 100;
    ASSERT_TRUE(resample(*s, out, 0, 0, 0, 0, 0, -30, w, h));
    EXPECT_EQ(h, 70);
    EXPECT_EQ(blockPixel(out, 0, 0), (Bgra{0, 30, 7, 255}));     // the bottom 70 rows
    EXPECT_EQ(blockPixel(out, 0, 69), (Bgra{0, 99, 7, 255}));

    PixelBlock untouched;
    w = 100;
    h = 100;
    // With all 100 columns outside, the call is refused and leaves the width and the output block
    // as they were.
    EXPECT_FALSE(resample(*s, untouched, 0, 0, 0, 0, -100, 0, w, h));
    EXPECT_EQ(w, 100);
    EXPECT_TRUE(untouched.isEmpty());
    w = 0;
    EXPECT_FALSE(resample(*s, untouched, 0, 0, 0, 0, 0, 0, w, h));
    w = 10;
    // 95 + 10 runs past column 99. ResamplePixels refuses such a rectangle, whereas Render cuts it
    // to the image.
    EXPECT_FALSE(resample(*s, untouched, 95, 0, 10, 0, 0, 0, w, h));     // rectangle beyond the source

    ImageSurface host;
    ASSERT_TRUE(host.InitializeSurface(50, 40));
    // These sizes are wrong on purpose: with a host, its own size is used and written back to w
    // and h.
    w = 999;
    h = 3;
    ASSERT_TRUE(resample(*s, out, 0, 0, 0, 0, 0, 0, w, h, &host));
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 40);
    // Rows are sampled from the bottom up: the bottom row is the source's bottom row.
    EXPECT_EQ(pixelOf(host, 49, 39), (Bgra{98, 99, 7, 255}));
    // 100 rows over 40 are steps of 2.5. The top row is 39 steps up, 97.5 cut to 97, hence source
    // row 99 - 97 = 2.
    EXPECT_EQ(pixelOf(host, 0, 0), (Bgra{0, 2, 7, 255}));
    EXPECT_FALSE(resample(host, out, 0, 0, 0, 0, 0, 0, w, h, &host));   // not onto itself
}

TEST(Resample, LightnessAppliedOnceAndCleared)
{
    auto s = coordinateImage(4, 4, false);
    PixelBlock out, none;
    int w = 8, h = 8;
    float light = 100;
    ASSERT_TRUE(s->ResamplePixels(nullptr, out, none, nullptr, 0, 0, 0, 0, 0, 0, w, h, light));
    // The lightness is passed by reference and set to 0 once it is in the pixels, so a later stage
    // given the same variable does not add it again.
    EXPECT_EQ(light, 0);
    EXPECT_EQ(blockPixel(out, 3, 3), (Bgra{255, 255, 255, 255}));
}

TEST(Mirror, TableOfSigns)
{
    auto s = coordinateImage(100, 50, false);
    PixelBlock out;
    float light = 0;

    int sx = 10, sy = 0, dw = 5, dh = 5;
    // Two positive sizes ask for no mirroring: the result is False, and position, size and block
    // stay unchanged.
    EXPECT_FALSE(s->MirrorPixels(sx, sy, 20, 5, dw, dh, out, nullptr, light));
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(dw, 5);
    EXPECT_TRUE(out.isEmpty());

    struct Case { int dw, dh; Bgra topLeft, bottomRight; };
    // For the half turn, x 10 in the turned image is source column 99 - 10 = 89, and y 0 is source
    // row 49.
    const Case cases[] = {
        {-20, 5, {29, 0, 7, 255}, {10, 4, 7, 255}},       // mirror: columns 29 down to 10 of rows 0 to 4
        {20, -5, {10, 49, 7, 255}, {29, 45, 7, 255}},     // flip: columns 10 to 29 of rows 49 down to 45
        {-20, -5, {89, 49, 7, 255}, {70, 45, 7, 255}},    // half turn, located in the turned image
    };
    for (const Case& c : cases) {
        // Set anew for each case, because a successful call moves the position to 0 and makes the
        // sizes positive: the block holds just the cut.
        sx = 10, sy = 0, dw = c.dw, dh = c.dh;
        ASSERT_TRUE(s->MirrorPixels(sx, sy, 20, 5, dw, dh, out, nullptr, light));
        EXPECT_EQ(sx, 0);
        EXPECT_EQ(sy, 0);
        EXPECT_EQ(dw, 20);
        EXPECT_EQ(dh, 5);
        EXPECT_EQ(blockPixel(out, 0, 0), c.topLeft) << c.dw << "," << c.dh;
        EXPECT_EQ(blockPixel(out, 19, 4), c.bottomRight) << c.dw << "," << c.dh;
    }
}

TEST(Mirror, IntoAHostAndWithLightness)
{
    auto s = coordinateImage(6, 4, false);
    ImageSurface host;
    ASSERT_TRUE(host.InitializeSurface(6, 4));
    int sx = 0, sy = 0, dw = -6, dh = 4;
    float light = 0;
    PixelBlock out;
    // A host receives the pixels in place of the block. Its size has to suit the cut: 6 by 4 is
    // taken, 3 by 3 refused.
    ASSERT_TRUE(s->MirrorPixels(sx, sy, 6, 4, dw, dh, out, &host, light));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(pixelOf(host, 0, 0), (Bgra{5, 0, 7, 255}));
    ImageSurface wrongSize;
    ASSERT_TRUE(wrongSize.InitializeSurface(3, 3));
    // The call above made dw positive; without the minus sign nothing would need mirroring, and
    // False would come back for the wrong reason.
    dw = -6;
    EXPECT_FALSE(s->MirrorPixels(sx, sy, 6, 4, dw, dh, out, &wrongSize, light));

    light = -100;
    dw = -6;
    ASSERT_TRUE(s->MirrorPixels(sx, sy, 6, 4, dw, dh, out, nullptr, light));
    EXPECT_EQ(light, 0);
    // -100 takes the colours down to 0 but leaves the alpha at 255.
    EXPECT_EQ(blockPixel(out, 2, 2), (Bgra{0, 0, 0, 255}));
}
