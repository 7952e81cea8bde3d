// Render: path choice, argument rules, the compositing core's values, rotation, and agreement with
// QPainter where both ways must give the same picture.
#include "SurfaceFixtures.h"
#include "imaging/DeviceContext.h"
#include "imaging/PictureBox.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;
using Way = ImageSurface::RenderWay;

namespace {

// A surface on the library's own paths: no bridge, no platform blend, nearest sampling.
std::unique_ptr<ImageSurface> ownPathSurface(int w, int h)
{
    // The scope ends when this function returns, so it covers construction and set-up only, not
    // the drawing a test does later. The checks are EXPECT because ASSERT_TRUE contains a plain
    // return and does not compile in a function that returns a value.
    ImagingSwitchScope off(false, true);
    auto s = std::make_unique<ImageSurface>();
    s->setIsAlphaBlendFriendly(false);
    s->setHighQualityInterpolation(false);
    EXPECT_TRUE(s->InitializeSurface(w, h));
    return s;
}

std::unique_ptr<ImageSurface> whiteHost(int w, int h)
{
    auto host = std::make_unique<ImageSurface>();
    EXPECT_TRUE(host->InitializeSurface(w, h));
    fillSurface(*host, {255, 255, 255, 255});
    return host;
}

// Largest difference in blue, green or red at one pixel; the alpha at index 3 is left out. The
// loops follow a's size, so b must be at least as large.
int maxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Bgra p = imagePixel(a, x, y), q = imagePixel(b, x, y);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(p[size_t(c)] - q[size_t(c)]));
        }
    return worst;
}

// The three channels vary with position in different ways, so a drawing that lands one pixel off
// shows up in a comparison. The modulo keeps the values in a byte: column 37 gives 259 and wraps
// to 3.
QImage gradientPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
    return img;
}

void paintRandom(ImageSurface& s, quint32 seed)
{
    QRandomGenerator rng(seed);
    paintSurface(s, [&](int, int) {
        // One pick in four each goes to transparent, opaque, half and an arbitrary alpha, so the
        // edge values turn up far more often than in an even spread. The fourth entry draws from
        // rng even when it is not picked; braces evaluate left to right, so a seed still gives the
        // same picture.
        const int a = std::array<int, 4>{0, 255, 128, int(rng.bounded(256))}[rng.bounded(4)];
        return Bgra{int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)), a};
    });
}

} // namespace

