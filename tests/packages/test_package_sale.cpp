// Selling a grooming package: the key, slots, services and prices, the customer stage, the visits
// with the slot walk, the totals, the closing with bill, message and contract picture, and the cancel.
#include "PackageTestSupport.h"
#include "core/ProcessContext.h"
#include "core/routines/GroomingSlots.h"
#include "packages/Form2_Pacote.h"
#include "packages/PackageBill.h"
#include "packages/PackagePayments.h"
#include "packages/PackageVisits.h"
#include "platform/Clock.h"
#include "platform/RunFiles.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/FullFolder.h"
#include "support/HttpStub.h"
#include "support/LocalFileLock.h"
#include "support/RealEvents.h"
#include "support/ScreenPixels.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/TwoComputers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>
#include <memory>
#include <optional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// ---- Rules without a window ------------------------------------------------------------------

TEST(PackageRules, KeySlotsServicesAndLabels)
{
    // The key is date, time and a random draw, with the store number glued straight onto the draw:
    // 4821 and store 10 give "482110". The year has two digits.
    EXPECT_EQ(ChavePacote(QDateTime(QDate(2015, 3, 5), QTime(14, 22, 10)), 4821, 10), "05-03-15 14:22:10 482110");
    // Seeding twice with one value must repeat the draw. The loading test relies on this to know
    // beforehand which number the form will take for its key.
    semeiaSorteioDaChave(7);
    const int first = sorteioDaChave();
    semeiaSorteioDaChave(7);
    EXPECT_EQ(sorteioDaChave(), first);
    EXPECT_TRUE(first >= 0 && first <= 9999);

    // Slot numbers have gaps: 22 of them are on offer, though they run from 0 to 28. Numbers 4 and
    // 22 are among those left out.
    const QList<int> vagas = slotsDoPacote();
    ASSERT_EQ(vagas.size(), 22);
    EXPECT_FALSE(vagas.contains(4) || vagas.contains(22));
    // The hour follows a slot's place among those offered, in half-hour steps, and not its number.
    // Slot 5 comes fifth, after 0, 1, 2 and 3, so it is 08:00 plus four half hours, 10:00. Slot 28
    // comes 22nd, which gives 18:30.
    EXPECT_EQ(horaDoSlot(0), "08:00");
    EXPECT_EQ(horaDoSlot(5), "10:00");
    EXPECT_EQ(horaDoSlot(23), "16:00");
    EXPECT_EQ(horaDoSlot(28), "18:30");
    // The next slot jumps over the gaps: 3 goes to 5, 6 to 8, 21 to 23.
    const std::pair<int, int> walk[] = {{0, 1}, {3, 5}, {6, 8}, {21, 23}, {23, 24}, {27, 28}};
    for (const auto& [from, to] : walk)
        EXPECT_EQ(proximoSlot(from), std::optional<int>(to)) << from;
    // The last slot has no successor. The empty result is what ends the walk, so it must not wrap
    // round to the morning or to another column.
    EXPECT_EQ(proximoSlot(28), std::nullopt);

    struct Column {
        const char* name;
        bool offersHig;
    };
    // The service's pattern is looked for as an unbroken, case-sensitive piece of the column's
    // name. "HIGIENE" matches without being a separate word, while "H I BA" fails on the space,
    // "maria ba hi" on its case, and an empty name offers nothing.
    const Column columns[] = {{"MARIA BA HI", true}, {"HIGIENE", true}, {"H I BA", false}, {"maria ba hi", false}, {"", false}};
    for (const Column& c : columns)
        EXPECT_EQ(colunaOferece(c.name, servicosDoPacote()[1].padrao), c.offersHig) << c.name;

    // Name and breed are put in capitals and each cut to eight characters: "Alexandrinho" becomes
    // "ALEXANDR" and "Golden Retriever " becomes "GOLDEN R". The service text is kept as it is.
    EXPECT_EQ(rotuloDaVisita("B+HIG", "REX", "BEAGLE"), "B+HIG<>REX-BEAGLE");
    EXPECT_EQ(rotuloDaVisita("BANHO", "Alexandrinho", "Golden Retriever "), "BANHO<>ALEXANDR-GOLDEN R");
}

TEST(PackageRules, TotalsTakeTheDiscountFromFourVisits)
{
    struct Case {
        Cents each;
        int visits;
        Cents freight;
        TotaisDoPacote expected;
    };
    // Freight is charged per visit, and the discount is a tenth of the services alone, from the
    // fourth visit on. Five visits at 40,00 with 8,50 freight give 200,00 + 42,50 - 20,00 =
    // 222,50. With four at 33,33 the tenth of 13332 cents is 1333.2, which is kept as 1333.
    const Case cases[] = {
        {5000, 3, 1000, {15000, 3000, 0, 18000}},
        {4590, 4, 0, {18360, 0, 1836, 16524}},
        {4000, 5, 850, {20000, 4250, 2000, 22250}},
        {3333, 4, 0, {13332, 0, 1333, 11999}},
    };
    for (const Case& c : cases) {
        // The first argument is the sum of the visits' prices, not the price of one, so visits
        // with different prices can share a package.
        const TotaisDoPacote t = totaisDoPacote(c.each * c.visits, c.visits, c.freight);
        EXPECT_EQ(QList<Cents>({t.servicos, t.frete, t.desconto, t.total}),
                  QList<Cents>({c.expected.servicos, c.expected.frete, c.expected.desconto, c.expected.total}))
            << c.each << " x " << c.visits;
    }
}

TEST(PackageRules, MessageAndBillName)
{
    // Lines are parted by a bare carriage return, and dates carry no year. The value goes in as
    // text already formatted. The store number picks the closing name: 7 and 0 have one, while 12
    // leaves nothing after the dash.
    const QList<LinhaDoPacote> visits = {{QDate(2024, 3, 5), "09:00", "B+HIG"}, {QDate(2024, 3, 12), "10:00", "BANHO"}};
    EXPECT_EQ(mensagemDoPacote(visits, "180,00", 7),
              "Faunora-PACOTE\r05/03-09:00 - B+HIG\r12/03-10:00 - BANHO\rValor:180,00\rFaunora-Cerrado");
    EXPECT_TRUE(mensagemDoPacote(visits, "180,00", 12).endsWith("\rFaunora-"));
    EXPECT_TRUE(mensagemDoPacote(visits, "180,00", 0).endsWith("\rFaunora-A.Real"));
    // The bill's name ends with the time but no date, so the time is what tells apart two packages
    // of the same pet on one day.
    EXPECT_EQ(nomeDaFatura("REX", "BEAGLE", QDateTime(QDate(2024, 3, 5), QTime(14, 22, 10))),
              "_PACOTE - REX - BEAGLE - 14:22:10");
}

// ---- The form ----------------------------------------------------------------------------------

const QDate kTuesday(2024, 3, 5);
// Thursday is charged the full price and Tuesday the promotional one, so the two days together
// show which column of the price table was read.
const QDate kThursday(2024, 3, 7);
// Bookings hold their day as text in this form, so a day compared with DATA has to be written day
// first with a four-digit year.
const QString kTuesdayText = "05/03/2024";

// Gives the field the focus first, because the tests then check where the form moves it. The press
// is delivered synchronously, so the outcome can be checked as soon as this returns.
void sendEnter(QWidget* target)
{
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(target, &press);
}

