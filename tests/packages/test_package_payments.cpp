// After the sale: the grooming book's payment check of a package, and the clean-up of the packages
// left unpaid after the day of sale.
#include "PackageTestSupport.h"
#include "PaymentTestSupport.h"
#include "core/routines/BillsInPayment.h"
#include "core/startup/EndRun.h"
#include "packages/Form_LimpaPacotes.h"
#include "packages/Form_VerificaPgto.h"
#include "packages/PackagePayments.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "core/staff/OtherComputer.h"
#include "platform/DbError.h"
#include "support/EndedRun.h"
#include "support/OrdinaryUser.h"
#include "support/ReceiptMoney.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/TwoComputers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace faunora {
void registerScreens_packages();
}

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kKey = "04-03-24 10:00:00 48216";
const QString kPaymentDay = "12/03/2024";

class PackagePayments_ : public ::testing::Test {
protected:
    void SetUp() override { setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(6, 0))); }
    void TearDown() override { resetClockForTests(); }

    // Four visits of the package on its days, plus a single booking of the same book.
    void addPackage(const QString& key)
    {
        for (int slot : {2, 3, 5, 6})
            addBooking(6, kPaymentDay, 100 + slot, key, "A");
    }
    int visits(const QString& key, const QString& state = "%")
    {
        return countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA WHERE BUSCAR_ENDERECO = ? AND PACOTE LIKE ?",
                          {key, state});
    }
    QVariantMap bill(qint64 code)
    {
        return localRow("HISTORICO_CLINICO", "SELECT VAC_PAGO, VAC_OBS FROM VACINAS WHERE CODIGO = ?", {code});
    }

    TempProgramFolder folder;
    ScriptedUi ui;
};

// The detail screen of a visit, as far as the check reads and writes it.
std::unique_ptr<QWidget> detailShowing(const QString& key)
{
    auto detail = std::make_unique<QWidget>();
    detail->setObjectName("Form3");
    auto* code = new QLineEdit(key, detail.get());
    code->setObjectName("txt_CodigoPacote");
    auto* state = new QLineEdit("A", detail.get());
    state->setObjectName("txt_PACOTE");
    return detail;
}

// A bill a counter is taking now, or one a run that has ended took (a kill, a power cut), has no money
// recorded: the check never confirms it.
TEST_F(PackagePayments_, ThePaymentCheckMarksThePackagePaidOnlyWhenTheBillIs)
{
    enum Taken { No, ByALiveRun, ByARunThatEnded };
    struct Case {
        const char* key;
        bool billed, paid;
        const char* message; // empty: none
        const char* box;
        int visitsPaid;
        Taken taken = No;
    };
    const Case cases[] = {
        {"K-PAGO 1", true, true, "PAGAMENTO CONFIRMADO COM SUCESSO!", "S", 4},
        {"K-ABERTO 2", true, false, "PAGAMENTO NÃO ENCONTRADO!", "A", 0},
        {"K-SEM-FATURA 3", false, false, "", "A", 0},
        {" ", true, true, "", "A", 0}, // a blank key names no package
        {"K-NO-CAIXA 4", true, true, "PAGAMENTO NÃO ENCONTRADO!", "A", 0, ByALiveRun},
        {"K-CAIXA-ENCERRADO 5", true, true, "PAGAMENTO NÃO ENCONTRADO!", "A", 0, ByARunThatEnded},
    };
    RunHoldingAMark counter(folder.path());
    const QString ended = markOfARunThatEnded(folder.path());
    for (const Case& c : cases) {
        addPackage(c.key);
        if (c.taken != No)
            addBillTakenBy(c.taken == ByALiveRun ? counter.mark() : ended, c.key, "2024-03-04");
        else if (c.billed)
            addBill(c.key, "2024-03-04", c.paid);
        ui.clear();
        const auto detail = detailShowing(c.key);
        Form_VerificaPgto check;
        check.verifica();
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(c.message)) << c.key;
        EXPECT_EQ(detail->findChild<QLineEdit*>("txt_PACOTE")->text(), c.box) << c.key;
        EXPECT_EQ(visits(c.key, "S"), c.visitsPaid) << c.key;
    }
    // Single bookings carry a blank key: the blank case touched none of them.
    EXPECT_EQ(countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA WHERE PACOTE = 'S'"), 4);
}

