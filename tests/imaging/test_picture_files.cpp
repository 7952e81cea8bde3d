// Picture files and bytes as the screens read them: the format told by the content among the system's
// (a TIFF named .bmp is no picture), each read at its own size or at the size shown, and every read,
// whatever its format, depth or interlacing, within the picture bound in time and memory.
#include "fuzz/repeats/PictureRepeats.h"
#include "imaging/ImageHelpers.h"
#include "imaging/ImageSurface.h"
#include "imaging/writers/GifWriter.h"
#include "support/Pictures.h"
#include "support/ReadBudget.h"

#include "imaging/ImagingSwitches.h"
#include "imaging/readers/JpegHeader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace faunora;
using faunora::test::measureRead;
using faunora::test::ReadCost;

namespace {

// Generous for the sanitized build; a release build takes a fraction of it.
constexpr double kPictureSeconds = 15;
constexpr int64_t kPictureMiB = ImageHelpers::kMaxPictureReadBytes / (1024 * 1024) + faunora::test::kSanitizerQuarantineMiB;

QString writtenAs(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// A GIF of the picture, by the library's own writer (Qt writes none).
QByteArray gifOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    PixelBuffer pixels;
    pixels.width = argb.width();
    pixels.height = argb.height();
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            pixels.pixels.push_back(argb.pixel(x, y));
    QByteArray gif;
    bool adaptive = false;
    EXPECT_TRUE(GifWriter().SaveAsGIF(pixels, QString(), gif, adaptive, 128));
    return gif;
}

} // namespace

// The bytes decide, among PNG, JPEG, GIF, BMP and icons: a picture under another format's name reads
// as what it is, and a format the system does not name reads as nothing under any name.
TEST(PictureFiles, TheContentNotTheNameTellsWhatIsRead)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* format;
    } cases[] = {
        {"png.jpg", faunora::test::png(3, 2, Qt::red), "png"},
        {"jpeg.png", faunora::test::imageBytes(faunora::test::solid(3, 2, Qt::red), "JPEG"), "jpeg"},
        {"gif.bmp", gifOf(faunora::test::solid(3, 2, Qt::red)), "gif"},
        {"bmp.gif", faunora::test::imageBytes(faunora::test::solid(3, 2, Qt::red), "BMP"), "bmp"},
        {"icone.png", faunora::test::imageBytes(faunora::test::solid(3, 2, Qt::red), "ICO"), "ico"},
        {"tiff.bmp", faunora::test::imageBytes(faunora::test::solid(3, 2, Qt::red), "TIFF"), ""},
        {"webp.jpg", faunora::test::imageBytes(faunora::test::solid(3, 2, Qt::red), "WEBP"), ""},
        {"texto.png", "não é imagem", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageHelpers::pictureFormatOf(c.bytes), QByteArray(c.format));
        const QImage image = ImageHelpers::ReadPictureFile(writtenAs(dir, c.name, c.bytes));
        EXPECT_EQ(image.isNull(), *c.format == 0);
        if (!image.isNull()) {
            EXPECT_EQ(image.size(), QSize(3, 2));
            EXPECT_GT(QColor(image.pixel(1, 1)).red(), 200);
        }
        EXPECT_EQ(ImageHelpers::ReadPictureBytes(c.bytes).isNull(), *c.format == 0);
    }
    EXPECT_TRUE(ImageHelpers::ReadPictureBytes(faunora::test::png(3, 2, Qt::red), "jpeg").isNull()) << "the format asked for";
}

