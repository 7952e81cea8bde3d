// The pet form of a new booking over the central breeds and prices: prices by weekday, the service
// buttons of the column, the phone search, the checks and the saved columns, and the booking message
// at a real HTTP peer.
#include "core/messaging/TextMessages.h"
#include "grooming/AgendaRepository.h"
#include "grooming/DetailDialogs.h"
#include "grooming/Form2.h"
#include "grooming/PetBooking.h"
#include "GroomingTestSupport.h"
#include "support/CoreDbTest.h"
#include "support/HttpStub.h"
#include "support/RealEvents.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QWheelEvent>
#include <optional>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_grooming();
}

namespace {

// A Wednesday, the weekday on which the prices below are read from `preco_promo`; the day after
// they come from `PRECO`. The clock and the booking row of SetUp stand on this same date,
// 06/03/2024.
const QDate kWednesday(2024, 3, 6);

// Gives a test a freshly made booking row, seeded breeds and prices, and a local HTTP peer in
// place of the message gateway. The form and the helpers meet in globals: `linhaAgendamento` names
// the row being filled, `lojaSelecionada` the store and `Parametro[18]` the column title, so these
// must be set before a Form2 is built.
class PetForm_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp ends just that function, so it is asked for here before
        // anything touches the tables.
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        setPasswordHashCostForTests({1, 8192});
        resetGroomingGlobals();
        lojaSelecionada = 6;
        setClockForTests(QDateTime(kWednesday, QTime(10, 0)));
        truncateTables({"faunoradb4.pet_racas", "faunoradb4.tabelaPreco"});
        // CALOPSITA is neither dog nor cat and must stay out of the breed list; PET'S carries an
        // apostrophe to try the quoting of the breed name in the price query.
        execClientes("INSERT INTO pet_racas (idraca, raca, tipo) VALUES (1, 'POODLE', 'CACHORRO'), (2, 'SRD', 'GATO'), "
                     "(3, 'PET''S', 'CACHORRO'), (4, 'CALOPSITA', 'PASSARINHO')");
        // For POODLE, service 1 costs 50 or 40.5 on Wednesday, service 2 costs 70 with a null
        // Wednesday price, and service 4 has no row. SRD has no row for any service. The tests
        // tell these three situations apart: a number, a null and a zero.
        execClientes("INSERT INTO tabelaPreco (idraca, idservico, PRECO, preco_promo, ativo) VALUES "
                     "(1, 1, 50, 40.5, 1), (1, 2, 70, NULL, 0), (1, 3, 90, 80, 1), (1, 9, 1, 1, 1), (3, 1, 33, 30, 1)");
        urlSMS = stub.url("/sms?fone=<CELULAR>&msg=<MSG>");
        Parametro[18] = "ANA BA HI TO";
        // The form edits a row that already exists: saving fills it and cancelling deletes it. The
        // slot and the title given here match `indiceAgendamento` and `Parametro[18]`.
        linhaAgendamento = *criaAgendamento({6, "06/03/2024", 101, "002 - JOAO", "ANA BA HI TO"});
        indiceAgendamento = 101;
        registerScreens_grooming();
        // The hook notes the name of a screen about to be shown, so a test can tell which window a
        // button led to. It captures the fixture, so TearDown has to remove it before `shown` is
        // destroyed.
        setScreenShowHook([this](QWidget* w, bool) {
            shown << w->objectName();
            return true;
        });
    }
    void TearDown() override
    {
        // The hook, the clock and the hash cost are process-wide and would reach into the next
        // test if they stayed set.
        setScreenShowHook(nullptr);
        resetClockForTests();
        resetPasswordHashCostForTests();
        CoreDbTest::TearDown();
    }
    // Sets the texts directly, without keys or focus changes, so what the form does on Enter or on
    // leaving a field does not run. A test that needs the prices after this calls
    // `carregaPrecos()` itself.
    static void fill(Form2& form, const QString& fone, const QString& celular, const QString& nome, const QString& raca,
                     const QString& cliente)
    {
        child<QLineEdit>(&form, "Text3")->setText(fone);
        child<QLineEdit>(&form, "Text4")->setText(celular);
        child<QLineEdit>(&form, "Text1")->setText(nome);
        child<QComboBox>(&form, "Text2")->setEditText(raca);
        child<QLineEdit>(&form, "Text6")->setText(cliente);
    }
    // Delivers the enter event synchronously, so the price display can be read on the next line,
    // wherever the real mouse pointer is.
    static void hover(QWidget* w)
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
    }
    // Reads the column from the stored row, not from the form, using the value `linhaAgendamento`
    // has at the time of the call. A row that is gone gives an invalid QVariant.
    static QVariant stored(const QString& column) { return lerAgendamento(linhaAgendamento, {column}).value(column); }

    TempProgramFolder folder;
    ScriptedUi ui;
    HttpStub stub;
    QStringList shown;
};