// Each row draws one surface and compares the path taken with the expected one. Neighbouring rows
// often differ in one condition: the 10 by 10 photo stretched to 20 by 20 takes the bridge if that
// is enabled, otherwise the platform blend at plain quality and the library's own code at smooth
// quality.
TEST(RenderPath, ChoiceTable)
{
    struct Case {
        const char* name;
        bool bridge;
        std::function<void(ImageSurface&)> setup;
        // 0 stands for the surface's own size; a negative value mirrors, so -10 means ten pixels
        // wide and reversed.
        int destW, destH;
        // -1 leaves the colours alone, while 0 already asks for greyscale.
        int grey;
        float light;
        // Whole turns in either direction count as no rotation, but half a degree is enough to
        // take the rotated path.
        float angle;
        Way expect;
    };
    const auto none = [](ImageSurface&) {};
    const Case cases[] = {
        {"opaque checkerboard at own size", true, [](ImageSurface& s) { s.CreateCheckerBoard(); }, 0, 0, -1, 0, 0,
         Way::AlphaBlend},
        {"photo stretched, bridge enabled", true, none, 20, 20, -1, 0, 0, Way::Bridge},
        {"photo stretched, no bridge, plain quality", false, none, 20, 20, -1, 0, 0, Way::AlphaBlend},
        {"photo stretched, no bridge, smooth quality", false,
         [](ImageSurface& s) { s.setHighQualityInterpolation(true); }, 20, 20, -1, 0, 0, Way::Own},
        {"photo at own size with alpha", true, [](ImageSurface& s) { s.setAlpha(2); }, 0, 0, -1, 0, 0,
         Way::AlphaBlend},
        {"kept bridge", true, [](ImageSurface& s) { s.setKeepGDIplusActive(true); }, 0, 0, -1, 0, 0, Way::Bridge},
        {"kept after the bridge was disabled", true,
         [](ImageSurface& s) { s.setKeepGDIplusActive(true); s.setIsGDIplusEnabled(false); }, 0, 0, -1, 0, 0,
         Way::Own},
        {"token and bridge", true, [](ImageSurface& s) { s.setGdiToken(s.CreateGDIplusToken()); }, 0, 0, -1, 0, 0,
         Way::Bridge},
        {"greyscale without bridge", false, none, 0, 0, 0, 0, 0, Way::Own},
        {"lightness without bridge", false, none, 0, 0, -1, 20, 0, Way::Own},
        {"mirror without bridge", false, none, -10, 0, -1, 0, 0, Way::Own},
        {"mirror with bridge", true, none, -10, 0, -1, 0, 0, Way::Bridge},
        {"platform blend not allowed", false, [](ImageSurface& s) { s.setIsAlphaBlendFriendly(false); }, 0, 0, -1,
         0, 0, Way::Own},
        {"angle 360 draws unrotated", false, none, 0, 0, -1, 0, 360, Way::AlphaBlend},
        {"angle -720 draws unrotated", false, none, 0, 0, -1, 0, -720, Way::AlphaBlend},
        {"angle 0.5 rotates", false, none, 0, 0, -1, 0, 0.5f, Way::Rotated},
        {"angle 90 rotates", true, none, 0, 0, -1, 0, 90, Way::Rotated},
    };
    for (const Case& c : cases) {
        // Built before the surface and alive until after Render, so the row's bridge setting holds
        // for construction and drawing alike.
        ImagingSwitchScope scope(c.bridge, true);
        ImageSurface s;
        ASSERT_TRUE(s.InitializeSurface(10, 10));
        fillSurface(s, {0, 0, 200, 255});
        // Comes before the row's own setup so that a row can override it, as the one with alpha
        // does with 2.
        s.setAlpha(0);
        c.setup(s);
        QImage target(40, 40, QImage::Format_RGB32);
        target.fill(Qt::white);
        DeviceContext dc(&target);
        // EXPECT rather than ASSERT lets the later rows run after a failure and ensures that a
        // token is still given back below.
        EXPECT_TRUE(s.Render(&dc, 5, 5, c.destW, c.destH, 0, 0, 0, 0, 100, true, true, nullptr, c.grey, c.light,
                             c.angle))
            << c.name;
        EXPECT_EQ(s.lastRenderWay(), c.expect) << c.name;
        if (s.gdiToken())
            s.DestroyGDIplusToken(s.gdiToken());
    }
}

// Render tells two kinds of nothing apart: no image, no destination or no source area gives False,
// while an image that is merely invisible at opacity 0 gives True. An empty surface fails even at
// opacity 0, so the missing image outranks the opacity.
TEST(RenderArguments, NothingToDraw)
{
    ImageSurface empty;
    QImage target(4, 4, QImage::Format_RGB32);
    DeviceContext dc(&target);
    EXPECT_FALSE(empty.Render(&dc, 0, 0, 0, 0, 0, 0, 0, 0, 0));      // opacity 0 on an empty surface
    EXPECT_FALSE(empty.Render(&dc));
    auto s = ownPathSurface(4, 4);
    EXPECT_TRUE(s->Render(&dc, 0, 0, 0, 0, 0, 0, 0, 0, 0));          // opacity 0: True, nothing drawn
    EXPECT_EQ(s->lastRenderWay(), Way::None);
    EXPECT_FALSE(s->Render(nullptr));                                 // no destination at all
    EXPECT_FALSE(s->Render(&dc, 0, 0, 0, 0, 10, 0, 0, 0));            // source wholly outside the image
}

