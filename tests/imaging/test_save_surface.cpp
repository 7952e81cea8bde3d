// The surface's save operations: the overwrite question, the old file kept when a save fails or is
// refused, encoder order and fallbacks, quality clamping and the PNG property entry points.
#include "WriterTestSupport.h"

#include "imaging/ImageSurface.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/readers/TgaReader.h"
#include "imaging/writers/OverwriteQuestion.h"
#include "imaging/writers/PngWriter.h"
#include "support/ProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::testing;

namespace {

// The alpha value 0 is the one the checkerboard test expects of a wholly opaque surface. A failed
// copy is reported, but the surface is still returned.
std::unique_ptr<ImageSurface> Photo(int w = 40, int h = 30)
{
    auto s = std::make_unique<ImageSurface>();
    EXPECT_TRUE(s->CopyFromPixelBuffer(PhotoLike(w, h)));
    s->setAlpha(0);
    return s;
}

// An ASSERT that fails here leaves only this helper, not the test that called it. The file is
// flushed and closed by the destructor of f, so callers may read it at once.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a fresh temporary directory holding an old file, and a responder that notes each
// name asked about and replies with answer. As answer starts out false, a save that asks is
// refused until a test says otherwise.
class SaveSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        setOverwriteResponder([this](const QString& name) {
            asked << name;
            return answer;
        });
        old = dir.filePath("old.png");
        WriteFile(old, "previous picture");
    }
    void TearDown() override
    {
        // The responder installed by SetUp captured this, so it has to go before the fixture
        // object is destroyed; a later question would otherwise call into a dead object.
        setOverwriteResponder({});
        resetImagingSwitches();
    }

    QTemporaryDir dir;
    QString old;
    QStringList asked;
    bool answer = false;
};

} // namespace

TEST_F(SaveSurface, OverwriteQuestionAndReplacement)
{
    auto s = Photo();
    EXPECT_FALSE(s->SaveToFile_PNG(old));
    EXPECT_EQ(asked, QStringList{old});
    EXPECT_EQ(test::fileContents(old), QByteArray("previous picture"));

    answer = true;
    EXPECT_TRUE(s->SaveToFile_PNG(old));
    EXPECT_EQ(DecodeWithQt(test::fileContents(old), "png").size(), QSize(40, 30));

    asked.clear();
    WriteFile(old, "previous picture");
    // The second argument switches the question off. answer is still true here, so the empty list,
    // not the successful save, proves that nobody was asked.
    EXPECT_TRUE(s->SaveToFile_PNG(old, false));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(DecodeWithQt(test::fileContents(old), "png").size(), QSize(40, 30));
}

TEST_F(SaveSurface, FailedOrRefusedSavesKeepTheOldFile)
{
    auto s = Photo();
    {
        ImagingSwitchScope neither(false, false); // no bridge, no zlib: nothing can write PNG
        EXPECT_FALSE(s->SaveToFile_PNG(old, false));
        EXPECT_EQ(test::fileContents(old), QByteArray("previous picture"));
    }
    QFile::setPermissions(old, QFile::ReadOwner);
    // Each save below passes false last and so does not ask, and a question would be answered with
    // yes anyway. The failure therefore has to come from the read-only file, not from a refusal.
    answer = true;
    for (auto save : {std::function<bool()>([&] { return s->SaveToFile_JPG(old, 70, 0, false); }),
                      std::function<bool()>([&] { return s->SaveToFile_GIF(old, true, 128, false); }),
                      std::function<bool()>([&] { return s->SaveToFile_TGA(old, false, false, false, false); }),
                      std::function<bool()>([&] { return s->SaveToFile_Bitmap(old, false, 0, false); })}) {
        EXPECT_FALSE(save());
        EXPECT_EQ(test::fileContents(old), QByteArray("previous picture"));
        // A save may not lift the write protection in order to get through.
        EXPECT_EQ(QFile::permissions(old) & QFile::WriteOwner, 0);
    }
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner);

    ImageSurface empty;
    // One buffer serves the five stream saves and is compared once at the end, so a save that
    // cleared or extended it before failing would be noticed.
    QByteArray out("keep");
    EXPECT_FALSE(empty.SaveToFile_PNG(dir.filePath("e.png"), false));
    EXPECT_FALSE(empty.SaveToStream_PNG(out));
    EXPECT_FALSE(empty.SaveToStream_TGA(out));
    EXPECT_FALSE(empty.SaveToStream_GIF(out));
    EXPECT_FALSE(empty.SaveToStream_JPG(out));
    EXPECT_FALSE(empty.SaveToStream_Bitmap(out));
    EXPECT_EQ(out, QByteArray("keep"));
    EXPECT_FALSE(s->SaveToFile_PNG(QString(), false));
    EXPECT_FALSE(QFile::exists(dir.filePath("e.png")));
}

