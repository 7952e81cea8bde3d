#pragma once
// Picture files and bytes as screens show them: read by their content among the formats the system
// names, each within the pixel rule (readers/PixelBudget.h) and a bound of memory, at their own size
// or at the size they are shown.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

namespace faunora::ImageHelpers {

// Picture files and bytes of the formats the system reads, told by their content ("png", "jpeg",
// "gif", "bmp", "ico", "cur"; empty for anything else, which is not read, whatever its name says: a
// TIFF named .bmp is no picture here). PNG, GIF, BMP and icons go through the library's own readers,
// JPEG through Qt's decoder, held to the pixel rule from its own header first (readers/JpegHeader.h),
// since Qt's decoder makes up missing data, and turned upright as its EXIF orientation says (a phone's
// photo taken upright is stored on its side; the size of the upright picture, for a box laid out
// from the header alone: JpegHeader::uprightWidth and uprightHeight). Whatever its format, depth or
// interlacing, a read takes at most kMaxPictureReadBytes: the picture at four bytes a pixel (256 MiB
// at the cap) and the reader's working memory; a file is read into memory, never mapped (one cut
// short under the read is damaged, not a fault), up to the largest plain picture within the cap. A
// null image when the picture is missing, unreadable or over the rule.
QByteArray pictureFormatOf(const QByteArray& head);
constexpr int64_t kMaxPictureReadBytes = int64_t(512) << 20;
// At the picture's own size.
QImage ReadPictureFile(const QString& path);
QImage ReadPictureBytes(const QByteArray& bytes, const QByteArray& format = {});
// At the size it is shown: no larger than what covers `shown` with its proportions kept (never
// larger than its own; a JPEG's proportions upright). PNG is averaged down as its rows are read and
// JPEG decoded at a smaller scale directly, so a photo shown small never takes its whole size in memory.
// An icon or cursor holds several pictures and gives the one nearest the size shown, which may be
// larger than the one read at its own size (a 48 px entry shown at 40 x 30, the 32 px one at its own
// size); whatever the format, what is read stays within the pixel rule.
QImage ReadPictureFile(const QString& path, const QSize& shown);
// `format` ("png", "jpeg", ...; empty: any of the system's) must be what the bytes are.
QImage ReadPictureBytes(const QByteArray& bytes, const QByteArray& format, const QSize& shown);
// The size a picture of `own` size is read at to be shown at `shown` (see above).
QSize pictureReadSize(const QSize& own, const QSize& shown);

// Qt's readers refuse a picture whose pixel memory passes their allocation limit (128 MiB unless
// set: a photo of 33.5 megapixels). The limit the cap needs at the widest pixel format Qt decodes
// into, in MiB: with it every picture within the cap reads, and each read holds Qt to the picture's
// own declared size.
int qtAllocationLimitForPixelCap();
// Sets Qt's allocation limit to that, once at start-up (the program's and the tests').
void allowQtReadsUpToPixelCap();

} // namespace faunora::ImageHelpers
