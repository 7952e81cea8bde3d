// Product photos: the file and address of a barcode, the fetch from the photo server (only a 200 PNG
// answer replaces the old photo) and the photo box that shows a photo fitted over its checkerboard.
#include "core/routines/ProductPhoto.h"
#include "core/routines/ProductPhotoBox.h"
#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/PictureBox.h"
#include "support/HttpStub.h"
#include "support/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class ProductPhoto_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("FAUNORA_PHOTO_HOST", QStringLiteral("127.0.0.1:%1").arg(stub.port()).toLatin1());
        qputenv("FAUNORA_PHOTO_TIMEOUT", "1");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_PHOTO_HOST");
        qunsetenv("FAUNORA_PHOTO_TIMEOUT");
    }
    QString photoFile(const QString& barcode) const { return folder.filePath("FOTOS_PRODUTOS/" + barcode + ".png"); }
    void writePhoto(const QString& barcode, const QByteArray& bytes) const
    {
        QDir(folder.path()).mkpath("FOTOS_PRODUTOS");
        QFile file(photoFile(barcode));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readPhoto(const QString& barcode) const { return fileContents(photoFile(barcode)); }

    TempProgramFolder folder;
    HttpStub stub;
    ScriptedUi ui;
};

TEST_F(ProductPhoto_, BarcodesThatCannotNameAPhotoAreRefused)
{
    for (const char* refused : {"", "../x", "a/b", "a\\b", "..", "12..34"}) {
        EXPECT_FALSE(isPhotoBarcode(refused)) << refused;
        EXPECT_EQ(productPhotoPath(refused), "") << refused;
        EXPECT_EQ(productPhotoUrl(refused), "") << refused;
    }
    EXPECT_TRUE(isPhotoBarcode("7891000100103"));
    EXPECT_EQ(productPhotoPath("7891000100103"), photoFile("7891000100103"));
    EXPECT_EQ(productPhotoUrl("12 3+4?#%"), stub.url("/500x500/12%203%2B4%3F%23%25.png"));
}

TEST_F(ProductPhoto_, APngAnswerReplacesThePhotoAndCreatesTheFolder)
{
    const QByteArray png = imageBytes(solid(10, 10, Qt::red));
    stub.respond(200, png, "image/png");
    EXPECT_FALSE(QDir(folder.filePath("FOTOS_PRODUTOS")).exists());
    EXPECT_TRUE(fetchProductPhoto("789 1").ok);
    EXPECT_EQ(readPhoto("789 1"), png);
    ASSERT_EQ(stub.requestCount(), 1);
    EXPECT_EQ(stub.requests().at(0).target, "/500x500/789%201.png");
    // A longer old file is replaced whole, not written over from its first byte.
    writePhoto("7891", QByteArray(png.size() * 3, 'x'));
    EXPECT_TRUE(AtualizaFotoProduto("7891"));
    EXPECT_EQ(readPhoto("7891"), png);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(ProductPhoto_, AnythingButA200PngKeepsTheOldPhotoAndSaysSo)
{
    const QByteArray old = png(4, 4, Qt::blue);
    writePhoto("7891", old);
    const QByteArray png = imageBytes(solid(8, 8, Qt::red));
    struct Case {
        const char* what;
        HttpStubReply reply;
    };
    const Case cases[] = {
        {"404", {404, png, "image/png"}},
        {"error page with 200", {200, "<html><body>erro</body></html>", "text/html"}},
        {"empty 200", {200, "", "image/png"}},
        {"202", {202, png, "image/png"}},
        {"time-out", {200, png, "image/png", 2500}},
        {"dropped", {200, png, "image/png", 0, true}},
        {"cut mid-download", {200, png.left(png.size() / 2), "image/png", 0, false, png.size()}},
        {"PNG signature and junk", {200, png.left(8) + QByteArray(200, 'x'), "image/png"}},
    };
    for (const Case& c : cases) {
        stub.enqueue(c.reply);
        const PhotoFetchResult result = fetchProductPhoto("7891");
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.contains("A foto anterior foi mantida")) << c.what;
        EXPECT_EQ(readPhoto("7891"), old) << c.what;
    }
    stub.enqueue({404, "", "text/plain"});
    EXPECT_FALSE(AtualizaFotoProduto("7891"));
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().at(0).title, "Foto do Produto");
    EXPECT_EQ(ui.lastPrompt(), "A foto do produto 7891 não foi atualizada: o servidor de fotos recusou o pedido (código 404).\n"
                               "A foto anterior foi mantida.");
}

TEST_F(ProductPhoto_, ARefusedBarcodeIsNeitherFetchedNorWritten)
{
    stub.respond(200, png(8, 8, Qt::red), "image/png");
    for (const char* refused : {"", "../x", "a/b", "a\\b"})
        EXPECT_FALSE(fetchProductPhoto(refused).ok) << refused;
    EXPECT_EQ(stub.requestCount(), 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("x.png")));
    EXPECT_FALSE(QDir(folder.filePath("FOTOS_PRODUTOS")).exists());
}

