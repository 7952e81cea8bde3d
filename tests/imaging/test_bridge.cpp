// The bridge to the platform imaging service: start-up tokens, decoding, encoding and drawing.
#include "SurfaceFixtures.h"
#include "imaging/DeviceContext.h"
#include "imaging/ImagingBridge.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives PlatformImaging directly and through ImageSurface: starting and stopping the service,
// saving and loading PNG and JPEG, and drawing onto a QImage wrapped in a DeviceContext or onto a
// host surface. Tests on the fixture run with both imaging switches set to true, while the
// BridgeOff and BridgeSetting tests stand outside it because they set the switches themselves. The
// count of active start-ups is shared by all bridges, so tests compare it with the value read at
// their start, not with zero. Expected pixels are in blue, green, red, alpha order, with colours
// premultiplied by alpha.
class BridgeTest : public ::testing::Test {
protected:
    // The fixture object outlives the locals of a test body, so the bridges and surfaces made
    // there are gone before this scope ends.
    ImagingSwitchScope on{true, true};
};

// Decodes with Qt's own reader, so the JPEG check does not lean on the bridge's decoder. Bytes
// that cannot be read give a null image, which the caller has to test for.
QImage decode(const QByteArray& bytes)
{
    // QBuffer needs a non-const array and keeps a pointer to it, so the copy is declared first and
    // outlives the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

std::unique_ptr<ImageSurface> sample(int w, int h)
{
    auto s = std::make_unique<ImageSurface>();
    // ASSERT_TRUE needs a function returning void, so a failure here is recorded but the surface
    // is still handed back.
    EXPECT_TRUE(s->InitializeSurface(w, h));
    return s;
}

} // namespace

TEST_F(BridgeTest, StartUpAndTokens)
{
    const int before = PlatformImaging::activeStartups();
    {
        PlatformImaging bridge;
        uint32_t token = 0;
        // With false the service is started, the token is written and the start-up is ended again
        // before the call returns. The caller gets a non-zero number but has nothing to shut down.
        EXPECT_TRUE(bridge.isGDIplusOk(token, false));
        EXPECT_NE(token, 0u);                                // a token that is no longer valid
        EXPECT_FALSE(PlatformImaging::isTokenActive(token));
        EXPECT_EQ(PlatformImaging::activeStartups(), before);

        uint32_t kept = 0;
        // With true the start-up stays active and the caller has to end it.
        EXPECT_TRUE(bridge.isGDIplusOk(kept, true));
        EXPECT_TRUE(PlatformImaging::isTokenActive(kept));
        // Stopping goes through a copy, so kept still holds the number to ask about, whatever the
        // call does to its argument.
        uint32_t copy = kept;
        bridge.GDIplusStartStop(copy, true);
        EXPECT_FALSE(PlatformImaging::isTokenActive(kept));
    }
    {
        // A bridge that started for itself answers True without a new start-up.
        PlatformImaging bridge;
        auto s = sample(2, 2);
        QImage target(4, 4, QImage::Format_RGB32);
        DeviceContext dc(&target);
        // The second last argument is the caller's token. With 0 the bridge starts the service for
        // itself and holds the token until it is destroyed.
        ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 100, 0, 0, 2, 2, 0, 0, 2, 2, false, -1, 0, 0));
        EXPECT_NE(bridge.ownToken(), 0u);
        uint32_t token = 0;
        EXPECT_TRUE(bridge.isGDIplusOk(token, true));
        // The token stays 0 because there is no new start-up for the caller to end. The one extra
        // start-up counted below is the bridge's own, made by the drawing call.
        EXPECT_EQ(token, 0u);
        EXPECT_EQ(PlatformImaging::activeStartups(), before + 1);
    }
    EXPECT_EQ(PlatformImaging::activeStartups(), before);      // the end of the bridge shut it down
}

TEST_F(BridgeTest, GlobalTokenNeverStartsTheService)
{
    const int before = PlatformImaging::activeStartups();
    PlatformImaging bridge;
    auto s = sample(2, 2);
    QImage target(4, 4, QImage::Format_RGB32);
    DeviceContext dc(&target);
    // A non-zero token means the caller looks after the service. The bridge goes ahead without a
    // start-up of its own, even though 12345 came from no start-up here, so ownToken stays 0.
    ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 100, 0, 0, 2, 2, 0, 0, 2, 2, false, -1, 12345, 0));
    QByteArray png;
    ASSERT_TRUE(bridge.SaveToPNG(QString(), png, *s, 12345));
    EXPECT_EQ(bridge.ownToken(), 0u);
    EXPECT_EQ(PlatformImaging::activeStartups(), before);
}

