// The image surface itself: sizes, lifetime, device context, checkerboard, capability flags, tokens
// and display sizing.
#include "SurfaceFixtures.h"
#include "imaging/DeviceContext.h"
#include "imaging/ImagingBridge.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

struct SizeCase {
    int width;
    int height;
    bool accepted;
    int expectWidth;
    int expectHeight;
};

} // namespace

TEST(ImageSurfaceSize, AcceptsAndRefusesSizes)
{
    // A negative height is taken by its absolute value, so 10 x -5 gives 10 x 5, while a negative
    // width is refused. The height 0x80000000 has no positive counterpart in an int and must be
    // turned away before it is negated.
    const SizeCase cases[] = {
        {10, -5, true, 10, 5},   {10, 5, true, 10, 5},    {1, 1, true, 1, 1},
        {0, 5, false, 0, 0},     {-1, 5, false, 0, 0},    {5, 0, false, 0, 0},
        {40000, 40000, false, 0, 0},                       // byte count overflows 32 bits
        {0x7FFFFFFF, 1, false, 0, 0}, {1, -0x7FFFFFFF, false, 0, 0}, {1, int(0x80000000), false, 0, 0},
    };
    for (const SizeCase& c : cases) {
        ImageSurface s;
        // Each case starts from a valid 3 x 3 surface with its own type, so a refusal is seen to
        // drop the old bitmap and a success to reset the type.
        ASSERT_TRUE(s.InitializeSurface(3, 3));
        s.SetImageType(10);
        EXPECT_EQ(s.InitializeSurface(c.width, c.height), c.accepted) << c.width << "x" << c.height;
        EXPECT_EQ(s.Width(), c.expectWidth);
        EXPECT_EQ(s.Height(), c.expectHeight);
        if (c.accepted) {
            EXPECT_NE(s.Handle(), 0u);
            EXPECT_EQ(s.scanWidth(), c.expectWidth * 4);
            EXPECT_EQ(s.ImageType(), 0);
            EXPECT_EQ(s.Alpha(), 1);
            for (int y = 0; y < s.Height(); ++y)
                for (int x = 0; x < s.Width(); ++x)
                    EXPECT_EQ(pixelOf(s, x, y), (Bgra{0, 0, 0, 0}));
        } else {
            EXPECT_EQ(s.Handle(), 0u);
            // -1 marks a surface without a bitmap, 0 one that was created or erased but not
            // filled.
            EXPECT_EQ(s.ImageType(), -1);
            EXPECT_EQ(s.BitsPointer(), nullptr);
        }
    }
}

TEST(ImageSurfaceSize, RowsAreStoredBottomUp)
{
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(4, 3));
    putPixel(s, 1, 0, {1, 2, 3, 255});      // top row
    const uint8_t* bits = s.BitsPointer();
    // Row 0 is the last of three in memory: 2 x 16 + 4 = byte 36. The blue byte comes first there.
    const size_t offset = size_t(s.Height() - 1 - 0) * size_t(s.scanWidth()) + 1 * 4;
    EXPECT_EQ(bits[offset + 0], 1);
    EXPECT_EQ(bits[offset + 2], 3);
    // An x equal to the width or a y equal to the height is already outside; the address is null
    // instead of running into the neighbouring row.
    EXPECT_EQ(s.pixelAddress(4, 0), nullptr);
    EXPECT_EQ(s.pixelAddress(0, 3), nullptr);
    EXPECT_EQ(s.pixelAddress(-1, 0), nullptr);
}

