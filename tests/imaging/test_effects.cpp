// Colour effects: lightness steps, greyscale, inverse, transparent colour and blending to a colour.
#include "SurfaceFixtures.h"
#include "imaging/LightnessPass.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

std::unique_ptr<ImageSurface> onePixel(Bgra p)
{
    auto s = std::make_unique<ImageSurface>();
    EXPECT_TRUE(s->InitializeSurface(1, 1));
    putPixel(*s, 0, 0, p);
    return s;
}

} // namespace

TEST(Lightness, StepsPerPixel)
{
    struct Case { float light; Bgra in; Bgra out; };
    const Case cases[] = {
        {50, {100, 0, 200, 255}, {227, 127, 255, 255}},       // step 127 (32512.5 rounds to even)
        {-50, {100, 0, 200, 255}, {0, 0, 73, 255}},           // step -127
        {100, {10, 20, 30, 128}, {128, 128, 128, 128}},       // full lightening: white at its opacity
        {-100, {10, 20, 30, 128}, {0, 0, 0, 128}},
        {10, {0, 0, 0, 0}, {0, 0, 0, 0}},                     // fully transparent stays
        {1, {0, 0, 0, 255}, {2, 2, 2, 255}},                  // 255 x 2.55 = 650.25 -> 650 / 255 = 2
        {-1, {5, 5, 5, 255}, {3, 3, 3, 255}},
    };
    for (const Case& c : cases) {
        uint8_t p[4] = {uint8_t(c.in[0]), uint8_t(c.in[1]), uint8_t(c.in[2]), uint8_t(c.in[3])};
        applyLightnessToPixel(p, lightnessFactor(c.light));
        EXPECT_EQ((Bgra{p[0], p[1], p[2], p[3]}), c.out) << c.light;
    }
}

TEST(Lightness, MakeLighterDarkerRangeAndCopyMode)
{
    ImageSurface empty;
    EXPECT_FALSE(empty.MakeLighterDarker(50));
    auto s = onePixel({100, 100, 100, 255});
    for (float out : {150.0f, -101.0f, 0.0f}) {
        EXPECT_FALSE(s->MakeLighterDarker(out));
        EXPECT_EQ(pixelOf(*s, 0, 0), (Bgra{100, 100, 100, 255}));
    }
    EXPECT_TRUE(s->MakeLighterDarker(-100));
    EXPECT_EQ(pixelOf(*s, 0, 0), (Bgra{0, 0, 0, 255}));

    // Copy mode takes a rectangle counted from the top; X and Y read 0 afterwards.
    ImageSurface t;
    ASSERT_TRUE(t.InitializeSurface(3, 3));
    paintSurface(t, [](int x, int y) { return Bgra{x * 10, y * 10, 0, y == 2 ? 0 : 255}; });
    PixelBlock block;
    int x = 1, y = 1, w = 2, h = 2;
    t.AdjustLightness(&t, 100, block, x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(block.width, 2);
    ASSERT_EQ(block.height, 2);
    const uint8_t* topLeft = block.pixel(0, 1);      // bottom-up: row 1 is the block's top row
    EXPECT_EQ((Bgra{topLeft[0], topLeft[1], topLeft[2], topLeft[3]}), (Bgra{255, 255, 255, 255}));
    const uint8_t* bottomLeft = block.pixel(0, 0);   // source row 2 is transparent: zeros
    EXPECT_EQ((Bgra{bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]}), (Bgra{0, 0, 0, 0}));
}