// The byte is opacity x 255 / 100 without the fraction: 50 gives 127 and leaves 128, 1 gives 2 and
// leaves 253, 99 gives 252 and leaves 3. Above 100 the value is not simply capped: 200 acts like
// 100, but 150 acts like 50.
TEST(RenderArguments, OpacityBytes)
{
    // A black opaque pixel over white: the result is 255 - opacity byte.
    struct Case { int opacity; int expect; };
    const Case cases[] = {{100, 0}, {200, 0}, {150, 128}, {50, 128}, {-50, 128}, {1, 253}, {99, 3}};
    for (const Case& c : cases) {
        auto s = ownPathSurface(1, 1);
        fillSurface(*s, {0, 0, 0, 255});
        auto host = whiteHost(1, 1);
        // Below 1 Render reports success without drawing, so the host must still be plain white.
        if (c.opacity < 1) {
            EXPECT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, c.opacity, true, true, host.get()));
            EXPECT_EQ(pixelOf(*host, 0, 0), (Bgra{255, 255, 255, 255}));
            continue;
        }
        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, c.opacity, true, true, host.get())) << c.opacity;
        EXPECT_EQ(pixelOf(*host, 0, 0), (Bgra{c.expect, c.expect, c.expect, 255})) << c.opacity;
    }
}

TEST(RenderArguments, CentringMirroringAndSourceCuts)
{
    // CenterOnDestXY: destX 100 and destWidth 51 put the left edge at 75.
    {
        auto s = ownPathSurface(51, 1);
        fillSurface(*s, {0, 0, 0, 255});
        auto host = whiteHost(200, 1);
        ASSERT_TRUE(s->Render(nullptr, 100, 0, 0, 0, 0, 0, 0, 0, 100, true, true, host.get(), -1, 0, 0, true));
        // Half of 51 is 25 in whole numbers, so the image covers columns 75 to 125. Checking the
        // pixel on either side of both edges catches a shift or a width that is off by one.
        EXPECT_EQ(pixelOf(*host, 74, 0)[0], 255);
        EXPECT_EQ(pixelOf(*host, 75, 0)[0], 0);
        EXPECT_EQ(pixelOf(*host, 125, 0)[0], 0);
        EXPECT_EQ(pixelOf(*host, 126, 0)[0], 255);
    }
    // srcWidth -50 with destWidth 0: the leftmost 50 columns, mirrored, at the image's full width.
    {
        auto s = ownPathSurface(100, 1);
        paintSurface(*s, [](int x, int) { return Bgra{x * 2, 0, 0, 255}; });
        auto host = whiteHost(100, 1);
        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, -50, 0, 100, true, true, host.get()));
        // 50 columns spread over 100 give each source column two pixels: 0 and 1 both show column
        // 49, and 99 shows column 0.
        EXPECT_EQ(pixelOf(*host, 0, 0)[0], 49 * 2);
        EXPECT_EQ(pixelOf(*host, 1, 0)[0], 49 * 2);
        EXPECT_EQ(pixelOf(*host, 99, 0)[0], 0);
    }
    // SrcX 90 and srcWidth 20 on a 100-wide image: columns 90 to 99 stretched to the full width.
    {
        auto s = ownPathSurface(100, 1);
        paintSurface(*s, [](int x, int) { return Bgra{x * 2, 0, 0, 255}; });
        auto host = whiteHost(100, 1);
        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 90, 0, 20, 0, 100, true, true, host.get()));
        // Only 10 of the 20 columns asked for exist, so each fills ten pixels, from 90 x 2 = 180
        // to 99 x 2 = 198. If the missing part kept its share of the width, column 99 would
        // already end at pixel 49.
        EXPECT_EQ(pixelOf(*host, 0, 0)[0], 180);
        EXPECT_EQ(pixelOf(*host, 99, 0)[0], 198);
    }
}