// A store's ledger of an earlier version (no marks of bills being taken), another clerk's file this
// clerk may only read: the check reads it as before and confirms the paid package.
TEST_F(PackagePayments_, ThePaymentCheckReadsAStoresOlderLedgerThisClerkMayOnlyRead)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    addPackage("K-PAGO 1");
    addBill("K-PAGO 1", "2024-03-04", true);
    {
        LocalDb ledger("HISTORICO_CLINICO");
        ledger.execute("DROP INDEX ix_VACINAS_RECEBENDO");
        ledger.execute("ALTER TABLE VACINAS DROP COLUMN VAC_RECEBENDO");
    }
    LocalDb::closeAll();
    ASSERT_TRUE(OrdinaryUser::shareWithShop(folder.path()));
    ASSERT_TRUE(OrdinaryUser::give(folder.filePath("HISTORICO_CLINICO.db"), OrdinaryUser::kOtherClerk, 0644));
    ASSERT_TRUE(OrdinaryUser::give(folder.filePath("AGENDA_TOSA.db"), 0, 0664));
    const OrdinaryUser clerk(OrdinaryUser::kClerk);
    const auto detail = detailShowing("K-PAGO 1");
    Form_VerificaPgto check;
    check.verifica();
    EXPECT_EQ(ui.lastPrompt(), "PAGAMENTO CONFIRMADO COM SUCESSO!");
    EXPECT_EQ(detail->findChild<QLineEdit*>("txt_PACOTE")->text(), "S");
    EXPECT_EQ(visits("K-PAGO 1", "S"), 4);
}

TEST_F(PackagePayments_, TheCheckRunsWhenItOpensAndClosesItself)
{
    registerScreens_packages();
    addPackage(kKey);
    addBill(kKey, "2024-03-04", true);
    const auto detail = detailShowing(kKey);
    openScreenModal("Form_VerificaPgto", detail.get());
    EXPECT_EQ(ui.prompts(), QStringList{"PAGAMENTO CONFIRMADO COM SUCESSO!"});
    EXPECT_EQ(visits(kKey, "S"), 4);
}

TEST_F(PackagePayments_, TheCleanUpCancelsOnlyPackageBillsUnpaidAfterTheDayOfSale)
{
    addPackage("K-ONTEM");
    const qint64 yesterday = addBill("K-ONTEM", "2024-03-04");
    addPackage("K-HOJE");
    const qint64 today = addBill("K-HOJE", "2024-03-05");
    addPackage("K-PAGO");
    const qint64 paid = addBill("K-PAGO", "2024-02-01", true);
    const qint64 blank = addBill(" ", "2024-03-01");
    addBooking(6, kPaymentDay, 110); // single bookings carry a blank key
    const qint64 clinic = addBill("001 - HELENA", "2024-02-20", false, "PACOTERO DA SILVA", 12, "VT0101");
    const qint64 lookalike = addBill("K-NOME", "2024-02-20", false, "CLIENTE DO PACOTE - REX", -1);

    EXPECT_EQ(LimpaPacotes(Hoje()), 2);

    EXPECT_EQ(bill(yesterday), (QVariantMap{{"VAC_PAGO", 1}, {"VAC_OBS", "PACOTE CANCELADO POR FALTA DE PGTO"}}));
    EXPECT_EQ(visits("K-ONTEM"), 0);
    EXPECT_EQ(bill(blank).value("VAC_PAGO").toInt(), 1);
    for (qint64 untouched : {today, clinic, lookalike})
        EXPECT_EQ(bill(untouched).value("VAC_PAGO").toInt(), 0) << untouched;
    EXPECT_TRUE(bill(paid).value("VAC_OBS").isNull());
    EXPECT_EQ(visits("K-HOJE"), 4);
    EXPECT_EQ(visits("K-PAGO"), 4);
    EXPECT_EQ(visits(" "), 1);

    EXPECT_EQ(LimpaPacotes(Hoje()), 0) << "a cancelled bill is done with";
}

