// The image surface: pixel memory, capability flags, device context, checkerboard and service tokens.
#include "imaging/ImageSurface.h"

#include "imaging/DeviceContext.h"
#include "imaging/ImagingBridge.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace faunora {

namespace {

// Counts up from 1 across all surfaces, leaving 0 free to mean that no bitmap is held. The atomic
// counter keeps values distinct when surfaces are created on different threads.
quintptr nextHandle()
{
    static std::atomic<quintptr> counter{0};
    return ++counter;
}

// Every platform this runs on offers the imaging service and the platform blend: the capability row
// of the modern NT family.
constexpr uint32_t kPlatformCapabilities =
    ImageSurface::CapAlphaBlend | ImageSurface::CapNtModern | ImageSurface::CapHalftone;

} // namespace

ImageSurface::ImageSurface()
{
    // The flags must be set before the imaging bridge is enabled, because this assignment replaces
    // the whole field and would wipe out CapGdiPlus.
    m_capabilities = kPlatformCapabilities;
    setIsGDIplusEnabled(true);
    if (isGDIplusEnabled())
        m_highQualityInterpolation = true;
    m_imageType = -1;
}

// Defined here rather than in the header because DeviceContext is only declared there, and the
// unique pointer needs the complete type to delete it.
ImageSurface::~ImageSurface()
{
    DestroySurface();
}

bool ImageSurface::isZlibEnabled() const
{
    return ImageHelpers::DllHasFunction(QStringLiteral("zlib1.dll"), QStringLiteral("crc32"))
        || ImageHelpers::DllHasFunction(QStringLiteral("zlib.dll"), QStringLiteral("crc32"));
}

// Switching off destroys the context at once, so pointers obtained from LoadSurfaceInDC become
// invalid. Switching on creates one only if a bitmap exists; otherwise InitializeSurface does it
// later.
void ImageSurface::setManageOwnDC(bool value)
{
    if (!value) {
        deleteOwnDC();
    } else if (!m_ownDC && m_handle != 0) {
        createOwnDC();
    }
    m_manageOwnDC = value;
}

void ImageSurface::setIsAlphaBlendFriendly(bool value)
{
    if (value) {
        if (m_capabilities & (CapNtModern | CapWin9xBlend))
            m_capabilities |= CapAlphaBlend;
    } else {
        m_capabilities &= ~uint32_t(CapAlphaBlend);
    }
}

void ImageSurface::setIsGDIplusEnabled(bool value)
{
    if (value == isGDIplusEnabled())
        return;
    // The flag is cleared before probing and returns only if the bridge confirms that it works, so
    // asking for true can still leave it off.
    m_capabilities &= ~uint32_t(CapGdiPlus);
    if (!value || (m_capabilities & CapNoGdiPlus))
        return;
    std::unique_ptr<PlatformImaging> scratch;
    PlatformImaging* bridge = &keptOrScratchBridge(scratch);
    uint32_t token = 0;
    if (bridge->isGDIplusOk(token, false))
        m_capabilities |= CapGdiPlus;
}

void ImageSurface::setGdiToken(uint32_t token)
{
    // The kept bridge is dropped when the token changes; the next bridgeForCall makes a fresh one.
    if (m_keepGDIplusActive)
        dropKeptBridge();
    m_gdiToken = token;
}

// This only permits keeping a bridge; the object itself is created by the first bridgeForCall. The
// request is withdrawn when the bridge isn't enabled.
void ImageSurface::setKeepGDIplusActive(bool value)
{
    m_keepGDIplusActive = value;
    if (!value)
        dropKeptBridge();
    else if (!isGDIplusEnabled())
        m_keepGDIplusActive = false;
}

void ImageSurface::createOwnDC()
{
    m_ownDC = std::make_unique<DeviceContext>();
    m_bitmapSelected = false;
}

void ImageSurface::deleteOwnDC()
{
    if (!m_ownDC)
        return;
    if (m_bitmapSelected) {
        m_ownDC->deselectBits();
        m_bitmapSelected = false;
    }
    m_ownDC.reset();
}

void ImageSurface::dropKeptBridge()
{
    m_keptBridge.reset();
}

// The reference may point into scratch, so the caller must keep that pointer alive for as long as
// it uses the bridge.
PlatformImaging& ImageSurface::keptOrScratchBridge(std::unique_ptr<PlatformImaging>& scratch)
{
    if (m_keptBridge)
        return *m_keptBridge;
    scratch = std::make_unique<PlatformImaging>();
    return *scratch;
}

