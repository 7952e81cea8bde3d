// The cashier's receiving of clinic charges and package bills: the summary of the last ten days, a
// customer's unpaid rows, the hand-over to the payment dialog, and what is marked paid.
#include "ClinicTestSupport.h"

#include "clinic/RECEBIMENTO_VET.h"
#include "core/ProcessContext.h"
#include "core/screens/PaymentClaim.h"
#include "platform/ScreenRegistry.h"
#include "support/OrdinaryUser.h"
#include "support/RealEvents.h"
#include "support/ProgramFolder.h"

#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// The test clock stands on 2024-03-01.
const QString kToday = "2024-03-01";
const QString kCobrancasMudaram = "ESTAS COBRANÇAS FORAM PAGAS, ALTERADAS OU APAGADAS EM OUTRO COMPUTADOR ENQUANTO ESTAVAM "
                                  "NA TELA. NADA FOI COBRADO: CONFIRA A LISTA ATUALIZADA.";

class ClinicCashier_ : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        numLoja = 12;
        lojaSelecionada = 3; // another store's books open: the receipt is still this store's
        // The payment dialog and the code display stand in: the hook answers for them.
        for (const QString name : {"RECEBIMENTO", "Recebimento_Codigo"})
            registerScreen(name, [name](QWidget* parent) {
                auto* dialog = new QDialog(parent);
                dialog->setObjectName(name);
                return dialog;
            });
        setScreenShowHook([this](QWidget* screen, bool) {
            shown << screen->objectName();
            if (screen->objectName() == "RECEBIMENTO") {
                handed = {Parametro[1].toString(), Parametro[2].toString(), Parametro[3].toString()};
                // As the dialog confirms: what is paid for is claimed before any money is recorded, and
                // settled once it is.
                PaymentClaim* paidFor = handedPaymentClaim(screen);
                const bool paying = answer.toString() != QLatin1String("0");
                const double total = Parametro[2].toDouble();
                const bool lost = paying && paidFor && !paidFor->claim(total, QStringLiteral("recibo-de-teste"));
                atPayment();
                if (paying && !lost && paidFor)
                    paidFor->settle(total);
                Parametro[0] = lost ? QVariant(0) : answer;
            }
            if (screen->objectName() == "Recebimento_Codigo")
                atCode();
            return true;
        });
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        ClinicFileTest::TearDown();
    }

    static void charge(int code, const QVariant& name, const QVariant& cpf, const QString& user, const QString& day,
                       double total, const QString& description = "VT CONSULTA", const QVariant& key = QVariant(),
                       bool paid = false, const QString& phone = "11987001122")
    {
        exec("HISTORICO_CLINICO",
             "INSERT INTO VACINAS (CODIGO, PET_CODIGO, CLIENTE_NOME, CLIENTE_CPF, CLIENTE_TELEFONE, VAC_USUARIO, VAC_DATA, "
             "VAC_HORA, VAC_DESCRICAO, VAC_QTD, VAC_TOTAL, VAC_FATURADO_USUARIO, VAC_PAGO) "
             "VALUES (?, 1, ?, ?, ?, ?, ?, '10:00:00', ?, 1, ?, ?, ?)",
             {code, name, cpf, phone, user, day, description, total, key, int(paid)});
    }
    static QString daysAgo(int n) { return QDate(2024, 3, 1).addDays(-n).toString(Qt::ISODate); }

    static QStringList rows(QTableWidget* grid)
    {
        QStringList all;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            all << cells.join('|');
        }
        return all;
    }
    QTableWidget* summary() { return screen->findChild<QTableWidget*>("DataGrid1"); }
    QTableWidget* details() { return screen->findChild<QTableWidget*>("DataGrid2"); }
    bool detailsShown() { return screen->findChild<QGroupBox*>("Frame_Detalhes")->isVisibleTo(screen.get()); }
    void open() { screen = std::make_unique<RECEBIMENTO_VET>(); }
    void choose(int line) { emit summary()->cellDoubleClicked(line, 0); }
    void receive() { screen->findChild<QPushButton*>("cmd_Receber")->click(); }
    static QString paidAt(int code)
    {
        return scalar("HISTORICO_CLINICO", "SELECT VAC_PAGO || '@' || IFNULL(VAC_LOJA, '') FROM VACINAS WHERE CODIGO = ?",
                      {code})
            .toString();
    }

    std::unique_ptr<RECEBIMENTO_VET> screen;
    QStringList shown;
    QStringList handed;
    QVariant answer = "150,00";
    std::function<void()> atCode = [] {};
    std::function<void()> atPayment = [] {};
};