// Unlike sendEnter, this leaves the focus where it is and sends the key straight to the widget
// named by the caller.
void sendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Fixture for the form's tests: a seeded price table, a frozen clock, a local message gateway, a
// scripted answerer for message boxes and a small booking window. The helpers drive the form
// through its own widgets, and results are read back from the grid, the local files, the gateway
// and the picture folder.
class PackageSale_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function. Without this return the
        // statements below would still run against the databases.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.pet_racas", "faunoradb4.tabelaPreco"});
        // The third breed is neither dog nor cat, and the loading test expects it to be missing
        // from the form's list.
        execClientes("INSERT INTO pet_racas (idraca, raca, tipo) VALUES (1, 'BEAGLE', 'CACHORRO'), (2, 'PERSA', 'GATO'), "
                     "(3, 'CALOPSITA', 'AVE')");
        // Only the beagle has prices, and only for services 1 and 2: 50 or 40 promotional, and 55
        // or 45.90. Any other service finds no price.
        execClientes("INSERT INTO tabelaPreco (idraca, idservico, PRECO, preco_promo) VALUES (1, 1, 50, 40), "
                     "(1, 2, 55, 45.9)");
        // The frozen time runs through the package key, the bill's hour and name, and the file
        // name of the contract picture. Two closings in one test therefore fall in the same second
        // unless the test moves the clock.
        setClockForTests(QDateTime(kTuesday, QTime(14, 22, 10)));
        // These are globals, set again before each test, so a test that switches lojaSelecionada
        // to 7 or 12 has nothing to restore.
        lojaSelecionada = 10;
        numLoja = 10;
        Acesso[3] = "002 - JOAO ATENDENTE";
        // The gateway address is a template filled in with number and text. It points at the local
        // stub, so no message leaves the machine.
        urlSMS = stub.url("/sms?fone=<CELULAR>&msg=<MSG>");
        book = std::make_unique<QWidget>();
        book->setObjectName("Form1");
        // The form takes its column buttons' names from these labels. Columns 1 and 6 hold "HI" in
        // capitals; 2 lacks it, 3 is empty, 4 has it in small letters and 5 has it split, so just
        // two columns offer the service that needs it.
        const char* const columns[] = {"MARIA BA HI", "JOSE BA TO", "", "hi ba", "H I BA", "ANA BA HI TE"};
        for (int c = 1; c <= 6; ++c)
            (new QLabel(columns[c - 1], book.get()))->setObjectName(QString("lbl_TOSADOR(%1)").arg(c));
    }
    void TearDown() override
    {
        book.reset();
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    QLineEdit* box(const QString& name) { return child<QLineEdit>(form.get(), name); }
    void click(const QString& name) { child<QPushButton>(form.get(), name)->click(); }

    // A second call builds the new form before the old one is destroyed. The prompts are cleared
    // after both steps, so a test counts only messages raised from here on.
    void openForm()
    {
        form = std::make_unique<Form2_Pacote>();
        ui.clear();
    }
    // Types the customer's data and locks them with the pick-up answer "N".
    void lockPet(const QString& name = "REX", const QString& freight = "10")
    {
        // The area codes, the SMS answer and the pick-up answer are not typed here: they keep what
        // the form loaded, 19, 19, "S" and "N" for store 10. Enter in the pick-up box then
        // validates the data and locks it.
        box("txt_nome")->setText(name);
        child<QComboBox>(form.get(), "txt_raca")->setEditText("BEAGLE");
        box("txt_fone")->setText("3232-1234");
        box("txt_celular")->setText("987654321");
        box("txt_cliente")->setText("ANA");
        box("TXT_FRETE")->setText(freight);
        sendEnter(box("txt_Busca"));
    }
    void chooseVisit(const QDate& day, int slot, int service, int column)
    {
        // The order matters. A service is refused while no day is chosen, and choosing the service
        // decides which column buttons are enabled. Clicking a disabled button does nothing, so a
        // column that does not offer the service stays unchosen.
        emit child<QCalendarWidget>(form.get(), "Calendar1")->activated(day);
        click(QString("cmd_HORA(%1)").arg(slot));
        click(QString("cmd_SERVICO(%1)").arg(service));
        click(QString("cmd_TOSADOR(%1)").arg(column));
    }
    // A visit chosen and registered with Enter in the value box.
    void addVisit(const QDate& day, int slot, int service = 2, int column = 1, const QString& value = QString())
    {
        // Choosing the service fills in the table price, so a value of the test's own has to be
        // typed afterwards or it would be overwritten. An empty value keeps the table price.
        chooseVisit(day, slot, service, column);
        if (!value.isEmpty())
            box("txt_valor")->setText(value);
        sendEnter(box("txt_valor"));
    }
    QStringList gridColumn(int column)
    {
        // Reads the cells from top to bottom. It needs an item in each cell of the column asked
        // for; an empty grid gives an empty list.
        QStringList texts;
        auto* grid = child<QTableWidget>(form.get(), "Grid1");
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->item(r, column)->text();
        return texts;
    }
    QStringList totals()
    {
        // Services, freight, discount and total, as the text shown. Computed zeros read "0,00"
        // while cleared boxes read "0", so the two states can be told apart.
        return {box("txt_total_servicos")->text(), box("txt_total_frete")->text(), box("txt_desconto")->text(),
                box("txt_total")->text()};
    }
    // Visits are tied to their package by the key kept in BUSCAR_ENDERECO, so other bookings, and
    // those of an earlier form in the same test, are left out.
    int packageVisits() { return countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA WHERE BUSCAR_ENDERECO = ?", {form->chave()}); }
    // Counts the whole table, not just this form's bill. Tests that close several packages in a
    // loop empty it first.
    int bills() { return countLocal("HISTORICO_CLINICO", "SELECT COUNT(*) FROM VACINAS"); }
    // The text the gateway received, decoded from the message's bytes.
    QString received(int i = 0) const
    {
        // The text is the last parameter of the address, so what follows "msg=" up to the end
        // belongs to it. The 4 skips the parameter's name and equals sign.
        const QByteArray query = stub.requests().at(i).query();
        const QByteArray msg = query.mid(query.indexOf("msg=") + 4);
        return QString::fromLatin1(QByteArray::fromPercentEncoding(msg));
    }

    // Members are destroyed in reverse order: the form, declared last, goes before the book, the
    // gateway, the scripted answers and the folder.
    TempProgramFolder folder;
    ScriptedUi ui;
    HttpStub stub;
    std::unique_ptr<QWidget> book;
    std::unique_ptr<Form2_Pacote> form;
};

TEST_F(PackageSale_, LoadingTakesTheKeyTheBreedsAndTheBooksColumns)
{
    // Reading the draw uses it up, so the seed is set again before the form opens. The form then
    // draws the very number noted here.
    semeiaSorteioDaChave(99);
    const int draw = sorteioDaChave();
    semeiaSorteioDaChave(99);
    openForm();
    // The store is appended separately because "%110" inside the pattern would be read as marker
    // %11 followed by a 0, losing part of the ending.
    EXPECT_EQ(form->chave(), QString("05-03-24 14:22:10 %1").arg(draw) + "10");
    EXPECT_EQ(form->windowTitle(), "DADOS DO PET");
    auto* breeds = child<QComboBox>(form.get(), "txt_raca");
    // The placeholder is only the box's text. The list compared below does not contain it, so it
    // cannot be picked as a breed.
    EXPECT_EQ(breeds->currentText(), "Selecione");
    QStringList listed;
    for (int i = 0; i < breeds->count(); ++i)
        listed << breeds->itemText(i);
    EXPECT_EQ(listed, (QStringList{"BEAGLE", "PERSA"}));
    EXPECT_EQ(child<QPushButton>(form.get(), "cmd_TOSADOR(2)")->text(), "JOSE BA TO");
    EXPECT_EQ(child<QCalendarWidget>(form.get(), "Calendar1")->selectedDate(), kTuesday);
    // Joined defaults: area codes 19 and 19, SMS "S", pick-up "N", freight "0".
    EXPECT_EQ(box("txt_DDD_Fone")->text() + box("txt_DDD_Celular")->text() + box("txt_SMS")->text() +
                  box("txt_Busca")->text() + box("TXT_FRETE")->text(),
              "1919SN0");

    // The store decides the default area code, 19 for store 10 and 11 for store 7, and ends the
    // key.
    lojaSelecionada = 7;
    openForm();
    EXPECT_EQ(box("txt_DDD_Fone")->text() + box("txt_DDD_Celular")->text(), "1111");
    EXPECT_TRUE(form->chave().endsWith("7"));
}

TEST_F(PackageSale_, CustomerStageChecksEachFieldBeforeMovingOn)
{
    openForm();
    struct Case {
        const char* field;
        const char* text;
        const char* message; // empty: moves on without a message
        const char* title;
        bool leaving = false; // the focus leaves the field (Tab, a click) instead of Enter
    };
    // The rows share one form, so a field keeps its text until a later row changes it. For the
    // mobile number, a nine-digit one starting with 8 and an eight-digit one starting with 6 are
    // refused, while 71234567 and the ten-digit 1933334444 pass. Leaving the box empty is also
    // accepted.
    const Case cases[] = {
        {"txt_DDD_Fone", "1", "DDD INVALIDO", "DDD Invalido"},
        {"txt_DDD_Celular", "119", "DDD INVALIDO", "DDD Invalido"},
        {"txt_celular", "812345678", "Celular Inválido", "Erro"},
        {"txt_celular", "61234567", "Celular Inválido", "Erro"},
        {"txt_celular", "1933334444", "", ""},
        {"txt_celular", "71234567", "", ""},
        {"txt_SMS", "X", "Prencher com [S]im ou [N]ão.", "Avisar Cliente com SMS?"},
        {"txt_Busca", "x", "Prencher com [S]im ou [N]ão.", "Buscar?"},
        {"txt_raca", "BEGLE", "Raça não encontrada - Selecione na lista", "Busca Raça", true},
        {"txt_raca", "BEAGLE", "", "", true},
        {"txt_celular", "812345678", "Celular Inválido", "Erro", true},
        {"txt_celular", "", "", "", true},
    };
    for (const Case& c : cases) {
        ui.clear();
        auto* field = child<QWidget>(form.get(), c.field);
        if (auto* list = qobject_cast<QComboBox*>(field))
            list->setEditText(c.text);
        else
            box(c.field)->setText(c.text);
        if (c.leaving) {
            // The form is not shown here, so setFocus merely records the new focus widget and no
            // focus event is delivered. The FocusOut that triggers the check is therefore sent by
            // hand.
            box("txt_cliente")->setFocus();
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(field, &out);
        } else {
            sendEnter(field);
        }
        if (*c.message) {
            // A refusal means exactly one box and the focus back on the faulty field. The form's
            // own focus widget is asked because the application has none while the window is
            // hidden.
            ASSERT_EQ(ui.msgBoxes().size(), 1) << c.field << " " << c.text;
            EXPECT_EQ(ui.lastPrompt(), c.message);
            EXPECT_EQ(ui.msgBoxes()[0].title, c.title);
            EXPECT_EQ(form->focusWidget(), field) << c.field << " " << c.text;
        } else {
            EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.field << " " << c.text;
            EXPECT_NE(form->focusWidget(), field) << c.field << " " << c.text;
        }
    }
    // An emptied area code is no error: Enter puts the store's default back, while the one-digit
    // code in the first row was refused.
    box("txt_DDD_Fone")->clear();
    sendEnter(box("txt_DDD_Fone"));
    EXPECT_EQ(box("txt_DDD_Fone")->text(), "19");

    // Typing the SMS answer moves on at once.
    box("txt_SMS")->setFocus();
    // The box still holds a letter from the cases above. Selecting it lets the typed one take its
    // place, and the small "n" ends up as a capital.
    box("txt_SMS")->selectAll();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
    QApplication::sendEvent(box("txt_SMS"), &typed);
    EXPECT_EQ(box("txt_SMS")->text(), "N");
    EXPECT_EQ(form->focusWidget(), box("txt_Busca"));

    // F11 shows the price table and comes back.
    QStringList shown;
    // The hook notes the screen's name. It holds a reference to the local list, so it has to be
    // removed before that list goes out of scope.
    setScreenShowHook([&shown](QWidget* screen, bool) {
        shown << screen->objectName();
        return true;
    });
    registerScreen("TABELA_TOSA", [](QWidget* parent) {
        auto* table = new QDialog(parent);
        table->setObjectName("TABELA_TOSA");
        return table;
    });
    sendKey(box("txt_Busca"), Qt::Key_F11);
    setScreenShowHook(nullptr);
    EXPECT_EQ(shown, QStringList{"TABELA_TOSA"});

    // Pick-up by the store: the customer is not told by text message, and the address comes next.
    box("txt_Busca")->setText("s");
    sendEnter(box("txt_Busca"));
    EXPECT_EQ(box("txt_SMS")->text(), "N");
    EXPECT_EQ(form->focusWidget(), box("txt_Endereco"));
}

// Enter from the name moves into the breed box, whose "Selecione" gives way to the first key.
TEST_F(PackageSale_, TheBreedPlaceholderGivesWayToWhatIsTyped)
{
    openForm();
    // Real typing needs a visible, active window, since the keys go to whichever widget holds the
    // application's focus at that moment.
    form->show();
    QApplication::setActiveWindow(form.get());
    auto* breed = child<QComboBox>(form.get(), "txt_raca");
    box("txt_nome")->setFocus();
    typeKeys(box("txt_nome"), "rex");
    pressEnter(box("txt_nome"));
    QWidget* typing = QApplication::focusWidget();
    // An editable combo box may hand the focus to its inner line edit, so either of the two counts
    // as being in the breed box.
    ASSERT_TRUE(typing == breed || breed->isAncestorOf(typing));
    typeKeys(typing, "beagle");
    EXPECT_EQ(breed->currentText(), "beagle");
    pressEnter(typing, true);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    ASSERT_EQ(form->focusWidget(), box("txt_DDD_Fone"));
    // The loaded 19 is replaced, not extended to "1911", so arriving in the field by Enter leaves
    // it ready to be typed over.
    typeKeys(box("txt_DDD_Fone"), "11");
    EXPECT_EQ(box("txt_DDD_Fone")->text(), "11");
    EXPECT_EQ(breed->currentText().toUpper(), "BEAGLE") << "what is typed next stays out of the breed box";
}

// The breed box's arrow opens its list for the mouse, with the central server and without it (the list
// was read before it went): nothing is checked as the list takes the focus, and the breed picked there
// stays. Leaving the box for another field with a breed not in the list still tells the clerk and
// brings the focus back, while the server can say so.
TEST_F(PackageSale_, TheBreedListOpensOnItsArrowAndTheMousePicksFromIt)
{
    // An unknown breed can only be refused while the table can be asked. With the server down no
    // message is expected and the focus is free to go.
    const struct {
        bool serverDown;
        QString leavingUnknown;
    } cases[] = {
        {false, "Raça não encontrada - Selecione na lista"},
        {true, ""},
    };
    for (const auto& c : cases) {
        openForm();
        form->show();
        QApplication::setActiveWindow(form.get());
        // The connection text changes after the form has opened, so the list is already filled
        // while later queries fail on the missing socket.
        if (c.serverDown)
            CnStringClientes = "Driver={MySQL};Server=localhost;Socket=/nonexistent/faunora.sock;Database=faunoradb4;"
                               "User=root;Password=;Option=3;";
        auto* breed = child<QComboBox>(form.get(), "txt_raca");
        box("txt_nome")->setFocus();
        clickArrowOf(breed);
        EXPECT_TRUE(breed->view()->isVisible()) << c.serverDown;
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.serverDown << ": " << ui.lastPrompt().toStdString();
        clickListEntry(breed, "BEAGLE");
        EXPECT_FALSE(breed->view()->isVisible()) << c.serverDown;
        EXPECT_EQ(breed->currentText(), "BEAGLE") << c.serverDown;
        // Leaving with a listed breed runs the same check as leaving with a wrong one, and must
        // stay silent in both cases.
        clickAt(box("txt_DDD_Fone"));
        EXPECT_TRUE(box("txt_DDD_Fone")->hasFocus()) << c.serverDown;
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.serverDown << ": " << ui.lastPrompt().toStdString();

        breed->setFocus();
        breed->lineEdit()->selectAll();
        typeKeys(breed->lineEdit(), "BEGLE");
        clickAt(box("txt_DDD_Fone"));
        EXPECT_EQ(ui.lastPrompt(), c.leavingUnknown) << c.serverDown;
        // Message and focus go together: the box keeps the focus exactly when a message was
        // expected.
        EXPECT_EQ(breed->hasFocus(), !c.leavingUnknown.isEmpty()) << c.serverDown;
    }
}

TEST_F(PackageSale_, LockingNeedsAKnownBreedAndLocksTheCustomersData)
{
    openForm();
    box("txt_nome")->setText("rex");
    // With the server up, the placeholder is treated as any other text missing from the table and
    // gets the "not found" message.
    child<QComboBox>(form.get(), "txt_raca")->setEditText("Selecione");
    box("txt_fone")->setText("32321234");
    box("txt_celular")->setText("987654321");
    box("txt_cliente")->setText("ana");
    sendEnter(box("txt_Busca"));
    EXPECT_EQ(ui.lastPrompt(), "Raça não encontrada - Selecione na lista");
    EXPECT_TRUE(box("txt_nome")->isEnabled());
    // The window is hidden, so isVisible would be false whatever the frame's state. isVisibleTo
    // asks whether it would show along with the form.
    EXPECT_FALSE(child<QWidget>(form.get(), "Frame_Dados")->isVisibleTo(form.get()));

    child<QComboBox>(form.get(), "txt_raca")->setEditText("BEAGLE");
    // Enter in the freight box locks the data just as Enter in the pick-up box does. Name and
    // breed close, while the area code and the SMS answer can still be changed, and the typed
    // names are now in capitals.
    sendEnter(box("TXT_FRETE"));
    EXPECT_FALSE(box("txt_nome")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(form.get(), "txt_raca")->isEnabled());
    EXPECT_TRUE(box("txt_DDD_Fone")->isEnabled());
    EXPECT_TRUE(box("txt_SMS")->isEnabled());
    EXPECT_EQ(box("txt_nome")->text() + box("txt_cliente")->text(), "REXANA");
    EXPECT_TRUE(child<QWidget>(form.get(), "Frame_Dados")->isVisibleTo(form.get()));
    EXPECT_TRUE(child<QWidget>(form.get(), "Frame_Data")->isVisibleTo(form.get()));
}

TEST_F(PackageSale_, TheWeekdayPriceAndTheColumnsThatOfferTheService)
{
    openForm();
    lockPet();
    // Tuesday takes the promotional price of service 2, 45.90, and not the full 55 that the
    // Thursday below gets.
    chooseVisit(kTuesday, 2, 2, 1);
    EXPECT_EQ(box("txt_valor")->text(), "45,90");
    EXPECT_EQ(box("txt_TOSADOR")->text(), "1-MARIA BA HI");
    QList<bool> enabled;
    for (int c = 1; c <= 6; ++c)
        enabled << child<QPushButton>(form.get(), QString("cmd_TOSADOR(%1)").arg(c))->isEnabled();
    // One flag per column, 1 to 6. The disabled ones are "JOSE BA TO", the empty name, "hi ba" and
    // "H I BA".
    EXPECT_EQ(enabled, (QList<bool>{true, false, false, false, false, true}));

    chooseVisit(kThursday, 2, 2, 1);
    EXPECT_EQ(box("txt_valor")->text(), "55,00");
    chooseVisit(QDate(2024, 3, 4), 2, 1, 2); // a Monday, bath
    EXPECT_EQ(box("txt_valor")->text(), "40,00");
    // A service without a price must leave the typed value alone. Clearing the box would make the
    // clerk type it again, and a zero could slip into the package.
    box("txt_valor")->setText("33,00");
    chooseVisit(kTuesday, 2, 6, 1); // baby bath: no price, and no column offers it
    EXPECT_EQ(box("txt_valor")->text(), "33,00");
    EXPECT_FALSE(child<QPushButton>(form.get(), "cmd_TOSADOR(1)")->isEnabled());
}

TEST_F(PackageSale_, TheVisitRowAndTheGrid)
{
    openForm();
    // The name is longer than eight letters, so both the NOME column and the MEMO label show the
    // cut.
    lockPet("Alexandrinho");
    addVisit(kTuesday, 5, 2, 1);
    ASSERT_EQ(packageVisits(), 1) << ui.prompts().join("|").toStdString();
    const QVariantMap row = localRow("AGENDA_TOSA", "SELECT * FROM AGENDA WHERE BUSCAR_ENDERECO = ?", {form->chave()});
    // INDICE is column times 100 plus slot, so column 1 and slot 5 give 105. PAGO_VALOR adds the
    // visit's freight to its price: 45.90 + 10 = 55.90. H_MARCADO and DATA_MARCADO tell when the
    // booking was made; the hour of the visit itself is found only through INDICE.
    const QVariantMap expected = {
        {"LOJA", 10}, {"NOME", "ALEXANDR"}, {"RACA", "BEAGLE"}, {"FONE", "3232-1234"}, {"CELULAR", "987654321"},
        {"DDD_FONE", "19"}, {"DDD_CELULAR", "19"}, {"CLIENTE", "ANA"}, {"AVISO_SMS", "S"}, {"BUSCAR", "N"},
        {"BUSCAR_VALOR", 10.0}, {"BUSCAR_STATUS", 0}, {"TIPO", "B+HIG"}, {"MEMO", "B+HIG<>ALEXANDR-BEAGLE"},
        {"USUARIO", "002 - JOAO ATENDENTE"}, {"USUARIO_PAGO", "002 - JOAO ATENDENTE"}, {"DATA", kTuesdayText},
        {"INDICE", 105}, {"STATUS", 0}, {"H_CHEGADA", "00:00:00"}, {"H_EMBORA", "00:00:00"}, {"BUSCAR_HORA", "00:00:00"},
        {"H_MARCADO", "14:22:10"}, {"DATA_MARCADO", "2024-03-05"}, {"PACOTE", "A"}, {"IDENT", " "}, {"VALOR", 45.9},
        {"PAGO", "S"}, {"PAGO_VALOR", 55.9}};
    // Values are compared as text, so a number may come back from the file as another numeric type
    // without failing the test.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
    EXPECT_EQ(gridColumn(0), QStringList{"105"});
    EXPECT_EQ(gridColumn(1), QStringList{"1"});
    EXPECT_EQ(gridColumn(3), QStringList{"10:00"});
    EXPECT_EQ(gridColumn(5), QStringList{"1-MARIA BA HI"});
    EXPECT_EQ(gridColumn(6), QStringList{"45,90"});
    // The day and the value are emptied after a visit is written, so a second Enter cannot
    // register it again by accident.
    EXPECT_TRUE(box("txt_data")->text().isEmpty() && box("txt_valor")->text().isEmpty());
}

TEST_F(PackageSale_, TheSlotWalkSkipsTheExtraSlotsAndStopsAtTheLast)
{
    struct Case {
        QList<int> taken; // vagas of column 1 already booked that day
        int chosen;
        QList<int> answers;
        int questions;
        int written; // -1: nothing written
        const char* message;
    };
    // With 8, 9 and 11 taken, each is asked about in turn and 12 is written, three questions in
    // all. With 27 and 28 taken there is one question, for 27; 28 has no successor, so the clerk
    // gets a notice instead. A No on the way leaves nothing written.
    const Case cases[] = {
        {{3}, 3, {vbYes}, 1, 5, ""},
        {{21}, 21, {vbYes}, 1, 23, ""},
        {{8, 9, 11}, 8, {vbYes, vbYes, vbYes}, 3, 12, ""},
        {{8, 9}, 8, {vbYes, vbNo}, 2, -1, ""},
        {{4}, 3, {}, 0, 3, ""}, // an extra slot taken holds nothing up
        {{27, 28}, 27, {vbYes}, 1, -1, "HORÁRIO OCUPADO. Não há horário depois das 18:30 nessa coluna."},
    };
    // Each case has a day of its own, from 11 to 16 March, because the bookings of earlier cases
    // stay in the file.
    int day = 11;
    for (const Case& c : cases) {
        const QDate when(2024, 3, day++);
        // The helper takes the full index, so 100 + slot means column 1.
        for (int slot : c.taken)
            addBooking(10, when.toString("dd/MM/yyyy"), 100 + slot);
        addBooking(11, when.toString("dd/MM/yyyy"), 100 + c.chosen); // another store's book does not count
        openForm();
        lockPet();
        // Answers are queued before the visit is added, since the boxes open and are answered
        // while Enter is still being handled.
        for (int answer : c.answers)
            ui.answerMsgBox(answer);
        addVisit(when, c.chosen, 1, 1);
        // Only the walk's questions are counted; the notice after the last slot also lands in the
        // prompts and must not add to the number.
        const QStringList asked = ui.prompts().filter("TENTA O PRÓXIMO");
        EXPECT_EQ(asked.size(), c.questions) << c.chosen;
        if (c.written < 0) {
            EXPECT_EQ(packageVisits(), 0) << c.chosen;
            EXPECT_FALSE(box("txt_data")->text().isEmpty()) << "the fields keep the visit";
        } else {
            EXPECT_EQ(localRow("AGENDA_TOSA", "SELECT INDICE FROM AGENDA WHERE BUSCAR_ENDERECO = ?", {form->chave()})
                          .value("INDICE").toInt(),
                      100 + c.written);
            EXPECT_EQ(gridColumn(3), QStringList{horaDoSlot(c.written)});
        }
        if (*c.message) {
            EXPECT_EQ(ui.lastPrompt(), c.message);
        }
    }
    // Nothing answered the last No: the slot fields show the last slot tried.
    EXPECT_EQ(box("txt_indice")->text(), "28");
}

TEST_F(PackageSale_, ASecondVisitOnTheSameSlotFindsTheFirst)
{
    openForm();
    lockPet();
    addVisit(kTuesday, 2, 1, 1);
    // The first visit was written at once, so the second finds slot 2 taken by its own package.
    // Yes moves it to slot 3, index 103.
    ui.answerMsgBox(vbYes);
    addVisit(kTuesday, 2, 1, 1);
    EXPECT_EQ(ui.prompts().filter("TENTA O PRÓXIMO").size(), 1);
    EXPECT_EQ(gridColumn(0), (QStringList{"102", "103"}));
}

// Two package forms on two computers of the store register a visit in one slot at the same moment:
// one row, and the other form is told who holds the slot.
TEST_F(PackageSale_, TwoComputersRegisteringOneSlotWriteOneVisit)
{
    countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA"); // the file exists before the computers open it
    ClienteDoPacote pet;
    pet.nome = "REX";
    pet.raca = "BEAGLE";
    pet.cliente = "ANA";
    // Ten slots make ten separate races, which gives a missing lock more than one chance to show.
    for (int slot = 0; slot < 10; ++slot) {
        const VisitaDoPacote visita{kTuesdayText, 1, slot, "BANHO", 40};
        std::optional<qint64> written[2];
        // Each side writes to its own element and uses a key of its own, so they count as two
        // packages and share nothing but the slot.
        atTheSameMoment([&](int c) {
            written[c] = gravaVisitaDoPacote(10, pet, visita, QString("05-03-24 14:22:10 %1").arg(c), "002 - JOAO");
        });
        // Exactly one side may get a row number. An empty result is the refusal, so both set would
        // mean a double booking and both empty a lost visit.
        EXPECT_NE(written[0].has_value(), written[1].has_value()) << slot;
        EXPECT_EQ(countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA WHERE LOJA = 10 AND INDICE = ?", {100 + slot}), 1);
    }
    EXPECT_EQ(avisoHorarioOcupado(10, kTuesdayText, 101), "O horário acabou de ser ocupado por REX (ANA).");
    // Another store's book and another day hold nothing up.
    EXPECT_TRUE(gravaVisitaDoPacote(11, pet, {kTuesdayText, 1, 1, "BANHO", 40}, "x", "002 - JOAO"));
    // Store, day and index together make the place: column 1, slot 1 is already taken for store 10
    // on the 5th, yet free for store 11 and on the 6th.
    EXPECT_TRUE(gravaVisitaDoPacote(10, pet, {"06/03/2024", 1, 1, "BANHO", 40}, "x", "002 - JOAO"));
}

// With the central server out of reach a typed breed passes, but the list's placeholder never does.
TEST_F(PackageSale_, WithoutTheServerThePlaceholderIsNoBreed)
{
    openForm();
    CnStringClientes = "Driver={MySQL};Server=localhost;Socket=/nonexistent/faunora.sock;Database=faunoradb4;"
                       "User=root;Password=;Option=3;";
    auto* breed = child<QComboBox>(form.get(), "txt_raca");
    box("txt_nome")->setText("rex");
    // Written in capitals to show that the placeholder is recognised whatever its case. As no
    // table can be asked, the message speaks of a missing breed and not of an unknown one.
    breed->setEditText("SELECIONE");
    box("txt_fone")->setText("32321234");
    box("txt_celular")->setText("987654321");
    box("txt_cliente")->setText("ana");
    sendEnter(box("txt_Busca"));
    EXPECT_EQ(ui.lastPrompt(), "FALTA RACA DO PET");
    EXPECT_TRUE(box("txt_nome")->isEnabled());
    EXPECT_FALSE(child<QWidget>(form.get(), "Frame_Dados")->isVisibleTo(form.get()));

    // This breed is not in the table either, but without the server that cannot be found out, so
    // the sale goes on.
    breed->setEditText("VIRA-LATA");
    sendEnter(box("TXT_FRETE"));
    EXPECT_FALSE(box("txt_nome")->isEnabled());
    EXPECT_EQ(breed->currentText(), "VIRA-LATA");
}

TEST_F(PackageSale_, RegisteringNeedsDaySlotServiceAndColumn)
{
    openForm();
    lockPet();
    // No day has been chosen yet, and the price depends on the weekday, so the service is refused
    // first.
    click("cmd_SERVICO(1)");
    EXPECT_EQ(ui.lastPrompt(), "Escolha o dia antes do serviço.");
    // The calendar's keys write the day as its click does.
    auto* calendar = child<QCalendarWidget>(form.get(), "Calendar1");
    // The calendar hands its focus to an inner view, and that view is what receives the arrow
    // keys.
    sendKey(calendar->focusProxy(), Qt::Key_Right);
    EXPECT_EQ(box("txt_data")->text(), kTuesday.addDays(1).toString("dd/MM/yyyy"));
    emit calendar->activated(kTuesday);
    click("cmd_HORA(2)");
    click("cmd_SERVICO(1)");
    box("txt_valor")->setText("40");
    sendEnter(box("txt_valor")); // no column chosen
    EXPECT_EQ(ui.lastPrompt(), "Escolha o dia, o horário, o serviço e a coluna antes de registrar.");
    // With the column chosen the earlier refusal no longer applies, and the value itself is what
    // stops the visit.
    click("cmd_TOSADOR(1)");
    box("txt_valor")->setText("abc");
    sendEnter(box("txt_valor"));
    EXPECT_EQ(ui.lastPrompt(), "Valor inválido.");
    // Counts the whole book, so a row written under a wrong or empty key would be caught as well.
    EXPECT_EQ(countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA"), 0);
}

TEST_F(PackageSale_, TotalsAndTheDiscountQuestion)
{
    openForm();
    lockPet("REX", "10");
    // Three visits at 50 with 10 freight each: 150 + 30, and no discount below four visits.
    for (int slot : {0, 1, 2})
        addVisit(kTuesday, slot, 1, 1, "50");
    EXPECT_EQ(totals(), (QStringList{"150,00", "30,00", "0,00", "180,00"}));
    ui.answerMsgBox(vbNo);
    sendKey(box("txt_valor"), Qt::Key_Escape);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Atenção - Esse pacote não irá gerar desconto. Minimo de 4 Serviços para gerar "
                                       "desconto\r\nContinua mesmo assim?");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção - DESCONTO PACOTE");
    // The second button, No, is the default, so a hasty Enter does not close a package without its
    // discount.
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo | vbDefaultButton2 | vbCritical);
    EXPECT_EQ(bills(), 0);
    // The result is still 0, so after No the form has been neither accepted nor rejected and the
    // sale can go on.
    EXPECT_EQ(form->result(), 0);

    // Visits of the forms before stay in the book, so each package here uses another column or day
    // and no slot question comes up. Four at 45,90 make 183,60, less 18,36.
    openForm();
    lockPet("REX", "0");
    for (int slot : {0, 1, 2, 3})
        addVisit(kTuesday, slot, 1, 2, "45,90");
    EXPECT_EQ(totals(), (QStringList{"183,60", "0,00", "18,36", "165,24"}));
    openForm();
    lockPet("REX", "8,50");
    // Slot 4 is not on offer, so the fifth visit takes slot 5.
    for (int slot : {0, 1, 2, 3, 5})
        addVisit(kThursday, slot, 1, 6, "40");
    EXPECT_EQ(totals(), (QStringList{"200,00", "42,50", "20,00", "222,50"}));
}

TEST_F(PackageSale_, ClosingWritesTheBillSendsTheSummaryAndKeepsThePicture)
{
    openForm();
    lockPet();
    // The slot also sets the week: 5 March plus 14, 21, 35 and 42 days gives 19/03, 26/03, 09/04
    // and 16/04, the dates found in the message.
    for (int slot : {2, 3, 5, 6})
        addVisit(kTuesday.addDays(7 * slot), slot, 2, 1, "50");
    // Four visits earn the discount, so closing asks nothing, and any box here would be an error
    // message.
    sendKey(box("txt_valor"), Qt::Key_Escape);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.prompts().join("|").toStdString();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));

    const QVariantMap bill = localRow("HISTORICO_CLINICO", "SELECT * FROM VACINAS");
    // The amount is 4 x 50 + 4 x 10 - 20 = 220. The package key goes into VAC_FATURADO_USUARIO and
    // links the bill to its visits, and PET_CODIGO is -1.
    const QVariantMap expected = {
        {"PET_CODIGO", -1}, {"VAC_DATA", "2024-03-05"}, {"VAC_HORA", "14:22:10"}, {"VAC_CODIGO", "9CV9"},
        {"VAC_DESCRICAO", "PACOTE BANHO/TOSA/TRANSP"}, {"VAC_VALOR", 220.0}, {"VAC_QTD", 1.0}, {"VAC_TOTAL", 220.0},
        {"VAC_AVISAR", 0}, {"VAC_AVISADO", "S"}, {"VAC_FATURADO", 0}, {"VAC_PAGO", 0},
        {"VAC_USUARIO", "002 - JOAO ATENDENTE"}, {"CLIENTE_NOME", "_PACOTE - REX - BEAGLE - 14:22:10"},
        {"CLIENTE_CPF", ""}, {"CLIENTE_TELEFONE", "987654321"}, {"VAC_FATURADO_USUARIO", form->chave()}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(bill.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());

    ASSERT_EQ(stub.requestCount(), 1);
    // The number is the area code joined to the mobile. The carriage returns arrive as %0D and the
    // plus sign as %2B, which a plain "+" would turn into a space at the receiver.
    EXPECT_EQ(QString::fromLatin1(stub.requests()[0].query()).toStdString(),
              "fone=19987654321&msg=Faunora-PACOTE%0D19%2F03-09%3A00%20-%20B%2BHIG%0D26%2F03-09%3A30%20-%20B%2BHIG%0D"
              "09%2F04-10%3A00%20-%20B%2BHIG%0D16%2F04-10%3A30%20-%20B%2BHIG%0DValor%3A220%2C00%0DFaunora-Pomarina");

    // The file is named from the phone with its hyphen dropped, the mobile, and the closing date
    // and time, joined by hyphens.
    const QString picture = folder.filePath("pacote/32321234-987654321-05-03-24-14-22-10.BMP");
    ASSERT_TRUE(QFile::exists(picture)) << QDir(folder.filePath("pacote")).entryList().join(",").toStdString();
    QImage read;
    EXPECT_TRUE(read.load(picture, "BMP"));
    EXPECT_EQ(read.size(), form->size());
    EXPECT_EQ(read.pixel(500, 20), qRgb(255, 255, 255)) << "the contract view's white ground";
    EXPECT_EQ(packageVisits(), 4);
}