TEST(ImageSurfaceLifetime, DestroyEraseAndWhatSurvives)
{
    ImageSurface s;
    s.DestroySurface();     // on an empty surface it only resets
    EXPECT_EQ(s.ImageType(), -1);
    s.EraseSurface();
    EXPECT_EQ(s.ImageType(), -1);

    s.setTag(QVariant(QStringLiteral("caixa")));
    s.setManageOwnDC(true);
    s.setHighQualityInterpolation(false);
    ASSERT_TRUE(s.InitializeSurface(5, 5));
    EXPECT_TRUE(s.hasOwnDC());
    s.StoreSourceBytes(QByteArray("abc"));
    fillSurface(s, {9, 9, 9, 255});
    s.SetImageType(10);
    s.setAlpha(0);
    s.EraseSurface();
    EXPECT_EQ(pixelOf(s, 2, 2), (Bgra{0, 0, 0, 0}));
    // Erasing returns to the state that InitializeSurface leaves: cleared pixels, type 0 and alpha
    // 1.
    EXPECT_EQ(s.ImageType(), 0);
    EXPECT_EQ(s.Alpha(), 1);

    s.DestroySurface();
    EXPECT_EQ(s.Handle(), 0u);
    EXPECT_EQ(s.Alpha(), 0);
    EXPECT_TRUE(s.sourceBytes().isEmpty());
    // What belongs to the bitmap goes: the handle, the source bytes and the context. The tag and
    // the two settings belong to the surface and stay, even though the managed context itself is
    // gone.
    EXPECT_FALSE(s.hasOwnDC());
    EXPECT_EQ(s.Tag().toString(), QStringLiteral("caixa"));
    EXPECT_TRUE(s.ManageOwnDC());
    EXPECT_FALSE(s.HighQualityInterpolation());
}

TEST(ImageSurfaceDC, SelectionPairsAndOwnContext)
{
    ImageSurface s;
    EXPECT_EQ(s.LoadSurfaceInDC(true), nullptr);     // no bitmap
    ASSERT_TRUE(s.InitializeSurface(6, 4));
    DeviceContext* dc = s.LoadSurfaceInDC(true);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(s.isSelectedInDC());
    EXPECT_EQ(dc->width(), 6);
    // Drawing through the context lands in the surface's memory, top-down.
    QImage red(1, 1, QImage::Format_ARGB32_Premultiplied);
    red.fill(qRgba(255, 0, 0, 255));
    dc->writeImage(QPoint(2, 0), red);
    EXPECT_EQ(pixelOf(s, 2, 0), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(imagePixel(dc->readRect(QRect(2, 0, 1, 1)), 0, 0), (Bgra{0, 0, 255, 255}));
    // The deselecting call returns null even when it works, so the state has to be read from
    // isSelectedInDC.
    EXPECT_EQ(s.LoadSurfaceInDC(false), nullptr);
    EXPECT_FALSE(s.isSelectedInDC());
    EXPECT_FALSE(s.hasOwnDC());          // not managed: it lives only inside the pair

    s.setManageOwnDC(true);
    // Turning the setting on creates the context without waiting for a selection, and turning it
    // off below removes it.
    EXPECT_TRUE(s.hasOwnDC());
    s.LoadSurfaceInDC(true);
    s.LoadSurfaceInDC(false);
    EXPECT_TRUE(s.hasOwnDC());           // managed: kept, with the bitmap deselected
    EXPECT_FALSE(s.isSelectedInDC());
    s.setManageOwnDC(false);
    EXPECT_FALSE(s.hasOwnDC());
}

TEST(ImageSurfaceChecker, PatternOfThirtyTwoOnHundredByFifty)
{
    ImageSurface s;
    EXPECT_FALSE(s.CreateCheckerBoard(32, 0xFFFFFF, 0xC0C0C0));     // empty surface
    ASSERT_TRUE(s.InitializeSurface(100, 50));
    ASSERT_TRUE(s.CreateCheckerBoard(32, 0xFFFFFF, 0xC0C0C0));
    const Bgra white{255, 255, 255, 255};
    const Bgra grey{192, 192, 192, 255};
    struct Probe { int x; int y; Bgra expect; };
    // A square is white when x / 32 + y / 32, both rounded down, is even: (99, 49) gives 3 + 1 and
    // is white, (96, 0) gives 3 and is grey. The right and bottom squares are simply cut off.
    const Probe probes[] = {
        {0, 0, white},  {31, 31, white}, {32, 0, grey},  {63, 31, grey},  {64, 0, white}, {95, 31, white},
        {96, 0, grey},  {99, 31, grey},  {0, 32, grey},  {31, 49, grey},  {32, 32, white}, {99, 49, white},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixelOf(s, p.x, p.y), p.expect) << p.x << "," << p.y;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(pixelOf(s, x, y)[3], 255);
    EXPECT_EQ(s.Alpha(), 0);
    EXPECT_EQ(s.ImageType(), 64);
}

TEST(ImageSurfaceChecker, ColoursAreColourReferencesAndSizeBelowOneIsRefused)
{
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(4, 4));
    // Colour references hold red in the lowest byte, so 0x0000FF is red, while the pixel's bytes
    // run blue, green, red, alpha.
    ASSERT_TRUE(s.CreateCheckerBoard(2, 0x0000FF, 0xFF0000));      // red, blue
    EXPECT_EQ(pixelOf(s, 0, 0), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(s, 2, 0), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(s, 0, 2), (Bgra{255, 0, 0, 255}));
    for (int size : {0, -3}) {
        s.EraseSurface();
        EXPECT_FALSE(s.CreateCheckerBoard(size));
        EXPECT_EQ(s.ImageType(), 0);
        EXPECT_EQ(pixelOf(s, 0, 0), (Bgra{0, 0, 0, 0}));
    }
}