TEST_F(ClinicCashier_, SummaryOfTheLastTenDaysByCustomerUserAndPhone)
{
    charge(12, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(11), 40);
    charge(15, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(2), 100);
    charge(16, "MARIANA COSTA", "12345678901", "002 - RAFAEL", daysAgo(1), 50);
    charge(17, "MARIANA COSTA", "12345678901", "002 - RAFAEL", daysAgo(10), 20);
    charge(18, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 999, "VT VACINA", QVariant(), true);
    charge(19, "ROBERTO ALVES", QVariant(), "001 - HELENA", kToday, 70);
    charge(20, "ROBERTO ALVES", "", "001 - HELENA", kToday, 5);
    open();
    EXPECT_EQ(screen->windowTitle(), "A Receber - Veterinaria");
    EXPECT_EQ(rows(summary()), (QStringList{"MARIANA COSTA|12345678901|001 - HELENA|11987001122|R$ 100,00",
                                            "MARIANA COSTA|12345678901|002 - RAFAEL|11987001122|R$ 70,00",
                                            "ROBERTO ALVES||001 - HELENA|11987001122|R$ 75,00"}));
    EXPECT_FALSE(detailsShown());

    // Either line of a customer shows every unpaid row of that name and CPF, the oldest first.
    choose(1);
    EXPECT_TRUE(detailsShown());
    EXPECT_EQ(rows(details()), (QStringList{"12|19/02/2024|VT CONSULTA|1|R$ 40,00", "17|20/02/2024|VT CONSULTA|1|R$ 20,00",
                                            "15|28/02/2024|VT CONSULTA|1|R$ 100,00", "16|29/02/2024|VT CONSULTA|1|R$ 50,00"}));
    screen->findChild<QPushButton*>("cmd_Voltar")->click();
    EXPECT_FALSE(detailsShown());
}

TEST_F(ClinicCashier_, ReceivingChargesAndMarksExactlyTheRowsShown)
{
    charge(12, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(11), 40.1);
    charge(15, "MARIANA COSTA", "12345678901", "002 - RAFAEL", daysAgo(2), 109.9);
    charge(30, "MARIANA COSTA", "98765432100", "001 - HELENA", daysAgo(2), 80); // another CPF: another customer
    open();
    choose(0);
    atCode = [] { EXPECT_EQ(paidAt(12), "1@12") << "rows are paid before the code shows"; };
    receive();
    EXPECT_EQ(shown, (QStringList{"RECEBIMENTO", "Recebimento_Codigo"}));
    EXPECT_EQ(handed, (QStringList{"12, 15, ", "150", "VET"}));
    EXPECT_EQ(paidAt(12), "1@12");
    EXPECT_EQ(paidAt(15), "1@12");
    EXPECT_EQ(paidAt(30), "0@");
    EXPECT_EQ(ui.lastPrompt(), "PAGAMENTO REGISTRADO COM SUCESSO");
    EXPECT_EQ(ui.msgBoxes().last().title, "PAGAMENTO VET");
    EXPECT_FALSE(detailsShown());
    EXPECT_EQ(rows(summary()), QStringList{"MARIANA COSTA|98765432100|001 - HELENA|11987001122|R$ 80,00"});
}