// The photo box, both with the imaging bridge and with the library's own codecs.
class PhotoBox_ : public ProductPhoto_, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ProductPhoto_::SetUp();
        switches = std::make_unique<ImagingSwitchScope>(GetParam(), true);
        box.setBackColor(QColor(0xFB, 0xE7, 0xDB));
        box.resize(124, 100);
    }
    QRgb at(int x, int y) const { return box.image().pixel(x, y) | 0xFF000000u; }
    static QRgb rgb(QColor c) { return c.rgb() | 0xFF000000u; }

    std::unique_ptr<ImagingSwitchScope> switches;
    PictureBox box;
};

TEST_P(PhotoBox_, PreparedBoxShowsTheCheckerboard)
{
    ProductPhotoBox photo(&box);
    EXPECT_EQ(at(0, 0), rgb(Qt::white));
    EXPECT_EQ(at(32, 0), rgb(box.backColor()));
    EXPECT_EQ(at(0, 32), rgb(box.backColor()));
    EXPECT_EQ(at(32, 32), rgb(Qt::white));
    EXPECT_EQ(box.picture().pixel(40, 5) | 0xFF000000u, rgb(box.backColor()));
}

TEST_P(PhotoBox_, APhotoIsFittedAndCentredWithTheOddPixelRightAndBottom)
{
    // 123 x 41 into 124 x 100: factor 1 (the width is the limit), x from 0, y from 29 (59 spare: 29 above).
    writePhoto("wide", png(123, 41, Qt::red));
    ProductPhotoBox photo(&box);
    photo.CarregaFoto("wide");
    EXPECT_EQ(at(0, 29), rgb(Qt::red));
    EXPECT_EQ(at(122, 69), rgb(Qt::red));
    EXPECT_EQ(at(123, 50), rgb(Qt::white)); // the spare column, checkerboard (square 3 of row 1)
    EXPECT_NE(at(0, 28), rgb(Qt::red));
    EXPECT_NE(at(0, 70), rgb(Qt::red));
    // A small photo is enlarged until it touches the box: 10 x 10 becomes 100 x 100 from x = 12.
    writePhoto("small", png(10, 10, Qt::green));
    photo.CarregaFoto("small");
    EXPECT_EQ(at(12, 0), rgb(Qt::green));
    EXPECT_EQ(at(111, 99), rgb(Qt::green));
    EXPECT_NE(at(11, 50), rgb(Qt::green));
    EXPECT_NE(at(112, 50), rgb(Qt::green));
}

TEST_P(PhotoBox_, ATransparentPhotoLetsTheCheckerboardThrough)
{
    QImage image = solid(124, 100, Qt::transparent);
    for (int y = 0; y < 100; ++y)
        image.setPixelColor(0, y, Qt::blue);
    writePhoto("clear", imageBytes(image));
    ProductPhotoBox photo(&box);
    photo.CarregaFoto("clear");
    EXPECT_EQ(at(0, 10), rgb(Qt::blue));
    EXPECT_EQ(at(5, 5), rgb(Qt::white));
    EXPECT_EQ(at(40, 5), rgb(box.backColor()));
}

TEST_P(PhotoBox_, NoFileShowsTheCheckerboardAgainAndARefusedFileNoOldPhoto)
{
    writePhoto("red", png(50, 50, Qt::red));
    ProductPhotoBox photo(&box);
    photo.CarregaFoto("red");
    EXPECT_EQ(at(62, 50), rgb(Qt::red));
    // A file of 56 bytes or less is refused by the library: the box is cleared, not left showing red.
    writePhoto("tiny", QByteArray(40, 'x'));
    photo.CarregaFoto("tiny");
    EXPECT_EQ(at(62, 50), rgb(Qt::white));
    EXPECT_EQ(at(40, 5), rgb(box.backColor()));
    // No file: the empty box shows its checkerboard, and later photos lie on it again.
    photo.CarregaFoto("red");
    photo.CarregaFoto("missing");
    EXPECT_EQ(at(5, 5), rgb(Qt::white));
    EXPECT_EQ(at(40, 5), rgb(box.backColor()));
    EXPECT_EQ(at(62, 50), rgb(Qt::white)) << "the previous photo is gone";
    EXPECT_FALSE(box.picture().isNull());
    writePhoto("narrow", png(10, 100, Qt::red));
    photo.CarregaFoto("narrow");
    EXPECT_EQ(at(5, 5), rgb(Qt::white));
    EXPECT_EQ(at(40, 5), rgb(box.backColor()));
    EXPECT_EQ(at(62, 50), rgb(Qt::red));
    photo.CarregaFoto("../red");
    EXPECT_EQ(at(62, 50), rgb(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(BridgeOnAndOff, PhotoBox_, ::testing::Values(true, false));

// A camera's photo of 8000 x 6000 (past Qt's own allocation limit, within the pixel cap) shows,
// whatever name the file has, read at the size of the box that shows it.
TEST_F(ProductPhoto_, ACameraPhotoWithinThePixelCapShows)
{
    const ImagingSwitchScope bridge(true, true);
    writePhoto("camera", photoJpeg(8000, 6000, Qt::blue));
    PictureBox box;
    box.resize(124, 100);
    ProductPhotoBox photo(&box);
    photo.CarregaFoto("camera");
    EXPECT_EQ(QSize(photo.surface().Width(), photo.surface().Height()), QSize(134, 100));
    const QColor centre = box.image().pixelColor(62, 50);
    EXPECT_TRUE(centre.blue() > 200 && centre.red() < 50) << qPrintable(centre.name());
}

} // namespace
