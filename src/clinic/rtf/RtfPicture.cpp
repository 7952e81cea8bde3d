#include "clinic/rtf/RtfPicture.h"

#include "imaging/PictureFiles.h"
#include "imaging/readers/BmpCodec.h"
#include "imaging/readers/DecodeWork.h"
#include "imaging/readers/JpegHeader.h"
#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngReader.h"
#include "platform/VbFormat.h"

#include <QCache>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace faunora {

namespace {

ConstByteView viewOf(const QByteArray& data)
{
    return ConstByteView(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

QString megapixels(qint64 pixels) { return FormatNumberBR(double(pixels) / 1e6, 1); }

PictureCheck damaged()
{
    PictureCheck check;
    check.refusal = QStringLiteral("está danificada ou num formato que não é lido aqui");
    return check;
}

// A size read from a header: over the cap it is told as such, else it is the picture's.
PictureCheck sized(qint64 width, qint64 height)
{
    PictureCheck check;
    check.pixels = QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX)));
    if (!pixelsWithinCap(width, height))
        check.refusal = overCapRefusal(check.pixels);
    return check;
}

PictureCheck withWork(PictureCheck check, const PictureWork& work)
{
    check.work = work.total();
    check.declaredWork = work.declared;
    return check;
}

PictureCheck checkPng(const QByteArray& data)
{
    const ConstByteView view = viewOf(data);
    // A header over the cap is told as such ("IHDR", the first chunk); anything else refused is damage.
    if (view.u32be(12) == 0x49484452u && !pixelsWithinCap(view.u32be(16), view.u32be(20)))
        return sized(view.u32be(16), view.u32be(20));
    PngHeader header;
    if (!readPngHeader(view, header))
        return damaged();
    return withWork(sized(header.width, header.height), pngWork(header, data.size()));
}

// Laid out and drawn upright.
PictureCheck checkJpeg(const QByteArray& data)
{
    JpegHeader header;
    if (!readJpegHeader(viewOf(data), header))
        return damaged();
    PictureCheck check = sized(header.uprightWidth(), header.uprightHeight());
    if (!check.refusal.isEmpty())
        return check;
    if (!jpegWithinBounds(header, data.size() - header.scanStart))
        return damaged();
    check.sideways = header.sideways();
    return withWork(check, jpegWork(header));
}

// What a device-independent bitmap's header says: its size, and where its pixels start.
struct DibHeader {
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 pixelsAt = 0; // after the header, the bit-field masks and the colours
    bool sound = false;
};

DibHeader dibHeaderOf(const QByteArray& dib)
{
    const ConstByteView view = viewOf(dib);
    DibHeader h;
    const quint32 headerSize = view.u32le(0);
    h.width = view.i32le(4);
    h.height = std::abs(qint64(view.i32le(8)));
    const int bits = h.bits = view.u16le(14);
    const quint32 compression = view.u32le(16), used = view.u32le(32);
    const quint32 colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
    if (dib.size() < 40 || headerSize < 40 || headerSize > quint32(dib.size()) || colours > 256)
        return h;
    // Bit-field masks follow a 40-byte header.
    const quint32 masks = headerSize == 40 ? (compression == 3 ? 12 : compression == 6 ? 16 : 0) : 0;
    h.pixelsAt = headerSize + masks + colours * 4;
    // The pixels' data must be able to give the picture (the bitmap reader's rule).
    h.sound = !pixelsWithinCap(h.width, h.height)
              || dibDataCanGive(h.width, h.height, bits, compression, dib.size() - qint64(h.pixelsAt));
    return h;
}

PictureCheck checkDib(const QByteArray& dib)
{
    const DibHeader h = dibHeaderOf(dib);
    return h.sound ? withWork(sized(h.width, h.height), bitmapWork(h.width, h.height, h.bits)) : damaged();
}

// The bitmap behind the file header it lacks, for the bitmap reader.
QByteArray bmpFileOf(const QByteArray& dib)
{
    QByteArray file("BM");
    char raw[4];
    qToLittleEndian(quint32(14 + dib.size()), raw);
    file.append(raw, 4).append(4, '\0');
    qToLittleEndian(quint32(14 + dibHeaderOf(dib).pixelsAt), raw);
    return file.append(raw, 4).append(dib);
}

// The decoded pictures drawn lately, by name and size; the cost of each in KiB.
QCache<QString, QImage>& shownPictures()
{
    static QCache<QString, QImage> cache(kRtfShownPicturesBytes / 1024);
    return cache;
}