TEST(Effects, GreyInverseWithTheirRefusals)
{
    ImageSurface empty;
    EXPECT_FALSE(empty.MakeGrayScale(0));
    EXPECT_FALSE(empty.MakeImageInverse());
    struct Case { int formula; Bgra in; int grey; };
    const Case cases[] = {
        {0, {0, 0, 255, 255}, 76},      // 255 x 0.299 = 76.245
        {1, {0, 255, 0, 255}, 182},     // 255 x 0.715 = 182.3
        {2, {255, 255, 255, 255}, 255},
        {3, {0, 0, 100, 100}, 80},
        {99, {0, 0, 255, 255}, 76},     // unknown formulas act as 0
    };
    for (const Case& c : cases) {
        auto s = onePixel(c.in);
        ASSERT_TRUE(s->MakeGrayScale(c.formula));
        EXPECT_EQ(pixelOf(*s, 0, 0), (Bgra{c.grey, c.grey, c.grey, c.in[3]})) << c.formula;
    }
    auto s = onePixel({0, 0, 255, 255});
    EXPECT_FALSE(s->MakeGrayScale(-1));
    EXPECT_EQ(pixelOf(*s, 0, 0), (Bgra{0, 0, 255, 255}));

    auto white = onePixel({255, 255, 255, 255});
    ASSERT_TRUE(white->MakeImageInverse());
    EXPECT_EQ(pixelOf(*white, 0, 0), (Bgra{0, 0, 0, 255}));
    auto half = onePixel({128, 128, 128, 128});
    ASSERT_TRUE(half->MakeImageInverse());
    EXPECT_EQ(pixelOf(*half, 0, 0), (Bgra{0, 0, 0, 128}));
    auto clear = onePixel({0, 0, 0, 0});
    ASSERT_TRUE(clear->MakeImageInverse());
    EXPECT_EQ(pixelOf(*clear, 0, 0), (Bgra{0, 0, 0, 0}));
}

TEST(Effects, MakeTransparentAndRevert)
{
    ImageSurface s;
    EXPECT_FALSE(s.MakeTransparent(0xFF00FF));
    ASSERT_TRUE(s.InitializeSurface(3, 1));
    putPixel(s, 0, 0, {255, 0, 255, 255});     // opaque magenta
    putPixel(s, 1, 0, {254, 0, 254, 254});     // magenta at alpha 254: stays
    putPixel(s, 2, 0, {10, 10, 10, 255});
    s.setAlpha(2);
    s.SetImageType(1);
    ASSERT_TRUE(s.MakeTransparent(0xFF00FF));
    EXPECT_EQ(pixelOf(s, 0, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(s, 1, 0), (Bgra{254, 0, 254, 254}));
    EXPECT_EQ(s.Alpha(), 1);
    EXPECT_EQ(s.ImageType(), 7);

    // No match: nothing else changes.
    s.setAlpha(2);
    ASSERT_TRUE(s.MakeTransparent(0x123456));
    EXPECT_EQ(s.Alpha(), 2);

    // Revert: transparent black becomes the key; Alpha is recomputed.
    putPixel(s, 1, 0, {1, 1, 1, 255});
    ASSERT_TRUE(s.MakeTransparent(0x00FF00, true));
    EXPECT_EQ(pixelOf(s, 0, 0), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(s.Alpha(), 0);
    EXPECT_EQ(s.ImageType(), 1);
    // Nothing to revert still recomputes Alpha.
    s.setAlpha(2);
    ASSERT_TRUE(s.MakeTransparent(0x00FF00, true));
    EXPECT_EQ(s.Alpha(), 0);
}

TEST(Effects, BlendToColorOnPremultipliedPixels)
{
    ImageSurface empty;
    EXPECT_FALSE(empty.BlendToColor(0x0000FF, 50));
    struct Case { ColorRef colour; int opacity; Bgra in; Bgra out; };
    const Case cases[] = {
        {0x0000FF, 0, {10, 20, 30, 255}, {10, 20, 30, 255}},       // below 1: nothing
        {0x0000FF, 100, {10, 20, 30, 255}, {0, 0, 255, 255}},      // pure red
        {0x0000FF, 250, {10, 20, 30, 255}, {0, 0, 255, 255}},      // above 100 counts as 100
        {0x0000FF, 100, {0, 0, 0, 0}, {0, 0, 0, 0}},               // transparent stays
        {0xFFFFFF, 50, {0, 0, 0, 255}, {127, 127, 127, 255}},
        // Black at 50 on blue 128 / alpha 128 (straight blue 255): half of it, i.e. 64 premultiplied.
        {0x000000, 50, {128, 0, 0, 128}, {64, 0, 0, 128}},
        // Red at 100 on a half-transparent pixel: red at that opacity.
        {0x0000FF, 100, {128, 128, 128, 128}, {0, 0, 128, 128}},
        // White at 33 on half-transparent grey keeps the mix's lightness.
        {0xFFFFFF, 33, {64, 64, 64, 128}, {85, 85, 85, 128}},
    };
    for (const Case& c : cases) {
        auto s = onePixel(c.in);
        ASSERT_TRUE(s->BlendToColor(c.colour, c.opacity));
        EXPECT_EQ(pixelOf(*s, 0, 0), c.out) << std::hex << c.colour << std::dec << " at " << c.opacity;
    }
}
