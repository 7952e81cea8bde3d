// The cashier's run ended while it takes a customer's bills (PAULA, a package bill of R$ 162,00 and a
// consultation of R$ 120,00) with the payment dialog open, in a program instance of its own: a logout
// or a shutdown (SIGTERM, SIGHUP) gives the bills back as CANCELA does; a kill cannot, and the bills
// then read unpaid again to the next run that looks, while a counter that still takes them keeps
// them its own.
#include "ClinicTestSupport.h"

#include "clinic/ClinicCashier.h"
#include "clinic/RECEBIMENTO_VET.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/Outage.h"
#include "support/EndedRun.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramPeer.h"
#include "support/RealEvents.h"
#include "support/ReceiptMoney.h"
#include "support/SilentLink.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QJsonArray>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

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
    static void charge(int code, int pet, const QString& description, double total, const QString& day, const QString& billedBy,
                       const QString& name = "PAULA", const QString& phone = "3333")
    {
        exec("HISTORICO_CLINICO",
             "INSERT INTO VACINAS (CODIGO, PET_CODIGO, CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE, VAC_USUARIO, VAC_DATA, "
             "VAC_HORA, VAC_DESCRICAO, VAC_QTD, VAC_TOTAL, VAC_FATURADO_USUARIO, VAC_PAGO) "
             "VALUES (?, ?, ?, '', ?, '001 - HELENA', ?, '10:00:00', ?, 1, ?, ?, 0)",
             {code, pet, name, phone, day, description, total, billedBy});
    }
    // "VAC_PAGO|taken" of both bills, "taken" being whether a run's mark is on it.
    static QStringList bills()
    {
        LocalDb db("HISTORICO_CLINICO");
        return db.column("SELECT VAC_PAGO || '|' || (IFNULL(VAC_RECEBENDO, '') <> '') FROM VACINAS WHERE CODIGO IN (40, 41) "
                         "ORDER BY CODIGO");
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


// The cashier's run ended after CONFIRMA: PAULA's R$ 282,00 (the package bill of REX, whose two visits
// are in the book, and a consultation), paid in cash at a counter whose earlier receipt (JOANA's R$
// 50,00) left its connection to the server open, as a counter's day goes.
class CashierPaymentRunEnd : public CashierRunEnd {
protected:
    void SetUp() override
    {
        CashierRunEnd::SetUp();
        if (!centralDbAvailable())
            GTEST_SKIP() << "no test database";
        truncateTables({"faunoradb4.recebimentoAntigo", "faunoradb4.cupons"});
        charge(42, 2, "VT VACINA", 50, QDate::currentDate().toString(Qt::ISODate), "003 - DRA HELENA", "JOANA", "4444");
        for (int slot : {102, 103})
            exec("AGENDA_TOSA", "INSERT INTO AGENDA (LOJA, DATA, INDICE, BUSCAR_ENDERECO, PACOTE) VALUES (1, '20/12/2026', ?, ?, 'A')",
                 {slot, packageKey()});
    }
    static QString packageKey() { return QDate::currentDate().toString("dd-MM-yy") + " 14:22:10 48213"; }

    // The receipt's rows in the ledger as "VAC_PAGO|taken|store", the package's visits paid, the
    // central rows and the rows kept in contingency.
    static QString outcome()
    {
        LocalDb ledger("HISTORICO_CLINICO");
        const QStringList bills =
            ledger.column("SELECT VAC_PAGO || '|' || (IFNULL(VAC_RECEBENDO, '') <> '') || '|' || IFNULL(VAC_LOJA, '') "
                          "FROM VACINAS WHERE CODIGO IN (40, 41) ORDER BY CODIGO");
        CentralDb central(testCnStringClientes());
        const QStringList money = central.column("SELECT CONCAT(tipo, ' ', CAST(valor AS DECIMAL(10,2)), ' at ', loja) "
                                                 "FROM recebimentoAntigo WHERE obs = '40, 41, ' ORDER BY tipo");
        const int kept = LocalDb("CADASTRO_97").scalar("SELECT COUNT(*) FROM CONTINGENCIA WHERE instr(SQL, '40, 41, ') > 0").toInt();
        const int visits = LocalDb("AGENDA_TOSA").scalar("SELECT COUNT(*) FROM AGENDA WHERE PACOTE = 'S'").toInt();
        return QString("bills %1; money [%2]; kept %3; visits paid %4").arg(bills.join(' '), money.join(", ")).arg(kept).arg(visits);
    }
    static QStringList messagesOf(ProgramPeer& peer)
    {
        QStringList shown;
        for (const QJsonValue& m : peer.ask("messages").value("messages").toArray())
            shown << m.toString();
        return shown;
    }
    // The summary's line of a customer, double-clicked, and RECEBER: the payment dialog shows.
    static void receive(ProgramPeer& peer, int line, const QString& due)
    {
        peer.askUntil("text lbl_Total", [](const QJsonObject& a) { return a.value("ok").toBool(); });
        peer.ask(QString("dblclick DataGrid1 %1 0").arg(line));
        peer.ask("click cmd_Receber");
        const QJsonObject shown = peer.askUntil("text RECEBIMENTO/TXT_RECEBER", [](const QJsonObject& a) { return a.value("ok").toBool(); });
        EXPECT_EQ(shown.value("text").toString(), due);
    }
    static void typeInto(ProgramPeer& peer, const QString& box, const QString& text)
    {
        peer.ask("click RECEBIMENTO/" + box);
        peer.ask("keys RECEBIMENTO/" + box + " Ctrl+A");
        peer.ask("type RECEBIMENTO/" + box + " " + text);
    }
    // JOANA's bill paid in cash; the code shown is closed.
    static void firstReceipt(ProgramPeer& peer)
    {
        receive(peer, 0, "50,00");
        typeInto(peer, "TXT_DINHEIRO", "50,00");
        peer.ask("click RECEBIMENTO/CMD_CONFIRMA");
        peer.askUntil("keys Recebimento_Codigo Escape", [](const QJsonObject& a) { return a.value("ok").toBool(); });
        EXPECT_TRUE(QTest::qWaitFor([&peer] { return messagesOf(peer).contains("PAGAMENTO REGISTRADO COM SUCESSO"); }, 20000))
            << messagesOf(peer).join("\n").toStdString();
    }
    // The cashier's program instance with its first receipt made and PAULA's payment dialog showing.
    std::unique_ptr<ProgramPeer> cashierAtPaulasPayment(const QMap<QString, QString>& settings, uid_t account = 0)
    {
        auto peer = std::make_unique<ProgramPeer>(QString(), folder.path(), settings, account);
        peer->ask("set Acesso 3 003 - PAULA CAIXA");
        EXPECT_TRUE(peer->ask("open RECEBIMENTO_VET 0 0").value("ok").toBool());
        firstReceipt(*peer);
        receive(*peer, 0, "282,00");
        return peer;
    }
    // Waits for the run's end by `signal` (a logout at its bound, or a kill).
    static void endRun(ProgramPeer& peer, int signal)
    {
        if (signal == SIGKILL) {
            peer.kill();
            return;
        }
        ASSERT_EQ(::kill(pid_t(peer.processId()), signal), 0);
        EXPECT_EQ(peer.endedBySignal(20000), signal);
    }
};

// `A3` → RECEBER VET/TRANSP → PAULA → RECEBER → DINHEIRO 282,00 → CONFIRMA while the server does not
// answer: the payment's insert was sent and waits. The run then ends by a logout (SIGTERM, at its
// bound) or a kill. While the server cannot tell, the next reader leaves the bills taken (neither
// listed nor given back); once it can, they are paid, received at the counter's store with the
// package's visits paid, when the insert reached the server, and unpaid again, listed once more, when
// it never did. Never paid without money, never unpaid with it.
TEST_F(CashierPaymentRunEnd, APaymentCutOffWhileTheServerIsSilentEndsAsItsMoneyMade)
{
    const struct {
        int signal;
        bool landed;
        QString outcome;
        QStringList listed;
    } cases[] = {
        {SIGTERM, true, "bills 1|0|0 1|0|0; money [DINHEIRO 282.00 at 0]; kept 0; visits paid 2", {}},
        {SIGKILL, true, "bills 1|0|0 1|0|0; money [DINHEIRO 282.00 at 0]; kept 0; visits paid 2", {}},
        {SIGTERM, false, "bills 0|0| 0|0|; money []; kept 0; visits paid 0", {"PAULA 3333 282"}},
        {SIGKILL, false, "bills 0|0| 0|0|; money []; kept 0; visits paid 0", {"PAULA 3333 282"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("signal %1, %2").arg(c.signal).arg(c.landed ? "landed" : "never arrived").toStdString());
        exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_PAGO = 0, VAC_RECEBENDO = NULL, VAC_LOJA = NULL");
        exec("AGENDA_TOSA", "UPDATE AGENDA SET PACOTE = 'A'");
        truncateTables({"faunoradb4.recebimentoAntigo"});
        auto link = std::make_unique<PausableServer>();
        if (!link->ready())
            GTEST_SKIP() << "no test server socket to link to";
        // The counter waits for the server's answer as long as a counter does, past a logout's bound.
        auto cashier = cashierAtPaulasPayment({{"FAUNORA_CNSTRING_CLIENTES", link->connectionText(testCnStringClientes())},
                                               {"FAUNORA_DB_ANSWER_WAIT_S", "30"}});
        typeInto(*cashier, "TXT_DINHEIRO", "282,00");
        link->silenceAt("INSERT INTO recebimentoAntigo", 60000);
        cashier->ask("click RECEBIMENTO/CMD_CONFIRMA");
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link->holdsAwaitedStatement(); }, 20000))
            << messagesOf(*cashier).join("\n").toStdString();
        endRun(*cashier, c.signal);
        EXPECT_EQ(bills().join(' ').toStdString(), "1|1 1|1") << "taken under the receipt's key";

        if (&c == cases) { // the reader waits out its connection's time-out: once is enough
            CnStringClientes = link->connectionText(testCnStringClientes());
            EXPECT_EQ(toReceive(), QStringList()) << "nothing is settled while the server cannot tell";
            EXPECT_EQ(bills().join(' ').toStdString(), "1|1 1|1");
        }
        if (c.landed) {
            link->speak();
            EXPECT_TRUE(QTest::qWaitFor([] { return outcome().contains("DINHEIRO"); }, 10000)) << "the insert held never landed";
        }
        link.reset(); // what it still held never reaches the server
        CnStringClientes = testCnStringClientes();
        EXPECT_EQ(toReceive(), c.listed);
        EXPECT_EQ(outcome().toStdString(), c.outcome.toStdString());
    }
}