// A price missing from the table and a price stored as null differ: service 4, without a row,
// gives 0, while service 2 on Wednesday gives null. An unknown breed gives 0 too, even with an
// apostrophe in its name.
TEST_F(PetForm_, PricesFollowTheBookedWeekday)
{
    const PrecosDoServico wednesday = precosDaRaca("POODLE", kWednesday);
    EXPECT_EQ(wednesday[1].toDouble(), 40.5);
    EXPECT_TRUE(wednesday[2].isNull()); // a null price; the form does not look at `ativo`
    EXPECT_EQ(wednesday[3].toDouble(), 80);
    EXPECT_EQ(wednesday[4].toDouble(), 0);
    const PrecosDoServico thursday = precosDaRaca("POODLE", kWednesday.addDays(1));
    EXPECT_EQ(thursday[1].toDouble(), 50);
    EXPECT_EQ(thursday[2].toDouble(), 70);
    EXPECT_EQ(precosDaRaca("PET'S", kWednesday)[1].toDouble(), 30);
    EXPECT_EQ(precosDaRaca("O'BRIEN", kWednesday)[1].toDouble(), 0);
    // Sorted by name, without the bird.
    EXPECT_EQ(racasDaLista(), (QStringList{"PET'S", "POODLE", "SRD"}));
}

// The buttons are enabled while the form is built, from the title in `Parametro[18]`, so the title
// is changed between two forms rather than under an open one.
TEST_F(PetForm_, ButtonsFollowTheColumnTitleAndTheDisplayShowsThePrice)
{
    Parametro[18] = "ANA";
    {
        Form2 form;
        QStringList enabled;
        // The blade height buttons are left out of the comparison, and the names are sorted
        // because the order in which children are found says nothing about the service.
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->isEnabled() && !b->objectName().startsWith("cmd_LAMINA"))
                enabled << b->objectName();
        enabled.sort();
        EXPECT_EQ(enabled, (QStringList{"Command5", "Command8"}));
    }
    Parametro[18] = "ANA BA HI";
    Form2 form;
    EXPECT_EQ(child<QLineEdit>(&form, "txt_DDD_Fone")->text(), "19");
    fill(form, "", "", "", "CALOPSITA", "");
    form.carregaPrecos(); // not a dog or cat breed: no prices
    hover(child(&form, "Command1"));
    EXPECT_EQ(child<QLabel>(&form, "lbl_Preco")->text(), "R$\r0,00");
    EXPECT_EQ(child<QLabel>(&form, "lbl_servico")->text(), "Banho");
    child<QComboBox>(&form, "Text2")->setEditText("POODLE");
    form.carregaPrecos();
    hover(child(&form, "Command1"));
    EXPECT_EQ(child<QLabel>(&form, "lbl_Preco")->text(), "R$\r40,50");
    // A null price leaves the second line of the display empty, whereas a breed without prices
    // shows 0,00 there.
    hover(child(&form, "Command2"));
    EXPECT_EQ(child<QLabel>(&form, "lbl_Preco")->text(), "R$\r");
    // A breed moved by the mouse wheel over the list, which never takes the focus, prices as well.
    auto* breeds = child<QComboBox>(&form, "Text2");
    // `setEditText` changes the text but not the current index, and the wheel moves from the
    // index. With the list PET'S, POODLE, SRD, one notch down (-120) goes from POODLE to SRD.
    breeds->setCurrentIndex(breeds->findText("POODLE"));
    QWheelEvent wheel(QPointF(5, 5), breeds->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(breeds, &wheel);
    EXPECT_EQ(breeds->currentText(), "SRD");
    hover(child(&form, "Command1"));
    EXPECT_EQ(child<QLabel>(&form, "lbl_Preco")->text(), "R$\r0,00");
    // This button shows 10 although SRD has no price rows: its price does not come from the table.
    hover(child(&form, "Command8"));
    EXPECT_EQ(child<QLabel>(&form, "lbl_Preco")->text(), "R$\r10,00");
    hover(child(&form, "Command5"));
    EXPECT_EQ(child<QLabel>(&form, "lbl_Preco")->text(), "R$");

    // The store is read when the form is built, so another store needs another form; store 9
    // starts with area code 11.
    lojaSelecionada = 9;
    Form2 store9;
    EXPECT_EQ(child<QLineEdit>(&store9, "txt_DDD_Celular")->text(), "11");
}