TEST_F(SaveSurface, JpegThroughTheBridgeOrTheOwnEncoder)
{
    auto s = Photo(64, 48);
    QByteArray viaBridge;
    EXPECT_TRUE(s->SaveToStream_JPG(viaBridge, 80));
    EXPECT_EQ(DecodeWithQt(viaBridge, "jpeg").size(), QSize(64, 48));

    ImagingSwitchScope noBridge(false, true);
    QByteArray none;
    EXPECT_FALSE(s->SaveToStream_JPG(none, 80)); // the stream form has no fallback
    for (int quality : {0, 50, 300}) {            // out-of-range qualities are clamped
        QString path = dir.filePath(QString("q%1.jpg").arg(quality));
        ASSERT_TRUE(s->SaveToFile_JPG(path, quality, 0, false)) << quality;
        QByteArray bytes = test::fileContents(path);
        EXPECT_EQ(bytes.left(4), bytesOf({0xFF, 0xD8, 0xFF, 0xE0})) << quality; // the own encoder's JFIF
        // Quality 0 becomes 1: coarse, but a picture.
        EXPECT_GT(Psnr(ToQImage(PhotoLike(64, 48)), DecodeWithQt(bytes, "jpeg")), quality == 0 ? 15.0 : 28.0)
            << quality;
    }
}

TEST_F(SaveSurface, PngEncoderOrderFollowsTheProperties)
{
    auto s = Photo();
    QByteArray own;
    {
        // Without the bridge and without properties, the surface must give byte for byte what a
        // bare PngWriter gives for it; the empty file name sends that writer's result to the
        // buffer.
        ImagingSwitchScope noBridge(false, true);
        ASSERT_TRUE(s->SaveToStream_PNG(own));
        PngWriter plain;
        QByteArray expected;
        ASSERT_TRUE(plain.SaveAsPNG(*s, QString(), expected));
        EXPECT_EQ(own, expected);
    }
    EXPECT_TRUE(s->PngPropertySet(PngProperties::Title, "Foto do produto"));
    QByteArray withTitle;
    // The bridge is available again, yet the title has to appear in the output, so a set property
    // puts the own writer first.
    ASSERT_TRUE(s->SaveToStream_PNG(withTitle));
    // The length of 25 is needed because the text holds a zero byte: 4 for the chunk type, 5 for
    // the keyword, 1 for the zero and 15 for the value. Without it the array would end after the
    // keyword.
    EXPECT_GT(withTitle.indexOf(QByteArray("tEXtTitle\0Foto do produto", 25)), 0);
    EXPECT_EQ(DecodeWithQt(withTitle, "png").text("Title"), "Foto do produto");

    {
        ImagingSwitchScope noZlib(true, false); // the writer cannot run: the bridge writes, without texts
        QByteArray fallback;
        ASSERT_TRUE(s->SaveToStream_PNG(fallback));
        EXPECT_EQ(DecodeWithQt(fallback, "png").size(), QSize(40, 30));
        EXPECT_LT(fallback.indexOf("tEXtTitle"), 0);
    }
    // Loading another picture keeps the properties.
    ASSERT_TRUE(s->CopyFromPixelBuffer(PhotoLike(8, 8)));
    QByteArray again;
    ASSERT_TRUE(s->SaveToStream_PNG(again));
    EXPECT_GT(again.indexOf("tEXtTitle"), 0);
}

