// Colour effects of the surface: lightness, greyscale, inverse, transparent colour, blend to a colour.
#include "imaging/ImageSurface.h"
#include "imaging/LightnessPass.h"

#include <algorithm>
#include <cstring>

namespace faunora {

// Turns a percentage into an offset on the 0 to 255 colour scale, keeping the sign: 40 gives 102,
// -40 gives -102. The range isn't limited here; MakeLighterDarker rejects values beyond 100 before
// they arrive.
float lightnessFactor(float lightness)
{
    return lightness / 100.0f * 255.0f;
}

// Adds the same step to blue, green and red, scaled by alpha because the colours are
// premultiplied. With f = 127.5 and alpha 128, the product 16320 divided by 255 gives a step of
// 64; a component of 100 would become 164 and is held at 128. Capping at alpha when lightening
// keeps the pixel a valid premultiplied one. Alpha itself doesn't change.
void applyLightnessToPixel(uint8_t* p, float f)
{
    const int a = p[3];
    if (a == 0)
        return;
    const int64_t b = ImageHelpers::roundHalfEven(double(a) * double(f));
    const int step = int(b / 255);
    for (int c = 0; c < 3; ++c) {
        int v = p[c] + step;
        if (f > 0 && v > a)
            v = a;
        else if (f < 0 && v < 0)
            v = 0;
        p[c] = uint8_t(std::clamp(v, 0, 255));
    }
}

void applyLightness(const ByteView& pixels, float lightness)
{
    if (lightness == 0 || !pixels.isValid())
        return;
    const float f = lightnessFactor(lightness);
    const int perRow = pixels.rowBytes / 4;
    for (int r = 0; r < pixels.rows; ++r) {
        uint8_t* row = pixels.row(r);
        for (int x = 0; x < perRow; ++x)
            applyLightnessToPixel(row + size_t(x) * 4, f);
    }
}

// The result comes back through block, X and Y, with no status. A zero adjustment, an empty host
// or a failed allocation returns with all of them untouched, so a caller that must know whether it
// worked has to inspect block.
void ImageSurface::AdjustLightness(ImageSurface* host, float LightAdjustment, PixelBlock& block, int& X, int& Y,
                                   int& W, int& H)
{
    if (LightAdjustment == 0)
        return;
    if (!host) {
        applyLightness(block.view(), LightAdjustment);
        X = Y = 0;
        return;
    }
    if (host->Handle() == 0)
        return;
    PixelBlock out;
    if (!out.allocate(W, H))
        return;
    const float f = lightnessFactor(LightAdjustment);
    for (int i = 0; i < H; ++i) {
        // Host rows are counted from the top while block rows run bottom-up, so source line i goes
        // to row H - 1 - i. Positions outside the host, or with alpha 0, keep the zeros that
        // allocate wrote.
        uint8_t* dst = out.pixel(0, H - 1 - i);
        for (int x = 0; x < W; ++x) {
            const uint8_t* s = host->pixelAddress(X + x, Y + i);
            if (!s || s[3] == 0)
                continue;
            uint8_t* d = dst + size_t(x) * 4;
            std::memcpy(d, s, 4);
            applyLightnessToPixel(d, f);
        }
    }
    // The block now holds just the requested rectangle, so the source offset restarts at 0, 0.
    // Leaving the old X and Y would make the caller apply the offset twice.
    block = std::move(out);
    X = Y = 0;
}

// A percentage outside -100 to 100 is treated as 0 and therefore refused, not limited to the
// nearest bound.
bool ImageSurface::MakeLighterDarker(float Percent)
{
    if (Percent > 100 || Percent < -100)
        Percent = 0;
    if (Percent == 0 || m_handle == 0)
        return false;
    PixelBlock block;
    int x = 0, y = 0, w = m_width, h = m_height;
    AdjustLightness(this, Percent, block, x, y, w, h);
    // This is how a failed AdjustLightness shows: the block stays empty and its size differs from
    // the surface's. On success both have the same layout, and copying into the existing memory
    // keeps the pixel address that a device context may be viewing.
    if (block.bytes.size() != m_bits.size())
        return false;
    std::memcpy(m_bits.data(), block.bytes.data(), m_bits.size());
    return true;
}

bool ImageSurface::MakeGrayScale(int Formula)
{
    if (m_handle == 0 || Formula == -1)
        return false;
    float r, g, b;
    ImageHelpers::GrayScaleWeights(Formula, r, g, b);
    for (size_t i = 0; i + 3 < m_bits.size(); i += 4) {
        uint8_t* p = m_bits.data() + i;
        if (p[3] == 0)
            continue;
        const double grey = double(float(p[0])) * double(b) + double(float(p[1])) * double(g)
            + double(float(p[2])) * double(r);
        // Rounding, or weights that add up to more than 1, could lift the grey above alpha, so
        // alpha is the upper limit.
        const uint8_t v = uint8_t(std::clamp<int64_t>(ImageHelpers::roundHalfEven(grey), 0, p[3]));
        p[0] = p[1] = p[2] = v;
    }
    return true;
}

bool ImageSurface::MakeImageInverse()
{
    if (m_handle == 0)
        return false;
    for (size_t i = 0; i + 3 < m_bits.size(); i += 4) {
        uint8_t* p = m_bits.data() + i;
        const uint8_t a = p[3];
        if (a == 0)
            continue;
        // For premultiplied colours the inverse is alpha minus the component: alpha 128 and
        // component 50 give 78. The min stops a component larger than alpha from wrapping around
        // in the unsigned byte.
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(a - std::min(p[c], a));
    }
    return true;
}

// Without Revert, opaque pixels that match the colour exactly become fully transparent; near
// matches and semi-transparent pixels stay. With Revert, each all-zero pixel becomes the opaque
// colour, including those that were transparent before any earlier call, since no record of
// changed pixels is kept.
bool ImageSurface::MakeTransparent(ColorRef TransparentColor, bool Revert)
{
    if (m_handle == 0)
        return false;
    const uint8_t key[4] = {uint8_t(colorBlue(TransparentColor)), uint8_t(colorGreen(TransparentColor)),
                            uint8_t(colorRed(TransparentColor)), 255};
    const uint8_t zero[4] = {0, 0, 0, 0};
    if (!Revert) {
        bool changed = false;
        for (size_t i = 0; i + 3 < m_bits.size(); i += 4) {
            if (std::memcmp(m_bits.data() + i, key, 4) == 0) {
                std::memset(m_bits.data() + i, 0, 4);
                changed = true;
            }
        }
        if (changed) {
            m_alpha = 1;
            if (m_imageType == 1)
                m_imageType = 7;
        }
        return true;
    }
    for (size_t i = 0; i + 3 < m_bits.size(); i += 4) {
        if (std::memcmp(m_bits.data() + i, zero, 4) == 0)
            std::memcpy(m_bits.data() + i, key, 4);
    }
    // imageKind has to start at something other than -1, which would make AnalyzeAlpha skip the
    // scan and report no alpha.
    int alphaKind = 0;
    int imageKind = 0;
    ImageHelpers::AnalyzeAlpha(ImageHelpers::MapSurfaceBits(this), false, alphaKind, imageKind);
    m_alpha = alphaKind;
    if (alphaKind == 0 && (m_imageType == 6 || m_imageType == 7))
        m_imageType = 1;
    return true;
}

bool ImageSurface::BlendToColor(ColorRef BlendColor, int BlendOpacity)
{
    if (m_handle == 0)
        return false;
    if (BlendOpacity < 1)
        return true;
    const unsigned p = unsigned(std::min(BlendOpacity, 100));
    // Mixing happens on straight colours: the stored colour is already premultiplied, so only the blend
    // colour's share is scaled by alpha (a semi-transparent pixel keeps its lightness).
    const unsigned parts[3] = {p * unsigned(colorBlue(BlendColor)), p * unsigned(colorGreen(BlendColor)),
                               p * unsigned(colorRed(BlendColor))};
    for (size_t i = 0; i + 3 < m_bits.size(); i += 4) {
        uint8_t* px = m_bits.data() + i;
        const unsigned a = px[3];
        if (a == 0)
            continue;
        // The divisor 25500 is 100 for the percentage times 255 for alpha. An opaque component of
        // 200 blended 50 percent towards 100 gives (200 x 50 x 255 + 5000 x 255) / 25500 = 150.
        // The largest numerator stays near 6.5 million, well within unsigned range.
        for (int c = 0; c < 3; ++c)
            px[c] = uint8_t(std::min(a, (px[c] * (100 - p) * 255 + parts[c] * a) / 25500));
    }
    return true;
}

} // namespace faunora