TEST(ImageSurfaceChecker, LeavesTheSelectionAsFound)
{
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(8, 8));
    ASSERT_TRUE(s.CreateCheckerBoard());
    EXPECT_FALSE(s.isSelectedInDC());
    s.LoadSurfaceInDC(true);
    ASSERT_TRUE(s.CreateCheckerBoard());
    EXPECT_TRUE(s.isSelectedInDC());
    s.LoadSurfaceInDC(false);
}

TEST(ImageSurfaceFlags, CapabilitiesAndSettings)
{
    ImagingSwitchScope on(true, true);
    ImageSurface s;
    EXPECT_EQ(s.capabilityFlags(), 1u + 2 + 8 + 64);
    EXPECT_TRUE(s.isGDIplusEnabled());
    EXPECT_TRUE(s.HighQualityInterpolation());
    EXPECT_TRUE(s.isAlphaBlendFriendly());
    EXPECT_TRUE(s.isZlibEnabled());

    s.setCapabilityFlags(64);
    // With 64 alone the setter does nothing and reports nothing; once 8 is added to the flags the
    // same call takes effect.
    s.setIsAlphaBlendFriendly(true);
    EXPECT_FALSE(s.isAlphaBlendFriendly());
    EXPECT_FALSE(s.isGDIplusEnabled());
    s.setKeepGDIplusActive(true);
    EXPECT_FALSE(s.KeepGDIplusActive());      // only while the bridge is enabled

    s.setCapabilityFlags(8 | 64);
    s.setIsAlphaBlendFriendly(true);
    EXPECT_TRUE(s.isAlphaBlendFriendly());
    s.setIsAlphaBlendFriendly(false);
    EXPECT_FALSE(s.isAlphaBlendFriendly());
    s.setIsGDIplusEnabled(true);
    EXPECT_TRUE(s.isGDIplusEnabled());
    s.setKeepGDIplusActive(true);
    EXPECT_TRUE(s.KeepGDIplusActive());

    s.setCapabilityFlags(32 | 64);
    s.setIsGDIplusEnabled(true);        // bit 32: the bridge may not be used
    EXPECT_FALSE(s.isGDIplusEnabled());
}

TEST(ImageSurfaceFlags, SwitchesOffMeanNoBridgeAndNoZlib)
{
    ImagingSwitchScope off(false, false);
    ImageSurface s;
    EXPECT_FALSE(s.isGDIplusEnabled());
    EXPECT_FALSE(s.HighQualityInterpolation());
    EXPECT_FALSE(s.isZlibEnabled());
    s.setIsGDIplusEnabled(true);
    EXPECT_FALSE(s.isGDIplusEnabled());
    EXPECT_EQ(s.CreateGDIplusToken(), 0u);
}

TEST(ImageSurfaceTokens, CreateAndDestroy)
{
    ImagingSwitchScope on(true, true);
    ImageSurface s;
    // The counter is static and not tied to this surface, so the test compares with this value and
    // not with 0.
    const int before = PlatformImaging::activeStartups();
    EXPECT_FALSE(s.DestroyGDIplusToken(0));
    EXPECT_EQ(PlatformImaging::activeStartups(), before);

    const uint32_t token = s.CreateGDIplusToken();
    ASSERT_NE(token, 0u);
    EXPECT_TRUE(PlatformImaging::isTokenActive(token));
    // False comes back even though the token was released, so success has to be judged by
    // isTokenActive and the count.
    EXPECT_FALSE(s.DestroyGDIplusToken(token));          // always False
    EXPECT_FALSE(PlatformImaging::isTokenActive(token));
    EXPECT_EQ(PlatformImaging::activeStartups(), before);
}

