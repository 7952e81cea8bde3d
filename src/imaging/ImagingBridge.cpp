// The bridge to the platform imaging service, over Qt's image readers, writers and QPainter.
#include "imaging/ImagingBridge.h"

#include "imaging/DeviceContext.h"
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/writers/WriterSupport.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <set>

namespace faunora {

namespace {

// Function-local, so the set is built on first use; all bridges in the process share it.
std::set<uint32_t>& liveTokens()
{
    static std::set<uint32_t> tokens;
    return tokens;
}

// The increment comes before the return, so the first token is 0x1001. 0 is left free to mean "no
// start-up", which the token checks below rely on.
uint32_t newToken()
{
    static uint32_t counter = 0x1000;
    return ++counter;
}

// The surface's pixels as an upright (top-down) premultiplied image.
QImage uprightImage(const ImageSurface& surface)
{
    QImage image(surface.Width(), surface.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // Rows go one by one because the surface stores them bottom-up while QImage runs top-down;
    // pixelAddress takes y counted from the top. The result is a copy, so callers may change it
    // without touching the surface.
    for (int y = 0; y < surface.Height(); ++y)
        std::memcpy(image.scanLine(y), surface.pixelAddress(0, y), size_t(surface.scanWidth()));
    return image;
}

// Rows are the inputs R, G, B, A and the constant 1; columns are the outputs. A change to m that
// alters pixels must also clear identity, or RenderViaGDIplus skips the matrix and draws the
// surface as it is.
struct ColourMatrix {
    float m[5][5] = {};
    bool identity = true;
};

// grayScale -1 keeps the colours. Otherwise each of the three colour outputs gets the same
// weighted sum of red, green and blue, which makes them equal.
ColourMatrix buildMatrix(int grayScale, float light, float opacity)
{
    ColourMatrix cm;
    if (grayScale != -1) {
        float wr, wg, wb;
        ImageHelpers::GrayScaleWeights(grayScale, wr, wg, wb);
        for (int c = 0; c < 3; ++c) {
            cm.m[0][c] = wr;
            cm.m[1][c] = wg;
            cm.m[2][c] = wb;
        }
        cm.identity = false;
    } else {
        cm.m[0][0] = cm.m[1][1] = cm.m[2][2] = 1;
    }
    cm.m[3][3] = opacity;
    cm.m[4][4] = 1;
    if (light != 0) {
        // Row 4 is multiplied by the constant 1, so lightness is an offset added to each colour:
        // 20 percent adds 0.2, and a red of 128 becomes 179.
        cm.m[4][0] = cm.m[4][1] = cm.m[4][2] = light / 100.0f;
        cm.identity = false;
    }
    if (opacity != 1.0f)
        cm.identity = false;
    return cm;
}

// Applies the colour matrix to straight colours (row vector [R G B A 1] x M), as the service does.
QImage applyMatrix(const QImage& premultiplied, const ColourMatrix& cm)
{
    // The conversion divides the alpha out of the colours. Without it the lightness offset would
    // be added to premultiplied values and weigh too much on translucent pixels.
    QImage image = premultiplied.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const float in[5] = {qRed(line[x]) / 255.0f, qGreen(line[x]) / 255.0f, qBlue(line[x]) / 255.0f,
                                 qAlpha(line[x]) / 255.0f, 1.0f};
            int out[4];
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                for (int k = 0; k < 5; ++k)
                    v += in[k] * cm.m[k][c];
                // Clamping comes before the scaling because lightness can push a sum below 0 or
                // above 1; adding 0.5 rounds to nearest. With opacity 0.5 an alpha of 200 gives
                // 100.
                out[c] = int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            line[x] = qRgba(out[0], out[1], out[2], out[3]);
        }
    }
    return image;
}

} // namespace