// The folder of the contracts full as the package closes: the clerk is told why the picture was not
// kept, an earlier contract stays whole, nothing is left beside it, and the bill is in.
TEST_F(PackageSale_, AContractPictureThatCannotBeKeptIsToldAndTheEarlierFileStays)
{
    // Skipped where the small folder cannot be mounted, since a full disk cannot be produced
    // there.
    FullFolder contratos(folder.filePath("pacote"));
    if (!contratos.mounted())
        GTEST_SKIP() << contratos.skipReason().toStdString();
    const QString earlierPicture = contratos.filePath("32321234-987654321-05-03-24-14-21-58.BMP");
    QImage earlier(40, 30, QImage::Format_RGB32);
    earlier.fill(Qt::blue);
    // The earlier contract has to be saved while there is still room; its bytes are noted before
    // the folder is filled.
    ASSERT_TRUE(earlier.save(earlierPicture, "BMP"));
    const QByteArray before = fileContents(earlierPicture);
    contratos.fill();

    openForm();
    lockPet();
    for (int slot : {2, 3, 5, 6})
        addVisit(kTuesday.addDays(7 * slot), slot, 2, 1, "50");
    sendKey(box("txt_valor"), Qt::Key_Escape);
    EXPECT_EQ(ui.prompts(), QStringList{QString::fromUtf8("Não foi possível guardar a imagem do contrato na pasta pacote: "
                                                          "sem espaço em disco.")});
    EXPECT_EQ(fileContents(earlierPicture), before);
    // Hidden files are listed too, so a half-written picture or temporary file would show up
    // beside the filler and the earlier contract.
    EXPECT_EQ(QDir(contratos.path()).entryList(QDir::Files | QDir::Hidden).join(","),
              ".enchimento,32321234-987654321-05-03-24-14-21-58.BMP");
    EXPECT_EQ(bills(), 1);
}