// A line shows one user's charges of the last ten days, while the details take every unpaid row of
// the customer: the page says the total it charges and what the other rows add to the line chosen.
TEST_F(ClinicCashier_, TheDetailsSayTheTotalChargedAndWhatTheOtherRowsAddToTheLine)
{
    charge(15, "MARIANA COSTA", "12345678901", "002 - RAFAEL", daysAgo(2), 120);
    charge(16, "MARIANA COSTA", "12345678901", "001 - HELENA", kToday, 35);
    charge(17, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(11), 4.5); // in no line
    charge(20, "ROBERTO ALVES", "23456789012", "001 - HELENA", kToday, 70);
    open();
    ASSERT_EQ(rows(summary()).value(0), "MARIANA COSTA|12345678901|001 - HELENA|11987001122|R$ 35,00");
    const auto label = [this](const char* name) {
        auto* shown = screen->findChild<QLabel*>(name);
        return shown ? shown->text() : QString("(no %1)").arg(name);
    };
    choose(0);
    EXPECT_EQ(rows(details()).size(), 3);
    EXPECT_EQ(label("lbl_Total"), "TOTAL A RECEBER: R$ 159,50");
    EXPECT_EQ(label("lbl_Outras"), "INCLUI R$ 124,50 DE OUTRAS COBRANÇAS EM ABERTO DESTE CLIENTE");
    receive();
    EXPECT_EQ(handed.value(1), "159.5") << "what is charged is the total shown";

    choose(0); // ROBERTO ALVES: the line is all he owes
    EXPECT_EQ(label("lbl_Total"), "TOTAL A RECEBER: R$ 70,00");
    EXPECT_EQ(label("lbl_Outras"), "");
}

TEST_F(ClinicCashier_, APackageBillTurnsItsVisitsPaidAfterTheCode)
{
    const QString key = "29-02-24 14:22:10 48213";
    for (int indice : {102, 103, 105})
        exec("AGENDA_TOSA", "INSERT INTO AGENDA (LOJA, DATA, INDICE, BUSCAR_ENDERECO, PACOTE) VALUES (3, '05/03/2024', ?, ?, 'A')",
             {indice, key});
    exec("AGENDA_TOSA", "INSERT INTO AGENDA (LOJA, DATA, INDICE, BUSCAR_ENDERECO, PACOTE) VALUES (3, '05/03/2024', 110, ' ', 'N')");
    charge(40, "_PACOTE - REX - BEAGLE - 14:22:10", "", "002 - JOAO", daysAgo(1), 180, "PACOTE BANHO/TOSA/TRANSP", key);
    open();
    choose(0);
    atCode = [] { EXPECT_EQ(count("AGENDA_TOSA", "AGENDA", "PACOTE = 'S'"), 0); };
    receive();
    EXPECT_EQ(handed, (QStringList{"40, ", "180", "TOSA PACOTE"}));
    EXPECT_EQ(count("AGENDA_TOSA", "AGENDA", "BUSCAR_ENDERECO = ? AND PACOTE = 'S'", {key}), 3);
    EXPECT_EQ(count("AGENDA_TOSA", "AGENDA", "PACOTE = 'N'"), 1);
    EXPECT_EQ(paidAt(40), "1@12");
}

TEST_F(ClinicCashier_, ACancelledPaymentWritesNothing)
{
    charge(12, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 40);
    answer = 0;
    open();
    choose(0);
    receive();
    EXPECT_EQ(shown, QStringList{"RECEBIMENTO"});
    EXPECT_EQ(ui.lastPrompt(), "RECEBIMENTO CANCELADO");
    EXPECT_EQ(ui.msgBoxes().last().title, "ATENCAO");
    EXPECT_EQ(ui.msgBoxes().last().buttons, int(vbCritical));
    EXPECT_EQ(paidAt(12), "0@");
    EXPECT_TRUE(detailsShown());
}