// Typing 987654321 searches for 87654321, which ends the numbers of A, B and C in either phone
// column and in both stores, but not that of D. The dates are day-first text: sorted as text,
// newest first would come out as A, C, B instead of B, C, A.
TEST_F(PetForm_, PhoneSearchFindsTheLastEightDigitsNewestFirstOrOnlyOpenPackages)
{
    insertRow("AGENDA", {{"LOJA", 5}, {"DATA", "20/12/2023"}, {"INDICE", 101}, {"FONE", "87654321"}, {"NOME", "A"}});
    insertRow("AGENDA", {{"LOJA", 6}, {"DATA", "01/02/2024"}, {"INDICE", 101}, {"CELULAR", "987654321"}, {"NOME", "B"}});
    insertRow("AGENDA", {{"LOJA", 5}, {"DATA", "15/01/2024"}, {"INDICE", 101}, {"FONE", "1987654321"}, {"NOME", "C"}});
    insertRow("AGENDA", {{"LOJA", 5}, {"DATA", "15/01/2024"}, {"INDICE", 101}, {"FONE", "11111111"}, {"NOME", "D"}});
    Form2 form;
    form.show();
    auto* fone = child<QLineEdit>(&form, "Text3");
    // Text without digits is no phone to search for, so Enter keeps the focus in the field.
    fone->setText("abc");
    fone->setFocus();
    sendKey(fone, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), fone);
    fone->setText("987654321");
    sendKey(fone, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), child(&form, "Text4"));
    QAbstractItemModel* visits = child<QTableView>(&form, "DBGrid1")->model();
    ASSERT_EQ(visits->rowCount(), 3);
    EXPECT_EQ(visits->index(0, 1).data().toString(), "B");
    EXPECT_EQ(visits->index(1, 1).data().toString(), "C");
    EXPECT_EQ(visits->index(2, 1).data().toString(), "A");
    EXPECT_TRUE(child(&form, "DBGrid2")->isHidden());

    // One open package for the same phone changes the outcome: the package list replaces the list
    // of visits, and the three earlier rows no longer appear.
    insertRow("AGENDA", {{"LOJA", 6}, {"DATA", "10/03/2024"}, {"INDICE", 203}, {"CELULAR", "987654321"}, {"NOME", "P"},
                         {"STATUS", 0}, {"PACOTE", "S"}});
    // The search before moved the focus on to the mobile field, so it is brought back first.
    fone->setFocus();
    sendKey(fone, Qt::Key_Return);
    EXPECT_FALSE(child(&form, "DBGrid2")->isHidden());
    EXPECT_TRUE(child(&form, "DBGrid1")->isHidden());
    auto* packages = child<QTableView>(&form, "DBGrid2");
    ASSERT_EQ(packages->model()->rowCount(), 1);
    // Choosing a package turns the globals to its slot and date and deletes the row made for the
    // new booking. The -2 tells this ending from a plain cancel, which leaves -1.
    emit packages->doubleClicked(packages->model()->index(0, 0));
    EXPECT_EQ(statusEscolhido, -2);
    EXPECT_EQ(indiceAgendamento, 203);
    EXPECT_EQ(dataAgendamento, "10/03/2024");
    EXPECT_TRUE(lerAgendamento(linhaAgendamento, {"ID"}).isEmpty()); // the new booking is dropped
}

