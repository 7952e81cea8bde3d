// Reading an image is bounded as a whole: every format, through the readers and through the surface
// (with and without the imaging service), refuses a picture over the pixel cap or more than its data
// could give, before memory grows; files at their format's best ratio within the cap still read.
#include "imaging/ImageHelpers.h"
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/readers/BmpCodec.h"
#include "imaging/readers/GifReader.h"
#include "imaging/readers/IconReader.h"
#include "imaging/readers/JpegHeader.h"
#include "imaging/readers/PngReader.h"
#include "imaging/readers/TgaReader.h"

#include "ReaderTestFiles.h"
#include "fuzz/repeats/PictureRepeats.h"
#include "support/Pictures.h"
#include "support/ReadBudget.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

// Memory a call made resident at its peak, in MiB.
int64_t peakGrowthMiB(const std::function<void()>& call)
{
    return faunora::test::measureRead(call).peakGrowthMiB;
}
constexpr int64_t kGrowthAllowedMiB = 32;

void patch32le(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// LZW codes giving `pixels` pixels of index 0 at the best ratio GIF allows: after the first pixel
// every code is the newest table entry (one pixel longer each time), then, with the table full, the
// longest entry over and over.
Bytes bestRatioLzw(int64_t pixels, int minCodeSize)
{
    Bytes out;
    uint32_t bits = 0;
    int count = 0, codeSize = minCodeSize + 1, next = (1 << minCodeSize) + 2;
    auto put = [&](int code) {
        bits |= uint32_t(code) << count;
        for (count += codeSize; count >= 8; count -= 8, bits >>= 8)
            out.push_back(uint8_t(bits));
    };
    put(1 << minCodeSize);
    put(0);
    int64_t given = 1, length = 1;
    while (given < pixels) {
        if (next < 4096) {
            put(next++);
            given += ++length;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            put(4095);
            given += 4095 - (1 << minCodeSize);
        }
    }
    put((1 << minCodeSize) + 1);
    if (count > 0)
        out.push_back(uint8_t(bits));
    return out;
}

// A GIF of the size with four colours (index 0 red) and the LZW data in sub-blocks.
Bytes gifFile(int width, int height, const Bytes& lzw, int minCodeSize = 2)
{
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    put16le(gif, uint32_t(width));
    put16le(gif, uint32_t(height));
    gif.insert(gif.end(), {0x81, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0});
    put16le(gif, uint32_t(width));
    put16le(gif, uint32_t(height));
    gif.insert(gif.end(), {0, uint8_t(minCodeSize)});
    for (size_t at = 0; at < lzw.size(); at += 255) {
        const size_t n = std::min<size_t>(255, lzw.size() - at);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), lzw.begin() + long(at), lzw.begin() + long(at + n));
    }
    gif.insert(gif.end(), {0, 0x3B});
    return gif;
}

Bytes bestRatioGif(int width, int height) { return gifFile(width, height, bestRatioLzw(int64_t(width) * height, 2)); }

// The first half of the best-ratio data: a stream that ends long before the picture does.
Bytes cutShortGif(int width, int height)
{
    const Bytes lzw = bestRatioLzw(int64_t(width) * height, 2);
    return gifFile(width, height, Bytes(lzw.begin(), lzw.begin() + long(lzw.size() / 2)));
}

// A run-length bitmap (RLE8 at 8 bits, RLE4 at 4) of the size with the given data.
Bytes rleBmp(int width, int height, int bitCount, const Bytes& data)
{
    Dib d;
    d.width = 1;
    d.height = 1;
    d.bitCount = bitCount;
    d.compression = bitCount == 8 ? 1 : 2;
    Bytes bmp = bmpFile(d);
    bmp.resize(14 + 40 + 4 * size_t(dibPaletteSize(bitCount)));
    patch32le(bmp, 18, uint32_t(width));
    patch32le(bmp, 22, uint32_t(height));
    bmp.insert(bmp.end(), data.begin(), data.end());
    return bmp;
}

Bytes endOfPictureThen(size_t padding)
{
    Bytes data = {0, 1};
    data.resize(2 + padding, 0);
    return data;
}

// 23170 x 23170 at 8 bits (2 GiB of 32-bit pixels) in 133 kB: an end-of-picture mark and zeros.
Bytes endOfPictureBmp() { return rleBmp(23170, 23170, 8, endOfPictureThen(132000)); }