TEST_F(SaveSurface, PngPropertyEntryPoints)
{
    ImageSurface s;
    EXPECT_EQ(s.PngPropertyGet(PngProperties::BackgroundColour).toInt(), -1);
    EXPECT_EQ(s.PngPropertyGet(PngProperties::ModificationTime).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(s.PngPropertyGet(PngProperties::Title).toString(), "");
    EXPECT_FALSE(s.PngPropertySet(PngProperties::Title)); // clearing without a store
    EXPECT_FALSE(s.PngPropertySet(3, "x"));
    // Only the lower three bytes come back: 0x7F00FF00 loses its 0x7F and reads as 0x00FF00, which
    // is 65280.
    EXPECT_TRUE(s.PngPropertySet(PngProperties::BackgroundColour, 0x7F00FF00));
    EXPECT_EQ(s.PngPropertyGet(PngProperties::BackgroundColour).toInt(), 65280);
    // A custom keyword is matched to the known ones without regard to case, so TITLE fills the
    // Title property.
    EXPECT_TRUE(s.PngPropertySet(PngProperties::CustomKeyword, "t", "TITLE"));
    EXPECT_EQ(s.PngPropertyGet(PngProperties::Title).toString(), "t");
    EXPECT_TRUE(s.PngPropertySet(PngProperties::Title));
    EXPECT_FALSE(s.PngPropertySet(PngProperties::Title));
    EXPECT_TRUE(s.PngPropertySet(PngProperties::FilterChoice, 4));
    EXPECT_TRUE(s.PngPropertySet(PngProperties::FilterChoice));
    EXPECT_EQ(s.PngPropertyGet(PngProperties::FilterChoice).toInt(), 0);
    // Id -1 takes no value and clears what was set before: the background colour is back at its
    // default.
    EXPECT_TRUE(s.PngPropertySet(-1));
    EXPECT_EQ(s.PngPropertyGet(PngProperties::BackgroundColour).toInt(), -1);
}

TEST_F(SaveSurface, OtherFormatsRoundTrip)
{
    auto s = Photo(33, 17);
    QByteArray gif, bmp, tga;
    EXPECT_TRUE(s->SaveToStream_GIF(gif));
    EXPECT_EQ(DecodeWithQt(gif, "gif").size(), QSize(33, 17));
    EXPECT_TRUE(s->SaveToStream_Bitmap(bmp));
    EXPECT_GT(Psnr(ToQImage(PhotoLike(33, 17)), DecodeWithQt(bmp, "bmp")), 60.0);
    EXPECT_TRUE(s->SaveToStream_TGA(tga, true, true, false));
    DecodedImage back;
    ASSERT_EQ(readTga(ViewOf(tga), back), ReadResult::Image);
    EXPECT_EQ(back.pixels.pixels, PhotoLike(33, 17).pixels);

    const QString path = dir.filePath("x.tga");
    ASSERT_TRUE(s->SaveToFile_TGA(path, false, false, false, false));
    // 18 bytes of header, 33 x 17 x 3 = 1683 of pixels and 26 of footer, 1727 in all; an alpha
    // byte, packing or an extension area would change the size.
    EXPECT_EQ(test::fileContents(path).size(), 18 + 33 * 17 * 3 + 26);
    ASSERT_TRUE(s->SaveToFile_GIF(dir.filePath("x.gif"), false, 128, false));
    EXPECT_EQ(DecodeWithQt(test::fileContents(dir.filePath("x.gif")), "gif").size(), QSize(33, 17));
    ASSERT_TRUE(s->SaveToFile_Bitmap(dir.filePath("x.bmp"), false, 0, false));
    EXPECT_EQ(DecodeWithQt(test::fileContents(dir.filePath("x.bmp")), "bmp").size(), QSize(33, 17));
}