// Lightness is added as a percentage of 255 and the sum is held within a byte: 50 adds 127 to 100
// and gives 227, 100 stops at 255 and -100 at 0. Values outside -100 to 100 are ignored, not
// clamped: 150 leaves 100, where clamping would give 255.
TEST(RenderArguments, LightnessRange)
{
    auto s = ownPathSurface(1, 1);
    fillSurface(*s, {100, 100, 100, 255});
    struct Case { float light; int expect; };
    for (const Case& c : {Case{150, 100}, Case{-101, 100}, Case{-100, 0}, Case{100, 255}, Case{50, 227}}) {
        auto host = whiteHost(1, 1);
        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, host.get(), -1, c.light));
        EXPECT_EQ(pixelOf(*host, 0, 0)[0], c.expect) << c.light;
    }
}

TEST(RenderArguments, StretchedDrawingPartlyLeftAndAboveTheOrigin)
{
    // The part of the stretched image inside the destination appears at its right place.
    auto s = ownPathSurface(10, 10);
    paintSurface(*s, [](int x, int y) { return Bgra{x * 20, y * 20, 0, 255}; });
    auto host = whiteHost(20, 20);
    ASSERT_TRUE(s->Render(nullptr, -10, -6, 20, 20, 0, 0, 0, 0, 100, true, true, host.get()));
    // Destination (0, 0) shows the scaled image's (10, 6), i.e. source (5, 3).
    EXPECT_EQ(pixelOf(*host, 0, 0), (Bgra{100, 60, 0, 255}));
    // This is the scaled image's last pixel, (19, 19), which comes from source (9, 9): 9 x 20 =
    // 180 in both channels.
    EXPECT_EQ(pixelOf(*host, 9, 13), (Bgra{180, 180, 0, 255}));
    // The drawing ends before column -10 + 20 = 10 and before row -6 + 20 = 14, so the host stays
    // white from there on.
    EXPECT_EQ(pixelOf(*host, 10, 0), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(pixelOf(*host, 0, 14), (Bgra{255, 255, 255, 255}));
}

// Calls the compositing step directly, past Render's choice of path. Source colours are already
// multiplied by their alpha, so 64 at alpha 128 gives 64 + 127 = 191 over white. Grey takes red at
// its usual weight of 0.299, which turns 255 into 76; at opacity byte 127 that becomes 37 + 128 =
// 165.
TEST(Compositing, ValuesOverADeviceContext)
{
    struct Case {
        const char* name;
        Bgra source;
        // A byte from 0 to 255, unlike the percentage that Render takes.
        int opacityByte;
        int grey;
        Bgra expect;        // over white
    };
    const Case cases[] = {
        {"opaque replaces", {10, 20, 30, 255}, 255, -1, {10, 20, 30, 255}},
        {"black at 127", {0, 0, 0, 255}, 127, -1, {128, 128, 128, 255}},
        {"alpha 128 over white", {64, 64, 64, 128}, 255, -1, {191, 191, 191, 255}},
        {"transparent leaves", {0, 0, 0, 0}, 255, -1, {255, 255, 255, 255}},
        {"transparent at 10", {0, 0, 0, 0}, 10, -1, {255, 255, 255, 255}},
        {"grey of red", {0, 0, 255, 255}, 255, 0, {76, 76, 76, 255}},
        {"grey of red at 127", {0, 0, 255, 255}, 127, 0, {165, 165, 165, 255}},
        {"grey partial", {0, 0, 128, 128}, 255, 0, {165, 165, 165, 255}},
    };
    for (const Case& c : cases) {
        auto s = ownPathSurface(1, 1);
        putPixel(*s, 0, 0, c.source);
        QImage target(3, 3, QImage::Format_RGB32);
        target.fill(Qt::white);
        DeviceContext dc(&target);
        // With an empty block, BlendToDC takes the surface's own pixels as its source.
        PixelBlock none;
        ASSERT_TRUE(s->BlendToDC(&dc, none, 0, 0, 1, 1, 1, 1, c.opacityByte, nullptr, c.grey, 0)) << c.name;
        EXPECT_EQ(imagePixel(target, 1, 1), c.expect) << c.name;
        EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{255, 255, 255, 255})) << c.name;
    }
}