// An RLE Targa (type 10 true colour at 24 bits, 11 grey at 8) whose data repeats `packet`.
Bytes rleTga(int width, int height, int depth, const Bytes& packet, size_t packets)
{
    Bytes tga = {0, 0, uint8_t(depth == 8 ? 11 : 10), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16le(tga, uint32_t(width));
    put16le(tga, uint32_t(height));
    tga.insert(tga.end(), {uint8_t(depth), 0x20});
    for (size_t i = 0; i < packets; ++i)
        tga.insert(tga.end(), packet.begin(), packet.end());
    return tga;
}

Bytes pngHeaderOnly(int width, int height)
{
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", ihdr(width, height, 8, 2, 0));
    appendChunk(png, "IDAT", zlibCompress(Bytes(4096, 0), 9));
    appendChunk(png, "IEND", {});
    return png;
}

// An icon with one entry: a PNG that claims the size (the directory says 256 x 256).
Bytes iconWithPng(int width, int height)
{
    const Bytes png = pngHeaderOnly(width, height);
    Bytes ico = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
    put32le(ico, uint32_t(png.size()));
    put32le(ico, 22);
    ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

// A grey JPEG made by Qt whose frame header then claims the size: only Qt's reader reads it.
Bytes jpegClaiming(int width, int height)
{
    QImage image(16, 16, QImage::Format_Grayscale8);
    image.fill(128);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    Bytes b(jpeg.begin(), jpeg.end());
    for (size_t i = 0; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 5] = uint8_t(height >> 8);
            b[i + 6] = uint8_t(height);
            b[i + 7] = uint8_t(width >> 8);
            b[i + 8] = uint8_t(width);
            break;
        }
    return b;
}

// The picture as Qt's writer writes it, baseline or progressive.
QByteArray writtenJpeg(const QImage& image, bool progressive)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return jpeg;
}

// A JPEG made from a small picture whose frame says `width` x `height`: grey or colour, baseline or
// progressive, its colour sampled as finely as its brightness where asked (the finest progressive
// files keep the most coefficients).
QByteArray jpegFrame(int width, int height, bool colour, bool progressive, bool fineColour = false)
{
    QImage image(16, 16, colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    image.fill(colour ? QColor(200, 40, 40) : QColor(128, 128, 128));
    QByteArray jpeg = writtenJpeg(image, progressive);
    const qsizetype frame = jpeg.indexOf(progressive ? "\xff\xc2" : "\xff\xc0");
    qToBigEndian(quint16(height), jpeg.data() + frame + 5);
    qToBigEndian(quint16(width), jpeg.data() + frame + 7);
    for (int c = 0; fineColour && c < uchar(jpeg[frame + 9]); ++c)
        jpeg[frame + 11 + 3 * c] = 0x11;
    return jpeg;
}

ReadResult gif(ConstByteView v) { DecodedImage out; return readGif(v, out); }
ReadResult bmp(ConstByteView v) { DecodedImage out; return readBmp(v, out); }
ReadResult tga(ConstByteView v) { DecodedImage out; return readTga(v, out); }
ReadResult png(ConstByteView v) { DecodedImage out; return readPng(v, out, PngReadOptions()).result; }
ReadResult icon(ConstByteView v) { DecodedImage out; return readIcon(v, IconRequest(), out).result; }

} // namespace