// Two counters on one customer, or the clean-up in between: the rows on the screen are taken before any
// money is, so one bill is charged once, and a changed list charges nothing.
TEST_F(ClinicCashier_, RowsPaidOrRemovedElsewhereMeanwhileAreNeverChargedTwice)
{
    charge(12, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 40);
    charge(15, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 110);
    const QString changed = kCobrancasMudaram;
    open();
    choose(0);
    RECEBIMENTO_VET other;
    emit other.findChild<QTableWidget*>("DataGrid1")->cellDoubleClicked(0, 0);
    auto* otherReceives = other.findChild<QPushButton*>("cmd_Receber");

    // The other counter presses RECEBER while this one is in the payment dialog: nothing for it.
    answer = 0;
    atPayment = [&] { otherReceives->click(); };
    receive();
    EXPECT_EQ(shown, QStringList{"RECEBIMENTO"});
    EXPECT_EQ(ui.prompts(), (QStringList{changed, "RECEBIMENTO CANCELADO"}));
    EXPECT_EQ(paidAt(12), "0@") << "a cancelled payment gives the rows back";

    // Both counters show the rows; the other is paid first, and this one then charges nothing.
    answer = "150,00";
    atPayment = [] {};
    choose(0);
    RECEBIMENTO_VET second; // the other counter's list was emptied while this one held the rows
    emit second.findChild<QTableWidget*>("DataGrid1")->cellDoubleClicked(0, 0);
    second.findChild<QPushButton*>("cmd_Receber")->click();
    EXPECT_EQ(shown, (QStringList{"RECEBIMENTO", "RECEBIMENTO", "Recebimento_Codigo"}));
    shown.clear();
    ui.clear();
    receive();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ui.prompts(), QStringList{changed});
    EXPECT_EQ(paidAt(12), "1@12");
    EXPECT_EQ(paidAt(15), "1@12");
    EXPECT_FALSE(detailsShown());
    EXPECT_EQ(summary()->rowCount(), 0);

    // The clean-up removed a row of the list: nothing is charged, the rest stays unpaid.
    charge(20, "ROBERTO ALVES", "", "001 - HELENA", kToday, 70);
    charge(21, "ROBERTO ALVES", "", "001 - HELENA", kToday, 5);
    open();
    choose(0);
    exec("HISTORICO_CLINICO", "DELETE FROM VACINAS WHERE CODIGO = 21");
    receive();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ui.lastPrompt(), changed);
    EXPECT_EQ(paidAt(20), "0@");
}

// The cashier shows a client's items 3 and 8 (R$ 200); on the vet's computer item 8 is deleted and
// another client's item of R$ 350 entered, which the file gives key 8. RECEBER takes nothing: the
// cashier is told, the list is read again, and the other client's item stays to be received.
TEST_F(ClinicCashier_, AnItemReplacedUnderItsKeyIsNeverPaidInItsPlace)
{
    charge(3, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 80);
    charge(7, "JOANA D'AVILA", "34567890123", "001 - HELENA", daysAgo(1), 45, "VT CONSULTA", QVariant(), true);
    charge(8, "MARIANA COSTA", "12345678901", "001 - HELENA", kToday, 120);
    Acesso[3] = "002 - RAFAEL";
    open();
    screen->show();
    doubleClickAt(summary()->viewport(), summary()->visualItemRect(summary()->item(0, 0)).center());
    ASSERT_TRUE(detailsShown());
    EXPECT_EQ(screen->findChild<QLabel*>("lbl_Total")->text(), "TOTAL A RECEBER: R$ 200,00");

    replaceItemOnAnotherComputer(8);
    clickAt(screen->findChild<QPushButton*>("cmd_Receber"));

    EXPECT_TRUE(shown.isEmpty()) << "no payment was asked for";
    EXPECT_EQ(ui.prompts(), QStringList{kCobrancasMudaram});
    EXPECT_EQ(paidAt(3), "0@");
    EXPECT_EQ(paidAt(8), "0@");
    EXPECT_FALSE(detailsShown());
    EXPECT_EQ(rows(summary()), (QStringList{"MARIANA COSTA|12345678901|001 - HELENA|11987001122|R$ 80,00",
                                            "ROBERTO ALVES|23456789012|002 - RAFAEL|11988887777|R$ 350,00"}));
}

