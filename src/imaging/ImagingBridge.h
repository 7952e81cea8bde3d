#pragma once
// PlatformImaging: the library's only contact with the platform's imaging service, here a thin bridge
// of our own over Qt (QImageReader, QImageWriter, QPainter). It decodes any format Qt reads into a
// surface, draws a surface with opacity, greyscale, lightness, rotation and a chosen interpolation, and
// encodes PNG and JPEG. The service is "started" under tokens like the original's, so that who owns
// a start-up stays observable; the switch in ImagingSwitches.h makes the service unavailable.
#include "imaging/ImageHelpers.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace faunora {

class DeviceContext;
class ImageSurface;

class PlatformImaging : public std::enable_shared_from_this<PlatformImaging> {
public:
    PlatformImaging() = default;
    ~PlatformImaging();
    PlatformImaging(const PlatformImaging&) = delete;
    PlatformImaging& operator=(const PlatformImaging&) = delete;

    // Start-up and availability.
    bool isGDIplusOk(uint32_t& gdiToken, bool KeepToken);
    // Start (shutDown false): True when started, token set. Shut down: releases the cached bitmap,
    // then ends the token (when not 0).
    bool GDIplusStartStop(uint32_t& token, bool shutDown);
    uint32_t ownToken() const { return m_ownToken; }

    // Encoding of a surface, to a file or (FileName empty) into outStream.
    bool SaveToPNG(const QString& FileName, QByteArray& outStream, ImageSurface& hostSurface, uint32_t GlobalToken);
    bool SaveToJPG(const QString& FileName, QByteArray& outStream, ImageSurface& hostSurface, int Quality,
                   ColorRef TransFillColor, uint32_t GlobalToken);

    // Drawing and decoding for the library's own classes.
    bool RenderViaGDIplus(ImageSurface& surface, DeviceContext* dc, float angle, int opacity, int destX, int destY,
                          int destWidth, int destHeight, int srcX, int srcY, int srcWidth, int srcHeight,
                          bool highQuality, int grayScale, uint32_t globalToken, float lightAdjustment);
    // Decodes the named file, or (FileName empty) the bytes, into the surface (ImageType 10).
    bool LoadViaGDIplus(const QString& FileName, const QByteArray& bytes, ImageSurface& surface, uint32_t GlobalToken);

    // Index of the encoder for a MIME type ("image/png", "image/jpeg"), or -1.
    int EncoderClsid(const QString& mimeType) const;
    // Brings the cached bitmap to orientation 0, 2, 4 or 6.
    void FlipForSave(int orientation);
    int orientation() const { return m_orientation; }
    bool hasCachedBitmap() const { return m_cachedBits != nullptr; }

    // Number of service start-ups alive in this process (own and handed-out tokens), for tests.
    static int activeStartups();
    // True while the token is a live start-up.
    static bool isTokenActive(uint32_t token);

private:
    bool isReady(uint32_t globalToken, bool probe);
    void cacheBitmap(ImageSurface& surface);
    void releaseCachedBitmap();
    QImage cachedImageUpright() const;
    bool encode(const QImage& image, const char* format, int quality, const QString& fileName, QByteArray& outStream);

    uint32_t m_ownToken = 0;
    // The cached bitmap shows a surface's own memory; it is forgotten on shut-down and whenever the
    // memory it shows is no longer the surface's.
    const uint8_t* m_cachedBits = nullptr;
    ImageSurface* m_cachedSurface = nullptr;
    int m_cachedWidth = 0;
    int m_cachedHeight = 0;
    int m_orientation = 0;
};

} // namespace faunora
