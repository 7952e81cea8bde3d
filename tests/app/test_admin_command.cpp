// The administration command as a store's installer runs it: faunora-admin add-staff NAME, the
// password twice on standard input, in a new program folder.
#include "platform/LocalDb.h"
#include "platform/Settings.h"
#include "support/ProgramFolder.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class AdminCommandTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        LocalDb::closeAll();
        setProgramFolderForTests(QString());
    }

    int run(const QStringList& args, const QByteArray& input)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAUNORA_HOME", home.path());
        QProcess admin;
        admin.setProcessEnvironment(env);
        admin.start(FAUNORA_ADMIN_EXECUTABLE, args);
        admin.write(input);
        admin.closeWriteChannel();
        if (!admin.waitForFinished(60000)) {
            admin.kill();
            admin.waitForFinished();
            return -1;
        }
        output = QString::fromLocal8Bit(admin.readAllStandardError());
        return admin.exitCode();
    }
    int members()
    {
        setProgramFolderForTests(home.path());
        const int n = LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM FUNCIONARIOS WHERE STATUS = 'T'").toInt();
        LocalDb::closeAll();
        return n;
    }

    TempProgramFolder home;
    QString output;
};

} // namespace

TEST_F(AdminCommandTest, AddsTheFirstManagerFromTwoTypedPasswords)
{
    EXPECT_EQ(run({"add-staff", "MARIA", "GERENTE"}, "gere1\ngere1\n"), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("001 - MARIA GERENTE")) << output.toStdString();
    EXPECT_FALSE(output.contains("gere1"));
    EXPECT_EQ(members(), 1);
}

TEST_F(AdminCommandTest, RefusalsAndWrongUseWriteNothing)
{
    EXPECT_EQ(run({"add-staff", "MARIA"}, "gere1\ngere2\n"), 1);
    EXPECT_TRUE(output.contains("não conferem")) << output.toStdString();
    EXPECT_EQ(run({"add-staff", "MARIA"}, "gere1\n"), 1);
    EXPECT_TRUE(output.contains("duas vezes")) << output.toStdString();
    EXPECT_EQ(run({"add-staff"}, ""), 2);
    EXPECT_TRUE(output.contains("Uso: faunora-admin add-staff NOME")) << output.toStdString();
    EXPECT_EQ(run({"remove-staff", "MARIA"}, ""), 2);
    EXPECT_EQ(members(), 0);
}
