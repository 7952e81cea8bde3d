// Text drawing with true per-pixel alpha: the text is rendered once into a scratch surface (an opaque
// block on a solid background, or grey-antialiased coverage on a transparent one) and that surface
// is drawn onto the image with the full options of Render.
#include "imaging/ImageSurface.h"

#include "imaging/DeviceContext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace faunora {

namespace {

// Screen resolution of the original's twips-per-pixel of 15: 12 points become 16 pixels.
constexpr int kDotsPerMeter = 3780; // 96 dots per inch

QImage PaintDevice(int width, int height)
{
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(kDotsPerMeter);
    img.setDotsPerMeterY(kDotsPerMeter);
    return img;
}

struct TextBlock {
    QStringList lines;
    int widest = 0;
    int lineHeight = 0;
    int overhang = 0; // how far glyphs reach past the advance of the widest reach (italics)
    std::vector<int> widths;
};

TextBlock Measure(const QFont& font, const QString& text)
{
    TextBlock b;
    b.lines = text.split(QStringLiteral("\r\n"));
    QImage device = PaintDevice(1, 1);
    QFontMetrics fm(font, &device);
    b.lineHeight = fm.height();
    for (const QString& line : b.lines) {
        const int w = fm.horizontalAdvance(line);
        b.widths.push_back(w);
        b.widest = std::max(b.widest, w);
        if (!line.isEmpty())
            b.overhang = std::max(b.overhang, fm.boundingRect(line).right() + 1 - w);
    }
    return b;
}

QColor FromColorRef(ColorRef c)
{
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

// The text block as premultiplied pixels, top row first.
QImage RenderBlock(const QFont& font, const TextBlock& b, int alignment, ColorRef fore, int32_t back)
{
    const int width = b.widest + b.overhang, height = int(b.lines.size()) * b.lineHeight;
    QImage img = PaintDevice(width, height);
    const bool solid = back >= 0;
    img.fill(solid ? FromColorRef(ColorRef(back)) : QColor(Qt::black));
    {
        QPainter p(&img);
        QFont f = font;
        f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        p.setFont(f);
        p.setPen(solid ? FromColorRef(fore) : QColor(Qt::white));
        const int ascent = QFontMetrics(f, &img).ascent();
        for (int i = 0; i < int(b.lines.size()); ++i) {
            const int lineWidth = b.widths[size_t(i)];
            int x = 0;
            if ((alignment & 6) == 6)
                x = (width - b.overhang) / 2 - lineWidth / 2;
            else if (alignment & 2)
                x = width - b.overhang - lineWidth;
            p.drawText(x, i * b.lineHeight + ascent, b.lines[i]);
        }
    }
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (solid) {
                line[x] |= 0xFF000000u;
                continue;
            }
            const uint32_t c = line[x] & 0xFF; // coverage of the white-on-black rendering
            line[x] = c == 0 ? 0
                             : (c << 24) | (uint32_t(colorRed(fore)) * c / 255) << 16 |
                                   (uint32_t(colorGreen(fore)) * c / 255) << 8 | (uint32_t(colorBlue(fore)) * c / 255);
        }
    }
    return img;
}

} // namespace

bool ImageSurface::DrawText_stdFont(const QFont& theFont, const QString& theText, int Alignment, int destX, int destY,
                                    int destWidth, int destHeight, ColorRef ForeColor, int32_t BackColor, int Opacity,
                                    int grayScale, float Angle, bool CenterOnDestXY)
{
    return DrawTextCore(theFont, theText, Alignment, destX, destY, destWidth, destHeight, ForeColor, BackColor, Opacity,
                        grayScale, Angle, CenterOnDestXY);
}

bool ImageSurface::DrawText_hFont(const QFont& theFontHandle, const QString& theText, int Alignment, int destX,
                                  int destY, int destWidth, int destHeight, ColorRef ForeColor, int32_t BackColor,
                                  int Opacity, int grayScale, float Angle, bool CenterOnDestXY)
{
    // A font carries no rotation of its own here: only Angle turns the text.
    return DrawTextCore(theFontHandle, theText, Alignment, destX, destY, destWidth, destHeight, ForeColor, BackColor,
                        Opacity, grayScale, Angle, CenterOnDestXY);
}

bool ImageSurface::DrawTextCore(const QFont& font, const QString& theText, int Alignment, int destX, int destY,
                                int destWidth, int destHeight, ColorRef ForeColor, int32_t BackColor, int Opacity,
                                int grayScale, float Angle, bool CenterOnDestXY)
{
    if (theText.isEmpty())
        return false;
    const TextBlock block = Measure(font, theText);
    const int width = block.widest + block.overhang, height = int(block.lines.size()) * block.lineHeight;
    ImageSurface scratch;
    if (width <= 0 || height <= 0 || !scratch.InitializeSurface(width, height))
        return false;
    const QImage pixels = RenderBlock(font, block, Alignment, ForeColor, BackColor);
    for (int y = 0; y < height; ++y)
        std::memcpy(scratch.pixelAddress(0, y), pixels.constScanLine(y), size_t(width) * 4);
    if (BackColor >= 0) {
        scratch.SetImageType(1);
        scratch.setAlpha(0);
    } else {
        scratch.SetImageType(7);
        scratch.setAlpha(2); // antialiased edges are partly transparent
    }

    if (m_handle == 0) {
        SwapSurfaces(&scratch); // the text block becomes the image
        return true;
    }
    dropKeptBridge();
    const bool wasSelected = m_bitmapSelected;
    DeviceContext* dc = LoadSurfaceInDC(true);
    const bool drawn = scratch.Render(dc, destX, destY, destWidth, destHeight, 0, 0, 0, 0, Opacity, true, true, nullptr,
                                      grayScale, 0, Angle, CenterOnDestXY);
    if (!wasSelected)
        LoadSurfaceInDC(false);
    return drawn;
}

} // namespace faunora
