// The real executable in mode "L" against the test database: it cancels yesterday's unpaid package
// and ends by itself with status 0.
#include "PackageTestSupport.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QProcess>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

class CleanUpRun_ : public CentralDbTest {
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

    TempProgramFolder home;
};

TEST_F(CleanUpRun_, ModeLCancelsYesterdaysUnpaidPackageAndEndsByItself)
{
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    for (int slot : {2, 3, 5, 6})
        addBooking(1, "12/12/2099", 100 + slot, "K-ONTEM", "A");
    addBill("K-ONTEM", yesterday);
    const qint64 today = addBill("K-HOJE", QDate::currentDate().toString(Qt::ISODate));
    faunora::LocalDb::closeAll();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAUNORA_HOME", home.path());
    env.insert("FAUNORA_CNSTRING_PRODUTOS", testCnStringProdutos());
    env.insert("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes());
    env.insert("FAUNORA_REMOTE_CONFIG_URL", closedLoopbackUrl("/config.txt"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(FAUNORA_EXECUTABLE, {"AL"});
    const bool finished = program.waitForFinished(60000);
    if (!finished)
        program.kill();
    ASSERT_TRUE(finished) << "the run did not end by itself";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    EXPECT_EQ(countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA"), 0);
    EXPECT_EQ(countLocal("HISTORICO_CLINICO", "SELECT COUNT(*) FROM VACINAS WHERE VAC_PAGO = 1"), 1);
    EXPECT_EQ(countLocal("HISTORICO_CLINICO", "SELECT VAC_PAGO FROM VACINAS WHERE CODIGO = ?", {today}), 0);
}

} // namespace