TEST_F(ClinicCashier_, NoRowsNoReceiptAndNamesWithQuotesAndMissingCpfsStillMatch)
{
    open();
    receive(); // nothing shown yet
    EXPECT_TRUE(shown.isEmpty());

    charge(50, "JOANA D'AVILA", QVariant(), "001 - HELENA", daysAgo(1), 30);
    charge(51, "JOANA D'AVILA", "", "001 - HELENA", daysAgo(1), 20);
    open();
    ASSERT_EQ(summary()->rowCount(), 1);
    choose(0);
    EXPECT_EQ(details()->rowCount(), 2);
    receive();
    EXPECT_EQ(handed, (QStringList{"50, 51, ", "50", "VET"}));
    EXPECT_EQ(paidAt(50), "1@12");
    EXPECT_EQ(paidAt(51), "1@12");
}

// A step of the receipt the file refuses (another session holding a file past the wait) leaves the
// receipt where it stood, the details on the screen. Paid: the package's visits refused after the code
// was shown; RECEBER (or VOLTAR, or Esc) once the book is free writes them, with no second payment or
// code. Not paid: the clinic's file taken while the payment dialog is open; VOLTAR (or Esc) once the
// file is free gives the rows back.
TEST_F(ClinicCashier_, AReceiptTheFileInterruptsGoesOnFromWhereItStood)
{
    const QString key = "29-02-24 14:22:10 48213";
    const struct {
        const char* what;
        QVariant paid;
        const char* retry; // a button, or "Esc"
        QStringList shownAfter;
        const char* rowAfter;
        int visitsPaidAfter;
    } cases[] = {
        {"paid, RECEBER", "40,00", "cmd_Receber", {"RECEBIMENTO", "Recebimento_Codigo"}, "1@12", 1},
        {"paid, VOLTAR", "40,00", "cmd_Voltar", {"RECEBIMENTO", "Recebimento_Codigo"}, "1@12", 1},
        {"paid, Esc", "40,00", "Esc", {"RECEBIMENTO", "Recebimento_Codigo"}, "1@12", 1},
        {"cancelled, VOLTAR", 0, "cmd_Voltar", {"RECEBIMENTO"}, "0@", 0},
        {"cancelled, Esc", 0, "Esc", {"RECEBIMENTO"}, "0@", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("HISTORICO_CLINICO", "DELETE FROM VACINAS");
        exec("AGENDA_TOSA", "DELETE FROM AGENDA");
        exec("AGENDA_TOSA", "INSERT INTO AGENDA (LOJA, DATA, INDICE, BUSCAR_ENDERECO, PACOTE) VALUES (3, '05/03/2024', 102, ?, 'A')",
             {key});
        charge(12, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 40, "PACOTE BANHO", key);
        open();
        screen->show();
        choose(0);
        shown.clear();
        answer = c.paid;
        std::optional<FileLockedElsewhere> lock;
        const bool paid = c.paid.toString() != QLatin1String("0");
        (paid ? atCode : atPayment) = [&lock, paid] { lock.emplace(paid ? "AGENDA_TOSA" : "HISTORICO_CLINICO"); };
        ui.clear();
        clickAt(screen->findChild<QPushButton*>("cmd_Receber"));
        EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(detailsShown());
        EXPECT_EQ(paidAt(12), paid ? "1@12" : "1@") << "taken (and received when paid), and nothing more written";
        lock.reset();
        atPayment = [] {};
        atCode = [] {};
        if (QLatin1String(c.retry) == QLatin1String("Esc")) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(details(), &esc);
            EXPECT_FALSE(screen->isVisible());
        } else {
            clickAt(screen->findChild<QPushButton*>(c.retry));
            EXPECT_FALSE(detailsShown());
        }
        EXPECT_EQ(shown, c.shownAfter) << "one payment dialog";
        EXPECT_EQ(paidAt(12), c.rowAfter);
        EXPECT_EQ(count("AGENDA_TOSA", "AGENDA", "PACOTE = 'S'"), c.visitsPaidAfter);
    }
}