// The shared source is 30 by 2 and its blue value is the column number, so a host pixel tells
// which column landed on it.
TEST(Compositing, HostAlphaCutsAndCaps)
{
    auto s = ownPathSurface(30, 2);
    paintSurface(*s, [](int x, int) { return Bgra{x, 0, 0, 255}; });
    PixelBlock none;
    // Host alpha grows as a + D x (255 - a) / 255.
    {
        auto half = ownPathSurface(1, 1);
        putPixel(*half, 0, 0, {50, 50, 50, 100});
        auto host = std::make_unique<ImageSurface>();
        ASSERT_TRUE(host->InitializeSurface(1, 1));
        putPixel(*host, 0, 0, {0, 0, 40, 80});
        ASSERT_TRUE(half->BlendToDC(nullptr, none, 0, 0, 0, 0, 1, 1, 255, host.get(), -1, 0));
        // Alpha 100 leaves 155/255 of the host: red 40 becomes 24 + 50 = 74 and alpha 80 becomes
        // 48 + 100 = 148, with the fraction dropped in both divisions.
        EXPECT_EQ(pixelOf(*host, 0, 0), (Bgra{50, 50, 40 * 155 / 255 + 50, 80 * 155 / 255 + 100}));
        host->SetImageType(9);
        ASSERT_TRUE(s->BlendToDC(nullptr, none, 0, 0, 0, 0, 1, 1, 255, host.get(), -1, 0));
        EXPECT_EQ(pixelOf(*host, 0, 0)[3], 255);          // an opaque source makes it opaque
        EXPECT_EQ(host->ImageType(), 9);                   // the host keeps its kind
    }
    // destX -10 with no block: the 20 rightmost source columns land at 0 to 19.
    {
        auto host = std::make_unique<ImageSurface>();
        ASSERT_TRUE(host->InitializeSurface(40, 2));
        ASSERT_TRUE(s->BlendToDC(nullptr, none, 0, 0, -10, 0, 30, 2, 255, host.get(), -1, 0));
        // Columns 0 to 9 fall left of the host, so column 10 comes first and column 29 lands at
        // 19. Pixel 20 keeps the alpha 0 that the new surface began with.
        EXPECT_EQ(pixelOf(*host, 0, 0)[0], 10);
        EXPECT_EQ(pixelOf(*host, 19, 1)[0], 29);
        EXPECT_EQ(pixelOf(*host, 20, 0)[3], 0);
    }
    // A host smaller than the rectangle: capped, nothing written beyond its edges.
    {
        auto host = std::make_unique<ImageSurface>();
        ASSERT_TRUE(host->InitializeSurface(8, 1));
        ASSERT_TRUE(s->BlendToDC(nullptr, none, 0, 0, 5, 0, 30, 2, 255, host.get(), -1, 0));
        // From column 5 on, three pixels fit into a width of 8, so column 7 shows source column 2.
        // The second source row has no place in a height of 1.
        EXPECT_EQ(pixelOf(*host, 4, 0)[3], 0);
        EXPECT_EQ(pixelOf(*host, 7, 0)[0], 2);
    }
    // A rectangle far larger than the context: only the part on it is composed.
    {
        QImage target(4, 4, QImage::Format_RGB32);
        target.fill(Qt::white);
        DeviceContext dc(&target);
        PixelBlock huge;
        ASSERT_TRUE(huge.allocate(3, 3));
        std::fill(huge.bytes.begin(), huge.bytes.end(), uint8_t(255));
        // A buffer for the full rectangle would be two billion pixels a side, so it has to be cut
        // to the context before memory is taken. The right edge, 2000000000 - 100000, still fits a
        // 32-bit int.
        EXPECT_TRUE(s->BlendToDC(&dc, none, 0, 0, -100000, -100000, 2000000000, 2000000000, 255, nullptr, -1, 0));
        // Placed at (2, 2), the 3 by 3 block hangs over the 4 by 4 context by one column and one
        // row. The call empties the block, so a caller that needs its pixels again must keep a
        // copy.
        EXPECT_TRUE(s->BlendToDC(&dc, huge, 0, 0, 2, 2, 3, 3, 255, nullptr, -1, 0));
        EXPECT_EQ(imagePixel(target, 3, 3), (Bgra{255, 255, 255, 255}));
        EXPECT_TRUE(huge.isEmpty());          // the block is used up
    }
    // Width 0: False, the context untouched.
    {
        QImage target(4, 4, QImage::Format_RGB32);
        target.fill(Qt::white);
        // copy() makes a deep copy, so the comparison below has pixels of its own to compare with.
        const QImage before = target.copy();
        DeviceContext dc(&target);
        EXPECT_FALSE(s->BlendToDC(&dc, none, 0, 0, 0, 0, 0, 2, 255, nullptr, -1, 0));
        EXPECT_EQ(target, before);
    }
}