// The contract picture is named to the second. The same customer's package closed on another
// computer in that very second has the name: this closing is refused before anything is billed or
// sent, told why, and the form stays as it was; the other picture stays byte for byte. Closed again
// a second later, the package is billed with a picture of its own.
TEST_F(PackageSale_, AContractPictureOfTheSameSecondIsNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("pacote")));
    // The name the form will build from this customer's numbers and the frozen clock, so the clash
    // is certain.
    const QString othersPicture = folder.filePath("pacote/32321234-987654321-05-03-24-14-22-10.BMP");
    QImage others(40, 30, QImage::Format_RGB32);
    others.fill(Qt::blue);
    ASSERT_TRUE(others.save(othersPicture, "BMP"));
    const QByteArray before = fileContents(othersPicture);

    openForm();
    lockPet();
    for (int slot : {2, 3, 5, 6})
        addVisit(kTuesday.addDays(7 * slot), slot, 2, 1, "50");
    sendKey(box("txt_valor"), Qt::Key_Escape);
    EXPECT_EQ(ui.prompts(), QStringList{QString::fromUtf8("A imagem do contrato 32321234-987654321-05-03-24-14-22-10.BMP já existe: "
                                                          "outro pacote deste cliente foi fechado neste mesmo segundo, e a imagem "
                                                          "dele fica como está.\nNada foi gravado nem enviado; feche o pacote de novo.")});
    EXPECT_NE(form->result(), int(QDialog::Accepted));
    // Bill and message cannot be taken back, so the name has to be checked before either of them.
    // Zero in both shows that order.
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(stub.requestCount(), 0);
    EXPECT_FALSE(child(form.get(), "Fundo_Contrato")->isVisible()) << "the form, not the contract";
    EXPECT_EQ(gridColumn(1).size(), 4);
    EXPECT_EQ(fileContents(othersPicture), before);
    EXPECT_EQ(QDir(folder.filePath("pacote")).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(othersPicture).fileName()});

    // One second more changes the last part of the name from 10 to 11. The visits are still on the
    // form, so the same key press closes the package.
    setClockForTests(Agora().addSecs(1));
    ui.clear();
    sendKey(box("txt_valor"), Qt::Key_Escape);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.prompts().join("|").toStdString();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(stub.requestCount(), 1);
    EXPECT_EQ(fileContents(othersPicture), before);
    QImage own;
    EXPECT_TRUE(own.load(folder.filePath("pacote/32321234-987654321-05-03-24-14-22-11.BMP"), "BMP"));
    EXPECT_EQ(own.size(), form->size());
}