// `A3` → RECEBER VET/TRANSP → PAULA → RECEBER: the money recorded, a message waits inside the payment
// dialog (the coupon's "Código baixado com sucesso", the notice of rows kept in contingency) when a
// logout ends the run. The receipt is finished, without showing anything: the bills paid and received
// at the store, the package's visits paid, the money once. So too at a counter whose clerk can take no
// mark (the marks' file another clerk's private file).
TEST_F(CashierPaymentRunEnd, ALogoutWhileAMessageWaitsAfterTheMoneyFinishesTheReceipt)
{
    const QString unreachable = QString(testCnStringClientes()).replace(QRegularExpression("Socket=[^;]*"), "Socket=/nonexistent/faunora.sock");
    const struct {
        const char* what;
        const char* waits;
        QMap<QString, QString> settings;
        bool clerkWithoutMark;
        QString outcome;
    } cases[] = {
        {"the coupon's message", "Código baixado com sucesso", {}, false,
         "bills 1|0|0 1|0|0; money [DINHEIRO 262.00 at 0, VALE 20.00 at 0]; kept 0; visits paid 2"},
        {"the contingency notice", "Por instabilidade de sistema", {{"FAUNORA_CNSTRING_CLIENTES", unreachable}}, false,
         "bills 1|0|0 1|0|0; money []; kept 1; visits paid 2"},
        {"the coupon's message, no mark", "Código baixado com sucesso", {}, true,
         "bills 1|0|0 1|0|0; money [DINHEIRO 262.00 at 0, VALE 20.00 at 0]; kept 0; visits paid 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_PAGO = 0, VAC_RECEBENDO = NULL, VAC_LOJA = NULL");
        exec("AGENDA_TOSA", "UPDATE AGENDA SET PACOTE = 'A'");
        exec("CADASTRO_97", "DELETE FROM CONTINGENCIA");
        truncateTables({"faunoradb4.recebimentoAntigo", "faunoradb4.cupons"});
        execClientes("INSERT INTO cupons (cupom, idcampanha, utilizado, Validade, VALOR, TIPO, TEXTO) "
                     "VALUES ('SERV20', 1, 0, CURDATE(), 20, 'SERVICO', 'Vinte reais em servicos')");
        uid_t account = 0;
        if (c.clerkWithoutMark) {
            if (!OrdinaryUser::possible())
                GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
            LocalDb::closeAll();
            ASSERT_TRUE(OrdinaryUser::shareWithShop(folder.path(), true));
            for (const QString& file : QDir(folder.path()).entryList({"*.db"}, QDir::Files))
                ASSERT_TRUE(OrdinaryUser::give(folder.filePath(file), 0, 0664));
            const QString marks = folder.filePath("EXECUCOES.lck");
            QFile(marks).open(QIODevice::WriteOnly);
            ASSERT_TRUE(OrdinaryUser::give(marks, OrdinaryUser::kOtherClerk, 0600));
            account = OrdinaryUser::kClerk;
        }
        auto cashier = cashierAtPaulasPayment(c.settings, account);
        if (QString(c.waits).startsWith("Código")) {
            cashier->ask("click RECEBIMENTO/TXT_CODIGO");
            cashier->ask("type RECEBIMENTO/TXT_CODIGO SERV20");
            cashier->ask("keys RECEBIMENTO/TXT_CODIGO Return");
            EXPECT_EQ(cashier->askUntil("text RECEBIMENTO/TXT_VALE", [](const QJsonObject& a) { return a.value("text") == "20,00"; })
                          .value("text"),
                      "20,00");
        }
        typeInto(*cashier, "TXT_DINHEIRO", QString(c.waits).startsWith("Código") ? "262,00" : "282,00");
        cashier->ask(QString("hold ") + c.waits);
        cashier->ask("click RECEBIMENTO/CMD_CONFIRMA");
        ASSERT_TRUE(QTest::qWaitFor([&cashier] { return cashier->ask("held").value("held").toBool(); }, 20000))
            << messagesOf(*cashier).join("\n").toStdString();
        endRun(*cashier, SIGTERM);
        EXPECT_EQ(outcome().toStdString(), c.outcome.toStdString());
        EXPECT_EQ(toReceive(), QStringList());
    }
}