// A picture read to be shown comes no larger than what covers the size shown with its proportions
// kept, and never larger than its own; each format reads that way.
TEST(PictureFiles, APictureReadToBeShownCoversTheSizeShown)
{
    const struct {
        QSize own, shown, read;
    } sizes[] = {
        {{400, 300}, {100, 100}, {134, 100}}, {{300, 400}, {100, 100}, {100, 134}}, {{400, 300}, {800, 600}, {400, 300}},
        {{8000, 6000}, {140, 140}, {187, 140}}, {{400, 300}, {}, {400, 300}},     {{5000, 3}, {1, 1}, {1667, 1}},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(ImageHelpers::pictureReadSize(s.own, s.shown), s.read) << s.own.width() << "x" << s.own.height();
    const QImage picture = faunora::test::solid(400, 300, QColor(10, 200, 30));
    for (const QByteArray& bytes : {faunora::test::imageBytes(picture, "PNG"), faunora::test::imageBytes(picture, "JPEG"),
                                    gifOf(picture), faunora::test::imageBytes(picture, "BMP")}) {
        SCOPED_TRACE(ImageHelpers::pictureFormatOf(bytes).constData());
        const QImage shown = ImageHelpers::ReadPictureBytes(bytes, {}, QSize(100, 100));
        EXPECT_EQ(shown.size(), QSize(134, 100));
        EXPECT_GT(QColor(shown.pixel(60, 50)).green(), 180);
    }
}

// A camera's photo of 8000 x 6000 shown as a tile: Qt's JPEG decoder reads it at an eighth of its
// scale straight from the coded blocks, so its 183 MiB of pixels are never made.
TEST(PictureFiles, APhotoShownSmallIsDecodedSmall)
{
    const QByteArray photo = faunora::test::photoJpeg(8000, 6000, QColor(200, 60, 20));
    QImage shown;
    const ReadCost cost = measureRead([&] { shown = ImageHelpers::ReadPictureBytes(photo, {}, QSize(140, 140)); });
    std::printf("[ figures  ] a photo of 8000 x 6000 read for a tile: %.2f s, %lld MiB\n", cost.seconds,
                static_cast<long long>(cost.peakGrowthMiB));
    EXPECT_EQ(shown.size(), QSize(187, 140));
    EXPECT_GT(QColor(shown.pixel(90, 70)).red(), 180);
    EXPECT_LT(cost.peakGrowthMiB, 40);
}

// A phone photo taken upright is stored on its side and says so in its orientation (6; a camera may
// store any of eight, mirrored ones too): every read gives it upright, at its own size and at a
// tile's, where the size shown is the upright picture's. The stored picture's top-left square is red
// and its top-right blue; each lands at the corner of the upright picture its orientation says.
TEST(PictureFiles, APhotoComesUprightAsItsOrientationSays)
{
    QImage stored(96, 64, QImage::Format_RGB32);
    stored.fill(Qt::gray);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            stored.setPixel(x, y, qRgb(255, 0, 0));
            stored.setPixel(95 - x, y, qRgb(0, 0, 255));
        }
    const QByteArray photo = faunora::test::imageBytes(stored, "JPEG");
    // The corner of the upright picture each square lands at: 0 left or top, 1 right or bottom.
    const struct {
        int orientation;
        QPoint red, blue;
    } cases[] = {
        {1, {0, 0}, {1, 0}}, {2, {1, 0}, {0, 0}}, {3, {1, 1}, {0, 1}}, {4, {0, 1}, {1, 1}},
        {5, {0, 0}, {0, 1}}, {6, {1, 0}, {1, 1}}, {7, {1, 1}, {1, 0}}, {8, {0, 1}, {0, 0}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const bool bigEndian = c.orientation % 2 == 0;
        const QByteArray bytes = faunora::test::withOrientation(photo, c.orientation, bigEndian);
        const QString path = writtenAs(dir, QStringLiteral("foto%1.jpg").arg(c.orientation), bytes);
        const bool sideways = c.orientation >= 5;
        const struct {
            const char* read;
            QImage image;
            QSize size;
        } reads[] = {
            {"its own size", ImageHelpers::ReadPictureBytes(bytes), sideways ? QSize(64, 96) : QSize(96, 64)},
            {"a tile's size", ImageHelpers::ReadPictureBytes(bytes, {}, QSize(24, 24)), sideways ? QSize(24, 36) : QSize(36, 24)},
            {"a tile's size from its file", ImageHelpers::ReadPictureFile(path, QSize(24, 24)),
             sideways ? QSize(24, 36) : QSize(36, 24)},
        };
        for (const auto& r : reads) {
            SCOPED_TRACE(std::string("orientation ") + std::to_string(c.orientation) + " at " + r.read);
            ASSERT_EQ(r.image.size(), r.size);
            const auto at = [&](QPoint corner) {
                const int w = r.image.width(), h = r.image.height();
                return QColor(r.image.pixel(corner.x() ? w - 1 - w / 8 : w / 8, corner.y() ? h - 1 - h / 8 : h / 8));
            };
            EXPECT_GT(at(c.red).red(), 200);
            EXPECT_LT(at(c.red).blue(), 60);
            EXPECT_GT(at(c.blue).blue(), 200);
            EXPECT_LT(at(c.blue).red(), 60);
        }
        JpegHeader header;
        ASSERT_TRUE(readJpegHeader(ConstByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), header));
        EXPECT_EQ(QSize(header.uprightWidth(), header.uprightHeight()), reads[0].size);
    }
}