// Unlike keptOrScratchBridge, this may start keeping a bridge. After setGdiToken or DestroySurface
// has dropped the old one, the next call here replaces it if keeping is still on.
PlatformImaging& ImageSurface::bridgeForCall(std::unique_ptr<PlatformImaging>& scratch)
{
    if (m_keptBridge)
        return *m_keptBridge;
    if (m_keepGDIplusActive) {
        m_keptBridge = std::make_shared<PlatformImaging>();
        return *m_keptBridge;
    }
    return keptOrScratchBridge(scratch);
}

// The surface retains ownership of the returned context. Loading twice reuses the existing
// selection, while releasing gives nullptr and, unless m_manageOwnDC is set, destroys the context,
// so earlier pointers must not be used afterwards.
DeviceContext* ImageSurface::LoadSurfaceInDC(bool bLoad)
{
    if (bLoad) {
        if (m_handle == 0)
            return nullptr;
        if (!m_ownDC)
            createOwnDC();
        // Selected anew when the memory changed under a selection (images exchanged with another surface).
        if (!m_bitmapSelected || !m_ownDC->viewsBits(m_bits.data())) {
            m_ownDC->selectBits(m_bits.data(), m_width, m_height);
            m_bitmapSelected = true;
        }
        return m_ownDC.get();
    }
    if (m_ownDC && m_bitmapSelected) {
        m_ownDC->deselectBits();
        m_bitmapSelected = false;
    }
    if (!m_manageOwnDC)
        m_ownDC.reset();
    return nullptr;
}

// The existing image is destroyed before the arguments are checked, so a refused size still leaves
// the surface empty. A negative height counts by its magnitude: -20 makes 20 rows, stored
// bottom-up like the others.
bool ImageSurface::InitializeSurface(int Width, int Height)
{
    DestroySurface();
    if (Width < 0 || Height == 0)
        return false;
    // Widening comes before the negation because the smallest int has no positive counterpart in
    // 32 bits.
    const int64_t height = Height < 0 ? -int64_t(Height) : int64_t(Height);
    const int64_t bytes = int64_t(Width) * height * 4;
    if (height > ImageHelpers::kMaxImageBytes || bytes > ImageHelpers::kMaxImageBytes || Width == 0)
        return false;
    try {
        m_bits.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        m_bits.clear();
        return false;
    }
    // The handle is assigned only once the memory exists, since other methods take a non-zero
    // handle as proof that there are pixels.
    m_handle = nextHandle();
    if (m_manageOwnDC && !m_ownDC)
        createOwnDC();
    m_width = Width;
    m_height = int(height);
    // The new pixels are already zero: set only what EraseSurface would set besides.
    m_imageType = 0;
    m_alpha = 1;
    return true;
}

// Clears the pixels in place, so size, handle and memory address stay the same and a current
// selection remains valid.
void ImageSurface::EraseSurface()
{
    if (m_handle == 0)
        return;
    std::fill(m_bits.begin(), m_bits.end(), uint8_t(0));
    m_imageType = 0;
    m_alpha = 1;
}

// The context views m_bits directly, so it is detached before the memory is released. Settings
// such as the tag, capability flags and the two keep options survive, which lets the surface be
// initialized again with the same behaviour. Calling it on an empty surface is harmless.
void ImageSurface::DestroySurface()
{
    dropKeptBridge();
    if (m_ownDC) {
        if (m_bitmapSelected)
            m_ownDC->deselectBits();
        m_ownDC.reset();
    }
    if (m_handle != 0) {
        m_bits.clear();
        m_bits.shrink_to_fit();
        m_sourceCopy.clear();
    }
    m_width = 0;
    m_height = 0;
    m_handle = 0;
    m_bitmapSelected = false;
    m_alpha = 0;
    m_imageType = -1;
}