// A counter takes the bill's payment as the clean-up runs: its claim (paid, while still unpaid) is
// written and not yet committed when the clean-up lists the bill. The clean-up's own claim waits for
// it, finds the bill paid and leaves the package whole: the visits stay, and the bill is not stamped.
TEST_F(PackagePayments_, TheCleanUpLeavesTheBillACounterIsTakingAndItsVisits)
{
    addPackage(kKey);
    const qint64 code = addBill(kKey, "2024-03-04");
    OtherComputer counter;
    counter.hold("HISTORICO_CLINICO", {{"UPDATE VACINAS SET VAC_PAGO = 1 WHERE CODIGO = ? AND VAC_PAGO = 0", {code}},
                                       {"UPDATE VACINAS SET VAC_LOJA = '6' WHERE CODIGO = ?", {code}}});
    EXPECT_EQ(LimpaPacotes(Hoje()), 0);
    counter.finish();
    EXPECT_EQ(bill(code).value("VAC_PAGO").toInt(), 1);
    EXPECT_TRUE(bill(code).value("VAC_OBS").isNull());
    EXPECT_EQ(visits(kKey), 4);
}

// The clean-up and a counter's claim of the same bill released at the same moment, round after round:
// one of them takes it, never both. The counter's bill keeps its visits; the clean-up's bill is
// cancelled with its visits gone.
TEST_F(PackagePayments_, TheCleanUpAndACounterAtTheSameMomentTakeTheBillOnce)
{
    int counterWon = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const QString key = QString("K-%1").arg(round);
        addPackage(key);
        const qint64 code = addBill(key, "2024-03-04");
        int cancelled = -1, claimed = -1;
        atTheSameMoment([&](int computer) {
            if (computer == 0) {
                cancelled = LimpaPacotes(Hoje());
                return;
            }
            LocalDb db("HISTORICO_CLINICO");
            Transaction t(db);
            claimed = db.execute("UPDATE VACINAS SET VAC_PAGO = 1 WHERE CODIGO = ? AND VAC_PAGO = 0", {code});
            if (claimed == 1)
                db.execute("UPDATE VACINAS SET VAC_LOJA = '6' WHERE CODIGO = ?", {code});
            t.commit();
        });
        ASSERT_EQ(cancelled + claimed, 1);
        counterWon += claimed;
        EXPECT_EQ(bill(code).value("VAC_PAGO").toInt(), 1);
        EXPECT_EQ(bill(code).value("VAC_OBS").toString(), claimed == 1 ? "" : kPacoteCancelado);
        EXPECT_EQ(visits(key), claimed == 1 ? 4 : 0);
    }
    std::cout << "the counter took " << counterWon << " of 20 bills\n";
}