TEST(BridgeOff, EveryAnswerIsFalse)
{
    ImagingSwitchScope off(false, true);
    PlatformImaging bridge;
    uint32_t token = 0;
    EXPECT_FALSE(bridge.isGDIplusOk(token, true));
    // Creating and filling a surface works without the service, so it can be set up while the
    // bridge is off.
    auto s = sample(2, 2);
    fillSurface(*s, {1, 2, 3, 255});
    QByteArray out;
    EXPECT_FALSE(bridge.SaveToPNG(QString(), out, *s, 0));
    EXPECT_FALSE(bridge.SaveToJPG(QString(), out, *s, 70, 0, 0));
    EXPECT_FALSE(bridge.SaveToPNG(QString(), out, *s, 99));     // not even with a caller's token
    QImage target(4, 4, QImage::Format_RGB32);
    DeviceContext dc(&target);
    EXPECT_FALSE(bridge.RenderViaGDIplus(*s, &dc, 0, 100, 0, 0, 2, 2, 0, 0, 2, 2, false, -1, 0, 0));
    ImageSurface loaded;
    EXPECT_FALSE(bridge.LoadViaGDIplus(QString(), QByteArray("x"), loaded, 0));
}

TEST_F(BridgeTest, PngRoundTripAndDecoding)
{
    auto s = sample(3, 2);
    putPixel(*s, 0, 0, {255, 0, 0, 255});
    // Full green at half opacity in premultiplied form. PNG stores straight colour, so 128 at
    // alpha 128 becomes 255 in the file and 255 x 128 / 255 = 128 on the way back, which allows an
    // exact comparison.
    putPixel(*s, 1, 0, {0, 128, 0, 128});
    putPixel(*s, 2, 1, {0, 0, 255, 255});
    PlatformImaging bridge;
    QByteArray png;
    ASSERT_TRUE(bridge.SaveToPNG(QString(), png, *s, 0));
    EXPECT_EQ(bridge.orientation(), 6);
    ImageSurface loaded;
    ASSERT_TRUE(bridge.LoadViaGDIplus(QString(), png, loaded, 0));
    EXPECT_EQ(loaded.ImageType(), 10);
    EXPECT_EQ(loaded.Alpha(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelOf(loaded, x, y), pixelOf(*s, x, y)) << x << "," << y;

    // To a file and back by name.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("foto.png"));
    QByteArray unused;
    // Given a file name, the call writes the file and leaves the byte array empty; with an empty
    // name, as above, the bytes go into the array.
    ASSERT_TRUE(bridge.SaveToPNG(name, unused, *s, 0));
    EXPECT_TRUE(unused.isEmpty());
    ImageSurface fromFile;
    ASSERT_TRUE(bridge.LoadViaGDIplus(name, QByteArray(), fromFile, 0));
    EXPECT_EQ(pixelOf(fromFile, 2, 1), (Bgra{0, 0, 255, 255}));

    // Undecodable bytes leave the surface as it was.
    EXPECT_FALSE(bridge.LoadViaGDIplus(QString(), QByteArray("no image in here"), fromFile, 0));
    EXPECT_EQ(pixelOf(fromFile, 2, 1), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(fromFile.Width(), 3);
    ImageSurface empty;
    // A surface without pixels is refused.
    EXPECT_FALSE(bridge.SaveToPNG(QString(), png, empty, 0));
}

TEST_F(BridgeTest, JpegQualityAndTransparency)
{
    auto s = sample(16, 16);
    // Blue and green run from 0 to 240 across the image, which gives the encoder detail to lose,
    // so different qualities produce different bytes.
    paintSurface(*s, [](int x, int y) { return Bgra{x * 16, y * 16, 128, 255}; });
    PlatformImaging bridge;
    QByteArray q10, q30, q100, q150;
    ASSERT_TRUE(bridge.SaveToJPG(QString(), q10, *s, 10, 0, 0));
    ASSERT_TRUE(bridge.SaveToJPG(QString(), q30, *s, 30, 0, 0));
    ASSERT_TRUE(bridge.SaveToJPG(QString(), q100, *s, 100, 0, 0));
    ASSERT_TRUE(bridge.SaveToJPG(QString(), q150, *s, 150, 0, 0));
    // Quality is held within limits: 10 gives the same bytes as 30, and 150 the same as 100.
    EXPECT_EQ(q10, q30);
    EXPECT_EQ(q150, q100);
    EXPECT_NE(q30, q100);

    // Transparent areas come out in the fill colour; the cached bitmap and orientation stay.
    auto t = sample(16, 16);
    // The left half is fully transparent and the right half opaque blue, with the edge at x = 8.
    paintSurface(*t, [](int x, int) { return x < 8 ? Bgra{0, 0, 0, 0} : Bgra{255, 0, 0, 255}; });
    QImage target(16, 16, QImage::Format_RGB32);
    DeviceContext dc(&target);
    // The mirrored drawing, with width -16, leaves the bridge with a cached bitmap and an
    // orientation that the save below must not disturb.
    ASSERT_TRUE(bridge.RenderViaGDIplus(*t, &dc, 0, 100, 0, 0, -16, 16, 0, 0, 16, 16, false, -1, 0, 0));
    const int orientation = bridge.orientation();
    QByteArray jpg;
    ASSERT_TRUE(bridge.SaveToJPG(QString(), jpg, *t, 90, 0x00FF00, 0));
    EXPECT_EQ(bridge.orientation(), orientation);
    EXPECT_TRUE(bridge.hasCachedBitmap());
    const QImage decoded = decode(jpg);
    ASSERT_FALSE(decoded.isNull());
    // JPEG is lossy, so points well away from the edge at x = 8 are checked against limits and not
    // exact values.
    EXPECT_GT(qGreen(decoded.pixel(2, 8)), 230);
    EXPECT_LT(qRed(decoded.pixel(2, 8)), 30);
    EXPECT_GT(qBlue(decoded.pixel(13, 8)), 230);
}

TEST_F(BridgeTest, DrawingWithOrientationOpacityAndColourMatrix)
{
    auto s = sample(4, 2);
    // Blue tells the column (0, 60, 120, 180) and green the row (0, 200), so the corner pixel
    // alone shows which way the image was turned.
    paintSurface(*s, [](int x, int y) { return Bgra{x * 60, y * 200, 0, 255}; });
    PlatformImaging bridge;
    QImage target(4, 2, QImage::Format_RGB32);
    target.fill(Qt::white);
    DeviceContext dc(&target);

    // A negative width mirrors within the same rectangle, so x stays 0. Source column 3, with blue
    // 3 x 60 = 180, lands in column 0.
    ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 100, 0, 0, -4, 2, 0, 0, 4, 2, false, -1, 0, 0));
    EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{180, 0, 0, 255}));        // mirrored
    ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 100, 0, 0, 4, -2, 0, 0, 4, 2, false, -1, 0, 0));
    EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{0, 200, 0, 255}));        // flipped
    // The same bridge draws all three times, so the orientation of one call must not carry over
    // into the next.
    ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 100, 0, 0, 4, 2, 0, 0, 4, 2, false, -1, 0, 0));
    EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{0, 0, 0, 255}));          // upright again
    EXPECT_EQ(imagePixel(target, 3, 1), (Bgra{180, 200, 0, 255}));

    // Opacity 0: True and nothing drawn; 50: half way.
    target.fill(Qt::white);
    ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 0, 0, 0, 4, 2, 0, 0, 4, 2, false, -1, 0, 0));
    EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{255, 255, 255, 255}));
    ASSERT_TRUE(bridge.RenderViaGDIplus(*s, &dc, 0, 50, 0, 0, 4, 2, 0, 0, 4, 2, false, -1, 0, 0));
    // Black at half opacity over white gives 127.5, so either rounding is accepted.
    EXPECT_NEAR(imagePixel(target, 0, 0)[0], 128, 1);

    // Greyscale formula 0: 0.299 R + 0.587 G + 0.114 B.
    auto red = sample(1, 1);
    putPixel(*red, 0, 0, {0, 0, 255, 255});
    ASSERT_TRUE(bridge.RenderViaGDIplus(*red, &dc, 0, 100, 0, 0, 1, 1, 0, 0, 1, 1, false, 0, 0, 0));
    // Pure red gives 255 x 0.299 = 76.245, so 76 in each colour channel.
    EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{76, 76, 76, 255}));
    // Lightness shifts every channel by its percent of full scale.
    ASSERT_TRUE(bridge.RenderViaGDIplus(*red, &dc, 0, 100, 0, 0, 1, 1, 0, 0, 1, 1, false, -1, 0, 20));
    // 20 percent of 255 is 51: blue and green rise from 0 to 51, while red is already full and
    // stays at 255.
    EXPECT_EQ(imagePixel(target, 0, 0), (Bgra{51, 51, 255, 255}));
}

