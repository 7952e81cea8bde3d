// Render: the one drawing entry of the surface, choosing among the platform blend, the imaging bridge,
// the library's own compositing and rotated drawing; and ScaleImage, the fitting size of an image.
#include "imaging/DeviceContext.h"
#include "imaging/ImageSurface.h"
#include "imaging/ImagingBridge.h"

#include <QPainter>
#include <QScopeGuard>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace faunora {

namespace {

// A whole number of turns counts as no rotation, and so does a NaN or infinite angle: 720 gives 0
// and stays on the straight paths, 360.5 leaves 0.5 and rotates.
bool angleRotates(float angle)
{
    if (!std::isfinite(angle))
        return false;
    return std::fmod(double(angle), 360.0) != 0.0;
}

// The host's device context for the time of one drawing.
class HostSelection {
public:
    // Loads the host for the life of this object and unloads it in the destructor, so the object
    // must outlive the drawing call that uses its context.
    explicit HostSelection(ImageSurface* host) : m_host(host)
    {
        if (m_host)
            m_dc = m_host->LoadSurfaceInDC(true);
    }
    ~HostSelection()
    {
        if (m_host)
            m_host->LoadSurfaceInDC(false);
    }
    // With a host its own context is the answer even when that is null: the fallback is not used
    // in its place, so a failed load shows up as a null target.
    DeviceContext* dc(DeviceContext* fallback) const { return m_host ? m_dc : fallback; }

private:
    ImageSurface* m_host;
    DeviceContext* m_dc = nullptr;
};

} // namespace

// Without an image the outputs stay as the caller left them. Mode 0 fits the image into the box,
// enlarging if need be, mode 1 fits but does not enlarge, mode 2 takes the box as it is, and other
// values give the image's own size.
void ImageSurface::ScaleImage(int destWidth, int destHeight, int& newWidth, int& newHeight, int ScaleMode) const
{
    if (m_handle == 0)
        return;
    if (ScaleMode == 0 || ScaleMode == 1) {
        float xr = float(double(destWidth) / double(m_width));
        float yr = float(double(destHeight) / double(m_height));
        // If just one ratio is above 1, the smaller one chosen below already prevents enlarging,
        // so both have to pass 1 before they are reset.
        if (ScaleMode == 1 && xr > 1.0f && yr > 1.0f)
            xr = yr = 1.0f;
        // The smaller ratio keeps both sides inside the box: 200 x 100 into 50 x 50 has ratios
        // 0.25 and 0.5, takes 0.25 and gives 50 x 25.
        const float ratio = xr < yr ? xr : yr;
        newWidth = int(std::floor(double(m_width) * double(ratio)));
        newHeight = int(std::floor(double(m_height) * double(ratio)));
    } else if (ScaleMode == 2) {
        newWidth = destWidth;
        newHeight = destHeight;
    } else {
        newWidth = m_width;
        newHeight = m_height;
    }
}

