// The real executable started against the test database (CentralDbTest): runs that open no window
// end by themselves.
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

class AppStartTest : public CentralDbTest {
protected:
    void SetUp() override
    {
        CentralDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.nomeLoja", "faunoradb2.versao", "faunoradb2.urlSMS", "faunoradb2.apiGoogleKey"});
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja) "
                     "VALUES (1, 1, 'CENTRO', 'LJ01 CENTRO', 'A')");
        execProdutos("INSERT INTO versao (Major, Minor, Revision) VALUES (5, 1, 971)");
    }

    // Runs the program with the command line; its exit status, or -1 when it did not end in time.
    int run(const QString& command, const QString& remoteConfigUrl = QString(), bool probe = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (probe)
            env.insert("FAUNORA_STARTUP_PROBE", "1");
        env.insert("FAUNORA_HOME", home.path());
        env.insert("FAUNORA_CNSTRING_PRODUTOS", testCnStringProdutos());
        env.insert("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes());
        env.insert("FAUNORA_REMOTE_CONFIG_URL", remoteConfigUrl);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(FAUNORA_EXECUTABLE, {command});
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        output = program.readAllStandardError();
        standardOutput = program.readAllStandardOutput();
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    }

    TempProgramFolder home;
    QByteArray output;
    QByteArray standardOutput;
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
    EXPECT_EQ(standardOutput, "first window\n") << output.toStdString();
}
