// The cashier's run ended while it takes a customer's bills (PAULA, a package bill of R$ 162,00 and a
// consultation of R$ 120,00) with the payment dialog open, in a program instance of its own: a logout
// or a shutdown (SIGTERM, SIGHUP) gives the bills back as CANCELA does; a kill cannot, and the bills
// then read unpaid again to the next run that looks, while a counter that still takes them keeps
// them its own.
#include "ClinicTestSupport.h"

#include "clinic/ClinicCashier.h"
#include "platform/Clock.h"
#include "support/ProgramPeer.h"

#include <QJsonArray>
#include <csignal>

using namespace faunora;
using namespace faunora::test;

namespace {

class CashierRunEnd : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        resetClockForTests(); // the instance's day is the computer's
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString key = QDate::currentDate().toString("dd-MM-yy") + " 14:22:10 48213";
        charge(40, -1, "PACOTE BANHO/TOSA/TRANSP", 162, today, key);
        charge(41, 1, "VT CONSULTA", 120, today, "003 - DRA HELENA");
    }
    static void charge(int code, int pet, const QString& description, double total, const QString& day, const QString& billedBy)
    {
        exec("HISTORICO_CLINICO",
             "INSERT INTO VACINAS (CODIGO, PET_CODIGO, CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE, VAC_USUARIO, VAC_DATA, "
             "VAC_HORA, VAC_DESCRICAO, VAC_QTD, VAC_TOTAL, VAC_FATURADO_USUARIO, VAC_PAGO) "
             "VALUES (?, ?, 'PAULA', '', '3333', '001 - HELENA', ?, '10:00:00', ?, 1, ?, ?, 0)",
             {code, pet, day, description, total, billedBy});
    }
    // "VAC_PAGO|taken" of both bills, "taken" being whether a run's mark is on it.
    static QStringList bills()
    {
        LocalDb db("HISTORICO_CLINICO");
        return db.column("SELECT VAC_PAGO || '|' || (IFNULL(VAC_RECEBENDO, '') <> '') FROM VACINAS ORDER BY CODIGO");
    }
    static QStringList toReceive()
    {
        QStringList lines;
        for (const LinhaAReceber& l : contasAReceber(QDate::currentDate()))
            lines << QString("%1 %2 %3").arg(l.nome, l.telefone).arg(l.total);
        return lines;
    }
    // A program instance of the cashier, A Receber open: PAULA's line double-clicked, RECEBER clicked,
    // and the payment dialog waiting for the clerk.
    std::unique_ptr<ProgramPeer> cashierTakingPaula()
    {
        auto peer = std::make_unique<ProgramPeer>(QString(), folder.path());
        peer->ask("set Acesso 3 001 - HELENA");
        EXPECT_TRUE(peer->ask("open RECEBIMENTO_VET 0 0").value("ok").toBool());
        peer->ask("dblclick DataGrid1 0 0");
        peer->askUntil("text lbl_Total", [](const QJsonObject& a) { return a.value("ok").toBool(); });
        peer->ask("click cmd_Receber");
        const QJsonObject due = peer->askUntil("text RECEBIMENTO/TXT_RECEBER", [](const QJsonObject& a) { return a.value("ok").toBool(); });
        EXPECT_EQ(due.value("text").toString(), "282,00");
        return peer;
    }
};

// SIGTERM (a shutdown) and SIGHUP (a logout) with the payment dialog open: the run ends by that signal,
// and both bills are unpaid again, listed in A Receber.
TEST_F(CashierRunEnd, ALogoutOrAShutdownGivesTheBillsBackAsCancelDoes)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        auto cashier = cashierTakingPaula();
        ASSERT_EQ(bills(), (QStringList{"1|1", "1|1"})) << "taken as the dialog opened";
        ASSERT_EQ(::kill(pid_t(cashier->processId()), signal), 0);
        EXPECT_EQ(cashier->endedBySignal(), signal);
        EXPECT_EQ(bills(), (QStringList{"0|0", "0|0"}));
        EXPECT_EQ(toReceive(), QStringList{"PAULA 3333 282"});
    }
}

// A kill with the dialog open leaves the bills taken; the next run that lists A Receber finds that the
// run which took them has ended and lists them unpaid. While a counter's run that took them lives,
// they are its own: not listed, and no other counter takes them.
TEST_F(CashierRunEnd, BillsAKilledRunTookReadUnpaidAgainAndOnlyThen)
{
    const QList<CobrancaAReceber> shown = cobrancasDoCliente("PAULA", "");
    ASSERT_EQ(shown.size(), 2);
    auto cashier = cashierTakingPaula();
    EXPECT_TRUE(toReceive().isEmpty()) << "another counter is taking them";
    EXPECT_FALSE(recebeCobrancas(shown, QStringLiteral("7")).has_value()) << "and no one else takes them";
    EXPECT_EQ(bills(), (QStringList{"1|1", "1|1"}));

    cashier->kill();
    EXPECT_EQ(bills(), (QStringList{"1|1", "1|1"})) << "a kill gives nothing back";
    EXPECT_EQ(toReceive(), QStringList{"PAULA 3333 282"});
    EXPECT_EQ(bills(), (QStringList{"0|0", "0|0"}));
    EXPECT_TRUE(recebeCobrancas(cobrancasDoCliente("PAULA", ""), QString()).has_value()) << "taken once, by this counter";
}

} // namespace
