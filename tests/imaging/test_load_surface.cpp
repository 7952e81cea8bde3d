// The surface's loading entries: the reader order, size minimums, the source copy, icon size
// tables, the imaging service's part, and the clipboard, dropped and pasted files.
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/readers/PngReader.h"

#include "ReaderTestFiles.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

QByteArray qbytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

Bytes samplePng()
{
    PngImage s;
    s.width = 9;
    s.height = 7;
    s.colourType = 6;
    return makePng(s);
}

// A three-entry icon: 16 x 16 at 16 bits, 32 x 32 at 32 bits, 48 x 48 at 32 bits (BMP entries
// with empty masks and plain colours).
Bytes sampleIcon()
{
    struct E { int size, bits; };
    const E entries[] = {{16, 16}, {32, 32}, {48, 32}};
    Bytes dir, data;
    put16le(dir, 0);
    put16le(dir, 1);
    put16le(dir, 3);
    uint32_t offset = 6 + 16 * 3;
    for (const E& e : entries) {
        Dib d;
        d.width = e.size;
        d.height = e.size;
        d.bitCount = e.bits;
        d.withAlpha = true;
        d.headerHeight = 2 * e.size;
        Bytes entry = dibBytes(d);
        entry.insert(entry.end(), size_t(4 * e.size), 0); // AND mask, rows of 4 bytes
        dir.insert(dir.end(), {uint8_t(e.size), uint8_t(e.size), 0, 0, 1, 0, uint8_t(e.bits), 0});
        put32le(dir, uint32_t(entry.size()));
        put32le(dir, offset);
        offset += uint32_t(entry.size());
        data.insert(data.end(), entry.begin(), entry.end());
    }
    dir.insert(dir.end(), data.begin(), data.end());
    return dir;
}

// Qt opens its image format plugins on first use. Opening them all before the first test keeps the
// leak checker of this platform's sanitizer runtime working: with plugins opened while the tests
// ran, its scan of thread storage at exit crashed.
class PluginsFirst : public ::testing::Environment {
public:
    void SetUp() override
    {
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            QByteArray none;
            QBuffer buffer(&none);
            buffer.open(QIODevice::ReadOnly);
            QImageReader(&buffer, format).read();
        }
    }
};
const auto* const kPluginsFirst = ::testing::AddGlobalTestEnvironment(new PluginsFirst);

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    ImagingSwitchScope switches{false, true};
};

} // namespace

TEST_F(LoadTest, FileSizeMinimumKeepsThePreviousImage)
{
    ImageSurface s;
    ASSERT_TRUE(s.LoadPicture_File(write("a.png", qbytes(samplePng()))));
    const quintptr before = s.Handle();
    EXPECT_FALSE(s.LoadPicture_File(write("56.bin", QByteArray(56, 'x'))));
    EXPECT_EQ(s.Handle(), before);
    EXPECT_FALSE(s.LoadPicture_File(dir.filePath("missing.png")));
    EXPECT_EQ(s.Handle(), before);
    // 57 bytes are offered to the readers; not being an image, they leave an empty surface.
    EXPECT_FALSE(s.LoadPicture_File(write("57.bin", QByteArray(57, 'x'))));
    EXPECT_EQ(s.Handle(), 0u);
    EXPECT_EQ(s.ImageType(), -1);
}

TEST_F(LoadTest, PngFileWithAndWithoutTheImagingServiceAndTheSourceCopy)
{
    const Bytes png = samplePng();
    const QString path = write("photo.png", qbytes(png));
    DecodedImage own;
    readPng(view(png), own, PngReadOptions());
    for (bool bridge : {false, true}) {
        SCOPED_TRACE(bridge);
        ImagingSwitchScope scope(bridge, true);
        ImageSurface s;
        ASSERT_TRUE(s.LoadPicture_File(path, 256, 256, true, 32));
        EXPECT_EQ(s.ImageType(), 10);
        EXPECT_EQ(s.Alpha(), AlphaPartial);
        // The imaging service premultiplies with rounding; the own path is the reader's exactly.
        if (!bridge) {
            EXPECT_EQ(firstDifference(s.CopyToPixelBuffer(), own.pixels), "");
        }
        EXPECT_EQ(s.Width(), 9);
        QByteArray source;
        EXPECT_TRUE(s.GetOrginalFormat(source));
        EXPECT_EQ(source, qbytes(png));
    }
    ImageSurface noCopy;
    ASSERT_TRUE(noCopy.LoadPicture_File(path));
    QByteArray source;
    EXPECT_FALSE(noCopy.GetOrginalFormat(source));
}