TEST_F(PackageSale_, ClosingTheWindowClosesThePackageToo)
{
    lojaSelecionada = 12;
    openForm();
    lockPet();
    addVisit(kTuesday, 2, 1, 1, "50");
    // A single visit earns no discount, so closing the window raises the same question as Esc, and
    // it must be answered beforehand.
    ui.answerMsgBox(vbYes);
    form->close();
    EXPECT_EQ(bills(), 1);
    ASSERT_EQ(stub.requestCount(), 1);
    EXPECT_TRUE(received().endsWith("\rFaunora-")) << received().toStdString();
}

// Closed while another program instance holds the clinic file (where the bill goes) past its wait: the
// form stays as it was, visits, locked data and all, with no bill and no message to the customer; once
// the file is free, the same close bills the package once, and the window goes.
TEST_F(PackageSale_, AClosingWhoseBillTheFileRefusesLeavesTheFormAndBillsOnceLater)
{
    // Both ways out are tried on a shown form: the window's own close request and a key sent to
    // the focused widget. They must behave alike when the bill is refused.
    const struct {
        const char* way;
        std::function<void(Form2_Pacote*)> close;
    } ways[] = {
        {"the close box", [](Form2_Pacote* f) { f->windowHandle()->close(); }},
        {"Esc", [](Form2_Pacote*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const auto& w : ways) {
        // The counts below cover the whole table, so the bill of the previous way has to go.
        LocalDb("HISTORICO_CLINICO").execute("DELETE FROM VACINAS");
        QDir(folder.filePath("pacote")).removeRecursively(); // the last way's contract, of this very second
        stub.clearRequests();
        openForm();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        lockPet();
        for (int slot : {2, 3, 5, 6})
            addVisit(kTuesday.addDays(7 * slot), slot, 2, 1, "50");
        box("txt_valor")->setFocus();
        ASSERT_EQ(bills(), 0);
        {
            // The lock lasts until the closing brace. The first attempt runs under it and the
            // checks that follow read the file after it is released.
            LocalFileLock otherSave("HISTORICO_CLINICO");
            w.close(form.get());
            EXPECT_TRUE(form->isVisible()) << w.way;
            EXPECT_TRUE(!ui.msgBoxes().isEmpty() && ui.lastPrompt().contains("A tela continua aberta"))
                << w.way << ": " << ui.lastPrompt().toStdString();
        }
        EXPECT_EQ(bills(), 0) << w.way;
        EXPECT_EQ(stub.requestCount(), 0) << w.way;
        EXPECT_FALSE(child(form.get(), "Fundo_Contrato")->isVisible()) << w.way << ": the form, not the contract";
        EXPECT_FALSE(box("txt_nome")->isEnabled()) << w.way << ": the customer's data stay locked";
        EXPECT_EQ(box("txt_nome")->text(), "REX");
        EXPECT_EQ(gridColumn(1).size(), 4);
        // The focus is back in the value box, which the second Esc needs, since that key goes to
        // the focused widget.
        EXPECT_EQ(QApplication::focusWidget(), box("txt_valor")) << w.way;

        ui.clear();
        // The same action again, with nothing typed in between. A single bill and a single message
        // show that the failed attempt left nothing to be doubled.
        w.close(form.get());
        EXPECT_FALSE(form->isVisible()) << w.way;
        EXPECT_EQ(form->result(), int(QDialog::Accepted)) << w.way;
        EXPECT_EQ(bills(), 1) << w.way;
        EXPECT_EQ(stub.requestCount(), 1) << w.way;
        EXPECT_EQ(packageVisits(), 4) << w.way;
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.prompts().join("|").toStdString();
    }
}

TEST_F(PackageSale_, EscWithNoVisitWritesNothing)
{
    openForm();
    lockPet();
    // Without visits there is nothing to confirm, so Esc accepts the form at once, without the
    // discount question. Not even the picture folder is created.
    sendKey(box("TXT_FRETE"), Qt::Key_Escape);
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(stub.requestCount(), 0);
    EXPECT_FALSE(QDir(folder.filePath("pacote")).exists());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

// The warning box of a failed message, answered, leaves its pixels over the visits grid until the
// form repaints.
class WarningLeftOverTheGrid : public ScriptedUi {
public:
    explicit WarningLeftOverTheGrid(QWidget* grid) : m_grid(grid) {}
    int msgBox(const MsgBoxCall& call) override
    {
        // The grid's area is mapped to window coordinates before it is painted red, and this
        // happens before the box is answered, as if the box had just covered the grid.
        leaveOnScreen(m_grid->window(), QRect(m_grid->mapTo(m_grid->window(), QPoint(0, 0)), m_grid->size()), Qt::red);
        return ScriptedUi::msgBox(call);
    }

private:
    QWidget* m_grid;
};

// Looks at each pixel until one matches. The alpha byte is forced to opaque first, because picture
// formats without alpha may leave it unset while qRgb gives 255.
bool holdsColour(const QImage& picture, QRgb colour)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) | 0xFF000000u) == colour)
                return true;
    return false;
}