TEST(ImageSurfaceTokens, KeptBridgeWithItsOwnStartupGivesNoToken)
{
    ImagingSwitchScope on(true, true);
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(4, 4));
    fillSurface(s, {10, 20, 30, 255});
    s.setKeepGDIplusActive(true);
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::white);
    DeviceContext dc(&target);
    const int before = PlatformImaging::activeStartups();
    // The count was taken after the setting was made, so the rise by one shows that the kept
    // bridge starts with the drawing.
    ASSERT_TRUE(s.Render(&dc));
    EXPECT_EQ(s.lastRenderWay(), ImageSurface::RenderWay::Bridge);
    ASSERT_NE(s.keptBridge(), nullptr);
    EXPECT_EQ(PlatformImaging::activeStartups(), before + 1);       // the kept bridge's own start-up
    EXPECT_EQ(s.CreateGDIplusToken(), 0u);
    s.setKeepGDIplusActive(false);
    EXPECT_EQ(s.keptBridge(), nullptr);
    EXPECT_EQ(PlatformImaging::activeStartups(), before);
}

TEST(ImageSurfaceScale, FittingSizes)
{
    struct Case { int w, h, boxW, boxH, mode, newW, newH; };
    // Mode 0 fits the box in either direction, 1 only shrinks, 2 takes the box as it is, and 5
    // keeps the size. For 50 x 20 in 100 x 10 the tighter ratio is 10 / 20, giving 25 x 10; for 3
    // x 7 in 10 x 10 it is 10 / 7, and 3 x 10 / 7 = 4.29 becomes 4.
    const Case cases[] = {
        {400, 200, 100, 100, 0, 100, 50}, {400, 200, 100, 100, 1, 100, 50}, {400, 200, 100, 100, 2, 100, 100},
        {400, 200, 100, 100, 5, 400, 200}, {50, 20, 100, 100, 0, 100, 40}, {50, 20, 100, 100, 1, 50, 20},
        {50, 20, 100, 10, 1, 25, 10},     {2000, 2000, 500, 500, 0, 500, 500}, {3, 7, 10, 10, 0, 4, 10},
    };
    for (const Case& c : cases) {
        ImageSurface s;
        ASSERT_TRUE(s.InitializeSurface(c.w, c.h));
        int nw = -1, nh = -1;
        s.ScaleImage(c.boxW, c.boxH, nw, nh, c.mode);
        EXPECT_EQ(nw, c.newW) << c.w << "x" << c.h << " mode " << c.mode;
        EXPECT_EQ(nh, c.newH) << c.w << "x" << c.h << " mode " << c.mode;
    }
    ImageSurface empty;
    // An empty surface has no proportions to work from, so the caller's values must come back
    // untouched; 7 and 9 make that visible.
    int nw = 7, nh = 9;
    empty.ScaleImage(100, 100, nw, nh, 0);
    EXPECT_EQ(nw, 7);
    EXPECT_EQ(nh, 9);
}

TEST(ImageSurfaceBuffer, CopiesToAndFromTheInterchangeBuffer)
{
    PixelBuffer in;
    in.width = 2;
    in.height = 2;
    // Values are 0xAARRGGBB from the top row down, so the surface's bytes read in reverse:
    // 0x80402010 is stored as 10, 20, 40, 80 in hexadecimal.
    in.pixels = {0xFF112233u, 0x80402010u, 0x00000000u, 0xFFFFFFFFu};
    ImageSurface s;
    ASSERT_TRUE(s.CopyFromPixelBuffer(in));
    EXPECT_EQ(pixelOf(s, 0, 0), (Bgra{0x33, 0x22, 0x11, 0xFF}));
    EXPECT_EQ(pixelOf(s, 1, 0), (Bgra{0x10, 0x20, 0x40, 0x80}));
    const PixelBuffer out = s.CopyToPixelBuffer();
    EXPECT_EQ(out.pixels, in.pixels);
    PixelBuffer bad = in;
    // Three pixels no longer match 2 x 2, and the copy is refused rather than reading past the
    // end.
    bad.pixels.pop_back();
    EXPECT_FALSE(s.CopyFromPixelBuffer(bad));
}