// The check works on plain data, so no database or form is needed. An empty message and focus
// stand for a record that passes. A mobile number in either phone field is enough: 71234567 counts
// as one, 32221111 and 33334444 do not.
TEST(PetBookingChecks, FirstFailingCheckWithItsFocus)
{
    struct Case {
        DadosDoPet d;
        QString message;
        QString focus;
    };
    const Case cases[] = {
        {{"", "SRD", "19", "987654321", "19", "", "JOAO", ""}, "FALTA NOME DO PET", "Text1"},
        {{"REX", "", "19", "987654321", "19", "", "JOAO", ""}, "FALTA RACA DO PET", "Text2"},
        // The breed list's placeholder, as shown and as Enter upper-cases it, is no breed.
        {{"REX", "Selecione a Raça", "19", "987654321", "19", "", "JOAO", ""}, "FALTA RACA DO PET", "Text2"},
        {{"REX", "SELECIONE A RAÇA", "19", "987654321", "19", "", "JOAO", ""}, "FALTA RACA DO PET", "Text2"},
        {{"REX", "SRD", "19", "", "19", "", "JOAO", ""}, "FALTA TELEFONE", "Text3"},
        {{"REX", "SRD", "19", "987654321", "19", "", "", ""}, "FALTA NOME DO CLIENTE", "Text6"},
        {{"REX", "SRD", "19", "32221111", "19", "33334444", "JOAO", ""}, "Nenhum CELULAR no Cadastro.", "Text4"},
        {{"REX", "SRD", "19", "", "19", "987654321", "JOAO", ""}, "", ""},
        {{"REX", "SRD", "19", "71234567", "19", "", "JOAO", ""}, "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<FalhaDoCadastro> f = confereCadastro(c.d);
        EXPECT_EQ(f ? f->mensagem : QString(), c.message);
        EXPECT_EQ(f ? f->foco : QString(), c.focus);
    }
    // Index 6 is the case with two landlines; a case inserted before it moves this index.
    EXPECT_EQ(confereCadastro(cases[6].d)->titulo, "Atenção");
}

// The number sent to is the phone with the area code of its own field: 11 goes with 987654321, and
// 19 with 71234567.
TEST(PetBookingMessage, NumberAndLinesAsTheCustomerGetsThem)
{
    const std::pair<DadosDoPet, QString> numbers[] = {
        {{"", "", "19", "", "11", "987654321", "", ""}, "11987654321"},
        {{"", "", "19", "71234567", "11", "", "", ""}, "1971234567"},
        {{"", "", "19", "32221111", "11", "71234567", "", ""}, "1932221111"},
    };
    for (const auto& [d, number] : numbers)
        EXPECT_EQ(numeroDaMensagem(d), number);
    EXPECT_EQ(mensagemDoAgendamento("rex", "srd", "06/03/2024", 104, 40.5, "BANHO", 6),
              "Faunora-Agendamento\rNome:REX-SRD\rData:06/03/24(QUA) - 09:EE\rValorMinimo:40,50\r"
              "Sujeito a Acrescimos\rServico:BANHO\rFaunora-Tarvina");
    // Slot 100 is 08:00. A price of 0 drops both the minimum price line and the surcharge line
    // after it.
    EXPECT_EQ(mensagemDoAgendamento("REX", "SRD", "06/03/2024", 100, 0, "B+TOT7", 9),
              "Faunora-Agendamento\rNome:REX-SRD\rData:06/03/24(QUA) - 08:00\rServico:B+TOT7\rFaunora-Bosquinho");
    // A store without a name in the message still gets its closing line, ending at the dash.
    EXPECT_TRUE(mensagemDoAgendamento("REX", "SRD", "06/03/2024", 100, 0, "UNHA", 12).endsWith("\rFaunora-"));
}

// Names are stored in capitals, but the grid text `textoAgenda` keeps the letters as typed. Both
// it and MEMO cut the pet's name to eight letters, Bartolom, while NOME and the message carry it
// whole. Empty notes are stored as one blank.
TEST_F(PetForm_, SaveWritesTheBookingAndSendsTheMessage)
{
    Form2 form;
    fill(form, "", "987654321", "Bartolomeu", "poodle", "Joao Silva");
    child<QPlainTextEdit>(&form, "Text5")->setPlainText("");
    form.carregaPrecos();
    // On Wednesday the hovered service has a null price, so a value taken from the display could
    // not come out as the 40.5 expected below.
    hover(child(&form, "Command2")); // the display follows the mouse; the stored price is the pressed one's
    child<QPushButton>(&form, "Command1")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QStringList columns = {"TIPO", "NOME", "RACA", "FONE", "DDD_FONE", "CELULAR", "DDD_CELULAR", "CLIENTE",
                                 "PACOTE", "OBS", "MEMO", "AVISO_SMS", "VALOR"};
    const QVariantMap row = lerAgendamento(linhaAgendamento, columns);
    const QStringList expected = {"BANHO", "BARTOLOMEU", "POODLE", "", "19", "987654321", "19", "JOAO SILVA",
                                  "N", " ", "BANHO<>BARTOLOM-POODLE", "S", "40.5"};
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(row.value(columns[i]).toString(), expected[i]) << qPrintable(columns[i]);
    EXPECT_EQ(textoAgenda, "BANHO<>Bartolom-poodle");

    // The wait must succeed before the first request is read: `first()` on an empty list is not
    // allowed.
    ASSERT_TRUE(stub.waitForRequests(1, 2000));
    const QString message = "Faunora-Agendamento\rNome:BARTOLOMEU-POODLE\rData:06/03/24(QUA) - 08:30\r"
                            "ValorMinimo:40,50\rSujeito a Acrescimos\rServico:BANHO\rFaunora-Tarvina";
    // The expected address is built from the same template and then compared whole, so a wrong
    // number, a lost line or a different encoding shows up here.
    const QString target = fillSmsTemplate(urlSMS.toString(), "19987654321", message, Agora());
    EXPECT_EQ(stub.url(QString::fromLatin1(stub.requests().first().target)), target);
    EXPECT_TRUE(stub.requests().first().target.contains("%0D"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PetForm_, ARefusingGatewayKeepsTheBookingWarnsAndStillOpensThePickUp)
{
    // Set before the click, because pressing the service sends the message at once.
    stub.respond(500, "erro");
    Form2 form;
    fill(form, "", "987654321", "REX", "PET'S", "ANA");
    child<QRadioButton>(&form, "Option1")->setChecked(true);
    // This press saves nothing yet: the service needs a blade height, and the blade button pressed
    // next completes it as B+TOT7.
    child<QPushButton>(&form, "Command3")->click();               // BANHO + TOTAL shows the blade heights
    EXPECT_FALSE(child(&form, "Frame1")->isHidden());
    child<QPushButton>(&form, "cmd_LAMINA(7)")->click();
    ASSERT_TRUE(stub.waitForRequests(1, 2000));
    // The plus sign has to travel as %2B, since a bare plus in a query is commonly read as a
    // space.
    EXPECT_TRUE(stub.requests().first().target.contains("B%2BTOT7"));
    EXPECT_EQ(stored("TIPO").toString(), "B+TOT7");
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes().first().title, "Atenção");
    // The pick-up window opens although the message failed, because the booking itself was already
    // stored.
    EXPECT_EQ(shown, QStringList{"Form9"});
    EXPECT_EQ(buscarPet.toString(), "S");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A gateway that does not answer: the form shows that it waits, and a message that may have gone out
// is called not confirmed, never not sent.
TEST_F(PetForm_, AGatewayThatDoesNotAnswerShowsTheWaitAndLeavesTheMessageNotConfirmed)
{
    // The reply comes after 2500 ms, later than the form waits with the timeout variable at 1, so
    // the send ends without any answer.
    HttpStubReply late;
    late.delayMs = 2500;
    stub.respond(late);
    qputenv("FAUNORA_SMS_TIMEOUT", "1");
    Form2 form;
    form.show();
    QApplication::setActiveWindow(&form);
    fill(form, "", "987654321", "REX", "POODLE", "ANA");
    // Stays empty if no request arrives within the 5 s, so the comparison below fails instead of
    // matching a default shape.
    std::optional<Qt::CursorShape> duringTheSend;
    // The click does not return until the send is over, so the cursor shown meanwhile has to be
    // read from a second thread. The request reaching the stub marks a moment inside the send.
    std::thread watch([&] {
        // The form's thread waits on the gateway meanwhile.
        if (stub.waitForRequests(1, 5000))
            duringTheSend = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    });
    clickAt(child(&form, "Command1"));
    // The join comes before `duringTheSend` is read, as the other thread writes it without a lock;
    // a thread still joinable at destruction would also end the program.
    watch.join();
    // Cleared ahead of the assertions, so that a failing ASSERT cannot leave the short timeout to
    // later tests.
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    EXPECT_EQ(duringTheSend, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(stored("NOME").toString(), "REX");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().contains("não foi confirmada")) << ui.lastPrompt().toStdString();
    EXPECT_FALSE(ui.lastPrompt().contains("não foi enviada"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Both phones are landlines, so the save stops at the check. NOME still holds the single blank the
// row was created with, which shows that no column was written, and the gateway hears nothing.
TEST_F(PetForm_, AFailedCheckWritesNothingAndCancelDropsTheRow)
{
    Form2 form;
    fill(form, "32221111", "33334444", "REX", "SRD", "ANA");
    child<QPushButton>(&form, "Command8")->click();
    EXPECT_EQ(ui.lastPrompt(), "Nenhum CELULAR no Cadastro.");
    EXPECT_EQ(stored("NOME").toString(), " ");
    EXPECT_EQ(stub.requestCount(), 0);
    form.reject(); // the window's close box cancels as "&CANCELAR" does
    EXPECT_EQ(statusEscolhido, -1);
    EXPECT_TRUE(lerAgendamento(linhaAgendamento, {"ID"}).isEmpty());
}

// The breed has no prices, yet VALOR is 10, the fixed price of this button. The phone comes from
// the first phone field with its area code 19, and the colon and comma of the price line arrive
// encoded.
TEST_F(PetForm_, TheNailCutStoresTenWithItsMessageLines)
{
    Form2 form;
    fill(form, "71234567", "", "REX", "SRD", "ANA");
    child<QPushButton>(&form, "Command8")->click();
    EXPECT_EQ(stored("VALOR").toDouble(), 10);
    ASSERT_TRUE(stub.waitForRequests(1, 2000));
    const QByteArray target = stub.requests().first().target;
    EXPECT_TRUE(target.contains("fone=1971234567"));
    EXPECT_TRUE(target.contains("ValorMinimo%3A10%2C00"));
}

} // namespace

namespace {

TEST_F(PetForm_, TheBreedPickerAnswersAListedBreedUpperCased)
{
    // `Parametro[0]` is both the question and the answer: it gives the breed shown at first and
    // receives the one accepted.
    Parametro[0] = "SRD";
    Form_AlteraRaca picker;
    picker.show();
    // The object name starts with a small letter here, unlike Form2's `Text2`, and Qt compares
    // object names by case.
    auto* breed = child<QComboBox>(&picker, "text2");
    EXPECT_EQ(breed->count(), 3);
    EXPECT_EQ(breed->currentText(), "SRD");
    breed->setEditText("DRAGAO");
    breed->setFocus();
    sendKey(breed, Qt::Key_Return);
    EXPECT_EQ(ui.lastPrompt(), "Raça não encontrada - Selecione na lista");
    EXPECT_NE(picker.result(), QDialog::Accepted);
    // The comparison with the list ignores case, and the answer takes the capitals.
    breed->setEditText("poodle");
    sendKey(breed, Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(Parametro[0].toString(), "POODLE");
}

} // namespace

namespace {

// Enter from the name moves into the breed box, whose "Selecione a Raça" gives way to the first key.
TEST_F(PetForm_, TheBreedPlaceholderGivesWayToWhatIsTyped)
{
    Form2 form;
    form.show();
    // `hasFocus()` and `QApplication::focusWidget()` depend on an active window; a form merely
    // shown may not be one.
    QApplication::setActiveWindow(&form);
    auto* nome = child<QLineEdit>(&form, "Text1");
    auto* raca = child<QComboBox>(&form, "Text2");
    nome->setFocus();
    typeKeys(nome, "rex");
    pressEnter(nome);
    // The focus of an editable combo box may be reported on the box or on the line edit inside it,
    // so both are accepted.
    ASSERT_TRUE(raca->hasFocus() || raca->isAncestorOf(QApplication::focusWidget()));
    typeKeys(QApplication::focusWidget(), "poodle");
    EXPECT_EQ(raca->currentText(), "poodle");
    pressEnter(QApplication::focusWidget());
    EXPECT_EQ(raca->currentText(), "POODLE");
    EXPECT_TRUE(child<QLineEdit>(&form, "Text6")->hasFocus());
    EXPECT_FALSE(ui.prompts().join('\n').contains("Raça")) << ui.prompts().join('\n').toStdString();
    typeKeys(QApplication::focusWidget(), "ana");
    EXPECT_EQ(child<QLineEdit>(&form, "Text6")->text(), "ana");
    EXPECT_EQ(raca->currentText(), "POODLE") << "what is typed next stays out of the breed box";
}

} // namespace

namespace {

// While the central server is out of reach the breed check lets a typed breed pass, but the list's
// placeholder is no breed: the booking is refused with a message and nothing is saved, while a real
// breed name still books.
TEST_F(PetForm_, WithoutTheServerThePlaceholderIsRefusedAndARealBreedStillBooks)
{
    // Points to a socket that does not exist, so connecting fails. It is set after SetUp, which
    // still needed the server for the seeds, and before the form is built, so the form never gets
    // its breeds.
    CnStringClientes = "Driver={MySQL};Server=localhost;Socket=/nonexistent/faunora.sock;Database=faunoradb4;"
                       "User=root;Password=;Option=3;";
    Form2 form;
    form.show();
    QApplication::setActiveWindow(&form);
    auto* raca = child<QComboBox>(&form, "Text2");
    auto* celular = child<QLineEdit>(&form, "Text4");
    // Enter leads from the mobile field to the name, then the breed, then the customer, which is
    // why the typing below goes to whichever widget has the focus.
    celular->setFocus();
    typeKeys(celular, "987654321");
    pressEnter(celular);
    typeKeys(QApplication::focusWidget(), "rex");
    pressEnter(QApplication::focusWidget()); // on to the breed, left as the list shows it
    pressEnter(QApplication::focusWidget());
    // Enter put the placeholder in capitals and let it through, as the list could not be asked.
    // The refusal therefore has to come from the check made when the service is pressed.
    ASSERT_EQ(raca->currentText(), "SELECIONE A RAÇA");
    typeKeys(QApplication::focusWidget(), "ana");
    clickAt(child(&form, "Command1")); // BANHO
    EXPECT_EQ(ui.lastPrompt(), "FALTA RACA DO PET");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored("RACA").toString(), " ");
    EXPECT_EQ(stored("NOME").toString(), " ");
    EXPECT_EQ(stub.requestCount(), 0);

    // Selecting the whole text first makes the keys replace the placeholder. The other fields kept
    // their contents through the refusal, so correcting the breed is enough to book.
    raca->lineEdit()->selectAll();
    typeKeys(raca->lineEdit(), "poodle");
    clickAt(child(&form, "Command1"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored("RACA").toString(), "POODLE");
    EXPECT_EQ(stored("NOME").toString(), "REX");
    EXPECT_TRUE(stub.waitForRequests(1, 2000));
}

} // namespace

namespace {

// The breed box's arrow opens its list for the mouse: nothing is checked as the list takes the focus,
// and the breed picked there stays and is priced, with the central server and without it (the list
// was read before it went). Leaving the box for another field with a breed not in the list still
// tells the clerk, while the server can say so.
TEST_F(PetForm_, TheBreedListOpensOnItsArrowAndTheMousePicksFromIt)
{
    // Without the server the picked breed is priced at 0, because prices are fetched after the
    // pick, and an unknown breed raises no message. The case with the server must come first: the
    // loop does not put the connection string back.
    const struct {
        bool serverDown;
        double bathPrice;
        QString leavingUnknown;
    } cases[] = {
        {false, 40.5, "Raça não encontrada - Selecione na lista"},
        {true, 0, ""},
    };
    for (const auto& c : cases) {
        Form2 form;
        form.show();
        QApplication::setActiveWindow(&form);
        // Changed once the form exists, so its list already holds the breeds and the mouse has
        // something to pick.
        if (c.serverDown)
            CnStringClientes = "Driver={MySQL};Server=localhost;Socket=/nonexistent/faunora.sock;Database=faunoradb4;"
                               "User=root;Password=;Option=3;";
        auto* raca = child<QComboBox>(&form, "Text2");
        auto* cliente = child<QLineEdit>(&form, "Text6");
        // The focus starts in another field so that the arrow click really moves it into the breed
        // box, the moment at which a check could wrongly speak up.
        child<QLineEdit>(&form, "Text1")->setFocus();
        ui.clear();
        clickArrowOf(raca);
        EXPECT_TRUE(raca->view()->isVisible()) << c.serverDown;
        EXPECT_TRUE(ui.prompts().isEmpty()) << c.serverDown << ": " << ui.prompts().join(" | ").toStdString();
        clickListEntry(raca, "POODLE");
        EXPECT_FALSE(raca->view()->isVisible()) << c.serverDown;
        EXPECT_EQ(raca->currentText(), "POODLE") << c.serverDown;
        // Clicking the customer field leaves the breed box, which runs the breed check; for a
        // listed breed it must stay silent and let the focus go.
        clickAt(cliente);
        EXPECT_TRUE(cliente->hasFocus()) << c.serverDown;
        EXPECT_TRUE(ui.prompts().isEmpty()) << c.serverDown << ": " << ui.prompts().join(" | ").toStdString();
        EXPECT_EQ(raca->currentText(), "POODLE") << c.serverDown;
        EXPECT_EQ(form.precoServico()[1].toDouble(), c.bathPrice) << c.serverDown;

        // The second half types a breed that is not in the list and leaves the same way, so the
        // silence above is known to come from the breed and not from a check that never runs.
        raca->setFocus();
        raca->lineEdit()->selectAll();
        typeKeys(raca->lineEdit(), "DRAGAO");
        clickAt(cliente);
        EXPECT_EQ(ui.lastPrompt(), c.leavingUnknown) << c.serverDown;
    }
}

} // namespace