// Copies the source rectangle into a premultiplied QImage and lets QPainter scale and blend it in
// one call. Sizes must be positive here, since mirroring is kept off this path by Render. False
// means nothing was drawn.
bool ImageSurface::renderViaPlatformBlend(DeviceContext* dc, ImageSurface* host, int destX, int destY, int destWidth,
                                          int destHeight, int SrcX, int SrcY, int srcWidth, int srcHeight,
                                          int opacityByte, bool SetHalfTone)
{
    HostSelection hostSel(host);
    DeviceContext* target = hostSel.dc(dc);
    if (!target || !target->hasBitmap() || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return false;
    const bool halftone = SetHalfTone && (m_capabilities & CapHalftone);
    int oldMode = 0;
    if (halftone)
        oldMode = target->setStretchMode(DeviceContext::StretchHalftone);

    // The source rectangle, top-down; without per-pixel alpha the source counts as opaque.
    QImage source(srcWidth, srcHeight, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return false;
    for (int y = 0; y < srcHeight; ++y) {
        const uint8_t* from = pixelAddress(SrcX, SrcY + y);
        if (from)
            std::memcpy(source.scanLine(y), from, size_t(srcWidth) * 4);
    }
    if (m_alpha <= 0)
        source = source.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    bool drawn = false;
    QPainter painter;
    if (target->beginPaint(painter)) {
        painter.setOpacity(opacityByte / 255.0);
        // Smoothing follows the mode the target has now, so a halftone mode set on it earlier also
        // smooths, even when this call did not ask for it.
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              target->stretchMode() == DeviceContext::StretchHalftone);
        painter.drawImage(QRect(destX, destY, destWidth, destHeight), source);
        painter.end();
        drawn = true;
    }
    if (halftone)
        target->setStretchMode(oldMode);
    return drawn;
}

// Brings sizes and signs into one form, then picks a way to draw: rotated, bridge, platform blend
// or own compositing, noting the choice in m_lastRenderWay. A negative destination size from here
// on means mirrored on that axis.
bool ImageSurface::Render(DeviceContext* destinationDC, int destX, int destY, int destWidth, int destHeight, int SrcX,
                          int SrcY, int srcWidth, int srcHeight, int Opacity, bool /*Blend*/, bool SetHalfTone,
                          ImageSurface* destHostSurface, int grayScale, float LightAdjustment, float Angle,
                          bool CenterOnDestXY)
{
    m_lastRenderWay = RenderWay::None;
    // Nothing visible is to be drawn, which counts as success as long as there is an image.
    if (Opacity < 1)
        return m_handle != 0;
    if (m_handle == 0 || (!destinationDC && !destHostSurface) || destHostSurface == this)
        return false;

    // Zero stands for the image's full size, not for the size of the source rectangle.
    if (destWidth == 0)
        destWidth = m_width;
    if (destHeight == 0)
        destHeight = m_height;
    SrcX = std::max(SrcX, 0);
    SrcY = std::max(SrcY, 0);
    if (srcWidth == 0) {
        srcWidth = m_width;
    } else if (srcWidth < 0) {
        // The sign moves from source to destination, so two negatives cancel out: a source of -40
        // drawn at 80 becomes 40 at -80, while -40 at -80 becomes 40 at 80, unmirrored.
        srcWidth = -srcWidth;
        destWidth = -destWidth;
    }
    if (srcHeight == 0) {
        srcHeight = m_height;
    } else if (srcHeight < 0) {
        srcHeight = -srcHeight;
        destHeight = -destHeight;
    }
    // The source is cut at the image's edge but the destination keeps its size, so what remains is
    // stretched: from SrcX 80 in an image 100 wide, a width of 40 becomes 20 and still fills the
    // whole destination. The sum is made in 64 bits so that it cannot overflow.
    if (int64_t(SrcX) + srcWidth > m_width)
        srcWidth = m_width - SrcX;
    if (int64_t(SrcY) + srcHeight > m_height)
        srcHeight = m_height - SrcY;
    // A source rectangle wholly outside the image leaves nothing to draw.
    if (srcWidth <= 0 || srcHeight <= 0)
        return false;

    const bool rotate = angleRotates(Angle);
    // Opacity wraps at 100, with a remainder of 0 read as full: 100 and 200 both give 100, 150
    // gives 50.
    int opacityPercent = std::abs(Opacity) % 100;
    if (opacityPercent == 0)
        opacityPercent = 100;
    if (LightAdjustment > 100 || LightAdjustment < -100)
        LightAdjustment = 0;

    if (rotate) {
        int left = destX;
        int top = destY;
        // RenderRotated expects a top-left corner, so centring is settled before the call. The
        // size may still be negative for mirroring, hence the absolute values.
        if (CenterOnDestXY) {
            left = destX - std::abs(destWidth) / 2;
            top = destY - std::abs(destHeight) / 2;
        }
        HostSelection hostSel(destHostSurface);
        m_lastRenderWay = RenderWay::Rotated;
        return RenderRotated(hostSel.dc(destinationDC), Angle, left, top, destWidth, destHeight, SrcX, SrcY, srcWidth,
                             srcHeight, opacityPercent, destHostSurface, grayScale, LightAdjustment);
    }
    if (CenterOnDestXY) {
        destX -= std::abs(destWidth) / 2;
        destY -= std::abs(destHeight) / 2;
    }

    // Stretching is judged on magnitudes, so an image mirrored at its own size is not resampled.
    // Both flags are taken now because MirrorPixels later makes the sizes positive.
    const bool mirror = destWidth < 0 || destHeight < 0;
    const bool stretch = std::abs(destWidth) != srcWidth || std::abs(destHeight) != srcHeight;
    // The platform blend can neither mirror, turn grey nor change lightness, and it gives way when
    // a scaled drawing wants high-quality interpolation.
    const bool useAlphaBlend = !m_keepGDIplusActive && !(m_gdiToken != 0 && isGDIplusEnabled())
        && isAlphaBlendFriendly() && !mirror && grayScale == -1 && LightAdjustment == 0
        && (!stretch || !m_highQualityInterpolation);

    if (isGDIplusEnabled() && !useAlphaBlend) {
        std::unique_ptr<PlatformImaging> scratch;
        PlatformImaging& bridge = bridgeForCall(scratch);
        HostSelection hostSel(destHostSurface);
        m_lastRenderWay = RenderWay::Bridge;
        // The bridge's answer is final here; a failure does not fall back to the paths below,
        // unlike in RenderRotated.
        return bridge.RenderViaGDIplus(*this, hostSel.dc(destinationDC), 0, opacityPercent, destX, destY, destWidth,
                                       destHeight, SrcX, SrcY, srcWidth, srcHeight, m_highQualityInterpolation,
                                       grayScale, m_gdiToken, LightAdjustment);
    }

    // The bitmap goes into the memory device context for this drawing (a temporary one when the
    // surface has none) and the selection is put back as it was found.
    const bool hadDC = m_ownDC != nullptr;
    // Remembers whether this call makes the selection, so that one already in place when it began
    // is left alone at the end.
    const bool selectedHere = !m_bitmapSelected;
    if (!hadDC)
        createOwnDC();
    if (selectedHere) {
        m_ownDC->selectBits(m_bits.data(), m_width, m_height);
        m_bitmapSelected = true;
    }
    // Runs on each return below, the failed resampling included. The bits are deselected before a
    // temporary context is destroyed.
    const auto restore = qScopeGuard([&] {
        if (selectedHere && m_ownDC) {
            m_ownDC->deselectBits();
            m_bitmapSelected = false;
        }
        if (!hadDC)
            m_ownDC.reset();
    });
    // Percent to byte, rounded down: 50 gives 127 and 100 gives 255.
    const int opacityByte = opacityPercent * 255 / 100;
    if (useAlphaBlend) {
        m_lastRenderWay = RenderWay::AlphaBlend;
        return renderViaPlatformBlend(destinationDC, destHostSurface, destX, destY, destWidth, destHeight, SrcX, SrcY,
                                      srcWidth, srcHeight, opacityByte, SetHalfTone);
    }

    m_lastRenderWay = RenderWay::Own;
    PixelBlock mirrored;
    PixelBlock resampled;
    float light = LightAdjustment;
    // Mirroring comes first because resampling takes absolute sizes and would lose the signs. It
    // also resets SrcX and SrcY to the new block and sets light to 0 once applied, so later steps
    // do not lighten twice.
    if (mirror)
        MirrorPixels(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, mirrored, nullptr, light);
    if (stretch) {
        // Reads the mirrored block if it holds pixels, else the surface's own. The destination
        // size comes back cut: 50 wide at destX -10 returns as 40.
        if (!ResamplePixels(destinationDC, resampled, mirrored, nullptr, SrcX, SrcY, srcWidth, srcHeight, destX, destY,
                            destWidth, destHeight, light))
            return false;
        // The resampled block is already cut to the part at non-negative coordinates: place it there
        // instead of letting the compositing cut it a second time.
        destX = std::max(destX, 0);
        destY = std::max(destY, 0);
        return BlendToDC(destinationDC, resampled, SrcX, SrcY, destX, destY, destWidth, destHeight, opacityByte,
                         destHostSurface, grayScale, light);
    }
    // Unscaled drawing: mirrored is empty if nothing was mirrored, and light is then still pending
    // and left to BlendToDC.
    return BlendToDC(destinationDC, mirrored, SrcX, SrcY, destX, destY, destWidth, destHeight, opacityByte,
                     destHostSurface, grayScale, light);
}

} // namespace faunora