TEST(ReaderBounds, EachReaderRefusesBeforeMemoryGrows)
{
    struct Case {
        const char* name;
        Bytes file;
        ReadResult (*read)(ConstByteView);
    };
    const Case cases[] = {
        {"GIF 20000 x 20000 at the best LZW ratio, over the cap", bestRatioGif(20000, 20000), gif},
        {"damaged GIF 20000 x 20000, its data cut short", cutShortGif(20000, 20000), gif},
        {"damaged GIF 8000 x 8000 whose data cannot give its pixels", cutShortGif(8000, 8000), gif},
        {"RLE8 BMP 23170 x 23170 whose data is one end-of-picture mark", endOfPictureBmp(), bmp},
        {"RLE8 BMP 8000 x 8000, an end-of-picture mark in 200 kB", rleBmp(8000, 8000, 8, endOfPictureThen(200000)), bmp},
        {"RLE4 BMP 16384 x 8192, an end-of-picture mark in 40 kB", rleBmp(16384, 8192, 4, endOfPictureThen(40000)), bmp},
        // 128 pixels per 4 bytes at 24 bits: 1.2 MB give 38.4 of its 64 million pixels.
        {"RLE Targa 8000 x 8000 at 24 bits in 1.2 MB", rleTga(8000, 8000, 24, {0xFF, 1, 2, 3}, 300000), tga},
        {"RLE Targa 9000 x 9000 at 8 bits, over the cap", rleTga(9000, 9000, 8, {0xFF, 7}, 650000), tga},
        {"PNG 8192 x 8192, over the cap", pngHeaderOnly(8192, 8192), png},
        {"icon whose PNG entry is 9000 x 9000", iconWithPng(9000, 9000), icon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult result = ReadResult::Image;
        const int64_t grown = peakGrowthMiB([&] { result = c.read(view(c.file)); });
        EXPECT_NE(result, ReadResult::Image);
        EXPECT_LT(grown, kGrowthAllowedMiB);
    }
}

TEST(ReaderBounds, SurfaceRefusesWithAndWithoutTheImagingService)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"poster.gif", bestRatioGif(20000, 20000)},
        {"damaged.gif", cutShortGif(20000, 20000)},
        {"end-of-picture.bmp", endOfPictureBmp()},
        {"wide.png", pngHeaderOnly(8192, 8192)},
        {"photo.ico", iconWithPng(9000, 9000)},
    };
    for (bool bridge : {true, false}) {
        ImagingSwitchScope switches(bridge, true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bridge ? " with" : " without") + " the imaging service");
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(c.file.data()), qint64(c.file.size()));
            f.close();
            ImageSurface s;
            bool loaded = true;
            const int64_t grown = peakGrowthMiB([&] { loaded = s.LoadPicture_File(path, 256, 256, true, 32); });
            EXPECT_FALSE(loaded);
            EXPECT_EQ(s.Handle(), 0u);
            EXPECT_LT(grown, kGrowthAllowedMiB);
        }
    }
}