// The webcam program writes its capture again every moment, and a photo may be copied over while a
// screen reads it: a file cut short and written again under the read gives the picture, a picture
// with what was missing made up, or none, never a fault (a mapped file cut short faults).
TEST(PictureFiles, AFileWrittenAgainWhileItIsReadIsNoFault)
{
    QImage noise(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    const QByteArray capture = faunora::test::imageBytes(noise, "JPEG");
    QTemporaryDir dir;
    const QString path = writtenAs(dir, "capture0.jpg", capture);
    std::atomic<bool> done{false};
    std::thread webcam([&] {
        while (!done) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) // cut to nothing, then written a piece at a time
                continue;
            for (qsizetype at = 0; at < capture.size() && !done; at += 16384) {
                file.write(capture.constData() + at, std::min<qsizetype>(16384, capture.size() - at));
                file.flush();
            }
            file.close();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int pictures = 0;
    for (int i = 0; i < 200; ++i) {
        const QImage image = ImageHelpers::ReadPictureFile(path, QSize(160, 120));
        if (!image.isNull()) {
            ++pictures;
            EXPECT_EQ(image.size(), QSize(160, 120));
        }
    }
    done = true;
    webcam.join();
    EXPECT_GT(pictures, 0);
}

// A product photo larger than a phone's (a 12 MP BMP and a PNG, 36 MB each) replaced on a shared
// folder while a screen reads it: cut to nothing at moments of the read and written again a piece at
// a time, it reads as the picture or as none, never ending the program (a mapped file cut short under
// the read faults). A file larger than any picture within the cap is not read at all.
TEST(PictureFiles, ALargeFileCutShortWhileItIsReadIsNoFault)
{
    QTemporaryDir dir;
    {
        QFile huge(dir.filePath(QStringLiteral("enorme.png")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write(faunora::test::png(8, 8, Qt::red)) > 0 &&
                    huge.resize(qint64(1) << 30)); // the rest a hole: nothing written
        QImage image;
        const ReadCost cost = measureRead([&] { image = ImageHelpers::ReadPictureFile(huge.fileName(), QSize(160, 120)); });
        EXPECT_TRUE(image.isNull());
        EXPECT_LT(cost.peakGrowthMiB, 32);
    }
    QImage pattern(4000, 3000, QImage::Format_ARGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
        for (int x = 0; x < pattern.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(100); // stored, not deflated: 36 MB
        writer.write(pattern.copy(0, 0, 3000, 3000));
    }
    const struct {
        const char* name;
        QByteArray bytes;
        QSize shown;
    } files[] = {
        {"foto.bmp", faunora::test::imageBytes(pattern, "BMP"), QSize(160, 120)},
        {"foto.png", png, QSize(120, 120)},
    };
    for (const auto& f : files) {
        ASSERT_GT(f.bytes.size(), 36'000'000) << f.name;
        for (const int moment : {0, 20, 60}) {
            SCOPED_TRACE(std::string(f.name) + ", cut " + std::to_string(moment) + " ms into the read");
            const QString path = writtenAs(dir, QString::fromLatin1(f.name), f.bytes);
            std::thread copy([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(moment));
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // cut to nothing
                for (qsizetype at = 0; at < f.bytes.size(); at += 1 << 20) {
                    file.write(f.bytes.constData() + at, std::min<qsizetype>(1 << 20, f.bytes.size() - at));
                    file.flush();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            const QImage image = ImageHelpers::ReadPictureFile(path, f.shown);
            copy.join();
            if (!image.isNull()) {
                EXPECT_EQ(image.size(), f.shown);
            }
        }
        EXPECT_EQ(ImageHelpers::ReadPictureFile(dir.filePath(QString::fromLatin1(f.name)), f.shown).size(), f.shown);
    }
}

// The files of the generator (fuzz/repeats/PictureRepeats.h), each a megabyte or less: through every
// entry point that reads a picture file or bytes, a format the system does not name is no picture in
// a moment, and so is a JPEG whose scans declare many times what the ordinary picture of its pixels
// costs (damaged: hundreds of empty scans, or dozens of refinements, each a walk over millions of
// blocks), while a PNG of 16 bits at 8000 x 8000, interlaced or not, reads within
// the picture bound, small when shown small and within it when shown nearly at its size.
TEST(PictureFiles, EveryCostlyFileIsRefusedOrReadWithinTheBound)
{
    QTemporaryDir dir;
    const ImagingSwitchScope switches(true, true);
    // Which files an entry point reads: every one; what is refused and the first PNG (a whole
    // picture read is slow in the sanitized build, and the reader is the same for every PNG); or
    // what is refused alone.
    enum class Reads { Every, FirstPicture, NoPicture };
    // What is refused is refused in a moment.
    constexpr double kRefusalSeconds = 1;
    bool firstPicture = true;
    for (const repeats::PictureFile& file : repeats::pictureFiles() + repeats::jpegScanFiles()) {
        const bool reads = file.isPicture && !file.damaged;
        const QString path = writtenAs(dir, QString::fromLatin1(file.fileName), file.bytes);
        const struct {
            const char* entry;
            Reads reads;
            std::function<QSize()> read;
            int64_t mib;
        } entries[] = {
            {"ReadPictureFile", Reads::FirstPicture, [&] { return ImageHelpers::ReadPictureFile(path).size(); }, kPictureMiB},
            // Shown nearly at its own size (a banner on a large screen): no dearer than read whole.
            {"ReadPictureFile nearly at its size", Reads::FirstPicture,
             [&] { return ImageHelpers::ReadPictureFile(path, QSize(7000, 7000)).size(); }, kPictureMiB},
            {"ReadPictureFile for a tile", Reads::Every,
             [&] { return ImageHelpers::ReadPictureFile(path, QSize(140, 140)).size(); },
             32 + faunora::test::kSanitizerQuarantineMiB},
            {"ReadPictureBytes", Reads::NoPicture, [&] { return ImageHelpers::ReadPictureBytes(file.bytes).size(); }, kPictureMiB},
            {"the surface's load", Reads::FirstPicture,
             [&] {
                 ImageSurface surface;
                 surface.LoadPicture_File(path);
                 return QSize(surface.Width(), surface.Height());
             },
             kPictureMiB},
        };
        for (const auto& e : entries) {
            if (reads && (e.reads == Reads::NoPicture || (e.reads == Reads::FirstPicture && !firstPicture)))
                continue;
            QSize size;
            const ReadCost cost = measureRead([&] { size = e.read(); });
            std::printf("[ figures  ] %-47s %-34s %6.2f s %5lld MiB\n", file.name, e.entry, cost.seconds,
                        static_cast<long long>(cost.peakGrowthMiB));
            SCOPED_TRACE(std::string(file.name) + " through " + e.entry);
            EXPECT_EQ(!size.isEmpty(), reads);
            EXPECT_LE(cost.seconds, reads ? kPictureSeconds : kRefusalSeconds);
            EXPECT_LE(cost.peakGrowthMiB, e.mib);
        }
        firstPicture = firstPicture && !reads;
    }
}
