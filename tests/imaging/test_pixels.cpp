// Pixel access of the surface: single pixels, rectangles in the chosen layouts, the alpha mask,
// regions and copies.
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace faunora;

namespace {

// A 5 x 3 surface whose pixel (x, y) holds blue x*10, green y*10, red 100, alpha 255, except (1, 1)
// = (64, 32, 16, 128) and (2, 1) transparent.
void fill(ImageSurface& s)
{
    ASSERT_TRUE(s.InitializeSurface(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = s.pixelAddress(x, y);
            p[0] = uint8_t(x * 10);
            p[1] = uint8_t(y * 10);
            p[2] = 100;
            p[3] = 255;
        }
    const uint8_t half[4] = {64, 32, 16, 128};
    std::memcpy(s.pixelAddress(1, 1), half, 4);
    std::memset(s.pixelAddress(2, 1), 0, 4);
}

const uint8_t* bytesOf(const QByteArray& a) { return reinterpret_cast<const uint8_t*>(a.constData()); }

} // namespace

TEST(Pixels, GetAndSetPixel)
{
    ImageSurface s;
    int alpha = 7;
    EXPECT_EQ(s.GetPixel(0, 0, alpha), -1);
    EXPECT_EQ(alpha, 0);
    fill(s);
    // (0, 0) is the top row, the last row in memory.
    EXPECT_EQ(s.pixelAddress(0, 0), s.BitsPointer() + 2 * 5 * 4);
    EXPECT_EQ(s.GetPixel(3, 0, alpha, true), int32_t(makeColor(100, 0, 30)));
    EXPECT_EQ(s.GetPixel(1, 1, alpha, false), int32_t(makeColor(31, 63, 127)));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(s.GetPixel(5, 0, alpha), -1);
    EXPECT_EQ(s.GetPixel(0, -1, alpha), -1);

    // Premultiplied input above its alpha is scaled, not clamped: red 200 at alpha 128 -> 100.
    uint8_t* p = s.SetPixel(4, 2, makeColor(200, 50, 0), 128, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(s.Alpha(), 2);
    p = s.SetPixel(4, 2, makeColor(200, 50, 0), 128, false);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[1], 25);
    p = s.SetPixel(0, 0, makeColor(1, 2, 3), 0);
    EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0);
    EXPECT_EQ(s.SetPixel(0, 0, 0, 256), nullptr);
    EXPECT_EQ(s.SetPixel(5, 0, 0), nullptr);
    const int type = s.ImageType();
    s.SetPixel(1, 0, makeColor(9, 9, 9));
    EXPECT_EQ(s.ImageType(), type);
}

TEST(Pixels, SurfaceBitsLayouts)
{
    ImageSurface s;
    fill(s);
    QByteArray out;
    ASSERT_TRUE(s.GetSurfaceBits(out));
    ASSERT_EQ(out.size(), 5 * 3 * 4);
    EXPECT_EQ(std::memcmp(out.constData(), s.BitsPointer(), size_t(out.size())), 0);

    // 3 bytes per pixel, word-aligned: 5 pixels take 15 bytes and one fill byte.
    ASSERT_TRUE(s.GetSurfaceBits(out, true, true, false, true, true));
    EXPECT_EQ(out.size(), 16 * 3);
    EXPECT_EQ(bytesOf(out)[15], 0);
    // Top row first, red first, straight colours.
    ASSERT_TRUE(s.GetSurfaceBits(out, true, false, true, false, false, 1, 1, 2, 5, false));
    ASSERT_EQ(out.size(), 2 * 4 * 2); // cut at the bottom edge
    const uint8_t* b = bytesOf(out);
    EXPECT_EQ(b[0], 31);
    EXPECT_EQ(b[1], 63);
    EXPECT_EQ(b[2], 127);
    EXPECT_EQ(b[3], 128);
    EXPECT_EQ(b[4] | b[5] | b[6] | b[7], 0); // the transparent pixel
    EXPECT_FALSE(s.GetSurfaceBits(out, true, true, true, true, true, 5, 0));
    EXPECT_FALSE(s.GetSurfaceBits(out, true, true, true, true, true, -1, 0));

    // Colours above alpha cannot be divided back: refused.
    s.pixelAddress(0, 0)[3] = 10;
    EXPECT_FALSE(s.GetSurfaceBits(out, true, true, true, true, true, 0, 0, 0, 0, false));
}

