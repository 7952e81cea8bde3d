// The counter's coupon status check: used, expired, released, and codes the table does not hold.
#include "core/ProcessContext.h"
#include "counter/CouponCheck.h"
#include "platform/Clock.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// Checks the coupon lookup on two levels: checkCoupon(), which gets the date as an argument and
// returns a result, and ConsultaCupom(), which shows the answer in a message box. Each test fills
// an emptied cupons table with coupon() and fixes the clock on this day, so both levels judge
// validity against the same date. The expiry dates in the tests are chosen around it.
const QDate kToday(2026, 3, 18);

class CouponCheck_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.cupons"});
        // ConsultaCupom() takes no date, so the clock has to be fixed for its results not to
        // depend on the day the tests run.
        setClockForTests(QDateTime(kToday, QTime(15, 30)));
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    // An empty QVariant as validade stores NULL, a coupon without an expiry date. The value 12.5
    // and the type are the same for all coupons.
    static void coupon(const QString& code, int utilizado, const QVariant& validade)
    {
        execClientes("INSERT INTO cupons (cupom, idcampanha, utilizado, Validade, VALOR, TIPO) VALUES (?, 1, ?, ?, 12.5, 'SERVICO')",
                     {code, utilizado, validade});
    }
    // Returns the columns that using a coupon could change as one text, to compare before and
    // after. The date is cast to text in the database, since 0000-00-00 is not a valid QDate and
    // would be lost in conversion.
    static QString row(const QString& code)
    {
        CentralDb db(testCnStringClientes());
        QSqlQuery q = db.query("SELECT enviado, utilizado, CAST(Validade AS CHAR), cpf_utilizado FROM cupons WHERE cupom = ?", {code});
        q.next();
        return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join('|');
    }
};

TEST_F(CouponCheck_, StatusInOrderUsedExpiredReleased)
{
    // Both used and expired: the used status must win. The others test the edges: today is still
    // valid, yesterday is not, no date never expires, and a zero date counts as expired.
    coupon("USADOVENCIDO", 1, "2026-01-01");
    coupon("HOJE", 0, "2026-03-18");
    coupon("ONTEM", 0, "2026-03-17");
    coupon("SEMVALIDADE", 0, QVariant());
    coupon("ZERO", 0, "0000-00-00");
    const struct {
        const char* code;
        const char* status;
    } cases[] = {
        {"USADOVENCIDO", "CUPOM JÁ FOI UTILIZADO"},        {"HOJE", "CUPOM LIBERADO - PRONTO PARA USO"},
        {"ONTEM", "CUPOM VENCIDO - SEM VALOR"},            {"SEMVALIDADE", "CUPOM LIBERADO - PRONTO PARA USO"},
        {"ZERO", "CUPOM VENCIDO - SEM VALOR"},
    };
    for (const auto& c : cases) {
        // Taken before the check, so the comparison below catches any write made by it.
        const QString before = row(c.code);
        const CouponCheckResult r = checkCoupon(c.code, kToday);
        EXPECT_TRUE(r.found) << c.code;
        EXPECT_EQ(r.status, QString::fromUtf8(c.status)) << c.code;
        EXPECT_EQ(row(c.code), before) << "the check writes nothing";
    }
}

TEST_F(CouponCheck_, BoxShowsTheCouponLineByLine)
{
    coupon("K4Q9ZT", 0, "2026-03-20");
    ScriptedUi ui;
    ConsultaCupom("K4Q9ZT");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Status Cupom");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbInformation);
    // The value uses the decimal comma without padding, 12.5 as "12,5", and the date goes from
    // 2026-03-20 to 20/03/2026.
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Status do Cupom\r\nCUPOM LIBERADO - PRONTO PARA USO\r\nVALOR: 12,5\r\n"
                                       "TIPO: SERVICO\r\nVALIDADE: 20/03/2026");
}

TEST_F(CouponCheck_, UnknownEmptyAndQuotedCodesSayNotFound)
{
    // A valid coupon has to be in the table: if the quoted code were pasted into the SQL, its OR
    // condition would match this row and the result would be found.
    coupon("REAL", 0, "2026-03-20");
    ScriptedUi ui;
    for (const QString& code : {QString("NAOEXISTE"), QString(), QString("X' OR '1'='1")}) {
        const CouponCheckResult r = checkCoupon(code, kToday);
        EXPECT_FALSE(r.found) << code.toStdString();
        ConsultaCupom(code);
        EXPECT_EQ(ui.lastPrompt().toStdString(), "CUPOM NÃO ENCONTRADO");
    }
}

} // namespace