TEST_F(BridgeTest, RotatedDrawingTurnsClockwise)
{
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(100, 50));
    paintSurface(s, [](int, int y) { return y < 3 ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 0, 255}; });
    ImageSurface host;
    ASSERT_TRUE(host.InitializeSurface(300, 300));
    // Without a device context the drawing goes to the host surface. Width and height 0 stand for
    // the image's own size, so the unrotated 100 x 50 image at (100, 100) has its centre at (150,
    // 125).
    ASSERT_TRUE(s.Render(nullptr, 100, 100, 0, 0, 0, 0, 0, 0, 100, true, true, &host, -1, 0, 90));
    EXPECT_EQ(s.lastRenderWay(), ImageSurface::RenderWay::Rotated);
    // About the centre (150, 125): 50 wide, 100 high, the image's top side on the right.
    EXPECT_EQ(pixelOf(host, 150, 125)[3], 255);
    // The turned image covers x 125 to 174 and y 75 to 174, so row 78 is inside, while row 70 and
    // column 120 are outside.
    EXPECT_EQ(pixelOf(host, 150, 78)[3], 255);
    EXPECT_EQ(pixelOf(host, 150, 70)[3], 0);
    EXPECT_EQ(pixelOf(host, 120, 125)[3], 0);
    // The three red top rows end up in columns 172 to 174; the middle one is read to stay clear of
    // the edges.
    EXPECT_EQ(pixelOf(host, 173, 125)[2], 255);      // red on the right edge
    EXPECT_EQ(pixelOf(host, 127, 125)[0], 255);      // blue on the left
}