TEST_F(LoadTest, ZlibSwitchDecidesTheCrcChecks)
{
    // A wrong IDAT CRC: no image while zlib counts as present, the image without it.
    Bytes png = samplePng();
    const size_t iend = png.size() - 12;
    png[iend - 1] ^= 0xFF; // last byte of the IDAT CRC
    ImageSurface s;
    EXPECT_FALSE(s.LoadPicture_Stream(qbytes(png)));
    ImagingSwitchScope noZlib(false, false);
    EXPECT_FALSE(s.isZlibEnabled());
    ASSERT_TRUE(s.LoadPicture_Stream(qbytes(png)));
    EXPECT_EQ(s.ImageType(), 10);
}

TEST_F(LoadTest, StreamSlices)
{
    const Bytes png = samplePng();
    QByteArray array = QByteArray(100, 'z') + qbytes(png) + QByteArray(30, 'z');
    ImageSurface s;
    ASSERT_TRUE(s.LoadPicture_Stream(array, 32, 32, 100, int(png.size()), true));
    QByteArray source;
    s.GetOrginalFormat(source);
    EXPECT_EQ(source, array); // the whole array, not the slice
    const quintptr before = s.Handle();
    EXPECT_FALSE(s.LoadPicture_Stream(array, 32, 32, 100, 19));
    EXPECT_EQ(s.Handle(), before);
    EXPECT_FALSE(s.LoadPicture_Stream(QByteArray()));
    // streamLength 0 means up to the end; a slice past the end is cut at the end.
    EXPECT_TRUE(s.LoadPicture_Stream(qbytes(png)));
    EXPECT_TRUE(s.LoadPicture_Stream(qbytes(png), 32, 32, 0, int(png.size()) + 500));
}

TEST_F(LoadTest, EachFormatThroughTheDispatch)
{
    ImageSurface s;
    Dib d;
    d.bitCount = 32;
    d.withAlpha = true;
    ASSERT_TRUE(s.LoadPicture_Stream(qbytes(bmpFile(d))));
    EXPECT_EQ(s.ImageType(), 6);
    const QByteArray gif = QByteArray::fromBase64(
        "R0lGODlhAgACAPAAAP8AAAAA/ywAAAAAAgACAAACAoRRADs="); // 2 x 2, two colours
    ASSERT_TRUE(s.LoadPicture_Stream(gif));
    EXPECT_EQ(s.ImageType(), 9);
    ASSERT_TRUE(s.LoadPicture_Stream(qbytes(sampleIcon())));
    EXPECT_EQ(s.ImageType(), 8);
    EXPECT_EQ(s.Width(), 32);
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    tga.insert(tga.end(), 12, 0x40);
    ASSERT_TRUE(s.LoadPicture_Stream(qbytes(tga)));
    EXPECT_EQ(s.ImageType(), 128);
}

TEST_F(LoadTest, JpegNeedsTheImagingService)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(image));
    const QString path = write("photo.jpg", jpeg);
    {
        ImagingSwitchScope on(true, true);
        ImageSurface s;
        ASSERT_TRUE(s.LoadPicture_File(path, 32, 32, true));
        EXPECT_EQ(s.ImageType(), 10);
        QByteArray source;
        ASSERT_TRUE(s.GetOrginalFormat(source));
        EXPECT_TRUE(source.startsWith("\x89PNG"));
    }
    ImageSurface off;
    EXPECT_FALSE(off.LoadPicture_File(path));
    EXPECT_EQ(off.Handle(), 0u);
}