bool ImageSurface::CreateCheckerBoard(int CheckerSize, ColorRef FirstColor, ColorRef SecondColor)
{
    // A square size below 1 would never advance: refused.
    if (m_handle == 0 || CheckerSize < 1)
        return false;
    // Remembers whether the caller had the surface selected, so that the release at the end
    // doesn't take away a context still in use.
    const bool wasSelected = m_bitmapSelected;
    LoadSurfaceInDC(true);
    const uint8_t colours[2][3] = {
        {uint8_t(colorBlue(FirstColor)), uint8_t(colorGreen(FirstColor)), uint8_t(colorRed(FirstColor))},
        {uint8_t(colorBlue(SecondColor)), uint8_t(colorGreen(SecondColor)), uint8_t(colorRed(SecondColor))},
    };
    for (int y = 0; y < m_height; ++y) {
        uint8_t* row = pixelAddress(0, y);
        const int band = y / CheckerSize;
        for (int x = 0; x < m_width; ++x) {
            // Adding the row band and column band alternates the colours both ways. With squares
            // of 12, pixel (13, 5) gives 0 + 1 and takes the second colour, while (13, 13) gives 1
            // + 1 and returns to the first.
            const uint8_t* c = colours[(band + x / CheckerSize) % 2];
            uint8_t* p = row + size_t(x) * 4;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    }
    if (!wasSelected)
        LoadSurfaceInDC(false);
    // Every pixel was written with alpha 255, so the surface is now recorded as having no
    // transparency.
    m_alpha = 0;
    m_imageType = 64;
    return true;
}

uint32_t ImageSurface::CreateGDIplusToken()
{
    std::unique_ptr<PlatformImaging> scratch;
    PlatformImaging* bridge = &keptOrScratchBridge(scratch);
    uint32_t token = 0;
    return bridge->isGDIplusOk(token, true) ? token : 0;
}

bool ImageSurface::DestroyGDIplusToken(uint32_t Token)
{
    if (Token == 0)
        return false;
    std::unique_ptr<PlatformImaging> scratch;
    PlatformImaging* bridge = &keptOrScratchBridge(scratch);
    bridge->GDIplusStartStop(Token, true);
    return false;
}

uint8_t* ImageSurface::pixelAddress(int x, int y)
{
    if (m_handle == 0 || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // In an image 10 wide and 4 high, pixel (2, 1) lies at (4 - 1 - 1) x 40 + 8 = 88 bytes. The
    // address holds until the surface is destroyed, initialized again or given other memory.
    return m_bits.data() + size_t(m_height - 1 - y) * size_t(m_width) * 4 + size_t(x) * 4;
}

const uint8_t* ImageSurface::pixelAddress(int x, int y) const
{
    // Casting const away is acceptable because the other overload only computes an address and
    // changes no member.
    return const_cast<ImageSurface*>(this)->pixelAddress(x, y);
}

bool ImageSurface::CopyFromPixelBuffer(const PixelBuffer& buffer)
{
    // The buffer is checked before InitializeSurface, so a malformed one leaves the current image
    // intact. Once that call has begun, the old image is lost even if the allocation fails.
    if (buffer.width <= 0 || buffer.height <= 0
        || buffer.pixels.size() != size_t(buffer.width) * size_t(buffer.height))
        return false;
    if (!InitializeSurface(buffer.width, buffer.height))
        return false;
    for (int y = 0; y < m_height; ++y) {
        uint8_t* dst = pixelAddress(0, y);
        const uint32_t* src = buffer.pixels.data() + size_t(y) * size_t(m_width);
        for (int x = 0; x < m_width; ++x) {
            const uint32_t v = src[x];
            // Shifting the value apart puts blue first whatever the machine's byte order:
            // 0x80402010 is stored as 10, 20, 40, 80. The alpha and type codes stay as
            // InitializeSurface set them, so a caller that knows better must set them afterwards.
            dst[x * 4 + 0] = uint8_t(v);
            dst[x * 4 + 1] = uint8_t(v >> 8);
            dst[x * 4 + 2] = uint8_t(v >> 16);
            dst[x * 4 + 3] = uint8_t(v >> 24);
        }
    }
    return true;
}

// An empty surface yields a default buffer without pixels. Otherwise the result is an independent
// copy with its first row at the top, and later changes to the surface don't reach it.
PixelBuffer ImageSurface::CopyToPixelBuffer() const
{
    PixelBuffer buffer;
    if (m_handle == 0)
        return buffer;
    buffer.width = m_width;
    buffer.height = m_height;
    buffer.premultiplied = true;
    buffer.pixels.resize(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* src = pixelAddress(0, y);
        uint32_t* dst = buffer.pixels.data() + size_t(y) * size_t(m_width);
        for (int x = 0; x < m_width; ++x) {
            const uint8_t* p = src + size_t(x) * 4;
            dst[x] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        }
    }
    return buffer;
}

} // namespace faunora
