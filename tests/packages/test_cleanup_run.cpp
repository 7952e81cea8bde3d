// The real executable in mode "L" against the test database (a CentralDbTest): it cancels yesterday's
// unpaid package and ends by itself with status 0.
#include "PackageTestSupport.h"
#include "support/ProgramRun.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

using CleanUpRun_ = ProgramRunTest;

TEST_F(CleanUpRun_, ModeLCancelsYesterdaysUnpaidPackageAndEndsByItself)
{
    const QDate today = QDate::currentDate();
    for (int slot : {2, 3, 5, 6})
        addBooking(1, "12/12/2099", 100 + slot, "K-ONTEM", "A");
    addBill("K-ONTEM", today.addDays(-1).toString(Qt::ISODate));
    const qint64 todays = addBill("K-HOJE", today.toString(Qt::ISODate));
    faunora::LocalDb::closeAll();

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AL", closedLoopbackUrl("/config.txt")), 0) << output.toStdString();

    EXPECT_EQ(countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA"), 0);
    EXPECT_EQ(countLocal("HISTORICO_CLINICO", "SELECT COUNT(*) FROM VACINAS WHERE VAC_PAGO = 1"), 1);
    EXPECT_EQ(countLocal("HISTORICO_CLINICO", "SELECT VAC_PAGO FROM VACINAS WHERE CODIGO = ?", {todays}), 0);
}

} // namespace