// Both pictures start from the same gradient and receive the same random image at the same place,
// once through Render and once through QPainter as an independent reference.
TEST(RenderAgreement, OwnCompositingMatchesQPainter)
{
    auto s = ownPathSurface(40, 30);
    paintRandom(*s, 7);
    s->setAlpha(2);
    for (int opacity : {100, 60}) {
        QImage ours = gradientPicture(64, 48);
        QImage theirs = ours.copy();
        DeviceContext dc(&ours);
        ASSERT_TRUE(s->Render(&dc, 5, 7, 0, 0, 0, 0, 0, 0, opacity));
        ASSERT_EQ(s->lastRenderWay(), Way::Own);
        QPainter p(&theirs);
        // The integer steps run first, so QPainter gets the opacity already rounded down to a
        // byte: 60 x 255 / 100 = 153, and 153 / 255.0 = 0.6.
        p.setOpacity(opacity * 255 / 100 / 255.0);
        p.drawImage(5, 7, toQImage(*s));
        p.end();
        // Partial opacity scales each channel once more, which adds a rounding step, so it may
        // differ by 2 instead of 1.
        EXPECT_LE(maxDifference(ours, theirs), opacity == 100 ? 1 : 2) << opacity;
    }
}

// One picture is drawn twice with only the blend flag changed. Each drawing gets its own white
// host, because translucent pixels blended over the first result would come out different.
TEST(RenderAgreement, PlatformBlendAndOwnCompositingAgree)
{
    // Held for the whole test, so the bridge is off during the drawing too. ownPathSurface would
    // not do here, since it rules out the platform blend.
    ImagingSwitchScope off(false, true);
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(25, 25));
    paintRandom(s, 11);
    s.setAlpha(2);
    auto viaBlend = whiteHost(40, 40);
    auto viaOwn = whiteHost(40, 40);
    ASSERT_TRUE(s.Render(nullptr, 3, 4, 0, 0, 0, 0, 0, 0, 100, true, true, viaBlend.get()));
    ASSERT_EQ(s.lastRenderWay(), Way::AlphaBlend);
    s.setIsAlphaBlendFriendly(false);
    ASSERT_TRUE(s.Render(nullptr, 3, 4, 0, 0, 0, 0, 0, 0, 100, true, true, viaOwn.get()));
    ASSERT_EQ(s.lastRenderWay(), Way::Own);
    // QPainter rounds its divisions by 255 where the own compositing truncates.
    EXPECT_LE(maxDifference(toQImage(*viaBlend), toQImage(*viaOwn)), 2);
    EXPECT_FALSE(s.hasOwnDC());          // the drawing's temporary context is gone again
}

