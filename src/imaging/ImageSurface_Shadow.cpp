// Tiling and drop shadows: the image drawn repeated over a rectangle, or as a soft shadow.
#include "imaging/ImageSurface.h"

#include "imaging/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace faunora {

namespace {

// Copies a w x h block of whole pixels (rows counted from the top), clipped to both surfaces.
// Source and target may be the same surface as long as the two blocks do not overlap.
void CopyPixels(ImageSurface& dst, int dstX, int dstTop, const ImageSurface& src, int srcX, int srcTop, int w, int h)
{
    w = std::min({w, dst.Width() - dstX, src.Width() - srcX});
    h = std::min({h, dst.Height() - dstTop, src.Height() - srcTop});
    if (w <= 0 || h <= 0 || dstX < 0 || dstTop < 0 || srcX < 0 || srcTop < 0)
        return;
    for (int r = 0; r < h; ++r)
        std::memmove(dst.pixelAddress(dstX, dstTop + r), src.pixelAddress(srcX, srcTop + r), size_t(w) * 4);
}

// Draws `image` into `target` (a surface of its own) at (0, 0) with the given size.
bool DrawInto(ImageSurface& image, ImageSurface& target, int width, int height, int grayScale, float light)
{
    DeviceContext* dc = target.LoadSurfaceInDC(true);
    bool ok = image.Render(dc, 0, 0, width, height, 0, 0, 0, 0, 100, true, true, &target, grayScale, light, 0, false);
    target.LoadSurfaceInDC(false);
    return ok;
}

// Sets HighQualityInterpolation off for the draws of an opaque image, and back afterwards.
class SharpForOpaque {
public:
    explicit SharpForOpaque(ImageSurface& s) : m_surface(s), m_previous(s.HighQualityInterpolation())
    {
        if (s.Alpha() == 0)
            s.setHighQualityInterpolation(false);
    }
    ~SharpForOpaque() { m_surface.setHighQualityInterpolation(m_previous); }
    SharpForOpaque(const SharpForOpaque&) = delete;
    SharpForOpaque& operator=(const SharpForOpaque&) = delete;

private:
    ImageSurface& m_surface;
    bool m_previous;
};

} // namespace

bool ImageSurface::TileImage(DeviceContext* destinationDC, int destX, int destY, int destWidth, int destHeight,
                             int TileWidth, int TileHeight, int ColumnGap, int RowGap, bool StaggerRows,
                             bool FlipAlternateTilesX, bool FlipAlternateTilesY, int Opacity, int grayScale,
                             float LightAdjustment)
{
    if (!destinationDC || m_handle == 0 || destWidth <= 0 || destHeight <= 0)
        return false;
    if (TileWidth == 0)
        TileWidth = m_width;
    if (TileHeight == 0)
        TileHeight = m_height;
    ColumnGap = std::abs(ColumnGap);
    RowGap = std::abs(RowGap);
    const int tw = std::abs(TileWidth), th = std::abs(TileHeight);

    if (tw > destWidth && th > destHeight) // not even one tile: the whole image squeezed in
        return Render(destinationDC, destX, destY, destWidth, destHeight, 0, 0, 0, 0, Opacity, true, true, nullptr,
                      grayScale, LightAdjustment, 0, false);

    const bool flip = FlipAlternateTilesX || FlipAlternateTilesY;
    std::unique_ptr<ImageSurface> alternate;
    auto work = std::make_unique<ImageSurface>();
    {
        SharpForOpaque sharp(*this);
        if (flip || (StaggerRows && destWidth < tw)) {
            alternate = std::make_unique<ImageSurface>();
            if (!alternate->InitializeSurface(tw, th) ||
                !DrawInto(*this, *alternate, FlipAlternateTilesX ? -TileWidth : TileWidth,
                          FlipAlternateTilesY ? -TileHeight : TileHeight, grayScale, LightAdjustment))
                return false;
        }
        if (!work->InitializeSurface(destWidth, destHeight) ||
            !DrawInto(*this, *work, TileWidth, TileHeight, grayScale, LightAdjustment))
            return false;
    }

    // First band: the first tile, the alternate tile beside it, then doubling sideways.
    int u = tw + ColumnGap;
    if (flip) {
        const int cw = ColumnGap + 2 * tw < destWidth ? tw : destWidth - u;
        if (cw > 0) {
            CopyPixels(*work, u, 0, *alternate, 0, 0, cw, std::min(th, destHeight));
            u += cw + ColumnGap;
        }
    }
    int t = th + RowGap;
    int half = 0;
    if (StaggerRows) {
        const int hh = RowGap + 2 * th < destHeight ? th : destHeight - t;
        if (hh >= 1) {
            half = tw / 2;
            const ImageSurface& source = alternate ? *alternate : *work;
            CopyPixels(*work, 0, t, source, half, 0, half, hh);
        }
    }
    while (u < destWidth) {
        const int cw = 2 * u < destWidth ? u : destWidth - u;
        if (cw < 1)
            break;
        CopyPixels(*work, u, 0, *work, 0, 0, cw, std::min(t, destHeight));
        u += cw;
    }
    // Staggered second band: the first band shifted by half a tile.
    if (StaggerRows) {
        const int v = 2 * t < destHeight ? t : destHeight - t;
        if (v > 0 && destWidth - half > 0) {
            const int s = (tw + ColumnGap) / 2;
            CopyPixels(*work, s, t, *work, 0, 0, destWidth - s, v);
            t += v;
        }
    }
    // Downward doubling of the bands made so far.
    while (t < destHeight) {
        const int v = 2 * t < destHeight ? t : destHeight - t;
        if (v < 1)
            break;
        CopyPixels(*work, 0, t, *work, 0, 0, destWidth, v);
        t += v;
    }
    return work->Render(destinationDC, destX, destY, destWidth, destHeight, 0, 0, 0, 0, Opacity, true, true, nullptr,
                        -1, 0, 0, false);
}

