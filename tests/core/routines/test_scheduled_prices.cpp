/*
 * Checks when a changed price takes effect and what is written to schedule it.
 * CalculaInicioVigencia picks the coming Tuesday from the clock, and AgendaAlteracaoPreco uses
 * that day when the first day asked for has passed. A definitive change leaves one row in
 * PrecosLog; a temporary one adds a second row that undoes it and, if asked, a promotion. Refused
 * input is reported in a message box, while a database failure reaches the caller as an exception;
 * neither leaves rows behind.
 */
#include "core/routines/ScheduledPrices.h"

#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// The week of Sunday 2024-03-10; the Tuesday after it is 2024-03-12, the next one 2024-03-19.
QDateTime momento(int dia, int hora, int minuto = 0) { return QDateTime(QDate(2024, 3, dia), QTime(hora, minuto)); }

TEST(CalculaInicioVigencia, TheComingTuesdayByWeekdayAndHour)
{
    struct Caso {
        QDateTime agora;
        QDate inicio;
    };
    // Monday at 14:00 is the turning point: until 13:59 the next day is still chosen, from then on
    // the Tuesday a week later. A Tuesday gives the following one at any hour, so the 12th leads
    // to the 19th.
    const Caso casos[] = {
        {momento(10, 0), QDate(2024, 3, 12)},      {momento(10, 23, 59), QDate(2024, 3, 12)}, // Sunday
        {momento(11, 0), QDate(2024, 3, 12)},      {momento(11, 13, 59), QDate(2024, 3, 12)}, // Monday morning
        {momento(11, 14, 0), QDate(2024, 3, 19)},  {momento(11, 23, 59), QDate(2024, 3, 19)}, // Monday from 14:00
        {momento(12, 0), QDate(2024, 3, 19)},      {momento(12, 15), QDate(2024, 3, 19)},     // Tuesday: never today
        {momento(13, 9), QDate(2024, 3, 19)},      {momento(14, 16), QDate(2024, 3, 19)},
        {momento(15, 14), QDate(2024, 3, 19)},     {momento(16, 20), QDate(2024, 3, 19)},
    };
    for (const Caso& c : casos) {
        setClockForTests(c.agora);
        EXPECT_EQ(CalculaInicioVigencia(), c.inicio) << c.agora.toString(Qt::ISODate).toStdString();
    }
    // This test has no fixture to put the clock back, so it does so itself.
    resetClockForTests();
}

// A row of PrecosLog as text. The fields ending in De hold the present class and price, those
// ending in Para the new ones; their order must follow the list built in log().
struct LinhaLog {
    QString produto, classeDe, classePara, precoDe, precoPara, dia, sincronia;
};

// Gives each test one product, 321, empty log and promotion tables, and the clock on Wednesday
// 2024-03-13 at 9:00, for which the automatic day is the 19th.
class AgendaAlteracaoPrecoTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.PrecosLog", "faunoradb2.promocoes", "faunoradb2.produtos"});
        // The stored price, 1234.5, differs from the prices the tests pass, so a promotion shows
        // which of them it took.
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco) VALUES (321, '789321', 'RACAO GATO 1KG', 1234.5)");
        setClockForTests(momento(13, 9)); // Wednesday
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    // Reads the log in order of insertion and checks on the way that each row was modified after
    // its last synchronisation. A connection of its own sees only what was committed.
    static QList<LinhaLog> log()
    {
        CentralDb db(testCnStringProdutos());
        QSqlQuery q = db.query("SELECT idProduto, Config4Atual, Config4Novo, CAST(PrecoAtual AS CHAR),"
                               " CAST(PrecoNovo AS CHAR), DataVigencia, DataSincronia, DataModificacao > DataSincronia"
                               " FROM PrecosLog ORDER BY idPrecosLog");
        QList<LinhaLog> linhas;
        while (q.next()) {
            // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used
            // in a method that returns a list.
            EXPECT_EQ(q.value(7).toInt(), 1) << "row waits for the batch robot";
            linhas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).toDate().toString(Qt::ISODate),
                           q.value(6).toDateTime().toString("yyyy-MM-dd hh:mm:ss")});
        }
        return linhas;
    }
    static int promocoes()
    {
        CentralDb db(testCnStringProdutos());
        return db.scalar("SELECT count(*) FROM promocoes").toInt();
    }
};