TEST_F(LoadTest, IconSizesAndReloadingAnotherEntry)
{
    const QByteArray ico = qbytes(sampleIcon());
    ImageSurface s;
    ASSERT_TRUE(s.LoadPicture_Stream(ico, 16, 16, 0, 0, false, 16));
    std::vector<std::array<int32_t, 4>> sizes;
    ASSERT_EQ(s.SourceIconSizes(sizes), 1);
    EXPECT_EQ(sizes[0], (std::array<int32_t, 4>{16, 16, 32, -1}));

    ASSERT_TRUE(s.LoadPicture_Stream(ico, 16, 16, 0, 0, true, 16));
    ASSERT_EQ(s.SourceIconSizes(sizes), 3);
    EXPECT_EQ(sizes[0], (std::array<int32_t, 4>{16, 16, 16, 16776960}));
    EXPECT_EQ(sizes[2], (std::array<int32_t, 4>{48, 48, 32, -1}));

    ASSERT_TRUE(s.LoadPicture_FromOrignalFormat(48, 48, 32));
    EXPECT_EQ(s.Width(), 48);
    QByteArray source;
    EXPECT_TRUE(s.GetOrginalFormat(source));
    EXPECT_EQ(source, ico);

    // Bit depth 33 or -1 counts as 32; a width of -5 as 0 (the reader then wants 32).
    ASSERT_TRUE(s.LoadPicture_Stream(ico, -5, -5, 0, 0, false, 33));
    EXPECT_EQ(s.Width(), 32);
    // Not an icon: no sizes.
    ASSERT_TRUE(s.LoadPicture_Stream(qbytes(samplePng())));
    EXPECT_EQ(s.SourceIconSizes(sizes), 0);
    ImageSurface empty;
    EXPECT_FALSE(empty.LoadPicture_FromOrignalFormat());
}

TEST_F(LoadTest, PicturesClipboardDroppedAndPastedFiles)
{
    ImageSurface s;
    EXPECT_FALSE(s.LoadPicture_StdPicture(nullptr));
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 10, 128));
    const Picture bitmap = ImageHelpers::PictureFromHandle(image, 1);
    ASSERT_TRUE(s.LoadPicture_ByHandle(bitmap));
    EXPECT_EQ(s.ImageType(), 6);
    int alpha = 0;
    EXPECT_EQ(s.GetPixel(0, 0, alpha, true), int32_t(makeColor(100, 5, 5)));

    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    QImage opaque(5, 5, QImage::Format_RGB32);
    opaque.fill(Qt::blue);
    clipboard->setImage(opaque);
    ASSERT_TRUE(s.LoadPicture_ClipBoard());
    EXPECT_EQ(s.ImageType(), 1);
    EXPECT_EQ(s.Alpha(), 0);

    const QString first = write("one.png", qbytes(samplePng()));
    const QString second = write("two.ico", qbytes(sampleIcon()));
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(first), QUrl("http://example.invalid/x.png"), QUrl::fromLocalFile(second)});
    EXPECT_TRUE(s.GetDroppedFileNames(&drop));
    ASSERT_TRUE(s.LoadPicture_DropedFiles(&drop, 2, 48, 48));
    EXPECT_EQ(s.Width(), 48);
    EXPECT_FALSE(s.LoadPicture_DropedFiles(&drop, 3));
    QMimeData textOnly;
    textOnly.setText("no files");
    EXPECT_FALSE(s.GetDroppedFileNames(&textOnly));

    // Resources: a missing one loads nothing.
    EXPECT_FALSE(s.LoadPicture_Resource(QStringLiteral("nothing.png"), QStringLiteral("imagens")));
    EXPECT_FALSE(s.LoadPicture_Resource(QStringLiteral("nothing"), 1));

    auto* pasted = new QMimeData;
    pasted->setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(first)});
    clipboard->setMimeData(pasted);
    QStringList names;
    ASSERT_EQ(s.GetPastedFileNames(names), 2);
    int count = -1;
    EXPECT_TRUE(s.LoadPicture_PastedFiles(0, 32, 32, false, 32, &count));
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(s.LoadPicture_PastedFiles(2));
    EXPECT_EQ(s.ImageType(), 10);
    EXPECT_FALSE(s.LoadPicture_PastedFiles(3));
    clipboard->clear();
    EXPECT_TRUE(s.LoadPicture_PastedFiles(0, 32, 32, false, 32, &count));
    EXPECT_EQ(count, 0);
}

TEST_F(LoadTest, KeptImagingServiceAcrossLoads)
{
    // Every load destroys the surface, and with it a kept service object: the loader must not
    // hold on to it.
    ImagingSwitchScope on(true, true);
    ImageSurface s;
    s.setKeepGDIplusActive(true);
    const QString png = write("k.png", qbytes(samplePng()));
    const QString junk = write("k.bin", QByteArray(80, 'q'));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(s.LoadPicture_File(png, 32, 32, true));
        EXPECT_FALSE(s.LoadPicture_File(junk));
        EXPECT_TRUE(s.LoadPicture_Stream(qbytes(sampleIcon()), 48, 48, 0, 0, true));
    }
}