// The decode work done in this turn of the event loop; the first decode of a turn sets it back to 0 at
// the turn's end.
qint64 g_workThisTurn = 0;

// Charges a decode to this turn; false (nothing charged) when it may wait and the turn has no room
// left for it. The first decode of a turn always has room.
bool roomThisTurn(qint64 work, bool mayWait)
{
    if (mayWait && g_workThisTurn > 0 && g_workThisTurn + work > kRtfDecodeWorkPerTurn)
        return false;
    if (g_workThisTurn == 0)
        QTimer::singleShot(0, [] { g_workThisTurn = 0; });
    g_workThisTurn += std::max<qint64>(1, work);
    return true;
}

} // namespace

QByteArray pictureKindOf(const QByteArray& data)
{
    const QByteArray format = ImageHelpers::pictureFormatOf(data);
    return format == "png" || format == "jpeg" ? format : QByteArray();
}

QString overCapRefusal(const QSize& pixels)
{
    if (pixelsWithinCap(pixels.width(), pixels.height()))
        return QString();
    return QStringLiteral("tem %1 x %2 pixels, mais que os %3 milhões de pixels que uma imagem pode ter")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(megapixels(kMaxImagePixels));
}

void DocumentPictureWork::add(int number, qint64 declaredWork) { m_pictures.append({declaredWork, number}); }

QList<int> DocumentPictureWork::leftOut() const
{
    qint64 held = m_held;
    for (const auto& picture : m_pictures)
        held += picture.first;
    // The costliest first; of pictures that cost alike, the later.
    QList<QPair<qint64, int>> costliest = m_pictures;
    std::sort(costliest.begin(), costliest.end(), [](const auto& a, const auto& b) { return a > b; });
    QList<int> out;
    for (const auto& picture : costliest) {
        if (held <= kRtfDocumentPictureWork)
            break;
        held -= picture.first;
        out.append(picture.second);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool DocumentPictureWork::takes(qint64 held, qint64 declaredWork) { return held + declaredWork <= kRtfDocumentPictureWork; }

QString DocumentPictureWork::refusal()
{
    return QStringLiteral("daria, com as outras imagens, mais trabalho para mostrar do que o documento admite");
}

PictureCheck checkDocumentPicture(const QByteArray& kind, const QByteArray& data)
{
    if (kind == "png")
        return checkPng(data);
    if (kind == "jpeg")
        return checkJpeg(data);
    if (kind == "dib")
        return checkDib(data);
    return damaged();
}

QImage decodeDocumentPicture(const QByteArray& kind, const QByteArray& data, const QSize& size)
{
    const QImage image = kind == "dib" ? ImageHelpers::ReadPictureBytes(bmpFileOf(data), "bmp", size)
                                       : ImageHelpers::ReadPictureBytes(data, kind, size);
    // Read to cover the size with its own proportions; a picture drawn out of them is kept at the size.
    if (image.isNull() || (image.width() <= size.width() && image.height() <= size.height()))
        return image;
    return image.scaled(size.boundedTo(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize keptSize(const QSize& pixels, const QSizeF& drawn)
{
    if (pixels.isEmpty())
        return pixels;
    // What covers the drawn size, never above the picture's own; then, past the longest side kept,
    // smaller in proportion.
    const auto side = [](double drawnSide, int own) { return drawnSide > 0 ? std::min(std::ceil(drawnSide), double(own)) : own; };
    double width = side(drawn.width(), pixels.width()), height = side(drawn.height(), pixels.height());
    const double longest = std::max(width, height);
    if (longest > kRtfLongestKeptSide) {
        width *= kRtfLongestKeptSide / longest;
        height *= kRtfLongestKeptSide / longest;
    }
    return QSize(std::max(1, int(std::ceil(width - 1e-9))), std::max(1, int(std::ceil(height - 1e-9))));
}

QImage drawnPicture(const QString& name, const QByteArray& kind, const QByteArray& data, qint64 work, const QSize& size,
                    bool* waiting)
{
    const QString key = name + QStringLiteral("@%1x%2").arg(size.width()).arg(size.height());
    if (const QImage* kept = shownPictures().object(key))
        return *kept;
    if (!roomThisTurn(work + qint64(size.width()) * size.height(), waiting != nullptr)) {
        *waiting = true;
        return QImage();
    }
    // A picture whose data turns out damaged is kept too (as no picture), so it is not decoded again.
    const QImage image = decodeDocumentPicture(kind, data, size);
    shownPictures().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace faunora
