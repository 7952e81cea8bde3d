// Every mode of the command line started for real on the demo chain (as scripts/run starts it): a
// registered screen is the first window the person sees, and a mode whose screen is later work ends
// at once without a window.
#include "LaterWork.h"
#include "core/startup/ModeTable.h"
#include "platform/ScreenRegistry.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerAllScreens();
}

namespace {

class RunModes : public ProgramRunTest {
protected:
    static void SetUpTestSuite() { s_demo = reloadCentralDatabase(true); }
    static void TearDownTestSuite()
    {
        if (s_demo)
            reloadCentralDatabase(false); // the other suites start from empty schemas
    }
    // The demo chain as it was loaded, not the single store of ProgramRunTest.
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        if (!s_demo)
            GTEST_SKIP() << "the demo chain could not be loaded";
        // The demo program folder as scripts/run lays it: its files and the ERP's scheduled prices.
        const QString demo = QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/db/demo");
        ASSERT_EQ(QProcess::execute("cp", {"-r", demo + "/files/.", home.path()}), 0);
        ASSERT_TRUE(QDir(home.path()).mkpath("superdb"));
        ASSERT_EQ(QProcess::execute("python3", {QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/demo-precosnc.py"),
                                                demo + "/erp/precosnc.txt", home.filePath("superdb/precosnc.dbf")}),
                  0);
    }

    static inline bool s_demo = false;
};

QString firstWindow(const QByteArray& standardOutput)
{
    const QString line = QString::fromUtf8(standardOutput).section(u'\n', 0, 0);
    return line.startsWith(QLatin1String("first window: ")) ? line.mid(14) : QString();
}

} // namespace

// Unattended jobs are stopped at their first window too: their own tests run them to the end (their
// windows wait seconds on purpose before they end the run).
TEST_F(RunModes, EachModeOpensItsScreenAsTheFirstWindow)
{
    registerAllScreens();
    extraEnvironment.insert("FAUNORA_PRINT_DIR", home.filePath("prints"));
    extraEnvironment.insert("FAUNORA_STARTUP_PROBE", "1");
    for (const RunMode& mode : modeTable()) {
        const QString command = QStringLiteral("A") + mode.mode;
        SCOPED_TRACE(command.toStdString() + " " + mode.screen.toStdString());
        EXPECT_EQ(run(FAUNORA_EXECUTABLE, command), 0) << output.toStdString();
        if (screenExists(mode.screen)) {
            EXPECT_EQ(firstWindow(standardOutput), mode.screen) << output.toStdString();
        } else {
            EXPECT_TRUE(laterWorkScreens().contains(mode.screen)) << "neither built nor later work";
            EXPECT_EQ(standardOutput, QByteArray()) << "a later screen opened a window";
        }
    }
}
