// The counter's webcam view: the motion stamp, the camera table and the watching tick.
#include "counter/Webcam.h"
#include "platform/LocalDb.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

TEST(WebcamStamp, LastFiftyEightCharactersTrimmedToNineteen)
{
    const QString line = "13/12/2026 19:20:31 Motion detected on camera 1 (zone 2) ok";  // 59 characters
    EXPECT_EQ(motionStamp("\r\nold line\r\n" + line), "3/12/2026 19:20:31 ");
    EXPECT_EQ(motionStamp(QString(10, ' ') + "\r\n" + QString("  2026-12-13 19:20:31 motion") + "  "), "\r\n  2026-12-13 19:2");
    EXPECT_EQ(motionStamp(""), "");
    // A short last line brings the end of the line before it into the stamp.
    EXPECT_EQ(motionStamp("\r\n" + QString(60, 'a') + "\r\nshort"), QString(19, 'a'));
}

class Webcam_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        ultimoLogCamera = QVariant();
        qputenv("FAUNORA_WEBCAM_DIR", QDir(folder.path()).filePath("cam").toUtf8());
        qputenv("FAUNORA_WEBCAM_COMPUTER", "CAIXA2");
        QDir(folder.path()).mkpath("cam/LOGS");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_WEBCAM_DIR");
        qunsetenv("FAUNORA_WEBCAM_COMPUTER");
    }
    void log(const QByteArray& text)
    {
        QFile f(motionLogPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static void camera(int ativo)
    {
        LocalDb db("HIST_VET");
        db.execute("INSERT OR REPLACE INTO CAMERAS (COMPUTADOR, ATIVO) VALUES ('caixa2', ?)", {ativo});
    }
    TempProgramFolder folder;
};

TEST_F(Webcam_, OpensOnANewStampOnlyForAnActiveCamera)
{
    // The camera program writes lines of 58 characters that begin with the moment of the motion.
    auto logLine = [](const QByteArray& moment) { return (moment + " - Motion detected, zone 1").leftJustified(58, '.') + "\r\n"; };
    const QByteArray line = logLine("2026-12-13 19:20:31");
    log(line);
    EXPECT_FALSE(webcamMotionTick());  // no row for the computer
    camera(0);
    EXPECT_FALSE(webcamMotionTick());  // flag off
    camera(1);
    EXPECT_TRUE(webcamMotionTick());   // first stamp of the run, even an old motion
    EXPECT_EQ(ultimoLogCamera.toString(), "2026-12-13 19:20:31");
    EXPECT_FALSE(webcamMotionTick());  // same stamp
    log(line + logLine("2026-12-13 19:25:02"));
    EXPECT_TRUE(webcamMotionTick());
    EXPECT_EQ(ultimoLogCamera.toString(), "2026-12-13 19:25:02");
    QFile::remove(motionLogPath());
    EXPECT_FALSE(webcamMotionTick());  // log unreachable: quietly nothing
}

TEST_F(Webcam_, EmptyLogGivesTheEmptyStampOfTheStart)
{
    camera(1);
    log("");
    EXPECT_FALSE(webcamMotionTick());
}

} // namespace
