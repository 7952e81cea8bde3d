/*
 * Supplies the checks and conversions that surfaces, loaders and effects build on: bounded pixel
 * allocation, row padding, rounding, sorted search, picture decoding and plain file work. Failure
 * is reported through the result, as an empty block, a null picture or pointer, false or -1, so
 * callers must test it before going on. Pixel allocation and row widths are held to the same byte
 * cap. Picture bytes pass a format check before they are decoded, and both that path and the
 * library probe depend on the imaging switch.
 */
#include "imaging/ImageHelpers.h"

#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace faunora {

// The old contents are dropped first, even when the new size is then refused. Width and height are
// set last, so a block whose allocation failed reports itself as empty.
bool PixelBlock::allocate(int w, int h)
{
    clear();
    if (w <= 0 || h <= 0 || int64_t(w) * int64_t(h) * 4 > ImageHelpers::kMaxImageBytes)
        return false;
    try {
        bytes.assign(size_t(w) * size_t(h) * 4, 0);
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

namespace ImageHelpers {

int64_t roundHalfEven(double value)
{
    // Under the default rounding mode nearbyint sends ties to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The negated comparison also catches NaN, which fails every ordering test and becomes 0.
    // Values beyond the 64-bit range are pinned to its ends because converting them directly would
    // be undefined.
    if (!(r > -9.2e18))
        return r != r ? 0 : std::numeric_limits<int64_t>::min();
    if (r > 9.2e18)
        return std::numeric_limits<int64_t>::max();
    return int64_t(r);
}

int AlignedScanWidth(int bitsPerPixel, int width)
{
    if (bitsPerPixel < 0 || width < 0)
        return -1;
    // Five pixels of 24 bits are 120 bits; adding 31 and clearing the low five bits gives 128, or
    // 16 bytes.
    const int64_t bytes = ((int64_t(bitsPerPixel) * width + 31) & ~int64_t(31)) / 8;
    return bytes > kMaxImageBytes ? -1 : int(bytes);
}

ByteView MapSurfaceBits(ImageSurface* surface)
{
    if (!surface || !surface->BitsPointer() || surface->Width() <= 0 || surface->Height() <= 0)
        return ByteView{};
    return ByteView{surface->BitsPointer(), surface->scanWidth(), surface->Height()};
}

ByteView MapSurfaceBits(ImageSurface& surface) { return MapSurfaceBits(&surface); }

uint32_t SwapLongBytes(uint32_t v)
{
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

int32_t SwapLongBytes(int32_t value) { return int32_t(SwapLongBytes(uint32_t(value))); }

// A count beyond the list is cut to its size, and an empty range answers position 1 with notFound
// set. The list must already be ascending, as nothing here checks it.
int SortedListFind(const std::vector<int32_t>& list, int32_t value, int count, bool& notFound)
{
    count = std::clamp(count, 0, int(list.size()));
    notFound = true;
    if (count == 0)
        return 1;
    int low = 1;
    int high = count;
    int middle = 1;
    while (low <= high) {
        middle = low + (high - low) / 2;
        const int32_t entry = list[size_t(middle - 1)];
        if (entry == value) {
            notFound = false;
            return middle;
        }
        if (entry > value)
            high = middle - 1;
        else
            low = middle + 1;
    }
    // The last probed entry borders the gap where value belongs. In 10, 20, 30 a search for 25
    // ends at position 3, and 30 is larger, so the answer is 3; a search for 35 also ends at 3 but
    // moves on to 4.
    return value > list[size_t(middle - 1)] ? middle + 1 : middle;
}

Picture PictureFromBytes(const QByteArray& bytes, int start, int length)
{
    Picture picture;
    if (!imagingBridgeAvailable() || start < 0 || length <= 0 || int64_t(start) + length > bytes.size())
        return picture;
    // fromRawData doesn't copy, so slice is valid only while bytes lives and must not be kept
    // beyond this call.
    const QByteArray slice = QByteArray::fromRawData(bytes.constData() + start, length);
    const QByteArray format = pictureFormatOf(slice);
    // What the platform's picture loader reads: bitmaps, icons and cursors, GIF and JPEG.
    static const QList<QByteArray> accepted{"bmp", "ico", "cur", "gif", "jpeg"};
    if (!accepted.contains(format))
        return picture;
    QImage image = ReadPictureBytes(slice, format);
    if (image.isNull())
        return picture;
    picture.type = (format == "ico" || format == "cur") ? 3 : 1;
    picture.image = image;
    return picture;
}

Picture PictureFromHandle(const QImage& image, int pictureType)
{
    Picture picture;
    if (image.isNull() || pictureType < 1 || pictureType > 4)
        return picture;
    picture.type = pictureType;
    picture.image = image;
    return picture;
}

// Any non-empty function name gets the same answer; it is not looked up. Library names are
// compared without regard to case, and unknown ones give false.
bool DllHasFunction(const QString& dllName, const QString& functionName)
{
    if (functionName.isEmpty())
        return false;
    const QString dll = dllName.toLower();
    if (dll == QLatin1String("gdiplus.dll"))
        return imagingBridgeAvailable();
    if (dll == QLatin1String("zlib1.dll") || dll == QLatin1String("zlib.dll"))
        return zlibAvailable();
    return false;
}

// The returned object owns the open file and closes it when destroyed. Opening for writing creates
// a missing file and discards existing contents at once, so callers should settle any overwrite
// question first.
std::unique_ptr<QFile> OpenFileHandle(const QString& fileName, bool forReading, bool /*wideApi*/)
{
    if (fileName.isEmpty())
        return nullptr;
    auto file = std::make_unique<QFile>(fileName);
    if (forReading) {
        if (QFileInfo(fileName).isDir() || !file->open(QIODevice::ReadOnly))
            return nullptr;
    } else if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        return nullptr;
    }
    return file;
}

bool RemoveFile(const QString& fileName, bool /*wideApi*/)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    // Owner write permission is added before removal because a read-only file can't be deleted on
    // some platforms. If the permissions can't be changed, the file is left in place.
    if (!file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner))
        return false;
    return file.remove();
}

bool FileExists(const QString& fileName, bool /*wideApi*/)
{
    return !fileName.isEmpty() && QFileInfo::exists(fileName);
}

} // namespace ImageHelpers
} // namespace faunora