// The turned shape is checked by its bounds and pixel count, because its edges may come out a
// pixel wider or narrower. The host starts fully transparent, so an alpha other than 0 marks a
// painted pixel.
TEST(RenderRotation, QuarterTurnOnTheOwnWay)
{
    auto s = ownPathSurface(100, 50);
    // A single red row on top of a blue image shows which side is up; a turn the wrong way would
    // put red on the left.
    paintSurface(*s, [](int, int y) { return y == 0 ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 0, 255}; });
    auto host = std::make_unique<ImageSurface>();
    ASSERT_TRUE(host->InitializeSurface(300, 300));
    ASSERT_TRUE(s->Render(nullptr, 100, 100, 0, 0, 0, 0, 0, 0, 100, true, true, host.get(), -1, 0, 90));
    ASSERT_EQ(s->lastRenderWay(), Way::Rotated);
    // The square of side 112 sits at (94, 69); the turned image covers 50 columns by 100 rows
    // around its centre (150, 125), with the image's top side on the right.
    int left = 300, right = -1, top = 300, bottom = -1, painted = 0, redColumn = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const Bgra p = pixelOf(*host, x, y);
            if (p[3] == 0)
                continue;
            ++painted;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            if (p[2] == 255)
                redColumn = std::max(redColumn, x);
        }
    EXPECT_GE(left, 94);
    // 94 + 111 is the last column of the square. Its side is the image's diagonal rounded up: the
    // root of 100 x 100 + 50 x 50 is 111.8, hence 112.
    EXPECT_LE(right, 94 + 111);
    EXPECT_NEAR(right - left + 1, 50, 1);
    EXPECT_NEAR(bottom - top + 1, 100, 1);
    // 50 x 100 gives 5000 pixels; the margin of 150 is half of the 300 or so on the outline.
    EXPECT_NEAR(painted, 5000, 150);
    EXPECT_EQ(redColumn, right);
}

TEST(RenderRotation, OpacityAndWholeDegreesOnTheOwnWay)
{
    {
        auto big = ownPathSurface(4, 4);
        auto host = whiteHost(8, 8);
        // The angle lies far beyond the range of int and must still be handled; the test asks for
        // the True result only.
        EXPECT_TRUE(big->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, host.get(), -1, 0, 1e30f));
    }
    auto s = ownPathSurface(9, 9);
    fillSurface(*s, {0, 0, 0, 255});
    auto a = whiteHost(30, 30);
    auto b = whiteHost(30, 30);
    ASSERT_TRUE(s->Render(nullptr, 10, 10, 0, 0, 0, 0, 0, 0, 50, true, true, a.get(), -1, 0, 45.4f));
    // The own way turns by whole degrees, so 45.4 and 45.0 must give identical pictures.
    ASSERT_TRUE(s->Render(nullptr, 10, 10, 0, 0, 0, 0, 0, 0, 50, true, true, b.get(), -1, 0, 45.0f));
    EXPECT_EQ(toQImage(*a), toQImage(*b));
    // The 9 by 9 square drawn at 10 has its centre at 14, which stays inside the image at any
    // angle.
    EXPECT_EQ(pixelOf(*a, 14, 14)[0], 128);       // constant alpha 127 over white
    // 450 draws like 90.
    auto c = whiteHost(30, 30);
    auto d = whiteHost(30, 30);
    // The black square would look the same after any quarter turn; colours that differ along x and
    // y show the direction.
    paintSurface(*s, [](int x, int y) { return Bgra{x * 20, y * 20, 0, 255}; });
    ASSERT_TRUE(s->Render(nullptr, 10, 10, 0, 0, 0, 0, 0, 0, 100, true, true, c.get(), -1, 0, 450));
    ASSERT_TRUE(s->Render(nullptr, 10, 10, 0, 0, 0, 0, 0, 0, 100, true, true, d.get(), -1, 0, 90));
    EXPECT_EQ(toQImage(*c), toQImage(*d));
}

