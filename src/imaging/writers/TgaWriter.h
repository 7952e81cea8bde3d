#pragma once
// Targa writer: 8-bit grey, 8-bit colour-mapped, 24-bit or 32-bit output, run-length compression
// only when it makes the pixel data smaller, straight or (on request) premultiplied alpha, and the
// Targa 2.0 footer; an extension area marks premultiplied output.
#include <cstddef>

#include "imaging/PixelBuffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace faunora {

class ImageSurface;

class TgaWriter {
public:
    // Writes to `FileName` (outStream then only serves as scratch), or into `outStream` when the name
    // is empty. A failed save leaves no file behind.
    bool SaveAsTGA(const QString& FileName, QByteArray& outStream, ImageSurface* hostSurface,
                   bool AllowPreMultipliedPixels, bool Compress, bool ReduceBitDepth);
    bool SaveAsTGA(const QString& FileName, QByteArray& outStream, const PixelBuffer& image,
                   bool AllowPreMultipliedPixels, bool Compress, bool ReduceBitDepth);

    // The whole file; throws std::runtime_error when a pixel cannot be written.
    std::vector<uint8_t> WriteTgaStream(const PixelBuffer& image, bool AllowPreMultipliedPixels, bool Compress,
                                        bool ReduceBitDepth) const;

    // Run-length packets of bottom-up rows of `width` pixels of `bytesPerPixel` bytes each; no packet
    // crosses a row end.
    static std::vector<uint8_t> EncodeTgaRle(const uint8_t* pixels, int bytesPerPixel, int width, int height);

    // When the date stamp of the extension area is taken (tests fix it; default: the moment of saving).
    void setStampTime(const QDateTime& when) { m_stamp = when; }

    static constexpr int kHeaderSize = 18;
    static constexpr int kExtensionSize = 495;
    static constexpr int kFooterSize = 26;

private:
    std::vector<uint8_t> buildExtension() const;

    QDateTime m_stamp;
};

} // namespace faunora