// A store's ledger of an earlier version (no marks of bills being taken), another clerk's file this
// clerk may only read: A Receber lists it as before, RECEBER is refused with the file's own cause and
// nothing is taken, and the older file's state is logged once, not at each of the file's opens.
TEST_F(ClinicCashier_, AStoresOlderLedgerThisClerkMayOnlyReadIsListedAndItsWriteRefusedWithItsCause)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    charge(12, "MARIANA COSTA", "12345678901", "001 - HELENA", daysAgo(1), 40);
    {
        LocalDb ledger("HISTORICO_CLINICO");
        ledger.execute("DROP INDEX ix_VACINAS_RECEBENDO");
        ledger.execute("ALTER TABLE VACINAS DROP COLUMN VAC_RECEBENDO");
    }
    LocalDb::closeAll();
    const QString ledger = LocalDb::pathOf("HISTORICO_CLINICO");
    ASSERT_TRUE(OrdinaryUser::shareWithShop(QFileInfo(ledger).absolutePath()));
    ASSERT_TRUE(OrdinaryUser::give(ledger, OrdinaryUser::kOtherClerk, 0644));
    QTemporaryDir logs;
    ASSERT_TRUE(QFile::setPermissions(logs.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::WriteOther | QFile::ExeOther));
    const QString runLog = logs.filePath("execucao.log");
    qputenv("FAUNORA_RUN_LOG", runLog.toLocal8Bit());
    const auto noLog = qScopeGuard([] { qunsetenv("FAUNORA_RUN_LOG"); });
    {
        const OrdinaryUser clerk(OrdinaryUser::kClerk);
        open();
        screen->show();
        EXPECT_EQ(rows(summary()), QStringList{"MARIANA COSTA|12345678901|001 - HELENA|11987001122|R$ 40,00"});
        doubleClickAt(summary()->viewport(), summary()->visualItemRect(summary()->item(0, 0)).center());
        clickAt(screen->findChild<QPushButton*>("cmd_Receber"));
        EXPECT_TRUE(shown.isEmpty()) << "no payment is asked for";
        EXPECT_TRUE(ui.lastPrompt().contains("Não foi possível gravar no arquivo local HISTORICO_CLINICO.db: o arquivo "
                                             "HISTORICO_CLINICO.db pertence a outra conta."))
            << ui.lastPrompt().toStdString();
        EXPECT_TRUE(detailsShown());
    }
    EXPECT_EQ(paidAt(12), "0@");
    QStringList logged;
    for (const QString& line : QString::fromUtf8(fileContents(runLog)).split('\n', Qt::SkipEmptyParts))
        logged << line.mid(20).replace(QFileInfo(ledger).absolutePath(), "...");
    EXPECT_EQ(logged, (QStringList{".../HISTORICO_CLINICO.db: Permission denied",
                                   "HISTORICO_CLINICO: usado como está, sem o que esta versão acrescenta: o arquivo "
                                   "HISTORICO_CLINICO.db pertence a outra conta",
                                   ".../HISTORICO_CLINICO.db: attempt to write a readonly database (no such column: "
                                   "VAC_RECEBENDO) Não foi possível executar a instrução",
                                   ".../HISTORICO_CLINICO.db: Permission denied",
                                   "Ação não concluída: Não foi possível gravar no arquivo local HISTORICO_CLINICO.db: o arquivo "
                                   "HISTORICO_CLINICO.db pertence a outra conta."}))
        << "the older file's state once, then the refused write's own lines";
}

TEST_F(ClinicCashier_, EscIsTheOnlyWayOut)
{
    open();
    screen->show();
    screen->close();
    EXPECT_TRUE(screen->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(summary(), &esc);
    EXPECT_FALSE(screen->isVisible());
}

} // namespace