TEST_F(AgendaAlteracaoPrecoTest, DefinitiveChangeIsOneRowOnTheMovedFirstDay)
{
    ScriptedUi ui;
    QDate primeiro(2000, 1, 1);
    // The last day equals the first day as it was passed, which makes the change definitive
    // although the first day then moves to the 19th. No promotion is written, even with the last
    // argument true.
    EXPECT_TRUE(AgendaAlteracaoPreco("321", "RACAO-00", "RACAO-05", "12,50", "9,90", primeiro, QDate(2000, 1, 1), true));
    EXPECT_EQ(primeiro, QDate(2024, 3, 19)); // the caller sees the day used
    const QList<LinhaLog> linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].produto, "321");
    EXPECT_EQ(linhas[0].classeDe, "RACAO-00");
    EXPECT_EQ(linhas[0].classePara, "RACAO-05");
    EXPECT_EQ(linhas[0].precoDe, "12.50");
    EXPECT_EQ(linhas[0].precoPara, "9.90");
    EXPECT_EQ(linhas[0].dia, "2024-03-19");
    EXPECT_EQ(linhas[0].sincronia, "2000-01-01 00:00:00");
    EXPECT_EQ(promocoes(), 0);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(AgendaAlteracaoPrecoTest, FirstDayOfTodayStaysAndLastDayEqualToItIsDefinitive)
{
    // On both days the automatic choice would be the 19th, yet today, when asked for, is kept as
    // it is.
    for (const QDateTime& agora : {momento(12, 9), momento(11, 15)}) { // Tuesday; Monday afternoon
        // Each round expects exactly one row, so the row of the round before has to go.
        truncateTables({"faunoradb2.PrecosLog"});
        setClockForTests(agora);
        QDate primeiro = agora.date();
        EXPECT_TRUE(AgendaAlteracaoPreco("321", "A", "B", 10, 9, primeiro, agora.date(), true));
        EXPECT_EQ(primeiro, agora.date());
        const QList<LinhaLog> linhas = log();
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas[0].dia, agora.date().toString(Qt::ISODate));
        EXPECT_EQ(linhas[0].precoDe, "10.00");
    }
    EXPECT_EQ(promocoes(), 0);
}

TEST_F(AgendaAlteracaoPrecoTest, TemporaryChangeHasItsReturnRowAndOptionalPromotion)
{
    QDate primeiro(2024, 3, 20);
    // The second row swaps classes and prices and takes effect on the last day, so 9,90 goes back
    // to 12,50 on the 31st. The last argument is false, so there is no promotion.
    EXPECT_TRUE(AgendaAlteracaoPreco("321", "RACAO-00", "RACAO-05", "12,50", "9,90", primeiro, QDate(2024, 3, 31), false));
    QList<LinhaLog> linhas = log();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[1].classeDe, "RACAO-05");
    EXPECT_EQ(linhas[1].classePara, "RACAO-00");
    EXPECT_EQ(linhas[1].precoDe, "9.90");
    EXPECT_EQ(linhas[1].precoPara, "12.50");
    EXPECT_EQ(linhas[1].dia, "2024-03-31");
    EXPECT_EQ(promocoes(), 0);

    // The first day is set back to a past date, so this call moves it to the 19th, which the
    // promotion must use as its start.
    primeiro = QDate(2000, 1, 1);
    EXPECT_TRUE(AgendaAlteracaoPreco("321", "RACAO-00", "RACAO-05", "12,50", "9,90", primeiro, QDate(2024, 3, 31), true));
    // Two rows from each of the two calls.
    EXPECT_EQ(log().size(), 4);
    CentralDb db(testCnStringProdutos());
    QSqlQuery q = db.query("SELECT CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal,"
                           " Exibe, imagem, loja, Cartaz FROM promocoes");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "321");
    EXPECT_EQ(q.value(1).toString(), "RACAO GATO 1KG");
    EXPECT_EQ(q.value(2).toString(), "FIDELIDADE");
    // This is the price stored with the product, not the 12,50 passed as the present price.
    EXPECT_EQ(q.value(3).toString(), "1234,50"); // the comma form of every price kept as text
    // One cent above the new price of 9,90.
    EXPECT_EQ(q.value(4).toString(), "9,91");
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_EQ(q.value(6).toDate(), QDate(2024, 3, 19));
    EXPECT_EQ(q.value(7).toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(q.value(8).toInt(), 1);
    EXPECT_EQ(q.value(9).toInt(), 0);
    EXPECT_EQ(q.value(10).toString(), "00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,"
                                      "27,28,29,30");
    EXPECT_EQ(q.value(11).toInt(), 0);
    // The second call wrote a single promotion.
    EXPECT_FALSE(q.next());
}

