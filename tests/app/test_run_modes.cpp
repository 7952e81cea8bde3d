// Every mode of the command line started for real on the demo chain (as scripts/run starts it):
// its registered screen is the first window the person sees.
#include "support/DemoChain.h"
#include "core/startup/ModeTable.h"
#include "platform/ScreenRegistry.h"
#include "support/ProgramRun.h"

#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerAllScreens();
}

namespace {

class RunModes : public DemoChainSuite<ProgramRunTest> {
protected:
    // The demo chain as it was loaded, not the single store of ProgramRunTest, and the demo program
    // folder as scripts/run lays it, made once: each run gets a copy of its own.
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        if (!demoLoaded())
            GTEST_SKIP() << "the demo chain could not be loaded";
        ASSERT_EQ(QProcess::execute(demoHome(), {home.filePath("demo")}), 0);
        QProcess printers;
        printers.start(demoHome(), {"--printers"});
        ASSERT_TRUE(printers.waitForFinished());
        extraEnvironment.insert("FAUNORA_PRINTERS", QString::fromUtf8(printers.readAllStandardOutput()).trimmed());
        extraEnvironment.insert("FAUNORA_STARTUP_PROBE", "1");
    }

    static QString demoHome() { return QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/scripts/lib/demo-home"); }

    struct ModeRun {
        RunMode mode;
        std::unique_ptr<QProcess> program;
        int status = -1;
        QByteArray standardError, standardOut;
    };

    // Starts the mode on a copy of the demo folder (and printouts of its own).
    void start(ModeRun& run)
    {
        const QString command = QStringLiteral("A") + run.mode.mode;
        const QString folder = home.filePath(command);
        ASSERT_EQ(QProcess::execute("cp", {"-r", home.filePath("demo"), folder}), 0);
        QProcessEnvironment env = environment(folder);
        env.insert("FAUNORA_PRINT_DIR", folder + "/prints");
        run.program = std::make_unique<QProcess>();
        run.program->setProcessEnvironment(env);
        run.program->start(FAUNORA_EXECUTABLE, {command});
    }

    // Every mode of the table, a few side by side: each run has its own folder, and the central
    // database serves them all.
    std::vector<ModeRun> runEveryMode()
    {
        std::vector<ModeRun> runs;
        for (const RunMode& mode : modeTable())
            runs.push_back(ModeRun{mode, nullptr, -1, {}, {}});
        const size_t width = size_t(std::clamp(QThread::idealThreadCount(), 2, 8));
        for (size_t next = 0, done = 0; done < runs.size(); ++done) {
            for (; next < runs.size() && next < done + width; ++next)
                start(runs[next]);
            ModeRun& run = runs[done];
            run.status = finish(*run.program, run.standardError, run.standardOut);
        }
        return runs;
    }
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
    for (const ModeRun& run : runEveryMode()) {
        SCOPED_TRACE((QStringLiteral("A") + run.mode.mode + u' ' + run.mode.screen).toStdString());
        EXPECT_EQ(run.status, 0) << run.standardError.toStdString();
        EXPECT_TRUE(screenExists(run.mode.screen)) << "not registered";
        EXPECT_EQ(firstWindow(run.standardOut), run.mode.screen) << run.standardError.toStdString();
    }
}

// The runs with a time limit of their own: every unattended run that ends by itself. The scheduler runs
// for as long as it is open (each of its tasks has the limit), and a person ends the attended runs.
TEST(RunModesTimeLimit, EveryUnattendedRunThatEndsByItselfHasATimeLimit)
{
    for (const char* command : {"A4", "A41R", "A8", "AB1", "ABP", "AF", "AG", "AL", "AM", "AXA", "AKA"})
        EXPECT_TRUE(unattendedRunEndsByItself(command)) << command;
    for (const char* command : {"AC", "AX", "AxA", "AK", "AN", "A3", "AT", "A", "", "A0"})
        EXPECT_FALSE(unattendedRunEndsByItself(command)) << command;
}
