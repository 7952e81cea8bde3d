#pragma once
// Shared low-level routines and types of the image library: pixel blocks and byte views, padded row
// widths, byte order, sorted-list search, pictures, files, the library probe, alpha analysis, grey
// weights, flattening and alpha regions. Stateless.
#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/PictureFiles.h"

class QFile;

namespace faunora {

class ImageSurface;

// Colour value of the library: red in the low byte, then green, then blue, top byte 0 (0x00BBGGRR).
using ColorRef = uint32_t;

inline int colorRed(ColorRef c) { return int(c & 0xFF); }
inline int colorGreen(ColorRef c) { return int((c >> 8) & 0xFF); }
inline int colorBlue(ColorRef c) { return int((c >> 16) & 0xFF); }
inline ColorRef makeColor(int red, int green, int blue)
{
    return ColorRef(red & 0xFF) | (ColorRef(green & 0xFF) << 8) | (ColorRef(blue & 0xFF) << 16);
}

// A non-owning two-dimensional byte view (byte within row, row) over memory owned elsewhere. Every
// access is bounds-checked: out of range gives nullptr.
struct ByteView {
    uint8_t* data = nullptr;
    int rowBytes = 0;
    int rows = 0;

    bool isValid() const { return data != nullptr && rowBytes > 0 && rows > 0; }
    uint8_t* row(int r) const
    {
        return (data && r >= 0 && r < rows) ? data + size_t(r) * size_t(rowBytes) : nullptr;
    }
    uint8_t* at(int byteInRow, int r) const
    {
        return (byteInRow >= 0 && byteInRow < rowBytes) ? (row(r) ? row(r) + byteInRow : nullptr) : nullptr;
    }
    // 4-byte pixel x of bottom-up row r (32-bit views only).
    uint8_t* pixel(int x, int r) const { return (x >= 0 && int64_t(x) * 4 + 4 <= rowBytes) ? at(x * 4, r) : nullptr; }
};

// An owned block of 32-bit pixels in the surface's layout: blue, green, red, alpha, premultiplied,
// rows bottom-up (row 0 is the bottom of the image), row length width x 4, no fill bytes.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    bool isEmpty() const { return width <= 0 || height <= 0 || bytes.empty(); }
    // False (block left empty) when the size is not positive or over the library's cap.
    bool allocate(int w, int h);
    void clear() { width = height = 0; bytes.clear(); bytes.shrink_to_fit(); }
    ByteView view() { return ByteView{bytes.data(), width * 4, height}; }
    uint8_t* pixel(int x, int bottomUpRow) { return view().pixel(x, bottomUpRow); }
};

// The platform's picture object stand-in (what the picture loader gives): a picture type
// (1 bitmap, 2 metafile, 3 icon, 4 enhanced metafile; 0 = none) and its image.
struct Picture {
    int type = 0;
    QImage image;
    bool isNull() const { return type == 0 || image.isNull(); }
};

namespace ImageHelpers {

// Largest byte count of one pixel memory: what a 32-bit signed size can hold.
constexpr int64_t kMaxImageBytes = 0x7FFFFFFF;

// Bytes per row padded to 4: ((bits x width + 31) with the low five bits cleared) / 8. Computed in
// 64 bits; -1 when the result would not fit in 32 bits or an argument is negative.
int AlignedScanWidth(int bitsPerPixel, int width);

// The surface view: scanWidth bytes per row, Height rows, row 0 the bottom row. Invalid (data nullptr)
// when the surface is absent or empty.
ByteView MapSurfaceBits(ImageSurface* surface);
ByteView MapSurfaceBits(ImageSurface& surface);

// Reverses the four bytes (big-endian file fields to native integers).
uint32_t SwapLongBytes(uint32_t value);
int32_t SwapLongBytes(int32_t value);

// Binary search over list[0..count-1], ascending, with 1-based positions: the position of value
// (notFound false) or the position where it would be inserted (notFound true).
int SortedListFind(const std::vector<int32_t>& list, int32_t value, int count, bool& notFound);

// The platform picture loader stand-in (bitmap, icon, GIF, JPEG data through the imaging service);
// a null picture on failure or when the imaging service is switched off.
Picture PictureFromBytes(const QByteArray& bytes, int start, int length);
// Wraps an image as a picture of the given type.
Picture PictureFromHandle(const QImage& image, int pictureType);

// Library export probe. The library links everything it uses, so the answer comes from the switches:
// "gdiplus.dll" answers for the imaging bridge, "zlib1.dll"/"zlib.dll" for zlib.
bool DllHasFunction(const QString& dllName, const QString& functionName);

// File routines. OpenFileHandle gives an open file or nullptr. For writing an existing file is
// truncated (a read-only file therefore fails). wideApi is accepted for the callers' sake only.
std::unique_ptr<QFile> OpenFileHandle(const QString& fileName, bool forReading, bool wideApi = true);
bool RemoveFile(const QString& fileName, bool wideApi = true);
bool FileExists(const QString& fileName, bool wideApi = true);

// Alpha analysis of 32-bit bottom-up pixels (see the surface's Alpha and ImageType codes). imageKind -1
// on entry skips the scan (no alpha). With applyCorrections the pixels are made canonical in place.
void AnalyzeAlpha(ByteView pixels, bool applyCorrections, int& alphaKind, int& imageKind);

// Red, green and blue weights of a greyscale formula (-1 none: 1, 1, 1; unknown numbers act as 0).
void GrayScaleWeights(int formula, float& red, float& green, float& blue);

// The surface composed over a solid colour into opaque rows (bottom-up): 24-bit rows padded to 4 bytes,
// or 32-bit rows with alpha 255. Output rows of rowBytes bytes. False when the surface is empty.
bool FlattenToColor(ImageSurface& surface, ColorRef fillColor, std::vector<uint8_t>& out, bool as24bit,
                    int* rowBytes = nullptr);

// Region of the visible pixels: style 0 bounding box, 1 one span per row, 2 every run. Empty region
// when refused or nothing is visible (a surface with Alpha 0 gives its whole rectangle).
QRegion CreateAlphaRegion(ImageSurface& surface, int style);
// Region of rects[first..last] (top-to-bottom order); boundLeft/boundWidth give the bounding box.
QRegion RegionFromRects(const std::vector<QRect>& rects, int first, int last, int boundLeft, int boundWidth);
// The same in slices of 2000 rectangles joined together.
QRegion RegionFromRectsChunked(const std::vector<QRect>& rects, int last, int boundLeft, int boundWidth);

// Round to nearest, ties to even (the library's float-to-integer conversion).
int64_t roundHalfEven(double value);

} // namespace ImageHelpers
} // namespace faunora