TEST_F(PackageSale_, AFailedMessageIsAWarningAndTheBillAndPictureStay)
{
    // The gateway answers with error 500. By then the bill is in, so the failure may only be told
    // and not undo the sale.
    stub.respond(500, "erro");
    openForm();
    form->show();
    // The form must really be on screen, as the test is about pixels left over in its window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    lockPet();
    for (int slot : {0, 1, 2, 3})
        addVisit(kTuesday, slot, 1, 1, "40");
    auto* grid = child<QTableWidget>(form.get(), "Grid1");
    // Made just before closing, so that the box raised by the failed message goes to this answerer
    // and is counted in its own list.
    WarningLeftOverTheGrid warning(grid);
    sendKey(box("txt_valor"), Qt::Key_Escape);
    const QList<MsgBoxCall> boxes = warning.msgBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, "A mensagem do pacote não foi enviada ao cliente: Falha no envio do SMS: o servidor de "
                               "mensagens recusou o pedido (código 500)");
    EXPECT_EQ(bills(), 1);
    const QStringList pictures = QDir(folder.filePath("pacote")).entryList(QDir::Files);
    ASSERT_EQ(pictures.size(), 1);
    // The contract picture shows the visits grid as the form draws it, not the box's pixels.
    QImage picture;
    ASSERT_TRUE(picture.load(folder.filePath("pacote/" + pictures[0]), "BMP"));
    const QRect gridArea(grid->mapTo(form.get(), QPoint(0, 0)), grid->size());
    EXPECT_FALSE(holdsColour(picture, qRgb(255, 0, 0)));
    // Images of different formats do not compare equal, so the fresh drawing of the grid is
    // converted to the format read from the file.
    EXPECT_EQ(picture.copy(gridArea), grid->grab().toImage().convertToFormat(picture.format()));
}

