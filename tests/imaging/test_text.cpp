// Text drawing: the text block on an empty surface, transparent and solid backgrounds over a
// picture, line layout and alignment.
#include "SurfaceTestSupport.h"

#include "imaging/ImageSurface.h"

#include <QFont>
#include <QFontMetrics>

using namespace faunora;
using namespace faunora::testing;

namespace {

QFont Font(int points = 12)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(points);
    return f;
}

// Columns holding ink (alpha above 0) in rows [top, bottom).
std::pair<int, int> InkColumns(const ImageSurface& s, int top, int bottom)
{
    int first = s.Width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < s.Width(); ++x)
            if ((At(s, x, y) >> 24) != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

std::unique_ptr<ImageSurface> Blue(int w, int h)
{
    auto s = std::make_unique<ImageSurface>();
    EXPECT_TRUE(s->CopyFromPixelBuffer(Filled(w, h, Argb(255, 0, 0, 255))));
    s->setAlpha(0);
    return s;
}

} // namespace

TEST(DrawText, EmptySurfaceBecomesTheTextBlock)
{
    ImageSurface s;
    ASSERT_TRUE(s.DrawText_stdFont(Font(), "A\r\nBB", 0, 0, 0, 0, 0, 0x0000FF));
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    QFontMetrics fm(Font(), &device);
    EXPECT_EQ(s.Height(), 2 * fm.height());
    EXPECT_GE(s.Width(), fm.horizontalAdvance("BB"));
    EXPECT_EQ(s.ImageType(), 7);
    // Antialiased red glyphs on transparency: premultiplied, some pixels partly covered.
    int partial = 0, full = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            uint32_t p = At(s, x, y);
            uint32_t a = p >> 24;
            EXPECT_EQ(p & 0xFFFF, 0u); // no green or blue
            EXPECT_LE((p >> 16) & 255, a);
            partial += a > 0 && a < 255;
            full += a == 255;
        }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);

    // 12 points at 96 dots per inch is a 16-pixel font.
    ImageSurface byPixels;
    QFont sixteen(QStringLiteral("Liberation Sans"));
    sixteen.setPixelSize(16);
    ASSERT_TRUE(byPixels.DrawText_hFont(sixteen, "A\r\nBB"));
    EXPECT_EQ(byPixels.Height(), s.Height());

    ImageSurface solid;
    ASSERT_TRUE(solid.DrawText_stdFont(Font(), "Hi", 0, 0, 0, 0, 0, 0xFFFFFF, 0));
    EXPECT_EQ(solid.ImageType(), 1);
    EXPECT_EQ(At(solid, 0, 0), Argb(255, 0, 0, 0)); // opaque black block
}

TEST(DrawText, OverAPicture)
{
    auto s = Blue(120, 40);
    ASSERT_TRUE(s->DrawText_stdFont(Font(14), "Ração", 0, 5, 5, 0, 0, 0x0000FF));
    EXPECT_EQ(At(*s, 119, 39), Argb(255, 0, 0, 255)); // untouched away from the text
    EXPECT_EQ(At(*s, 2, 2), Argb(255, 0, 0, 255));    // left of the drawing position
    bool red = false, mixed = false;
    for (int y = 5; y < 40; ++y)
        for (int x = 5; x < 120; ++x) {
            uint32_t p = At(*s, x, y);
            red |= ((p >> 16) & 255) >= 253 && (p & 255) <= 2; // drawing may round by a step
            mixed |= ((p >> 16) & 255) > 0 && (p & 255) > 0;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(mixed); // antialiased edges show the picture through
    EXPECT_EQ(s->Width(), 120);

    auto block = Blue(120, 40);
    ASSERT_TRUE(block->DrawText_stdFont(Font(14), "Ração", 0, 5, 5, 0, 0, 0xFFFFFF, 0));
    EXPECT_EQ(At(*block, 6, 6), Argb(255, 0, 0, 0)); // black background behind the text
}

TEST(DrawText, CentredLinesAndRefusals)
{
    ImageSurface s;
    ASSERT_TRUE(s.DrawText_stdFont(Font(), "i\r\nWWWWWW", 6));
    const int lineHeight = s.Height() / 2;
    auto [first, last] = InkColumns(s, 0, lineHeight);
    const int centre = (first + last) / 2;
    EXPECT_NEAR(centre, s.Width() / 2, 3);
    auto [wideFirst, wideLast] = InkColumns(s, lineHeight, s.Height());
    EXPECT_LT(wideFirst, first);
    EXPECT_GT(wideLast, last);

    ImageSurface right;
    ASSERT_TRUE(right.DrawText_stdFont(Font(), "i\r\nWWWWWW", 2));
    EXPECT_GT(InkColumns(right, 0, right.Height() / 2).first, right.Width() / 2);

    ImageSurface empty;
    EXPECT_FALSE(empty.DrawText_stdFont(Font(), QString()));
    EXPECT_EQ(empty.Handle(), 0u);
}