// Ends only this object's own start-up; tokens handed to callers stay live until they are shut
// down themselves. With no own token this just forgets the cached bitmap.
PlatformImaging::~PlatformImaging()
{
    GDIplusStartStop(m_ownToken, true);
}

int PlatformImaging::activeStartups() { return int(liveTokens().size()); }
bool PlatformImaging::isTokenActive(uint32_t token) { return token != 0 && liveTokens().count(token) != 0; }

// A refused start sets the token to 0. Shutting down returns false in every case, so the result
// says something only about a start.
bool PlatformImaging::GDIplusStartStop(uint32_t& token, bool shutDown)
{
    if (!shutDown) {
        if (!imagingBridgeAvailable()) {
            token = 0;
            return false;
        }
        token = newToken();
        liveTokens().insert(token);
        return true;
    }
    releaseCachedBitmap();
    if (token != 0)
        liveTokens().erase(token);
    return false;
}

// A bridge that holds its own start-up answers at once and leaves gdiToken untouched. Otherwise it
// tries a real start and, unless KeepToken is set, ends it again, so the number of live start-ups
// is unchanged.
bool PlatformImaging::isGDIplusOk(uint32_t& gdiToken, bool KeepToken)
{
    if (m_ownToken != 0)
        return true;
    if (!ImageHelpers::DllHasFunction(QStringLiteral("gdiplus.dll"), QStringLiteral("GdiplusStartup")))
        return false;
    const bool started = GDIplusStartStop(gdiToken, false);
    if (started && !KeepToken) {
        uint32_t probe = gdiToken;
        GDIplusStartStop(probe, true);
    }
    return started;
}

// With a caller's token no start-up of its own is made. Without one, the first call starts the
// service under m_ownToken, which later calls reuse and the destructor ends. probe adds the check
// for the library function before that start.
bool PlatformImaging::isReady(uint32_t globalToken, bool probe)
{
    // A caller's token does not bring back a service that is switched off.
    if (!imagingBridgeAvailable())
        return false;
    if (globalToken != 0 || m_ownToken != 0)
        return true;
    if (probe && !ImageHelpers::DllHasFunction(QStringLiteral("gdiplus.dll"), QStringLiteral("GdiplusStartup")))
        return false;
    return GDIplusStartStop(m_ownToken, false);
}

// Holds only pointers and sizes, no pixels, so later changes to the surface's pixels are seen when
// they are read. The same surface with the same memory and size keeps its recorded orientation;
// anything else starts again at 0.
void PlatformImaging::cacheBitmap(ImageSurface& surface)
{
    if (m_cachedBits == surface.BitsPointer() && m_cachedSurface == &surface && m_cachedWidth == surface.Width()
        && m_cachedHeight == surface.Height())
        return;
    m_cachedSurface = &surface;
    m_cachedBits = surface.BitsPointer();
    m_cachedWidth = surface.Width();
    m_cachedHeight = surface.Height();
    m_orientation = 0;
}

void PlatformImaging::releaseCachedBitmap()
{
    m_cachedSurface = nullptr;
    m_cachedBits = nullptr;
    m_cachedWidth = m_cachedHeight = 0;
    m_orientation = 0;
}

QImage PlatformImaging::cachedImageUpright() const
{
    if (!m_cachedSurface)
        return QImage();
    return uprightImage(*m_cachedSurface);
}

// Records the orientation and moves no pixels: cachedImageUpright ignores it, and RenderViaGDIplus
// turns its own value into a painter flip. It does nothing without a cached bitmap, so cacheBitmap
// has to come first.
void PlatformImaging::FlipForSave(int orientation)
{
    if (!m_cachedBits || orientation == m_orientation)
        return;
    m_orientation = orientation;
}

