// RenderRotated: drawing turned by an angle, through the imaging bridge or, failing that, by turning
// the pixels into a square work block that is then composed centred on the destination.
#include "imaging/ImageSurface.h"
#include "imaging/ImagingBridge.h"
#include "imaging/Sampling.h"

#include <cmath>

namespace faunora {

// Works by inverse mapping: for each pixel of a square block it finds the source point that lands
// there, so the turned image has no holes. The destination is given by its top-left corner and the
// turn is around its centre.
bool ImageSurface::RenderRotated(DeviceContext* destinationDC, float Angle, int destX, int destY, int destWidth,
                                 int destHeight, int SrcX, int SrcY, int srcWidth, int srcHeight, int opacityPercent,
                                 ImageSurface* host, int grayScale, float LightAdjustment)
{
    if (isGDIplusEnabled()) {
        std::unique_ptr<PlatformImaging> scratch;
        PlatformImaging& bridge = bridgeForCall(scratch);
        // A failure here is not final; the drawing falls through to the software path.
        if (bridge.RenderViaGDIplus(*this, destinationDC, Angle, opacityPercent, destX, destY, destWidth, destHeight,
                                    SrcX, SrcY, srcWidth, srcHeight, m_highQualityInterpolation, grayScale, m_gdiToken,
                                    LightAdjustment))
            return true;
    }
    // Zero sizes must be out before the divisions that give the scale.
    if (m_handle == 0 || srcWidth <= 0 || srcHeight <= 0 || destWidth == 0 || destHeight == 0)
        return false;

    // Preparation: mirrored and/or lightened copy of the rectangle, else the own pixels.
    PixelBlock prepared;
    float light = LightAdjustment;
    // MirrorPixels applies the lightness itself and zeroes light, so AdjustLightness runs just for
    // an unmirrored picture that still needs it. It gets copies of the sizes, so the ones used
    // below cannot change.
    if (!MirrorPixels(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, prepared, nullptr, light)
        && light != 0) {
        int w = srcWidth, h = srcHeight;
        AdjustLightness(this, light, prepared, SrcX, SrcY, w, h);
    }
    const SourcePixels src = prepared.isEmpty() ? SourcePixels{m_bits.data(), m_width, m_height}
                                                : SourcePixels{prepared.bytes.data(), prepared.width, prepared.height};
    // Bilinear sampling checks rows but not columns, so the rectangle must lie within the own
    // pixels before any is read.
    if (prepared.isEmpty() && (SrcX < 0 || SrcY < 0 || SrcX + srcWidth > m_width || SrcY + srcHeight > m_height))
        return false;

    const double xr = double(destWidth) / srcWidth;
    const double yr = double(destHeight) / srcHeight;
    // The angle is rounded to whole degrees: 30.4 turns by 30, and 359.7 becomes 360 and so 0.
    const double a = std::fmod(std::nearbyint(double(Angle)), 360.0);
    const double pi = 4.0 * std::atan(1.0);
    // The sign makes positive angles turn clockwise: at 90 the top of the source comes out on the
    // right. Dividing the steps by the scale leads back to source pixels, so at double size and no
    // turn one output pixel moves 0.5 in the source.
    const double theta = -a * pi / 180.0;
    const double cxStep = std::cos(theta) / xr;
    const double sxStep = std::sin(theta) / xr;
    const double cyStep = std::cos(theta) / yr;
    const double syStep = std::sin(theta) / yr;

    // The diagonal of the destination, which holds the rectangle at whatever angle: 300 x 400
    // needs a side of 500.
    const int64_t side = ImageHelpers::roundHalfEven(std::sqrt(double(destWidth) * destWidth
                                                               + double(destHeight) * destHeight));
    PixelBlock work;
    if (side <= 0 || side > 0xFFFF || !work.allocate(int(side), int(side)))
        return false;
    const int D = int(side);

    const int srcYb = src.height - srcHeight - SrcY;
    const SampleRect rect{SrcX, SrcX + srcWidth, srcYb, srcYb + srcHeight};
    const int cx = srcWidth / 2 + SrcX;
    const int cy = srcHeight / 2 + srcYb;
    // Shifts block coordinates so that the block's middle meets the rectangle's centre: with D
    // 500, srcWidth 100 and SrcX 20, ox is 180 and column 250 maps to 70, which is cx.
    const int ox = (D - srcWidth) / 2 - SrcX;
    const int oy = (D - srcHeight) / 2 - srcYb;

    for (int v = 0; v < D; ++v) {
        const int j = v - oy;
        uint8_t* line = work.pixel(0, v);
        for (int u = 0; u < D; ++u) {
            const int i = u - ox;
            const double fx = cx + (i - cx) * cxStep + (j - cy) * sxStep;
            const double fy = cy + (j - cy) * cyStep - (i - cx) * syStep;
            // Points outside the rectangle leave the work pixel as it was allocated.
            if (fy < rect.bottom || fy >= rect.top || fx < rect.left || fx >= rect.right)
                continue;
            uint8_t* out = line + size_t(u) * 4;
            if (m_highQualityInterpolation)
                sampleBilinear(src, rect, fx, fy, out);
            else
                sampleNearest(src, rect, int(std::floor(fx)), int(std::floor(fy)), out);
        }
    }
    // Frees the copy before compositing; src may point into it and must not be read from here on.
    prepared.clear();

    // Puts the block's centre on the destination's: destX 100, width 300 and D 500 give left 0.
    // Negative results are normal, as the block is larger than the destination.
    const int left = destX + destWidth / 2 - D / 2;
    const int top = destY + destHeight / 2 - D / 2;
    // Lightness is passed as 0 because the prepared copy already carries it.
    return BlendToDC(destinationDC, work, 0, 0, left, top, D, D, opacityPercent * 255 / 100, host, grayScale, 0);
}

} // namespace faunora
