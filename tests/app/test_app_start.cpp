// The real executable started against the test database (CentralDbTest): runs that open no window
// end by themselves.
#include "support/ProgramRun.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

class AppStartTest : public ProgramRunTest {
protected:
    int run(const QString& command, const QString& remoteConfigUrl = QString(), bool probe = false)
    {
        if (probe)
            extraEnvironment.insert("FAUNORA_STARTUP_PROBE", "1");
        return ProgramRunTest::run(FAUNORA_EXECUTABLE, command, remoteConfigUrl);
    }
};

} // namespace

TEST_F(AppStartTest, ModeZeroCreatesTheFoldersAndEnds)
{
    EXPECT_EQ(run("A0", closedLoopbackUrl("/bichomundo.txt")), 0) << output.toStdString();
    for (const char* folder : {"PEDIDOS", "CSV_TRANSF", "CSV_ENTR", "CSV_ENTRADA", "CSV_VENDA"})
        EXPECT_TRUE(QDir(home.path()).exists(folder)) << folder;
}

TEST_F(AppStartTest, AnUnknownModeEndsAtOnce)
{
    EXPECT_EQ(run("a?"), 0) << output.toStdString();
    EXPECT_TRUE(QDir(home.path()).exists("PEDIDOS"));
}

// A batch mode with a newer version recorded: the "Nova Versão" box is logged and answered by its
// default button, and the run ends by itself (here with the failure to start the missing updater).
TEST_F(AppStartTest, UnattendedModeWithANewerVersionEndsByItself)
{
    execProdutos("UPDATE versao SET Minor = 2");
    const int status = run("A4");
    EXPECT_NE(status, -1) << "the run waited for a person";
    EXPECT_TRUE(output.contains("[Nova Versão] Nova versão Disponivel.")) << output.toStdString();
    EXPECT_TRUE(output.contains("atualizador")) << output.toStdString();
}

// The start-up benchmark's probe: the counter's first window is reported and ends the run.
TEST_F(AppStartTest, TheStartupProbeReportsTheFirstWindowAndEnds)
{
    EXPECT_EQ(run("A3", QString(), true), 0) << output.toStdString();
    EXPECT_EQ(standardOutput, "first window: CONSULTA\n") << output.toStdString();
}

// A store letter without a store: the store chooser shows while start-up still runs, before the main
// loop, and the probe ends the run there too.
TEST_F(AppStartTest, TheStartupProbeEndsAtAWindowShownDuringStartUp)
{
    EXPECT_EQ(run("B3", QString(), true), 0) << output.toStdString();
    EXPECT_EQ(standardOutput, "first window: COLETOR_MENU_LOJA_ESCOLHE\n") << output.toStdString();
}

// An unattended run for a store letter the chain does not have cannot do its job: it says why in the
// run log and ends with a status the scheduler sees.
TEST_F(AppStartTest, AnUnattendedRunForAStoreTheChainLacksFails)
{
    EXPECT_EQ(run("QB1"), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("Loja não encontrada para a execução automática: Q")) << output.toStdString();
}