std::unique_ptr<ImageSurface> ImageSurface::CreateDropShadow(int blurDepth, ColorRef Color)
{
    if (m_handle == 0)
        return nullptr;
    const int d = std::clamp(blurDepth, 0, 10);
    const int e = 2 * d + 1;
    const int W = m_width, H = m_height, SW = W + 2 * d, SH = H + 2 * d;
    auto shadow = std::make_unique<ImageSurface>();
    if (!shadow->InitializeSurface(SW, SH))
        return nullptr; // no memory for the shadow: say so rather than hand back an empty surface

    // Box sums of the alpha over image columns c - 2d .. c and rows r - 2d .. r (rows bottom-up),
    // always divided by the full box area: running column sums, then a running row window.
    std::vector<int32_t> column(size_t(W), 0);
    const uint8_t blue = uint8_t(Color >> 16), green = uint8_t(Color >> 8), red = uint8_t(Color);
    uint8_t* out = shadow->m_bits.data();
    for (int r = 0; r < SH; ++r) {
        if (r < H)
            for (int x = 0; x < W; ++x)
                column[size_t(x)] += m_bits[(size_t(r) * size_t(W) + size_t(x)) * 4 + 3];
        if (r - e >= 0 && r - e < H)
            for (int x = 0; x < W; ++x)
                column[size_t(x)] -= m_bits[(size_t(r - e) * size_t(W) + size_t(x)) * 4 + 3];
        int32_t window = 0;
        uint8_t* line = out + size_t(r) * size_t(SW) * 4;
        for (int c = 0; c < SW; ++c) {
            if (c < W)
                window += column[size_t(c)];
            if (c - e >= 0 && c - e < W)
                window -= column[size_t(c - e)];
            const int a = window / (e * e);
            uint8_t* px = line + size_t(c) * 4;
            if (a == 0)
                continue;
            if (a == 255) {
                px[0] = blue;
                px[1] = green;
                px[2] = red;
            } else {
                px[0] = uint8_t(blue * a / 255);
                px[1] = uint8_t(green * a / 255);
                px[2] = uint8_t(red * a / 255);
            }
            px[3] = uint8_t(a);
        }
    }
    shadow->setAlpha(2);
    shadow->SetImageType(7);
    return shadow;
}

bool ImageSurface::RenderDropShadow_JIT(DeviceContext* hDC, int X, int Y, int blurDepth, ColorRef Color, int Opacity,
                                        float LightAdjustment, ImageSurface* destHostSurface)
{
    std::unique_ptr<ImageSurface> shadow = CreateDropShadow(blurDepth, Color);
    if (!shadow)
        return false;
    return shadow->Render(hDC, X, Y, 0, 0, 0, 0, 0, 0, Opacity, true, true, destHostSurface, -1, LightAdjustment, 0,
                          false);
}

} // namespace faunora