// `A3` → RECEBER VET/TRANSP while the central server does not answer (paused), with three receipts that
// counters' runs left when they ended after CONFIRMA (ANA's money reached the server, BETO's and
// CAIO's never did): the list shows after one wait at most for the silent server, not one for each
// receipt, and the clerk is told once that bills wait for the server; PAULA's line double-clicked and
// the list opened again wait no more. Those bills stay as they stand, neither given back nor paid.
// Once the server answers again, which the program finds out by itself, each is settled by what its
// receipt recorded.
TEST_F(CashierPaymentRunEnd, ASilentServerCostsTheListOneWaitHoweverManyReceiptsEndedRunsLeft)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    const QString ended = markOfARunThatEnded(folder.path());
    const QStringList customers{"ANA", "BETO", "CAIO"};
    for (int i = 0; i < customers.size(); ++i) {
        charge(60 + i, 3, "VT CONSULTA", 100, QDate::currentDate().toString(Qt::ISODate), "003 - DRA HELENA", customers[i], "5555");
        exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_PAGO = 1, VAC_RECEBENDO = ? WHERE CODIGO = ?",
             {MarcaDeRecebimento{ended, "recibo-" + customers[i], "7"}.texto(), 60 + i});
    }
    moneyOnTheServer("recibo-ANA", 7, "003 - PAULA CAIXA", 100);
    const auto endedRunsBills = [] {
        return LocalDb("HISTORICO_CLINICO")
            .column("SELECT VAC_PAGO || '|' || (IFNULL(VAC_RECEBENDO, '') <> '') || '|' || IFNULL(VAC_LOJA, '') FROM VACINAS "
                    "WHERE CODIGO BETWEEN 60 AND 62 ORDER BY CODIGO")
            .join(' ');
    };
    const auto listed = [](RECEBIMENTO_VET& screen) {
        auto* grid = screen.findChild<QTableWidget*>("DataGrid1");
        QStringList names;
        for (int r = 0; r < grid->rowCount(); ++r)
            names << grid->item(r, 0)->text();
        return names;
    };
    const QString waitNotice = QString::fromUtf8(
        "O SERVIDOR CENTRAL NÃO RESPONDEU: 3 RECEBIMENTO(S) INICIADO(S) EM CAIXAS QUE SE ENCERRARAM AGUARDAM O SERVIDOR PARA "
        "SE SABER SE FORAM PAGOS. AS COBRANÇAS DELES FICAM FORA DA LISTA, COMO ESTÃO, E VOLTAM OU SAEM PAGAS QUANDO O "
        "SERVIDOR RESPONDER.");
    CnStringClientes = link.connectionText(testCnStringClientes());
    link.silence(120000);
    ui.clear();

    QElapsedTimer clock;
    clock.start();
    auto screen = std::make_unique<RECEBIMENTO_VET>();
    const qint64 firstListMs = clock.elapsed();
    EXPECT_LT(firstListMs, 15000) << "more than one wait for the silent server";
    EXPECT_EQ(ui.prompts(), QStringList{waitNotice});
    EXPECT_EQ(listed(*screen), (QStringList{"JOANA", "PAULA"}));
    screen->show();
    auto* grid = screen->findChild<QTableWidget*>("DataGrid1");
    clock.restart();
    doubleClickAt(grid->viewport(), grid->visualItemRect(grid->item(1, 0)).center());
    EXPECT_LT(clock.elapsed(), 1000) << "the double-click waited again (the list waited " << firstListMs << " ms)";
    EXPECT_EQ(screen->findChild<QLabel*>("lbl_Total")->text(), "TOTAL A RECEBER: R$ 282,00");
    EXPECT_EQ(ui.prompts(), QStringList{waitNotice}) << "told once";
    screen.reset();
    clock.restart();
    RECEBIMENTO_VET again;
    EXPECT_LT(clock.elapsed(), 1000) << "the list opened again waited again";
    EXPECT_EQ(endedRunsBills(), "1|1| 1|1| 1|1|") << "neither given back nor paid while the server cannot tell";

    const quint64 reached = centralServerReachedCount();
    link.speak();
    ASSERT_TRUE(QTest::qWaitFor([reached] { return centralServerReachedCount() != reached; }, 20000))
        << "nothing found that the server answers again";
    RECEBIMENTO_VET answered;
    EXPECT_EQ(listed(answered), (QStringList{"BETO", "CAIO", "JOANA", "PAULA"}));
    EXPECT_EQ(endedRunsBills(), "1|0|7 0|0| 0|0|");
}

} // namespace