TEST(Pixels, SetSurfaceBitsClassifiesAndRepairs)
{
    ImageSurface s;
    fill(s);
    // All-zero 32-bit data: opaque black, Alpha 0.
    ASSERT_TRUE(s.SetSurfaceBits(QByteArray(5 * 3 * 4, '\0')));
    EXPECT_EQ(s.Alpha(), 0);
    int alpha = 0;
    EXPECT_EQ(s.GetPixel(2, 2, alpha), 0);
    EXPECT_EQ(alpha, 255);
    // Too little data: refused, nothing changes.
    EXPECT_FALSE(s.SetSurfaceBits(QByteArray(10, '\x7F')));
    // Straight RGB data in a rectangle, top row first: premultiplied on the way in.
    fill(s);
    QByteArray rgba;
    for (int i = 0; i < 2; ++i)
        rgba.append(QByteArray::fromHex("C80A0A80")); // red 200, green 10, blue 10, alpha 128
    ASSERT_TRUE(s.SetSurfaceBits(rgba, false, true, true, false, 3, 1, 2, 1));
    EXPECT_EQ(s.GetPixel(3, 1, alpha, true), int32_t(makeColor(100, 5, 5)));
    EXPECT_EQ(s.Alpha(), 2);
    // 3 bytes per pixel keep the alpha bytes.
    ASSERT_TRUE(s.SetSurfaceBits(QByteArray::fromHex("010203"), true, false, false, true, 1, 1, 1, 1));
    EXPECT_EQ(s.pixelAddress(1, 1)[3], 128);
}

TEST(Pixels, AlphaMaskAndRegion)
{
    ImageSurface s;
    fill(s);
    QByteArray mask;
    ASSERT_TRUE(s.GetAlphaMask(mask, true, true, false));
    ASSERT_EQ(mask.size(), 8 * 3);
    EXPECT_EQ(bytesOf(mask)[8 + 1], 128);
    EXPECT_EQ(bytesOf(mask)[8 + 2], 0);
    EXPECT_EQ(bytesOf(mask)[0], 255);
    ASSERT_TRUE(s.GetAlphaMask(mask, true, false, true, 1, 0, 2, 2));
    EXPECT_EQ(mask.size(), 4);
    EXPECT_EQ(bytesOf(mask)[0], 128); // bottom row of the rectangle first

    s.setAlpha(1);
    const QRegion runs = s.CreateRegion(2, 10, 20);
    EXPECT_TRUE(runs.contains(QPoint(10, 20)));
    EXPECT_FALSE(runs.contains(QPoint(12, 21)));
    EXPECT_TRUE(s.CreateRegion(3).isEmpty());
}

TEST(Pixels, CopyImageTo)
{
    ImagingSwitchScope off(false, true);
    ImageSurface s;
    s.setIsGDIplusEnabled(false);
    fill(s);
    s.StoreSourceBytes("source");
    std::unique_ptr<ImageSurface> copy;
    s.CopyImageTo(copy, 0, 0, true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::memcmp(copy->BitsPointer(), s.BitsPointer(), 5 * 3 * 4), 0);
    EXPECT_EQ(copy->sourceBytes(), QByteArray("source"));
    EXPECT_EQ(copy->ImageType(), s.ImageType());

    // Mirrored at the same size.
    const bool friendly = s.isAlphaBlendFriendly();
    s.CopyImageTo(copy, -5, 0);
    EXPECT_EQ(std::memcmp(copy->pixelAddress(0, 0), s.pixelAddress(4, 0), 4), 0);
    EXPECT_EQ(s.isAlphaBlendFriendly(), friendly);
    // Another size.
    s.CopyImageTo(copy, 10, 6);
    EXPECT_EQ(copy->Width(), 10);
    EXPECT_EQ(copy->Height(), 6);
    // Through the imaging service: scaled into the target, this surface's preference restored.
    {
        ImagingSwitchScope on(true, true);
        ImageSurface viaService;
        fill(viaService);
        ASSERT_TRUE(viaService.isGDIplusEnabled());
        std::unique_ptr<ImageSurface> scaled;
        viaService.CopyImageTo(scaled, 10, 6);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->Width(), 10);
        EXPECT_EQ(scaled->pixelAddress(9, 0)[2], 100); // red of the right edge
        EXPECT_TRUE(viaService.isAlphaBlendFriendly());
        EXPECT_FALSE(viaService.isSelectedInDC());
    }
    ImageSurface empty;
    std::unique_ptr<ImageSurface> none;
    empty.CopyImageTo(none);
    EXPECT_FALSE(none);
}