// A run ended by a logout or a shutdown (SIGTERM, SIGHUP) with a package open, its visits written and
// no bill yet: the run ends by that signal, the visits taken back as "CANCELAR PACOTE" takes them, and
// nothing is billed, sent or pictured.
TEST_F(PackageSale_, ARunEndedBySignalTakesTheOpenPackagesVisitsBack)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        openForm();
        lockPet();
        addVisit(kTuesday, 2, 1, 1, "40");
        addVisit(kTuesday, 3, 1, 1, "40");
        ASSERT_EQ(packageVisits(), 2);
        // The pipe makes the parent wait until the child has its signal handling in place. A
        // signal sent earlier would end the child before it could take the visits back.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t run = fork(); // the run with the form open, waiting in its event loop
        ASSERT_GE(run, 0);
        if (run == 0) {
            close(ready[0]);
            LocalDb::closeAll(); // its own connections, as a program's
            removeRunFilesOnEndingSignals();
            // The child leaves through _exit in each branch, so it never runs the parent's test
            // clean-up or reports a result. Codes 2 and 3 mark a failed write and an event loop
            // that ended by itself.
            if (write(ready[1], "R", 1) != 1)
                _exit(2);
            QEventLoop().exec();
            _exit(3);
        }
        // The parent drops its own write end. If the child dies before writing, the read then
        // returns 0 instead of waiting for ever.
        close(ready[1]);
        char waiting = 0;
        ASSERT_EQ(read(ready[0], &waiting, 1), 1);
        close(ready[0]);
        ASSERT_EQ(kill(run, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(run, &status, 0), run);
        // An ordinary exit would not do, even with the visits gone: whoever started the program
        // must see that the signal ended it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(packageVisits(), 0);
        EXPECT_EQ(bills(), 0);
        EXPECT_TRUE(stub.requests().isEmpty()) << "nothing sent";
        EXPECT_TRUE(QDir(folder.filePath("pacote")).entryList(QDir::Files).isEmpty()) << "nothing pictured";
    }
}

