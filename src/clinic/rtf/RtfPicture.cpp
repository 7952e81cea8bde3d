#include "clinic/rtf/RtfPicture.h"

#include "clinic/rtf/RtfObjects.h"
#include "imaging/readers/BmpCodec.h"
#include "imaging/readers/JpegHeader.h"
#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngReader.h"
#include "platform/VbFormat.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace faunora {

namespace {

ConstByteView viewOf(const QByteArray& data)
{
    return ConstByteView(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

QString megapixels(qint64 pixels) { return FormatNumberBR(double(pixels) / 1e6, 1); }

QString sizeText(qint64 width, qint64 height) { return QStringLiteral("%1 x %2 pixels").arg(width).arg(height); }

QString overCap(qint64 width, qint64 height)
{
    return QStringLiteral("tem %1, mais que os %2 milhões de pixels que uma imagem pode ter")
        .arg(sizeText(width, height), megapixels(kMaxImagePixels));
}

qint64 area(const QSize& size) { return qint64(size.width()) * size.height(); }

// One picture's read: its size charged to the document's budget before its pixels are decoded.
class PictureRead {
public:
    PictureRead(const std::function<QSizeF(const QSize&)>& shownSize, PictureBudget& budget)
        : m_shownSize(shownSize), m_budget(budget)
    {
    }

    // False (with the reason) for a size over the cap or over what the document has left.
    bool charge(qint64 width, qint64 height)
    {
        if (!m_picture.refusal.isEmpty())
            return false;
        if (!pixelsWithinCap(width, height))
            return refuse(overCap(width, height));
        m_picture.pixels = QSize(int(width), int(height));
        m_picture.shown = m_shownSize(m_picture.pixels);
        if (const QString why = chargePicture(m_picture.pixels, m_picture.shown, m_budget); !why.isEmpty())
            return refuse(why);
        return true;
    }
    bool refuse(const QString& why)
    {
        if (m_picture.refusal.isEmpty())
            m_picture.refusal = why;
        m_picture.image = QImage();
        return false;
    }
    bool damaged() { return refuse(QStringLiteral("está danificada ou num formato que não é lido aqui")); }
    QSize kept() const { return keptSize(m_picture.pixels, m_picture.shown); }

    // The decoded picture, brought down to the size kept.
    DocumentPicture done(QImage image)
    {
        if (image.isNull() && m_picture.refusal.isEmpty())
            damaged();
        else if (m_picture.refusal.isEmpty())
            m_picture.image = image.size() == kept() ? image : image.scaled(kept(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return m_picture;
    }

private:
    const std::function<QSizeF(const QSize&)>& m_shownSize;
    PictureBudget& m_budget;
    DocumentPicture m_picture;
};

// The project's own PNG reader holds the rule (the cap at the header, the best ratio of deflate before
// the rows are allocated) and decodes straight into the image, four bytes a pixel at any depth.
DocumentPicture readPngPicture(const QByteArray& data, PictureRead& read)
{
    QImage full;
    PngReadOptions options;
    options.allocate = [&](int width, int height) -> PixelTarget {
        if (!read.charge(width, height))
            return {};
        full = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (full.isNull())
            return {};
        return {reinterpret_cast<uint32_t*>(full.bits()), ptrdiff_t(full.bytesPerLine() / 4)};
    };
    const ConstByteView view = viewOf(data);
    DecodedImage decoded;
    if (readPng(view, decoded, options).result != ReadResult::Image) {
        // A header over the cap is told as such; anything else is damaged data.
        if (view.u32be(12) == 0x49484452u && !pixelsWithinCap(view.u32be(16), view.u32be(20))) // "IHDR", the first chunk
            read.charge(view.u32be(16), view.u32be(20));
        return read.done(QImage());
    }
    return read.done(full);
}

// JPEG: the header read here (Qt's decoder makes up missing data), then Qt decodes it straight at
// the size kept.
DocumentPicture readJpegPicture(const QByteArray& data, PictureRead& read)
{
    JpegHeader header;
    if (!readJpegHeader(viewOf(data), header))
        return read.done(QImage());
    if (pixelsWithinCap(header.width, header.height) && !jpegWithinBounds(header, data.size() - header.scanStart))
        read.damaged();
    if (!read.charge(header.width, header.height))
        return read.done(QImage());
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (reader.size() != QSize(header.width, header.height))
        return read.done(QImage());
    reader.setScaledSize(read.kept());
    return read.done(reader.read());
}

// The colours of a bitmap, kept in the memory its reader decoded them into.
QImage imageOf(PixelBuffer&& decoded)
{
    auto* pixels = new std::vector<uint32_t>(std::move(decoded.pixels));
    const QImage::Format format = decoded.premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    return QImage(reinterpret_cast<uchar*>(pixels->data()), decoded.width, decoded.height,
                  qsizetype(decoded.width) * 4, format,
                  [](void* kept) { delete static_cast<std::vector<uint32_t>*>(kept); }, pixels);
}

// A device-independent bitmap (its header, colours and pixels) read by the project's bitmap reader
// behind the file header it lacks.
DocumentPicture readDibPicture(const QByteArray& dib, PictureRead& read)
{
    const ConstByteView view = viewOf(dib);
    const quint32 headerSize = view.u32le(0);
    const qint64 width = view.i32le(4), height = std::abs(qint64(view.i32le(8)));
    const int bits = view.u16le(14);
    const quint32 compression = view.u32le(16), used = view.u32le(32);
    const quint32 colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
    if (dib.size() < 40 || headerSize < 40 || headerSize > quint32(dib.size()) || colours > 256)
        return read.done(QImage());
    // Bit-field masks follow a 40-byte header.
    const quint32 masks = headerSize == 40 ? (compression == 3 ? 12 : compression == 6 ? 16 : 0) : 0;
    // The pixels' data must be able to give the picture (the bitmap reader's rule) before it is charged.
    const qint64 data = dib.size() - qint64(headerSize + masks + colours * 4);
    if (pixelsWithinCap(width, height) && !dibDataCanGive(width, height, bits, compression, data))
        return read.done(QImage());
    if (!read.charge(width, height))
        return read.done(QImage());
    QByteArray file("BM");
    char raw[4];
    qToLittleEndian(quint32(14 + dib.size()), raw);
    file.append(raw, 4).append(4, '\0');
    qToLittleEndian(quint32(14 + headerSize + masks + colours * 4), raw);
    file.append(raw, 4).append(dib);
    DecodedImage decoded;
    if (readBmp(viewOf(file), decoded) != ReadResult::Image)
        return read.done(QImage());
    file.clear();
    return read.done(imageOf(std::move(decoded.pixels)));
}

} // namespace

QByteArray pictureKindOf(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (data.startsWith("\xff\xd8\xff"))
        return "jpeg";
    return QByteArray();
}

QString chargePicture(const QSize& pixels, const QSizeF& shown, PictureBudget& budget)
{
    if (!pixelsWithinCap(pixels.width(), pixels.height()))
        return overCap(pixels.width(), pixels.height());
    const qint64 kept = area(keptSize(pixels, shown));
    if (area(pixels) > budget.readLeft || kept > budget.keptLeft)
        return QStringLiteral("tem %1 e passaria do que as imagens de um documento podem somar (%2 milhões de pixels lidos, "
                              "%3 milhões guardados para mostrar)")
            .arg(sizeText(pixels.width(), pixels.height()), megapixels(kRtfMaxPicturePixels), megapixels(kRtfMaxKeptPixels));
    budget.readLeft -= area(pixels);
    budget.keptLeft -= kept;
    return QString();
}

PictureBudget pictureBudgetLeft(const QTextDocument* document)
{
    PictureBudget left;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat()) {
                left.readLeft -= area(picturePixels(document, format.toImageFormat()));
                left.keptLeft -= area(pictureOf(document, format.toImageFormat()).size());
            }
    return left;
}

QSize keptSize(const QSize& pixels, const QSizeF& shown)
{
    if (pixels.isEmpty())
        return pixels;
    double scale = double(kRtfLongestKeptSide) / std::max(pixels.width(), pixels.height());
    if (shown.width() > 0)
        scale = std::min(scale, 2 * shown.width() / pixels.width());
    if (shown.height() > 0)
        scale = std::min(scale, 2 * shown.height() / pixels.height());
    if (scale >= 1)
        return pixels;
    return QSize(std::max(1, int(std::ceil(pixels.width() * scale))), std::max(1, int(std::ceil(pixels.height() * scale))));
}

DocumentPicture readDocumentPicture(const QByteArray& kind, const QByteArray& data,
                                    const std::function<QSizeF(const QSize&)>& shownSize, PictureBudget& budget)
{
    PictureRead read(shownSize, budget);
    if (kind == "png")
        return readPngPicture(data, read);
    if (kind == "jpeg")
        return readJpegPicture(data, read);
    if (kind == "dib")
        return readDibPicture(data, read);
    return read.done(QImage());
}

} // namespace faunora