TEST(RenderScreens, CheckerboardBackgroundAndCentredPhoto)
{
    // What the photo screens do: a checkerboard kept as the box's picture, then a photo fitted and centred.
    for (bool bridge : {true, false}) {
        ImagingSwitchScope scope(bridge, true);
        PictureBox box;
        box.resize(120, 80);
        box.setBackColor(QColor(0xC0, 0xC0, 0xC0));
        ImageSurface s;
        ASSERT_TRUE(s.InitializeSurface(box.innerWidth(), box.innerHeight()));
        ASSERT_TRUE(s.CreateCheckerBoard(32, 0xFFFFFF, 0xC0C0C0));
        ASSERT_TRUE(s.Render(box.hDC()));
        // The squares are already drawn in the box, so the surface can be dropped and set up again
        // for the photo.
        s.DestroySurface();
        // Has to come before the clear() further down, which then brings this picture back instead
        // of the plain back colour.
        box.keepAsPicture();
        EXPECT_EQ(imagePixel(box.image(), 0, 0), (Bgra{255, 255, 255, 255}));
        // With squares of 32, x 40 lies in the second one, which is grey; (40, 40) is one across
        // and one down, so it is white again.
        EXPECT_EQ(imagePixel(box.image(), 40, 0), (Bgra{192, 192, 192, 255}));
        EXPECT_EQ(imagePixel(box.image(), 40, 40), (Bgra{255, 255, 255, 255}));

        ASSERT_TRUE(s.InitializeSurface(200, 100));
        fillSurface(s, {0, 0, 255, 255});
        s.setAlpha(0);
        int w = 0, h = 0;
        s.ScaleImage(box.innerWidth(), box.innerHeight(), w, h, 0);
        // The width is the tighter limit, 120 / 200 = 0.6 against 80 / 100 = 0.8, so 200 by 100
        // becomes 120 by 60.
        EXPECT_EQ(w, 120);
        EXPECT_EQ(h, 60);
        box.clear();
        ASSERT_TRUE(s.Render(box.hDC(), 60, 40, w, h, 0, 0, 0, 0, 100, true, true, nullptr, -1, 0, 0, true));
        EXPECT_EQ(imagePixel(box.image(), 60, 40), (Bgra{0, 0, 255, 255})) << bridge;
        // Centred on (60, 40), the photo covers rows 10 to 69: row 5 still shows the background
        // and row 10 is the photo's first.
        EXPECT_EQ(imagePixel(box.image(), 0, 5), (Bgra{255, 255, 255, 255})) << bridge;     // background kept
        EXPECT_EQ(imagePixel(box.image(), 0, 10), (Bgra{0, 0, 255, 255})) << bridge;
    }
}

// The source's context is tried in three states: absent, present but not selected, and selected.
// Render must leave each as it found it, on the platform blend and on the own path.
TEST(RenderState, LeavesTheSurfacesDeviceContextAsFound)
{
    for (bool alphaBlend : {true, false}) {
        auto s = ownPathSurface(4, 4);
        s->setIsAlphaBlendFriendly(alphaBlend);
        fillSurface(*s, {1, 2, 3, 255});
        auto host = whiteHost(8, 8);
        host->setManageOwnDC(false);

        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, host.get()));
        EXPECT_FALSE(s->hasOwnDC());
        EXPECT_FALSE(host->hasOwnDC());       // the host's context lived only for the drawing

        s->setManageOwnDC(true);
        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, host.get()));
        EXPECT_TRUE(s->hasOwnDC());
        EXPECT_FALSE(s->isSelectedInDC());

        s->LoadSurfaceInDC(true);
        ASSERT_TRUE(s->Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 100, true, true, host.get()));
        EXPECT_TRUE(s->isSelectedInDC());
        // Undoes the selection made for the last step, which Render rightly left in place.
        s->LoadSurfaceInDC(false);
        EXPECT_EQ(pixelOf(*host, 3, 3), (Bgra{1, 2, 3, 255}));
    }
}