TEST_F(BridgeTest, KeptBridgeLifetime)
{
    ImageSurface s;
    ASSERT_TRUE(s.InitializeSurface(4, 4));
    s.setKeepGDIplusActive(true);
    QImage target(8, 8, QImage::Format_RGB32);
    DeviceContext dc(&target);
    ASSERT_TRUE(s.Render(&dc, 0, 0, 8, 8));
    ASSERT_NE(s.keptBridge(), nullptr);
    s.setGdiToken(0);                   // setting the token drops the kept bridge
    EXPECT_EQ(s.keptBridge(), nullptr);
    // The next drawing makes a new kept bridge, since the setting itself is still on.
    ASSERT_TRUE(s.Render(&dc, 0, 0, 8, 8));
    ASSERT_NE(s.keptBridge(), nullptr);
    s.DestroySurface();                 // so do destroying the pixels
    EXPECT_EQ(s.keptBridge(), nullptr);
    EXPECT_TRUE(s.KeepGDIplusActive());

    // Decoding into the surface through its own kept bridge re-sizes the surface, which drops that
    // bridge in the middle of its call: the call still completes safely.
    ASSERT_TRUE(s.InitializeSurface(2, 2));
    fillSurface(s, {1, 2, 3, 255});
    QByteArray png;
    // A separate bridge does the saving, because the surface has no kept one until it is drawn
    // again below.
    PlatformImaging other;
    ASSERT_TRUE(other.SaveToPNG(QString(), png, s, 0));
    ASSERT_TRUE(s.Render(&dc, 0, 0, 8, 8));
    ASSERT_NE(s.keptBridge(), nullptr);
    // The pointer from keptBridge() is no longer valid after this call, so it has to be fetched
    // anew each time.
    ASSERT_TRUE(s.keptBridge()->LoadViaGDIplus(QString(), png, s, 0));
    EXPECT_EQ(s.keptBridge(), nullptr);
    EXPECT_EQ(pixelOf(s, 1, 1), (Bgra{1, 2, 3, 255}));
}

TEST(BridgeSetting, EnvironmentTurnsTheServiceOff)
{
    const QByteArray saved = qgetenv("FAUNORA_IMAGING_BRIDGE");
    // Drops any choice made in code, so that the environment variable decides.
    resetImagingSwitches();
    qputenv("FAUNORA_IMAGING_BRIDGE", "0");
    EXPECT_FALSE(imagingBridgeAvailable());
    {
        ImageSurface s;
        EXPECT_FALSE(s.isGDIplusEnabled());
    }
    setImagingBridgeAvailable(true);            // a test's choice wins over the setting
    EXPECT_TRUE(imagingBridgeAvailable());
    // The choice made above would otherwise still win over the variable, and would also reach
    // later tests.
    resetImagingSwitches();
    qputenv("FAUNORA_IMAGING_BRIDGE", "1");
    EXPECT_TRUE(imagingBridgeAvailable());
    qunsetenv("FAUNORA_IMAGING_BRIDGE");
    EXPECT_TRUE(imagingBridgeAvailable());
    EXPECT_TRUE(zlibAvailable());
    // qgetenv returns a null array for a variable that is not set, so one that was unset before
    // the test stays unset.
    if (!saved.isNull())
        qputenv("FAUNORA_IMAGING_BRIDGE", saved);
}