// The bill and its visits change together: a delete of the visits that fails leaves the bill unpaid
// too, for the next run, which cancels both.
TEST_F(PackagePayments_, TheCleanUpCancelsABillAndDeletesItsVisitsTogetherOrNeither)
{
    addPackage(kKey);
    const qint64 code = addBill(kKey, "2024-03-04");
    LocalDb("AGENDA_TOSA").execute("CREATE TRIGGER falha BEFORE DELETE ON AGENDA BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    EXPECT_THROW(LimpaPacotes(Hoje()), DbError);
    EXPECT_EQ(bill(code).value("VAC_PAGO").toInt(), 0);
    EXPECT_EQ(visits(kKey), 4);
    LocalDb("AGENDA_TOSA").execute("DROP TRIGGER falha");
    EXPECT_EQ(LimpaPacotes(Hoje()), 1);
    EXPECT_EQ(bill(code).value("VAC_OBS").toString(), kPacoteCancelado);
    EXPECT_EQ(visits(kKey), 0);
}

// The run has no cancel: the close box in its three seconds leaves the window open for the clean-up.
TEST_F(PackagePayments_, TheCleanUpScreenRunsOnItsButtonOrAfterThreeSecondsAndEndsTheRun)
{
    bool ended = false;
    setEndRunHookForTests([&ended] { ended = true; });
    addPackage("K-ONTEM");
    addBill("K-ONTEM", "2024-03-04");
    {
        Form_LimpaPacotes screen;
        auto* timer = screen.findChild<QTimer*>("Timer1");
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 3000);
        screen.findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(visits("K-ONTEM"), 0);
    }
    ended = false;
    {
        Form_LimpaPacotes screen;
        screen.show();
        screen.windowHandle()->close(); // what the close box asks of the window
        EXPECT_TRUE(screen.isVisible());
        screen.findChild<QTimer*>("Timer1")->start(0);
        QElapsedTimer waited;
        waited.start();
        while (!ended && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(ended);
    }
    setEndRunHookForTests(nullptr);
}

// What a run that ended part-way (a kill, a power cut) left, the clean-up sets right: a bill of
// yesterday taken for payment by that run is cancelled as an unpaid one is, one of today is unpaid
// again, and a package whose bill never came goes once its day of sale is past. A bill a counter is
// taking now, a package of today (its sale may still be open), a paid package's visits and single
// bookings stay.
TEST_F(PackagePayments_, TheCleanUpSetsRightWhatARunThatEndedLeft)
{
    RunHoldingAMark counter(folder.path());
    const QString ended = markOfARunThatEnded(folder.path());
    addPackage("K-ENCERRADO-ONTEM");
    const qint64 endedYesterday = addBillTakenBy(ended, "K-ENCERRADO-ONTEM", "2024-03-04");
    addPackage("K-ENCERRADO-HOJE");
    const qint64 endedToday = addBillTakenBy(ended, "K-ENCERRADO-HOJE", "2024-03-05");
    addPackage("K-NO-CAIXA");
    const qint64 beingTaken = addBillTakenBy(counter.mark(), "K-NO-CAIXA", "2024-03-04");
    const struct {
        const char* key;
        const char* state;
        const char* booked;
        int left;
    } unbilled[] = {
        {"K-SEM-FATURA", "A", "2024-03-04", 0},
        {"K-SEM-FATURA-ANTIGO", "A", "2024-01-10", 0},
        {"K-SEM-FATURA-HOJE", "A", "2024-03-05", 4},
        {"K-PAGO-SEM-FATURA", "S", "2024-03-04", 4},
        {" ", "N", "2024-03-04", 4}, // single bookings carry a blank key
        {"K-DATA-ANTIGA", "A", "04/03/2024", 4}, // a booking day not in the program's own form
    };
    for (const auto& u : unbilled)
        for (int slot : {2, 3, 5, 6})
            addBooking(6, kPaymentDay, 100 + slot, u.key, u.state, u.booked);

    EXPECT_EQ(LimpaPacotes(Hoje()), 1);

    EXPECT_EQ(bill(endedYesterday), (QVariantMap{{"VAC_PAGO", 1}, {"VAC_OBS", "PACOTE CANCELADO POR FALTA DE PGTO"}}));
    EXPECT_EQ(visits("K-ENCERRADO-ONTEM"), 0);
    EXPECT_EQ(localRow("HISTORICO_CLINICO", "SELECT VAC_PAGO, IFNULL(VAC_RECEBENDO, '-') AS MARCA FROM VACINAS WHERE CODIGO = ?", {endedToday}),
              (QVariantMap{{"VAC_PAGO", 0}, {"MARCA", "-"}}));
    EXPECT_EQ(visits("K-ENCERRADO-HOJE"), 4);
    EXPECT_EQ(localRow("HISTORICO_CLINICO", "SELECT VAC_PAGO, IFNULL(VAC_RECEBENDO, '-') AS MARCA FROM VACINAS WHERE CODIGO = ?", {beingTaken}),
              (QVariantMap{{"VAC_PAGO", 1}, {"MARCA", counter.mark()}}));
    EXPECT_EQ(visits("K-NO-CAIXA"), 4);
    for (const auto& u : unbilled)
        EXPECT_EQ(visits(u.key), u.left) << u.key;
}

TEST_F(PackagePayments_, TheDemoPackageOfYesterdayGoesAndTodaysStays)
{
    TempProgramFolder::loadDemoRows("AGENDA_TOSA");
    TempProgramFolder::loadDemoRows("HISTORICO_CLINICO");
    const auto packageVisits = [] {
        return countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA WHERE PACOTE = 'A' AND BUSCAR_ENDERECO <> ' '");
    };
    ASSERT_EQ(packageVisits(), 8);
    EXPECT_EQ(LimpaPacotes(QDate::currentDate()), 1);
    EXPECT_EQ(packageVisits(), 4);
    EXPECT_EQ(countLocal("HISTORICO_CLINICO", "SELECT COUNT(*) FROM VACINAS WHERE VAC_OBS = ?", {kPacoteCancelado}), 1);
}


// A counter's run that ended (a kill, a power cut) after its payment dialog sent the money of bills it
// took: the next reader settles each bill by what its receipt recorded under the receipt's key. Money
// on the server or kept in contingency: the bill is paid, received at the run's store, its package's
// visits paid. None: unpaid again. While the server cannot be asked, a bill whose money could only be
// there stays taken; a bill a live run is taking stays its own.
class BillsOfEndedRuns_ : public PaymentDbTest {
protected:
    qint64 billSentBy(const QString& mark, const QString& key)
    {
        for (int slot : {2, 3})
            addBooking(6, kPaymentDay, 100 + slot, key, "A");
        return addBillTakenBy(MarcaDeRecebimento{mark, "recibo-" + key, "7"}.texto(), key, "2026-03-15");
    }
    static QString state(qint64 code, const QString& key)
    {
        const QVariantMap bill = localRow("HISTORICO_CLINICO",
                                          "SELECT VAC_PAGO || '|' || IFNULL(VAC_RECEBENDO, '') || '|' || IFNULL(VAC_LOJA, '') "
                                          "AS S FROM VACINAS WHERE CODIGO = ?",
                                          {code});
        const int paidVisits = countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA WHERE BUSCAR_ENDERECO = ? AND PACOTE = 'S'", {key});
        return bill.value("S").toString().replace(QRegularExpression("\\|[0-9]+\\|recibo-[^|]*\\|7\\|"), "|taken|")
               + QString(" visits paid %1").arg(paidVisits);
    }
};

TEST_F(BillsOfEndedRuns_, AreSettledByWhatTheirReceiptRecorded)
{
    const QString programFolder = QFileInfo(LocalDb::pathOf("HISTORICO_CLINICO")).absolutePath();
    RunHoldingAMark counter(programFolder);
    const QString ended = markOfARunThatEnded(programFolder);
    moneyOnTheServer("recibo-K-SERVIDOR", 7, "003 - PAULA CAIXA", 180);
    moneyKeptInContingency("recibo-K-CONTINGENCIA", 7);
    const struct {
        const char* key;
        bool live;
        const char* whileTheServerIsSilent;
        const char* once;
    } cases[] = {
        {"K-SERVIDOR", false, "1|taken| visits paid 0", "1||7 visits paid 2"},
        {"K-CONTINGENCIA", false, "1||7 visits paid 2", "1||7 visits paid 2"},
        {"K-NADA", false, "1|taken| visits paid 0", "0|| visits paid 0"},
        {"K-NO-CAIXA", true, "1|taken| visits paid 0", "1|taken| visits paid 0"},
    };
    QList<qint64> bills;
    for (const auto& c : cases)
        bills << billSentBy(c.live ? counter.mark() : ended, c.key);

    const QString reachable = CnStringClientes;
    CnStringClientes.replace(QRegularExpression("Socket=[^;]*"), "Socket=/nonexistent/faunora.sock");
    LimpaPacotes(Hoje());
    for (int i = 0; i < bills.size(); ++i)
        EXPECT_EQ(state(bills[i], cases[i].key), cases[i].whileTheServerIsSilent) << cases[i].key;
    CnStringClientes = reachable;
    LimpaPacotes(Hoje());
    for (int i = 0; i < bills.size(); ++i)
        EXPECT_EQ(state(bills[i], cases[i].key), cases[i].once) << cases[i].key;
}

} // namespace
