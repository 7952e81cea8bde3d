// The staff time clock: status turned over, one HORARIOS line, the confirmation and the board.
#include "counter/TimeClock.h"
#include "platform/LocalDb.h"
#include "support/ProgramFolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Runs registerTimeClock against a staff file seeded afresh for each test. A test passes in an ID
// or pattern and a fixed moment, checks the returned event, then reads FUNCIONARIOS and HORARIOS
// back through separate LocalDb objects, so it sees what was stored and not just what was
// reported.
const QDateTime kNow(QDate(2026, 3, 18), QTime(8, 7, 45));

class TimeClock_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalDb db("PONTO_2008");
        // The statuses cover both directions: F clocks in, while T and A clock out. MA01 and MA02
        // share a prefix so that one pattern can match two members.
        const char* members[][4] = {
            {"1", "MARIA APARECIDA", "MA01", "F"}, {"2", "JOAO", "JO02", "T"}, {"3", "ANA", "AN03", "A"},
            {"4", "PEDRO", "MA02", "F"},
        };
        for (const auto& m : members)
            db.execute("INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, ID, STATUS) VALUES (?, ?, ?, ?)",
                       {m[0], m[1], m[2], m[3]});
    }
    static QString status(int cod)
    {
        LocalDb db("PONTO_2008");
        return db.scalar("SELECT STATUS FROM FUNCIONARIOS WHERE COD_FUNC = ?", {cod}).toString();
    }
    static QStringList events()
    {
        LocalDb db("PONTO_2008");
        // The tests compare whole lists, so the row order has to be fixed.
        QSqlQuery q = db.query("SELECT COD_FUNC, NOME_FUNC, DATA, HORA, OPERACAO FROM HORARIOS ORDER BY ID");
        QStringList rows;
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString()}.join('|');
        return rows;
    }
    // Built before SetUp runs and destroyed after the test, so it outlives every LocalDb opened
    // here.
    TempProgramFolder folder;
};

TEST_F(TimeClock_, EntryThenExitOfAMemberWhoIsOut)
{
    // Lower case on purpose: the stored ID is MA01 and must still match.
    TimeClockEvent e = registerTimeClock("ma01", kNow);
    ASSERT_TRUE(e.found);
    EXPECT_EQ(e.operacao, "ENTRADA");
    EXPECT_EQ(status(1), "T");
    // 08:07:45 plus 20 seconds is 08:08:05, so the two rows differ in their minute as well as
    // their operation.
    e = registerTimeClock("MA01", kNow.addSecs(20));
    EXPECT_EQ(e.operacao, "SAIDA");
    EXPECT_EQ(status(1), "F");
    EXPECT_EQ(events(), (QStringList{"1|MARIA APARECIDA|2026-03-18|08:07|E", "1|MARIA APARECIDA|2026-03-18|08:08|S"}));
    EXPECT_EQ(e.message, "MARIA APARECIDA\r\n\r\nPONTO REGISTRADO COM SUCESSO\r\n\r\n           18/03/2026 - 08:08"
                         "\r\n\r\n         OPERAÇÃO: 'SAIDA'");
}

TEST_F(TimeClock_, AnyOtherStatusClocksOutAndPatternsTakeTheFirstMatch)
{
    EXPECT_EQ(registerTimeClock("AN03", kNow).operacao, "SAIDA");
    EXPECT_EQ(status(3), "F");
    // "MA*" matches two members: only the first in table order is clocked.
    registerTimeClock("MA*", kNow);
    EXPECT_EQ(status(1), "T");
    EXPECT_EQ(status(4), "F");
    // Nothing matches (a quote too): nothing changes.
    const int before = events().size();
    EXPECT_FALSE(registerTimeClock("X'Y", kNow).found);
    EXPECT_FALSE(registerTimeClock("ZZ99", kNow).found);
    EXPECT_EQ(events().size(), before);
}

} // namespace