TEST(ReaderBounds, WhatQtReadsKeepsTheCapWhateverQtsOwnLimit)
{
    // Qt's allocation limit is a setting of the process and of its environment; the cap holds without it.
    ImagingSwitchScope switches(true, true);
    const int qtLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    const Bytes jpeg = jpegClaiming(11000, 11000);
    const QByteArray bytes(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
    ImageSurface s;
    bool loaded = true;
    Picture picture;
    const int64_t grown = peakGrowthMiB([&] {
        loaded = s.LoadPicture_Stream(bytes);
        picture = ImageHelpers::PictureFromBytes(bytes, 0, int(bytes.size()));
    });
    QImageReader::setAllocationLimit(qtLimit);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(picture.isNull());
    EXPECT_LT(grown, kGrowthAllowedMiB);
}

// A JPEG is held to the rule from its own header, before Qt's decoder (which makes up missing data)
// takes any memory: a baseline frame its data cannot cover, a progressive one whose coefficients would
// pass the cap's pixel memory, and codings not read here are refused; the rest still read, a
// progressive frame larger than its scans' data among them, since its scans declare no more work than
// an encoder's picture of its pixels takes.
TEST(ReaderBounds, JpegsKeepTheRuleBeforeQtDecodesThem)
{
    ImagingSwitchScope switches(true, true);
    const QByteArray small = jpegFrame(16, 16, true, false);
    QByteArray arithmetic = small, cut = small, noHeight = small;
    arithmetic[small.indexOf("\xff\xc0") + 1] = char(0xC9);
    cut.truncate(small.indexOf("\xff\xda"));
    noHeight[small.indexOf("\xff\xc0") + 5] = noHeight[small.indexOf("\xff\xc0") + 6] = 0;
    const struct {
        const char* what;
        QByteArray jpeg;
        bool header;
        bool within;
    } cases[] = {
        {"a small baseline picture", small, true, true},
        {"a progressive picture", jpegFrame(16, 16, true, true), true, true},
        {"a baseline frame of 8000 x 8000 with no data for it", jpegFrame(8000, 8000, true, false), true, false},
        // libjpeg's six scans over its 750,000 blocks, whatever their data: what the picture declares.
        {"a grey progressive frame of 8000 x 6000 over a small picture's scans", jpegFrame(8000, 6000, false, true), true, true},
        {"a finely sampled progressive frame at the cap", jpegFrame(8192, 8191, true, true, true), true, false},
        {"arithmetic coding", arithmetic, false, false},
        {"no scan", cut, false, false},
        {"a height given after the data", noHeight, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegHeader header;
        const ConstByteView data(reinterpret_cast<const uint8_t*>(c.jpeg.constData()), size_t(c.jpeg.size()));
        ASSERT_EQ(readJpegHeader(data, header), c.header);
        if (c.header) {
            EXPECT_EQ(jpegWithinBounds(header, c.jpeg.size() - header.scanStart), c.within);
        }
        QImage image;
        const int64_t grown = peakGrowthMiB([&] { image = ImageHelpers::PictureFromBytes(c.jpeg, 0, int(c.jpeg.size())).image; });
        EXPECT_EQ(image.isNull(), !c.within);
        if (!c.within) {
            EXPECT_LT(grown, kGrowthAllowedMiB);
        }
    }
}

// The work rule never refuses what an encoder makes, however flat the picture and however many its
// scans: an 8000 x 6000 photo of one colour, 4:2:0 and grey, progressive by libjpeg's script through
// Qt's writer, a screenshot, photos coded by cjpeg in every sampling, baseline and progressive, a photo
// with a restart marker every row and one of 16 scans a component (jpegtran), photos with grain in
// every pixel (every block holds coefficients) progressive and of 20 and 32 scans a component, flat
// pages coded again by jpegtran with scripts of many scans (an 8000 x 6000 white page of 20 scans a
// component, colour and grey, a grey A4 page at 300 dpi of 32), and flat pictures written scan by scan
// at the least data each scan can hold, CMYK among them; what passes reads, at a tile's size, in its
// colour. Past the rule's edge, an empty refinement of every AC coefficient more than 18 times over a
// grey 8000 x 6000 picture (more than four times what libjpeg's six scans of it declare) is refused
// before Qt decodes anything, however little or much data it holds.
TEST(ReaderBounds, TheFlattestPicturesKeepTheWorkRule)
{
    using faunora::test::scanScript;
    using faunora::test::throughCjpeg;
    using faunora::test::throughJpegtran;
    using faunora::test::withScanScript;
    using repeats::JpegScan;
    using repeats::picturedetail::jpegOfScans;
    using repeats::picturedetail::libjpegScript;
    // The DC of every component in one scan, the AC in one band, then `refinements` refinements of it.
    const auto refinedOver = [](int components, int refinements) {
        QList<JpegScan> scans{{components == 1 ? QList<int>{0} : QList<int>{0, 1, 2}, 0, 0, 0, 0}};
        for (int c = 0; c < components; ++c) {
            scans.append({{c}, 1, 63, 0, 1});
            for (int i = 0; i < refinements; ++i)
                scans.append({{c}, 1, 63, 1, 0});
        }
        return scans;
    };
    QImage white(8000, 6000, QImage::Format_RGB888), black(8000, 6000, QImage::Format_Grayscale8), screen(1920, 1080, QImage::Format_RGB32);
    QImage whiteGrey(8000, 6000, QImage::Format_Grayscale8), page(2480, 3508, QImage::Format_Grayscale8);
    white.fill(Qt::white);
    black.fill(Qt::black);
    whiteGrey.fill(Qt::white);
    page.fill(Qt::white);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        for (int y = 20; y < 1080; y += 18)
            painter.drawText(10, y, QStringLiteral("RACAO PREMIUM CAES ADULTOS 15 KG        1        R$ 199,90"));
    }
    // A photo's light across the picture, its middle a grey.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 4000, 128, y * 255 / 3000));
    const QColor photoMiddle(128, 128, 128);
    const QImage smallPhoto = photo.scaled(2000, 1500), greyPhoto = smallPhoto.convertToFormat(QImage::Format_Grayscale8);
    // The same light with a grain in every pixel, as a camera's: every block holds AC coefficients.
    QImage detailed = photo.scaled(1000, 750);
    QRandomGenerator grain(11);
    for (int y = 0; y < detailed.height(); ++y)
        for (int x = 0; x < detailed.width(); ++x) {
            const QRgb p = detailed.pixel(x, y);
            const int d = grain.bounded(-24, 25);
            detailed.setPixel(x, y, qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255)));
        }
    const QImage detailedGrey = detailed.convertToFormat(QImage::Format_Grayscale8);
    const QList<QPair<int, int>> fine{{1, 1}, {1, 1}, {1, 1}}, grey{{1, 1}}, cmyk{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    // libjpeg's script for four components: the DC of all, each one's AC first, refined.
    QList<JpegScan> cmykScript{{{0, 1, 2, 3}, 0, 0, 0, 1}};
    for (int c = 0; c < 4; ++c)
        cmykScript << JpegScan{{c}, 1, 63, 0, 1};
    cmykScript << JpegScan{{0, 1, 2, 3}, 0, 0, 1, 0};
    for (int c = 0; c < 4; ++c)
        cmykScript << JpegScan{{c}, 1, 63, 1, 0};
    const QColor mid(128, 128, 128); // every coefficient 0
    const struct {
        const char* what;
        QByteArray jpeg;
        int scans; // a component, where it tells
        bool within;
        QColor colour;
    } cases[] = {
        {"a white colour photo, progressive", writtenJpeg(white, true), 0, true, Qt::white},
        {"a black grey photo, progressive", writtenJpeg(black, true), 0, true, Qt::black},
        {"a screenshot, progressive", writtenJpeg(screen, true), 0, true, Qt::white},
        {"a white page of 20 scans, jpegtran", withScanScript(writtenJpeg(white, false), scanScript(3, 6, 2, 1)), 20, true, Qt::white},
        {"a white grey page of 20 scans, jpegtran", withScanScript(writtenJpeg(whiteGrey, false), scanScript(1, 6, 2, 1)), 20, true,
         Qt::white},
        {"a grey A4 page of 32 scans, jpegtran", withScanScript(writtenJpeg(page, false), scanScript(1, 10, 2, 1)), 32, true, Qt::white},
        {"a photo 4:4:4, cjpeg", throughCjpeg(smallPhoto, {"-sample", "1x1"}), 0, true, photoMiddle},
        {"a photo 4:2:2, cjpeg", throughCjpeg(smallPhoto, {"-sample", "2x1"}), 0, true, photoMiddle},
        {"a photo 4:4:0, cjpeg", throughCjpeg(smallPhoto, {"-sample", "1x2"}), 0, true, photoMiddle},
        {"a photo 4:2:0, cjpeg", throughCjpeg(smallPhoto, {}), 0, true, photoMiddle},
        {"a grey photo, cjpeg", throughCjpeg(greyPhoto, {}), 0, true, photoMiddle},
        {"a photo 4:4:4, progressive, cjpeg", throughCjpeg(smallPhoto, {"-progressive", "-sample", "1x1"}), 0, true, photoMiddle},
        {"a photo 4:2:2, progressive, cjpeg", throughCjpeg(smallPhoto, {"-progressive", "-sample", "2x1"}), 0, true, photoMiddle},
        {"a photo 4:4:0, progressive, cjpeg", throughCjpeg(smallPhoto, {"-progressive", "-sample", "1x2"}), 0, true, photoMiddle},
        {"a photo 4:2:0, progressive, cjpeg", throughCjpeg(smallPhoto, {"-progressive"}), 0, true, photoMiddle},
        {"a grey photo, progressive, cjpeg", throughCjpeg(greyPhoto, {"-progressive"}), 0, true, photoMiddle},
        {"a detailed photo, progressive, cjpeg", throughCjpeg(detailed, {"-progressive"}), 0, true, photoMiddle},
        {"a detailed photo of 20 scans, jpegtran", withScanScript(writtenJpeg(detailed, false), scanScript(3, 6, 2, 1)), 20, true,
         photoMiddle},
        {"a detailed grey photo of 32 scans, jpegtran", withScanScript(writtenJpeg(detailedGrey, false), scanScript(1, 10, 2, 1)), 32,
         true, photoMiddle},
        {"a photo with a restart marker every row", throughJpegtran(writtenJpeg(photo, false), {"-restart", "1"}), 0, true, photoMiddle},
        {"a progressive photo with a restart marker every block", throughCjpeg(smallPhoto, {"-progressive", "-restart", "1B"}), 0, true,
         photoMiddle},
        {"a photo of 16 scans, jpegtran", withScanScript(writtenJpeg(photo, false), scanScript(3, 7, 1, 1)), 16, true, photoMiddle},
        {"flat 4:4:4 by libjpeg's script", jpegOfScans(6000, 4000, fine, libjpegScript()), 0, true, mid},
        // Every ink at half: Qt makes it a dark grey.
        {"flat CMYK by libjpeg's script", jpegOfScans(4000, 3000, cmyk, cmykScript), 0, true, QColor(64, 64, 64)},
        {"flat grey, 18 refinements, tables before each", jpegOfScans(8000, 6000, grey, refinedOver(1, 18), true), 0, true, mid},
        {"flat grey, 19 refinements", jpegOfScans(8000, 6000, grey, refinedOver(1, 19)), 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegHeader header;
        ASSERT_TRUE(readJpegHeader(ConstByteView(reinterpret_cast<const uint8_t*>(c.jpeg.constData()), size_t(c.jpeg.size())), header));
        std::printf("[ figures  ] %-50s %3d scans %8lld bytes %6.1f block visits a block, %4.2f times libjpeg's script\n", c.what,
                    header.scans, static_cast<long long>(c.jpeg.size()), double(header.blockVisits) / double(header.blocks),
                    double(header.blockVisits) / double(header.ordinaryVisits));
        if (c.scans > 0) {
            EXPECT_EQ(header.scans, c.scans * header.components - (header.components - 1) * 2) << "the DC's two scans hold every component";
        }
        EXPECT_EQ(jpegWithinBounds(header, c.jpeg.size() - header.scanStart), c.within);
        const QImage tile = ImageHelpers::ReadPictureBytes(c.jpeg, {}, QSize(140, 140));
        ASSERT_EQ(tile.isNull(), !c.within);
        if (c.within) {
            const QColor seen = tile.pixel(tile.width() / 2, tile.height() / 2);
            EXPECT_LT(std::abs(seen.lightness() - c.colour.lightness()), 12) << seen.name().toStdString();
        }
    }
}

// Qt's allocation limit is what the cap needs at Qt's widest pixel format (16 bytes: 1 GiB), set at
// start-up, so that a camera's photo of 8000 x 6000, past Qt's own 128 MiB, reads through the service.
TEST(ReaderBounds, EveryPictureWithinTheCapReadsThroughQt)
{
    EXPECT_EQ(ImageHelpers::qtAllocationLimitForPixelCap(), 1024);
    EXPECT_EQ(QImageReader::allocationLimit(), ImageHelpers::qtAllocationLimitForPixelCap());
    ImagingSwitchScope switches(true, true);
    const QByteArray photo = faunora::test::photoJpeg(8000, 6000, QColor(20, 160, 90));
    ImageSurface surface;
    bool loaded = false;
    const faunora::test::ReadCost cost = faunora::test::measureRead([&] { loaded = surface.LoadPicture_Stream(photo); });
    std::printf("[ figures  ] a photo of 8000 x 6000 through the imaging service: %.2f s, %lld MiB\n", cost.seconds,
                static_cast<long long>(cost.peakGrowthMiB));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(surface.Width(), 8000);
    EXPECT_EQ(surface.Height(), 6000);
    EXPECT_EQ(ImageHelpers::PictureFromBytes(photo, 0, int(photo.size())).image.size(), QSize(8000, 6000));
}

TEST(ReaderBounds, BestRatioFilesWithinTheCapStillRead)
{
    // GIF: past the table's filling, half its pixels come from the longest string over and over.
    DecodedImage g;
    ASSERT_EQ(readGif(view(bestRatioGif(4096, 4096)), g), ReadResult::Image);
    EXPECT_EQ(g.pixels.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(g.pixels.at(4095, 4095), 0xFFFF0000u);

    // RLE8: every row runs of 255 and an end of line, the last an end of picture.
    Bytes rows;
    for (int y = 0; y < 300; ++y) {
        for (int k = 0; k < 8; ++k)
            rows.insert(rows.end(), {255, 3});
        rows.insert(rows.end(), {0, uint8_t(y == 299 ? 1 : 0)});
    }
    DecodedImage b;
    ASSERT_EQ(readBmp(view(rleBmp(2040, 300, 8, rows)), b), ReadResult::Image);
    EXPECT_EQ(b.pixels.at(2039, 0), dibPalette(3));
    EXPECT_EQ(b.pixels.at(0, 299), dibPalette(3));

    // Targa at exactly its best ratio: ten runs of 128 a row, 32 bytes per 1280 pixels, nothing more.
    DecodedImage t;
    ASSERT_EQ(readTga(view(rleTga(1280, 800, 24, {0xFF, 0x30, 0x20, 0x10}, 8000)), t), ReadResult::Image);
    EXPECT_EQ(t.pixels.at(1279, 799), 0xFF102030u);
}
