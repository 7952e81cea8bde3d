// BlendToDC: the library's own alpha compositing of premultiplied pixels over a device context or
// over another surface, with a constant opacity, greyscale and lightness.
#include "imaging/DeviceContext.h"
#include "imaging/ImageSurface.h"

#include <QImage>
#include <algorithm>

namespace faunora {

namespace {

// Where the source pixels of the rectangle come from. Rows are looked up once and checked against the
// source's bounds; within a row only the columns that exist in the source are visited.
struct SourceReader {
    ImageSurface* surface = nullptr;    // own pixels (when block is null)
    PixelBlock* block = nullptr;
    int col0 = 0;                       // first column / top row of the rectangle in the source
    int row0 = 0;

    // Row i of the rectangle (from its top) and the range [xFrom, xTo) of rectangle columns it holds.
    const uint8_t* row(int i, int& xFrom, int& xTo) const
    {
        const int width = block ? block->width : surface->Width();
        const uint8_t* line = block ? block->pixel(0, block->height - 1 - (row0 + i)) : surface->pixelAddress(0, row0 + i);
        xFrom = std::max(0, -col0);
        xTo = width - col0;
        return line;
    }
};

struct Weights {
    double red = 1, green = 1, blue = 1;
};

int greyOf(const uint8_t* s, const Weights& w)
{
    return int(ImageHelpers::roundHalfEven(s[0] * w.blue + s[1] * w.green + s[2] * w.red)) & 0xFF;
}

// Composes one source pixel over one destination pixel; withAlpha for a host (4 bytes), else the
// colour bytes only. A channel result above 255 leaves that byte alone.
void composePixel(const uint8_t* s, uint8_t* d, int o, bool grey, const Weights& w, bool withAlpha)
{
    const unsigned a = s[3];
    if (a == 0)
        return;
    unsigned src[3] = {s[0], s[1], s[2]};
    if (grey) {
        const unsigned g = unsigned(greyOf(s, w));
        src[0] = src[1] = src[2] = g;
    }
    auto store = [](uint8_t& byte, unsigned value) {
        if (value <= 255)
            byte = uint8_t(value);
    };
    if (o == 255) {
        if (a == 255) {
            for (int c = 0; c < 3; ++c)
                d[c] = uint8_t(src[c]);
            if (withAlpha)
                d[3] = 255;
            return;
        }
        for (int c = 0; c < 3; ++c)
            store(d[c], d[c] * (255 - a) / 255 + src[c]);
        if (withAlpha)
            store(d[3], d[3] * (255 - a) / 255 + a);
        return;
    }
    const unsigned k = 255 - a * unsigned(o) / 255;
    for (int c = 0; c < 3; ++c)
        store(d[c], (d[c] * k + src[c] * unsigned(o)) / 255);
    if (withAlpha)
        store(d[3], (d[3] * k + a * unsigned(o)) / 255);
}

} // namespace

bool ImageSurface::BlendToDC(DeviceContext* destinationDC, PixelBlock& block, int SrcX, int SrcY, int destX, int destY,
                             int destWidth, int destHeight, int opacityByte, ImageSurface* host, int grayScale,
                             float LightAdjustment)
{
    PixelBlock lightened;
    SourceReader source;
    source.surface = this;
    if (!block.isEmpty()) {
        source.block = &block;
        if (destX < 0) {
            destWidth += destX;
            source.col0 = -destX;
            destX = 0;
        }
        if (destY < 0) {
            destHeight += destY;
            source.row0 = -destY;
            destY = 0;
        }
    } else if (LightAdjustment != 0) {
        int x = SrcX, y = SrcY, w = destWidth, h = destHeight;
        AdjustLightness(this, LightAdjustment, lightened, x, y, w, h);
        if (lightened.isEmpty())
            return false;
        source.block = &lightened;
    } else {
        if (m_handle == 0)
            return false;
        if (destX < 0) {
            SrcX -= destX;
            destWidth += destX;
            destX = 0;
        }
        if (destY < 0) {
            SrcY -= destY;
            destHeight += destY;
            destY = 0;
        }
        source.col0 = SrcX;
        source.row0 = SrcY;
    }
    if (host) {
        destWidth = std::min(destWidth, host->Width());
        destHeight = std::min(destHeight, host->Height());
    }
    if (destWidth < 1 || destHeight < 1 || (!host && (!destinationDC || !destinationDC->hasBitmap()))) {
        block.clear();
        return false;
    }

    const int o = std::clamp(opacityByte, 0, 255);
    const bool grey = grayScale != -1;
    Weights w;
    if (grey) {
        float r, g, b;
        ImageHelpers::GrayScaleWeights(grayScale, r, g, b);
        w = Weights{r, g, b};
    }

    if (host) {
        for (int i = 0; i < destHeight; ++i) {
            int xFrom = 0, xTo = 0;
            const uint8_t* src = source.row(i, xFrom, xTo);
            uint8_t* dst = host->pixelAddress(0, destY + i);
            if (!src || !dst)
                continue;
            xFrom = std::max({xFrom, 0, -destX});
            xTo = std::min({xTo, destWidth, host->Width() - destX});
            for (int x = xFrom; x < xTo; ++x)
                composePixel(src + size_t(source.col0 + x) * 4, dst + size_t(destX + x) * 4, o, grey, w, true);
        }
    } else {
        // The destination is read back once (as 24-bit colour), composed, and written back once. Only
        // the part of the rectangle that lies on the context can show, so only that part is read.
        const QRect rect(destX, destY, destWidth, destHeight);
        const QRect visible = rect & QRect(0, 0, destinationDC->width(), destinationDC->height());
        if (visible.isEmpty()) {
            block.clear();
            return true;
        }
        QImage scratch = destinationDC->readRect(visible);
        if (scratch.isNull()) {
            block.clear();
            return false;
        }
        const int firstRow = visible.y() - destY;
        const int firstCol = visible.x() - destX;
        for (int i = 0; i < visible.height(); ++i) {
            uint8_t* line = scratch.scanLine(i);
            int xFrom = 0, xTo = 0;
            const uint8_t* src = source.row(firstRow + i, xFrom, xTo);
            if (src) {
                xFrom = std::max(xFrom, firstCol);
                xTo = std::min(xTo, firstCol + visible.width());
                for (int x = xFrom; x < xTo; ++x)
                    composePixel(src + size_t(source.col0 + x) * 4, line + size_t(x - firstCol) * 4, o, grey, w,
                                 false);
            }
            for (int x = 0; x < visible.width(); ++x)
                line[size_t(x) * 4 + 3] = 255;     // the read-back copy has no alpha: what it shows is opaque
        }
        destinationDC->writeImage(visible.topLeft(), scratch);
    }
    block.clear();
    return true;
}

} // namespace faunora
