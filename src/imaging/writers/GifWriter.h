#pragma once
// GIF writer: one GIF89a image with at most 256 colours and one-bit transparency. The colours are
// exact when they fit, else an adaptive octree palette or a fixed 6x6x6 cube with greys; every pixel
// takes the nearest palette entry (no dithering); LZW with a hashed string table.
#include <cstddef>

#include "imaging/PixelBuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace faunora {

class ImageSurface;

class GifWriter {
public:
    // Writes to `FileName`, or into `outStream` when the name is empty. `AdaptivePalette` comes back
    // False after an exact palette and True after any other. Pixels with an alpha below
    // `OpaquenessTolerance` are transparent. A failed save leaves no file behind.
    bool SaveAsGIF(ImageSurface& hostSurface, const QString& FileName, QByteArray& outStream, bool& AdaptivePalette,
                   uint8_t OpaquenessTolerance);
    bool SaveAsGIF(const PixelBuffer& image, const QString& FileName, QByteArray& outStream, bool& AdaptivePalette,
                   uint8_t OpaquenessTolerance);

    // The palette of the last save (colour values, the transparent slot last when there is one).
    const std::vector<int32_t>& palette() const { return m_palette; }
    bool hasTransparency() const { return m_transparency; }

    // The fixed palette: the 6x6x6 cube (red outermost) and 31 greys.
    static std::vector<int32_t> FixedPalette();

private:
    void buildColorGrid(const PixelBuffer& image, uint8_t tolerance);
    bool exactPalette();
    std::vector<uint8_t> indexPixels(bool matching) const;
    std::vector<uint8_t> encode(const std::vector<uint8_t>& indices) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<int32_t> m_grid; // top row first; -1 transparent
    std::vector<int32_t> m_palette;
    bool m_transparency = false;
};

// Value of the transparent slot in an exact palette (written as white).
constexpr int32_t kGifTransparentSlot = 0x7FFFFFFF;

} // namespace faunora
