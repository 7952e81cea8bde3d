#include "imaging/PictureFiles.h"

#include "imaging/ImagingSwitches.h"
#include "imaging/readers/BmpCodec.h"
#include "imaging/readers/GifReader.h"
#include "imaging/readers/IconReader.h"
#include "imaging/readers/JpegHeader.h"
#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace faunora::ImageHelpers {

namespace {

// Qt's allocation limit, in MiB, for `pixels` pixels at the widest pixel format Qt decodes into.
int allocationMiBFor(int64_t pixels)
{
    static const int widestBytes = [] {
        int bits = 0;
        for (int format = QImage::Format_Mono; format < QImage::NImageFormats; ++format)
            bits = std::max(bits, int(QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel()));
        return bits / 8;
    }();
    const int64_t bytes = pixels * widestBytes;
    return int(std::max<int64_t>(1, (bytes + (int64_t(1) << 20) - 1) >> 20));
}

// For one read, Qt's allocation limit is what the picture's declared size needs. The process's
// limit comes back after the read.
class AllocationLimitForRead {
public:
    explicit AllocationLimitForRead(int64_t pixels) : m_previous(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(allocationMiBFor(pixels));
    }
    ~AllocationLimitForRead() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimitForRead(const AllocationLimitForRead&) = delete;
    AllocationLimitForRead& operator=(const AllocationLimitForRead&) = delete;

private:
    int m_previous;
};

QByteArray formatOf(ConstByteView d)
{
    if (hasPngSignature(d))
        return "png";
    if (d.u8(0) == 0xFF && d.u8(1) == 0xD8 && d.u8(2) == 0xFF)
        return "jpeg";
    const uint8_t* gif = d.ptr(0, 6);
    if (gif && (std::memcmp(gif, "GIF87a", 6) == 0 || std::memcmp(gif, "GIF89a", 6) == 0))
        return "gif";
    if (d.u8(0) == 'B' && d.u8(1) == 'M')
        return "bmp";
    if (d.u16le(0) == 0 && (d.u16le(2) == 1 || d.u16le(2) == 2) && d.u16le(4) > 0)
        return d.u16le(2) == 1 ? "ico" : "cur";
    return QByteArray();
}

// The pixels a reader decoded, kept in the memory it decoded them into.
QImage imageOf(PixelBuffer&& decoded)
{
    if (decoded.isEmpty())
        return QImage();
    auto* pixels = new std::vector<uint32_t>(std::move(decoded.pixels));
    const QImage::Format format = decoded.premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    return QImage(reinterpret_cast<uchar*>(pixels->data()), decoded.width, decoded.height, qsizetype(decoded.width) * 4,
                  format, [](void* kept) { delete static_cast<std::vector<uint32_t>*>(kept); }, pixels);
}

QImage shownAt(QImage image, const QSize& shown)
{
    const QSize size = pictureReadSize(image.size(), shown);
    return image.isNull() || size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// PNG through the library's reader, averaged down to the size read as its rows come. Averaging holds
// 20 bytes of sums for each pixel it makes besides the picture, so a picture shown at more than a
// fifth of its pixels is read whole and scaled: that costs less, and keeps the read within its bound.
QImage readPngPicture(ConstByteView data, const QSize& shown)
{
    QImage image;
    QSize read;
    PngReadOptions options;
    options.useZlib = zlibAvailable();
    options.allocate = [&](int width, int height) -> PixelTarget {
        read = pictureReadSize(QSize(width, height), shown);
        const bool averaged = int64_t(read.width()) * read.height() * 5 <= int64_t(width) * height;
        image = QImage(averaged ? read : QSize(width, height), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        return {reinterpret_cast<uint32_t*>(image.bits()), ptrdiff_t(image.bytesPerLine() / 4), image.width(), image.height()};
    };
    DecodedImage decoded;
    if (readPng(data, decoded, options).result != ReadResult::Image)
        return QImage();
    return image.size() == read ? image : image.scaled(read, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture turned and mirrored as its EXIF orientation says, so that it shows upright: 2 to 4
// mirror it (3 both ways, upside down), 5 to 8 turn it a quarter, 5 and 7 mirrored first.
QImage uprightOf(QImage image, int orientation)
{
    const bool across = orientation == 2 || orientation == 3 || orientation == 7;
    const bool down = orientation == 3 || orientation == 4 || orientation == 5;
    if (across || down)
        image = std::move(image).mirrored(across, down);
    if (orientation >= 5)
        image = image.transformed(QTransform().rotate(orientation == 8 ? 270 : 90));
    return image;
}

// JPEG through Qt's decoder, which reads a smaller scale straight from the coded blocks, after its
// header has kept the rule. Only Qt's JPEG reader is asked: the content said JPEG. A photo the camera
// held sideways comes turned as its orientation says: the size shown is the upright picture's, and
// Qt, which scales before anything is turned, is asked for that size as the file lies.
QImage readJpegPicture(ConstByteView data, const QSize& shown)
{
    JpegHeader header;
    if (!readJpegHeader(data, header) || !jpegWithinBounds(header, int64_t(data.size()) - header.scanStart))
        return QImage();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false); // turned here, as the header was read
    const QSize own(header.width, header.height);
    if (reader.size() != own)
        return QImage();
    const QSize upright = pictureReadSize(QSize(header.uprightWidth(), header.uprightHeight()), shown);
    const QSize size = header.sideways() ? upright.transposed() : upright;
    if (size != own)
        reader.setScaledSize(size);
    const AllocationLimitForRead limit(int64_t(own.width()) * own.height());
    QImage image = reader.read();
    return image.size() == size ? uprightOf(std::move(image), header.orientation) : QImage();
}

// An icon or cursor: the entry nearest the size shown (the platform's 32 x 32 at its own size).
QImage readIconPicture(ConstByteView data, const QSize& shown)
{
    IconRequest request;
    if (shown.isValid() && !shown.isEmpty()) {
        request.desiredWidth = shown.width();
        request.desiredHeight = shown.height();
    }
    request.png.useZlib = zlibAvailable();
    DecodedImage decoded;
    return readIcon(data, request, decoded).result == ReadResult::Image ? imageOf(std::move(decoded.pixels)) : QImage();
}

QImage readPicture(ConstByteView data, const QByteArray& wanted, const QSize& shown)
{
    const QByteArray format = formatOf(data);
    const QByteArray asked = wanted.toLower() == "jpg" ? QByteArray("jpeg") : wanted.toLower();
    if (format.isEmpty() || (!asked.isEmpty() && asked != format))
        return QImage();
    if (format == "png")
        return readPngPicture(data, shown);
    if (format == "jpeg")
        return readJpegPicture(data, shown);
    if (format == "ico" || format == "cur")
        return shownAt(readIconPicture(data, shown), shown);
    DecodedImage decoded;
    const ReadResult read = format == "gif" ? readGif(data, decoded) : readBmp(data, decoded);
    return read == ReadResult::Image ? shownAt(imageOf(std::move(decoded.pixels)), shown) : QImage();
}

ConstByteView viewOf(const QByteArray& bytes)
{
    return ConstByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// A picture file's bytes are read into memory, never mapped: a mapped file cut short under the read
// (the webcam program writing its capture again, a product photo replaced on a shared folder) ends
// the program on a bus error, whatever its size. What is read is what the file held at that moment:
// cut short, the picture reads as damaged. The bytes are the read's working memory beside the
// picture, so a file is read only up to the largest plain picture within the cap (a 32-bit BMP of
// kMaxImagePixels, 256 MiB) and its headers: far more than any photo or picture staff make.
constexpr qint64 kMaxPictureFileBytes = kMaxImagePixels * 4 + (qint64(1) << 20);

QImage readFile(const QString& path, const QSize& shown)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > kMaxPictureFileBytes)
        return QImage();
    return readPicture(viewOf(file.read(file.size())), {}, shown);
}

} // namespace

QByteArray pictureFormatOf(const QByteArray& head) { return formatOf(viewOf(head)); }

QSize pictureReadSize(const QSize& own, const QSize& shown)
{
    if (own.isEmpty() || !shown.isValid() || shown.isEmpty())
        return own;
    const double scale = std::max(double(shown.width()) / own.width(), double(shown.height()) / own.height());
    if (scale >= 1)
        return own;
    return QSize(std::clamp(int(std::ceil(own.width() * scale)), 1, own.width()),
                 std::clamp(int(std::ceil(own.height() * scale)), 1, own.height()));
}

QImage ReadPictureFile(const QString& path) { return readFile(path, QSize()); }

QImage ReadPictureFile(const QString& path, const QSize& shown) { return readFile(path, shown); }

QImage ReadPictureBytes(const QByteArray& bytes, const QByteArray& format) { return readPicture(viewOf(bytes), format, QSize()); }

QImage ReadPictureBytes(const QByteArray& bytes, const QByteArray& format, const QSize& shown)
{
    return readPicture(viewOf(bytes), format, shown);
}

int qtAllocationLimitForPixelCap() { return allocationMiBFor(kMaxImagePixels); }

void allowQtReadsUpToPixelCap() { QImageReader::setAllocationLimit(qtAllocationLimitForPixelCap()); }

} // namespace faunora::ImageHelpers