TEST_F(AgendaAlteracaoPrecoTest, TemporaryChangeEndingBeforeItsMovedFirstDayIsRefused)
{
    // The first day moves to the 19th, so the last day is compared with that and not with the day
    // passed in. The three cases end the day before it, on it and long before it.
    for (const QDate& ultimo : {QDate(2024, 3, 18), QDate(2024, 3, 19), QDate(2023, 1, 1)}) {
        ScriptedUi ui;
        QDate primeiro(2000, 1, 1);
        EXPECT_FALSE(AgendaAlteracaoPreco("321", "A", "B", "10", "9", primeiro, ultimo, true));
        // A refusal leaves the caller's day untouched; it is moved only when the change is
        // scheduled.
        EXPECT_EQ(primeiro, QDate(2000, 1, 1));
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_TRUE(ui.lastPrompt().contains("19/03/2024")) << ui.lastPrompt().toStdString();
        // A last day equal to the start is not "before" it: the message says it does not end after it.
        EXPECT_TRUE(ui.lastPrompt().contains("sem passar do início")) << ui.lastPrompt().toStdString();
        EXPECT_FALSE(ui.lastPrompt().contains("antes do início")) << ui.lastPrompt().toStdString();
    }
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(promocoes(), 0);
}

TEST_F(AgendaAlteracaoPrecoTest, BadPriceIsRefusedWithAMessage)
{
    ScriptedUi ui;
    QDate primeiro(2024, 3, 20);
    // The four refusals cover a word, a comma ahead of the point, "nan", and a number too large
    // for its column. Both the present and the new price are checked.
    EXPECT_FALSE(AgendaAlteracaoPreco("321", "A", "B", "10", "nove", primeiro, QDate(2024, 3, 30), false));
    EXPECT_FALSE(AgendaAlteracaoPreco("321", "A", "B", "1,234.50", "9", primeiro, QDate(2024, 3, 30), false));
    EXPECT_FALSE(AgendaAlteracaoPreco("321", "A", "B", "10", "nan", primeiro, QDate(2024, 3, 30), false));
    EXPECT_FALSE(AgendaAlteracaoPreco("321", "A", "B", "10", "99999999999", primeiro, QDate(2024, 3, 30), false));
    // The last message names the price at fault and the limit it passed, instead of saying that it
    // is no number.
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("Preço novo: valor acima do limite"));
    EXPECT_EQ(ui.msgBoxes().size(), 4);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(AgendaAlteracaoPrecoTest, FailingPromotionLeavesNoOneWayChange)
{
    // A product that does not exist has no description for its promotion: the insert fails.
    QDate primeiro(2024, 3, 20);
    // The promotion is part of the same unit of work as the log rows. If they stayed without it,
    // the price would change with no promotion to go with it, so its failure must undo them too.
    EXPECT_THROW(AgendaAlteracaoPreco("999", "A", "B", "10", "9", primeiro, QDate(2024, 3, 30), true), DbError);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(promocoes(), 0);
}

} // namespace