// `A5` → CRIAR PACOTE → REX, one visit booked (written at once), the form left open overnight. The next
// day's clean-up, another run, leaves the visit: the package is still on its form. Esc → Sim then bills
// it, sends its message and keeps its picture. A visit the book no longer holds when the package
// closes (cancelled on another computer) leaves the form: the clerk is told, and nothing is billed,
// sent or pictured.
TEST_F(PackageSale_, APackageStillOnItsFormIsNeverCleanedUpUnderItNorBilledForVisitsGone)
{
    // The billed count also serves as the number of pictures expected, since the two go together
    // in both cases.
    const struct {
        const char* what;
        bool cancelledElsewhere;
        int billed, sent, visitsLeft;
    } cases[] = {
        {"the next day's clean-up", false, 1, 1, 1},
        {"cancelled on another computer", true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
        LocalDb("HISTORICO_CLINICO").execute("DELETE FROM VACINAS");
        QDir(folder.filePath("pacote")).removeRecursively();
        stub.clearRequests();
        openForm();
        lockPet();
        // One visit, on 12 March in slot 2, which is 09:00, the day and hour the notice below
        // names.
        addVisit(kTuesday.addDays(7), 2, 1, 1, "70");
        ASSERT_EQ(packageVisits(), 1);

        const pid_t cleanUp = fork(); // the next day's clean-up, a run of its own
        ASSERT_GE(cleanUp, 0);
        if (cleanUp == 0) {
            // The child must not share the parent's open database connections, so they are closed
            // before the clean-up opens its own.
            LocalDb::closeAll();
            LimpaPacotes(kTuesday.addDays(1));
            _exit(0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(cleanUp, &status, 0), cleanUp);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(packageVisits(), 1) << "the form's package is not the clean-up's";
        if (c.cancelledElsewhere)
            onAnotherComputer([&] { LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA WHERE BUSCAR_ENDERECO = ?", {form->chave()}); });

        ui.clear();
        ui.answerMsgBox(vbYes); // a package without the discount: closed all the same
        sendKey(box("txt_valor"), Qt::Key_Escape);
        EXPECT_EQ(bills(), c.billed);
        EXPECT_EQ(stub.requestCount(), c.sent);
        EXPECT_EQ(QDir(folder.filePath("pacote")).entryList(QDir::Files).size(), c.billed) << "pictured";
        EXPECT_EQ(packageVisits(), c.visitsLeft);
        if (!c.cancelledElsewhere) {
            EXPECT_EQ(form->result(), int(QDialog::Accepted));
            continue;
        }
        // The list holds this notice alone, so the lost visit is noticed before the discount
        // question would be asked.
        EXPECT_EQ(ui.prompts(), QStringList{"Os horários 12/03/2024 09:00 deste pacote não estão mais na agenda: foram "
                                            "apagados em outro computador ou pela limpeza dos pacotes e saíram do pacote. "
                                            "Nada foi faturado nem enviado; confira o pacote e feche de novo."});
        EXPECT_EQ(gridColumn(2), QStringList()) << "the visit left the form";
        // The boxes read "0", as after a cancel, and not the "0,00" of a computed sum.
        EXPECT_EQ(totals(), (QStringList{"0", "0", "0", "0"}));
        EXPECT_NE(form->result(), int(QDialog::Accepted)) << "the form stays";
        // With no visit left, this Esc takes the path of an empty package: accepted, and nothing
        // billed.
        sendKey(box("txt_valor"), Qt::Key_Escape);
        EXPECT_EQ(form->result(), int(QDialog::Accepted));
        EXPECT_EQ(bills(), 0);
    }
}

TEST_F(PackageSale_, CancelDeletesOnlyThePackagesVisitsAndTheNextVisitStillSeesTheBook)
{
    // Two bookings of other customers in column 1. The cancel has to leave them, and the one in
    // slot 5 gets in the way of the next visit.
    addBooking(10, kTuesdayText, 104);
    addBooking(10, kTuesdayText, 105);
    openForm();
    lockPet();
    addVisit(kTuesday, 2, 1, 1, "40");
    addVisit(kTuesday, 3, 1, 1, "40");
    click("cmd_CancelaPacote");
    EXPECT_EQ(ui.lastPrompt(), "Agendamentos Cancelados com SUCESSO!");
    EXPECT_EQ(packageVisits(), 0);
    EXPECT_EQ(countLocal("AGENDA_TOSA", "SELECT COUNT(*) FROM AGENDA"), 2);
    EXPECT_EQ(child<QTableWidget>(form.get(), "Grid1")->rowCount(), 0);
    EXPECT_EQ(totals(), (QStringList{"0", "0", "0", "0"}));
    // Cancelling drops the visits but keeps the customer locked, so a new visit can be added
    // without typing the data again.
    EXPECT_FALSE(box("txt_nome")->isEnabled());

    ui.clear();
    ui.answerMsgBox(vbYes);
    addVisit(kTuesday, 5, 1, 1, "40");
    EXPECT_EQ(ui.prompts().filter("TENTA O PRÓXIMO").size(), 1);
    // Slot 5 is held by the booking that survived, so Yes leads to slot 6, index 106. The grid's
    // numbering starts again at 1.
    EXPECT_EQ(gridColumn(0), QStringList{"106"});
    EXPECT_EQ(gridColumn(1), QStringList{"1"});
}

} // namespace
