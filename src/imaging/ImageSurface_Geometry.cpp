// Resize, trim, mirror and swap: geometry changes of the image in place. Resize and a cropping trim
// build the new image on a second surface and end by exchanging images with it.
#include "imaging/ImageSurface.h"

#include "imaging/DeviceContext.h"
#include "imaging/ImagingBridge.h"

#include <cstdlib>
#include <cstring>

namespace faunora {

namespace {

// A new surface of the given size that carries this surface's image settings (and, for a resize,
// its drawing settings).
std::unique_ptr<ImageSurface> SecondSurface(const ImageSurface& from, int width, int height, bool drawingSettings)
{
    auto second = std::make_unique<ImageSurface>();
    if (drawingSettings) {
        second->setIsGDIplusEnabled(from.isGDIplusEnabled());
        second->setHighQualityInterpolation(from.HighQualityInterpolation());
    }
    if (!second->InitializeSurface(width, height))
        return nullptr;
    second->setGdiToken(from.gdiToken());
    second->setAlpha(from.Alpha());
    second->SetImageType(from.ImageType());
    second->StoreSourceBytes(from.sourceBytes());
    second->setTag(from.Tag());
    return second;
}

// Puts the surface's bitmap into its own device context for the length of one drawing, when it is
// not there already.
class SelectedForDrawing {
public:
    explicit SelectedForDrawing(ImageSurface& s) : m_surface(s), m_wasSelected(s.isSelectedInDC())
    {
        if (!m_wasSelected)
            s.LoadSurfaceInDC(true);
    }
    ~SelectedForDrawing()
    {
        if (!m_wasSelected)
            m_surface.LoadSurfaceInDC(false);
    }
    SelectedForDrawing(const SelectedForDrawing&) = delete;
    SelectedForDrawing& operator=(const SelectedForDrawing&) = delete;

private:
    ImageSurface& m_surface;
    bool m_wasSelected;
};

} // namespace

bool ImageSurface::Resize(int newWidth, int newHeight)
{
    if (m_handle == 0)
        return false;
    if (newWidth == 0)
        newWidth = m_width;
    if (newHeight == 0)
        newHeight = m_height;
    if (newWidth == m_width && newHeight == m_height)
        return true;

    std::unique_ptr<ImageSurface> second = SecondSurface(*this, std::abs(newWidth), std::abs(newHeight), true);
    if (!second)
        return false; // no memory for the new image: the old one stays

    const bool mirrored = newWidth < 0 || newHeight < 0;
    bool drawn = false;
    if (isGDIplusEnabled() && m_highQualityInterpolation) {
        SelectedForDrawing self(*this);
        DeviceContext* dc = second->LoadSurfaceInDC(true);
        std::unique_ptr<PlatformImaging> scratch;
        drawn = bridgeForCall(scratch).RenderViaGDIplus(*this, dc, 0, 100, 0, 0, newWidth, newHeight, 0, 0, m_width,
                                                        m_height, true, -1, m_gdiToken, 0);
        second->LoadSurfaceInDC(false);
    } else if (mirrored) {
        int srcX = 0, srcY = 0;
        int dw = newWidth < 0 ? -m_width : m_width, dh = newHeight < 0 ? -m_height : m_height;
        float light = 0;
        PixelBlock none;
        if (std::abs(newWidth) == m_width && std::abs(newHeight) == m_height) {
            drawn = MirrorPixels(srcX, srcY, m_width, m_height, dw, dh, none, second.get(), light);
        } else {
            // Mirror at the present size first, then scale: mirroring straight into the new size
            // would write past its pixels.
            PixelBlock mirroredBlock;
            if (MirrorPixels(srcX, srcY, m_width, m_height, dw, dh, mirroredBlock, nullptr, light)) {
                int w = second->Width(), h = second->Height();
                drawn = ResamplePixels(nullptr, none, mirroredBlock, second.get(), 0, 0, m_width, m_height, 0, 0, w, h,
                                       light);
            }
        }
    } else if (isAlphaBlendFriendly() && !m_highQualityInterpolation) {
        // The platform blend would smooth; the flag is off for this one draw so that Render scales
        // by the bridge or its own nearest-neighbour path.
        SelectedForDrawing self(*this);
        DeviceContext* dc = second->LoadSurfaceInDC(true);
        m_capabilities &= ~uint32_t(CapAlphaBlend);
        drawn = Render(dc, 0, 0, newWidth, newHeight, 0, 0, 0, 0, 100, true, false, second.get(), -1, 0, 0, false);
        m_capabilities |= CapAlphaBlend;
        second->LoadSurfaceInDC(false);
    } else {
        int w = second->Width(), h = second->Height();
        float light = 0;
        PixelBlock none, noSource;
        drawn = ResamplePixels(nullptr, none, noSource, second.get(), 0, 0, m_width, m_height, 0, 0, w, h, light);
    }
    if (!drawn)
        return false; // the image is left as it was rather than replaced by a blank one
    SwapSurfaces(second.get());
    return true;
}

bool ImageSurface::TrimImage(bool UpdateSurface, int Method, int& X, int& Y, int& Width, int& Height)
{
    if (m_handle == 0 || Method < 0)
        return false;
    if (Method == 0)
        Method = 15;
    const int W = m_width, H = m_height;
    // Rows are bottom-up here: row H - 1 is the top row of the image.
    auto visible = [&](int x, int row) { return m_bits[(size_t(row) * size_t(W) + size_t(x)) * 4 + 3] != 0; };
    auto leftmost = [&](int row, int before) {
        for (int x = 0; x < before; ++x)
            if (visible(x, row))
                return x;
        return -1;
    };

    bool empty = false;
    int T = H - 1, B = 0, L = W - 1, R = W - 1;
    if (Method & 2) {
        T = -1;
        for (int row = H - 1; row >= 0 && T < 0; --row)
            if (int x = leftmost(row, W); x >= 0) {
                T = row;
                L = x;
            }
        empty = T < 0;
    }
    if (!empty && (Method & 8)) {
        B = -1;
        for (int row = 0; row <= T && B < 0; ++row)
            if (int x = leftmost(row, W); x >= 0) {
                B = row;
                L = std::min(L, x);
            }
        empty = B < 0;
    }
    if (!empty) {
        if (Method & 1) {
            for (int row = B; row <= T && L > 0; ++row)
                if (int x = leftmost(row, L); x >= 0)
                    L = x;
        } else {
            L = 0;
        }
        if (Method & 4) {
            R = -1;
            for (int row = B; row <= T; ++row)
                for (int x = W - 1; x >= std::max(L, R + 1); --x)
                    if (visible(x, row)) {
                        R = x;
                        break;
                    }
            empty = R < 0;
        }
    }
    if (empty) {
        X = Y = Width = Height = 0;
        return false;
    }
    X = L;
    Width = R - L + 1;
    Y = H - 1 - T;
    Height = T - B + 1;
    if ((Width == W && Height == H) || !UpdateSurface)
        return true;

    std::unique_ptr<ImageSurface> second = SecondSurface(*this, Width, Height, false);
    if (!second)
        return false;
    for (int row = B; row <= T; ++row)
        std::memcpy(second->m_bits.data() + size_t(row - B) * size_t(Width) * 4,
                    m_bits.data() + (size_t(row) * size_t(W) + size_t(L)) * 4, size_t(Width) * 4);
    SwapSurfaces(second.get());
    X = 0;
    Y = 0;
    return true;
}

bool ImageSurface::MirrorImage(bool MirrorAxisX, bool MirrorAxisY)
{
    if (m_handle == 0 || (!MirrorAxisX && !MirrorAxisY))
        return false;
    int srcX = 0, srcY = 0;
    int dw = MirrorAxisX ? -m_width : m_width, dh = MirrorAxisY ? -m_height : m_height;
    float light = 0;
    PixelBlock block;
    if (!MirrorPixels(srcX, srcY, m_width, m_height, dw, dh, block, nullptr, light) ||
        block.bytes.size() != m_bits.size())
        return false;
    std::memcpy(m_bits.data(), block.bytes.data(), m_bits.size());
    return true;
}

void ImageSurface::SwapSurfaces(ImageSurface* SwapFromSurface)
{
    if (!SwapFromSurface || SwapFromSurface == this)
        return;
    ImageSurface& other = *SwapFromSurface;
    dropKeptBridge();
    other.dropKeptBridge();
    const bool hadDC = m_ownDC != nullptr, otherHadDC = other.m_ownDC != nullptr;
    if (hadDC)
        LoadSurfaceInDC(false);
    if (otherHadDC)
        other.LoadSurfaceInDC(false);

    // Handles and memory move; no pixel is copied.
    std::swap(m_handle, other.m_handle);
    m_bits.swap(other.m_bits);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_imageType, other.m_imageType);
    std::swap(m_alpha, other.m_alpha);
    m_sourceCopy.swap(other.m_sourceCopy);

    if (hadDC && m_handle != 0)
        LoadSurfaceInDC(true);
    if (otherHadDC && other.m_handle != 0)
        other.LoadSurfaceInDC(true);
}

} // namespace faunora