int PlatformImaging::EncoderClsid(const QString& mimeType) const
{
    // The index is a position in Qt's current list, which depends on the image plugins present.
    // The callers here use only its sign, to learn whether an encoder exists.
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (QString::fromLatin1(types[i]).compare(mimeType, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool PlatformImaging::encode(const QImage& image, const char* format, int quality, const QString& fileName,
                             QByteArray& outStream)
{
    // Cleared before encoding, so a failure leaves the stream empty and not holding an earlier
    // picture. When a file is named, outStream is not touched.
    if (fileName.isEmpty())
        outStream.clear();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality keeps the writer's default; SaveToPNG passes -1.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image) || bytes.isEmpty())
        return false;
    // A file takes the picture whole or stays as it was.
    if (!fileName.isEmpty())
        return WriteFileAtomically(fileName, bytes);
    outStream = bytes;
    return true;
}

bool PlatformImaging::SaveToPNG(const QString& FileName, QByteArray& outStream, ImageSurface& hostSurface,
                                uint32_t GlobalToken)
{
    // The handle is tested first, so an empty surface does not start the service.
    if (hostSurface.Handle() == 0 || !isReady(GlobalToken, true))
        return false;
    cacheBitmap(hostSurface);
    if (EncoderClsid(QStringLiteral("image/png")) < 0)
        return false;
    FlipForSave(6);
    return encode(cachedImageUpright(), "png", -1, FileName, outStream);
}

bool PlatformImaging::SaveToJPG(const QString& FileName, QByteArray& outStream, ImageSurface& hostSurface,
                                int Quality, ColorRef TransFillColor, uint32_t GlobalToken)
{
    if (hostSurface.Handle() == 0 || !isReady(GlobalToken, true))
        return false;
    int alphaKind = 0;
    int imageKind = 0;
    ImageHelpers::AnalyzeAlpha(ImageHelpers::MapSurfaceBits(hostSurface), false, alphaKind, imageKind);
    QImage image;
    if (alphaKind != 0) {
        // Composed over the fill colour in a temporary bitmap; the cached one is left as it was.
        std::vector<uint8_t> flat;
        int rowBytes = 0;
        if (!ImageHelpers::FlattenToColor(hostSurface, TransFillColor, flat, false, &rowBytes))
            return false;
        image = QImage(hostSurface.Width(), hostSurface.Height(), QImage::Format_RGB32);
        // The flattened rows are taken in reverse, as they come bottom-up: with a height of 100,
        // image row 0 is read from row 99.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), flat.data() + size_t(image.height() - 1 - y) * size_t(rowBytes),
                        size_t(rowBytes));
    } else {
        cacheBitmap(hostSurface);
        FlipForSave(6);
        // No transparency: the alpha bytes are ignored.
        image = cachedImageUpright();
        for (int y = 0; y < image.height(); ++y) {
            uchar* line = image.scanLine(y);
            // Byte 3 of each pixel is its alpha. At 255 the premultiplied colours count as they
            // stand; only the copy is changed.
            for (int x = 0; x < image.width(); ++x)
                line[x * 4 + 3] = 255;
        }
    }
    if (EncoderClsid(QStringLiteral("image/jpeg")) < 0)
        return false;
    // Quality is held to 30 to 100, so 10 is encoded as 30.
    return encode(image, "jpeg", std::clamp(Quality, 30, 100), FileName, outStream);
}

bool PlatformImaging::RenderViaGDIplus(ImageSurface& surface, DeviceContext* dc, float angle, int opacity, int destX,
                                       int destY, int destWidth, int destHeight, int srcX, int srcY, int srcWidth,
                                       int srcHeight, bool highQuality, int grayScale, uint32_t globalToken,
                                       float lightAdjustment)
{
    // Fully transparent counts as drawn, even when the service is off or there is no device
    // context.
    if (opacity == 0)
        return true;
    if (!isReady(globalToken, false) || surface.Handle() == 0 || !dc || !dc->hasBitmap())
        return false;
    cacheBitmap(surface);
    // Negative sizes ask for mirroring. The four outcomes are 6 for plain, 2 for a negative width,
    // 0 for a negative height and 4 for both.
    int orientation = destHeight >= 0 ? 6 : 0;
    if (destWidth < 0)
        orientation ^= 4;
    FlipForSave(orientation);
    const bool mirror = (orientation == 2 || orientation == 4);
    const bool flip = (orientation == 0 || orientation == 4);
    destWidth = std::abs(destWidth);
    destHeight = std::abs(destHeight);

    // The surface's memory viewed as stored (bottom-up, so upside down); the orientation becomes a flip
    // of the painter, and the source rectangle, given in the oriented image, is found in the view.
    const QImage view(surface.BitsPointer(), surface.Width(), surface.Height(), qsizetype(surface.scanWidth()),
                      QImage::Format_ARGB32_Premultiplied);
    const bool viewFlip = !flip;
    // With a surface height of 100, srcY 10 and srcHeight 20, an upright drawing reads view rows
    // from 100 - 10 - 20 = 70.
    QRect source(mirror ? surface.Width() - srcX - srcWidth : srcX,
                 viewFlip ? surface.Height() - srcY - srcHeight : srcY, srcWidth, srcHeight);
    source &= view.rect();
    if (source.isEmpty())
        return false;
    QImage image = view;
    const ColourMatrix cm = buildMatrix(grayScale, lightAdjustment, (angle == 0 && opacity == 100) ? 1.0f
                                                                                                   : opacity / 100.0f);
    if (!cm.identity) {
        // Only the source part is copied and recoloured, so the surface keeps its pixels and
        // source must then restart at 0, 0.
        image = applyMatrix(view.copy(source), cm);
        source = image.rect();
    }

    QPainter painter;
    if (!dc->beginPaint(painter))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, highQuality);
    if (angle == 0) {
        painter.translate(destX, destY);
    } else {
        // Rotation turns about the centre of the destination: the origin moves there, turns, and
        // moves back by the same integer halves.
        painter.translate(destX + destWidth / 2, destY + destHeight / 2);
        painter.rotate(angle);
        painter.translate(-(destWidth / 2), -(destHeight / 2));
    }
    // A scale of -1 throws the picture to the negative side of the origin; this shift, which must
    // precede the scale, brings it back into 0 to destWidth or destHeight.
    painter.translate(mirror ? destWidth : 0, viewFlip ? destHeight : 0);
    painter.scale(mirror ? -1 : 1, viewFlip ? -1 : 1);
    painter.drawImage(QRect(0, 0, destWidth, destHeight), image, source);
    painter.end();
    return true;
}

bool PlatformImaging::LoadViaGDIplus(const QString& FileName, const QByteArray& bytes, ImageSurface& surface,
                                     uint32_t GlobalToken)
{
    // Sizing the surface destroys its pixels, which drops the surface's kept bridge: when that is this
    // object, it stays alive until the call returns.
    const std::shared_ptr<PlatformImaging> keepAlive = weak_from_this().lock();
    if (!isReady(GlobalToken, true))
        return false;
    // Decoding comes before the surface is resized, so an unreadable picture leaves the surface as
    // it was.
    QImage image = FileName.isEmpty() ? ImageHelpers::ReadPictureBytes(bytes) : ImageHelpers::ReadPictureFile(FileName);
    if (image.isNull())
        return false;
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied); // in place where Qt can
    if (!surface.InitializeSurface(image.width(), image.height())) {
        surface.DestroySurface();
        return false;
    }
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(surface.pixelAddress(0, y), image.constScanLine(y), size_t(surface.scanWidth()));
    int alphaKind = 0;
    int imageKind = 0;
    // The alpha kind is found from the copied pixels, so this has to follow the row copy.
    ImageHelpers::AnalyzeAlpha(ImageHelpers::MapSurfaceBits(surface), false, alphaKind, imageKind);
    surface.setAlpha(alphaKind);
    surface.SetImageType(10);
    return true;
}

} // namespace faunora
