// Opening a slot and writing back: the double-click by slot state and day, a new booking through the
// pet form's three outcomes, the status write-back with its stamps and pick-up states, the values
// dialog and the pick-up form.
#include "grooming/Form1.h"
#include "grooming/Form9.h"
#include "grooming/GroomingBook.h"
#include "grooming/SlotBlocks.h"
#include "grooming/StatusWriteBack.h"
#include "grooming/AgendaRepository.h"
#include "grooming/frm_Valor.h"
#include "GroomingTestSupport.h"
#include "platform/FormHelpers.h"
#include "support/RealEvents.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <vector>

using namespace faunora;
using namespace faunora::test;

namespace {

// The same day as the QDate(2024, 3, 5) used further down, written day first because that is the
// text the DATA column holds.
const QString kToday = "05/03/2024";

// Inserts one AGENDA row and returns its id. A caller names only the columns its case depends on;
// everything else comes from a complete, unpaid-for, unstarted booking of shop 6.
qint64 appointment(int indice, const QVariantMap& more = {}, const QString& day = kToday)
{
    // The defaults describe a plain bath with no pick-up: BUSCAR "N", pick-up state 0, STATUS 0.
    // Several tests rely on these starting values without repeating them, so changing one here
    // shifts their expectations.
    QVariantMap row{{"LOJA", 6},     {"DATA", day},      {"INDICE", indice}, {"STATUS", 0},  {"TIPO", "BANHO"},
                    {"NOME", "REX"}, {"RACA", "SRD"},    {"MEMO", "BANHO<>REX-SRD"},         {"BUSCAR", "N"},
                    {"BUSCAR_STATUS", 0}, {"VALOR", 45}, {"PACOTE", "N"}, {"AVISO_SMS", "N"}};
    // QVariantMap::insert replaces an existing key, so the caller's value wins over the default.
    // This also lets a caller blank a column, as the lunch row does by passing a null NOME.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        row.insert(it.key(), it.value());
    return insertRow("AGENDA", row);
}

QVariant column(qint64 id, const QString& name)
{
    return storedColumn(id, name);
}

// The book with the password prompt and the screens it opens scripted.
class SlotOpening_ : public ScriptedScreensTest {
protected:
    void SetUp() override
    {
        ScriptedScreensTest::SetUp();
        standIn("Form3");
        standIn("Form2_Pacote");
        addColumns(6);
        userLabel = "002 - JOAO ATENDENTE";
    }
};

// Runs one double-click per slot state and checks four things after each: the access codes asked
// for, the forms shown, the last message and the timers. A free slot asks code 7 and opens the
// booking form, while a taken one opens the detail without asking.
TEST_F(SlotOpening_, DoubleClickByStateOfTheSlot)
{
    // The hundreds of a slot key give its column, so emptying Coluna5 makes 501 a slot whose
    // column has no groomer.
    LocalDb("AGENDA_TOSA").execute("UPDATE Colunas SET Coluna5 = ''");
    // A lunch mark is an AGENDA row too; the null NOME and the lunch text in MEMO set it apart
    // from the booking in 104.
    appointment(103, {{"NOME", QVariant()}, {"MEMO", kTextoAlmoco}});
    appointment(104);
    bloqueiaSlot(6, 105, QDate(2024, 3, 5), TipoBloqueio::ApenasODia);
    // Answers the booking form by pressing its cancel button, so the row created for the free slot
    // has to be removed again.
    onShow["Form2"] = [](QWidget* form) { form->findChild<QPushButton*>("Command5")->click(); };

    struct Case {
        int key;
        int dayOffset;
        std::vector<int> codes; // QList<int> compares empty lists with memcmp on null
        QStringList shown;
        QString message;
    };
    // Only offset -1 produces a message. The lunch, blocked and groomerless slots are ignored in
    // silence: no code, no form, no text.
    const Case cases[] = {
        {101, 0, {7}, {"Form2"}, ""},
        {101, 1, {7}, {"Form2"}, ""},
        {101, -1, {}, {}, "Não é possivel Agendar em dias anteriores!"},
        {103, 0, {}, {}, ""},     // lunch mark
        {105, 0, {}, {}, ""},     // blocked
        {501, 0, {}, {}, ""},     // column without groomer
        {104, 0, {}, {"Form3"}, ""}, // taken
    };
    for (const Case& c : cases) {
        Form1 screen;
        // The button names run opposite to the offsets: "Amanha" leads to the day before and
        // "Ontem" to the day after, as the refusal expected for offset -1 shows. Choosing them by
        // name would put the cases on the wrong days.
        child<QPushButton>(&screen, c.dayOffset < 0 ? "Amanha" : (c.dayOffset > 0 ? "Ontem" : "Hoje"))->click();
        // The recorders are shared by all cases and also see the day change, so they are emptied
        // just before the double-click.
        codes.clear();
        shown.clear();
        ui.clear();
        // Stopped on purpose: finding it active afterwards proves that duploClique started it
        // again, on the refused and ignored paths as well as on those that open a form.
        child<QTimer>(&screen, "Timer_Bloqueio")->stop();
        screen.duploClique(c.key);
        EXPECT_EQ(codes, c.codes) << c.key << " " << c.dayOffset;
        EXPECT_EQ(shown, c.shown) << c.key << " " << c.dayOffset;
        EXPECT_EQ(ui.lastPrompt(), c.message) << c.key << " " << c.dayOffset;
        EXPECT_TRUE(child<QTimer>(&screen, "Timer_Bloqueio")->isActive()) << c.key;
        EXPECT_TRUE(child<QTimer>(&screen, "Timer2")->isActive()) << c.key;
    }
    EXPECT_EQ(countRows("AGENDA"), 2); // the cancelled bookings left nothing
}

// Follows a booking from the row created before the form opens to the slot repainted after it
// closes. The defaults have to be read while the form is shown, because the write-back then
// changes BUSCAR from "N" to "S".
TEST_F(SlotOpening_, ANewBookingTakesItsDefaultsAndShowsTheSavedLabelAtOnce)
{
    QVariantMap seen;
    onShow["Form2"] = [&](QWidget*) {
        seen = lerAgendamento(linhaAgendamento, {"LOJA", "DATA", "INDICE", "STATUS", "USUARIO", "TOSADOR", "BUSCAR",
                                                 "BUSCAR_ENDERECO", "H_EMBORA", "PAGO", "MEMO", "DATA_MARCADO"});
        // The form receives its context through shared variables: the groomer of column 2 in
        // Parametro[18] and the slot key in indiceAgendamento.
        EXPECT_EQ(Parametro[18].toString(), "MARIA BA TO");
        EXPECT_EQ(indiceAgendamento, 205);
        // The script leaves its answer where the form would, in textoAgenda and buscarPet. It sets
        // no status, so the write-back handles the row as simply booked.
        textoAgenda = "BANHO<>Mel-Poodle";
        buscarPet = "S";
    };
    Form1 screen;
    screen.duploClique(205);
    EXPECT_EQ(seen.value("LOJA").toInt(), 6);
    EXPECT_EQ(seen.value("DATA").toString(), kToday);
    EXPECT_EQ(seen.value("INDICE").toInt(), 205);
    EXPECT_EQ(seen.value("USUARIO").toString(), "002 - JOAO ATENDENTE");
    EXPECT_EQ(seen.value("TOSADOR").toString(), "MARIA BA TO");
    EXPECT_EQ(seen.value("BUSCAR").toString(), "N");
    // The address and MEMO start as a single space, not as an empty text; the pick-up form later
    // shows that same space.
    EXPECT_EQ(seen.value("BUSCAR_ENDERECO").toString(), " ");
    EXPECT_EQ(seen.value("H_EMBORA").toString(), "00:00:00");
    EXPECT_EQ(seen.value("PAGO").toString(), "N");
    EXPECT_EQ(seen.value("MEMO").toString(), " ");
    // This column is written year first, unlike DATA, which holds the same day as 05/03/2024.
    EXPECT_EQ(seen.value("DATA_MARCADO").toString(), "2024-03-05");
    EXPECT_EQ(child<QLabel>(&screen, "Label1(205)")->text(), "BANHO<>Mel-Poodle");
    // Status 0 with a pick-up marks the row and shows the car.
    EXPECT_FALSE(child<QLabel>(&screen, "carro(205)")->isHidden());
    // linhaAgendamento still points at the new row after the double-click returns. With a pick-up
    // wanted, the state goes from 0 to 1.
    EXPECT_EQ(column(linhaAgendamento.id, "BUSCAR").toString(), "S");
    EXPECT_EQ(column(linhaAgendamento.id, "BUSCAR_STATUS").toInt(), 1);
}

// A double-click on free slot 101 ends in the detail of a visit booked for another day: the
// booking form answers with a slot and a date, and the book moves there and opens it.
TEST_F(SlotOpening_, ChoosingAPackageVisitOpensItOnItsDay)
{
    const qint64 visit = appointment(302, {{"PACOTE", "S"}}, "12/03/2024");
    onShow["Form2"] = [&](QWidget*) {
        // The row made for slot 101 is no longer wanted once an existing visit is chosen. Deleting
        // it here is why one row is left at the end.
        apagaAgendamento(linhaAgendamento);
        // The value -2 together with indiceAgendamento and dataAgendamento forms the answer that
        // sends the book to another slot; all three are needed.
        statusEscolhido = -2;
        indiceAgendamento = 302;
        dataAgendamento = "12/03/2024";
    };
    qint64 opened = 0;
    onShow["Form3"] = [&](QWidget*) { opened = linhaAgendamento.id; };
    Form1 screen;
    screen.duploClique(101);
    EXPECT_EQ(shown, (QStringList{"Form2", "Form3"}));
    EXPECT_EQ(opened, visit);
    // From 05/03 to 12/03 is 7 days, so the screen has moved to the visit's day and not merely
    // opened its row.
    EXPECT_EQ(screen.deslocamentoDia(), 7);
    EXPECT_EQ(countRows("AGENDA"), 1);
}

// The detail's notes and pick-up flag are kept on every day, but the status depends on the day:
// today accepts arrival, an earlier day refuses a change, and a later day refuses arrival yet
// allows deletion.
TEST_F(SlotOpening_, TheDetailScreensAnswerIsWrittenBackWithinTheDayRules)
{
    struct Case {
        int dayOffset;
        int status;
        QString message;
        int storedStatus;
    };
    // A storedStatus of -1 means that the row must be gone. Status 0 on an earlier day changes
    // nothing and so raises no message, while a refused arrival leaves the stored 0.
    const Case cases[] = {
        {0, Chegou, "", Chegou},
        {-1, 0, "", 0},
        {-1, Chegou, "Não eh permitido alterar STATUS de dias anteriores", 0},
        {1, Chegou, "Planejando o Futuro? Hoje é dia 05/03/2024 ainda...", 0},
        {1, Apagar, "", -1},
    };
    // Arrival opens the values dialog; this empty script lets it close without an answer.
    onShow["frm_Valor"] = [](QWidget*) {};
    for (const Case& c : cases) {
        // Each case needs the table to itself, both because they reuse slot 104 and because the
        // deletion case expects a count of 0.
        LocalDb("AGENDA_TOSA").execute("DELETE FROM AGENDA");
        const QDate day = QDate(2024, 3, 5).addDays(c.dayOffset);
        const qint64 id = appointment(104, {{"BUSCAR", "S"}, {"BUSCAR_VALOR", 15}}, textoDia(day));
        onShow["Form3"] = [&](QWidget*) {
            EXPECT_EQ(linhaAgendamento.id, id);
            EXPECT_EQ(dataAgendamento, textoDia(day));
            // The detail stores its notes and pick-up flag as it closes; the book then applies the status.
            buscarPet = "N";
            textoAgenda = " ";
            EXPECT_EQ(gravaRetornoDoDetalhe(linhaAgendamento, buscarPet, textoAgenda), Gravacao::Feita);
            statusEscolhido = c.status;
        };
        Form1 screen;
        // Selecting the date and calling MudaDia loads the day under test. Messages are cleared
        // after that, so only those of the double-click are compared.
        child<QCalendarWidget>(&screen, "Calendar1")->setSelectedDate(day);
        screen.MudaDia();
        ui.clear();
        screen.duploClique(104);
        EXPECT_EQ(ui.lastPrompt(), c.message) << c.dayOffset << " " << c.status;
        if (c.storedStatus < 0) {
            EXPECT_EQ(countRows("AGENDA"), 0);
            continue;
        }
        EXPECT_EQ(column(id, "STATUS").toInt(), c.storedStatus) << c.dayOffset << " " << c.status;
        // These checks also run for the refused statuses: the day rule blocks the status alone.
        // The row began with a pick-up costing 15, and turning the flag to "N" brings that fee to
        // 0, while the note goes to OBS and MEMO keeps its label.
        EXPECT_EQ(column(id, "OBS").toString(), " ");
        EXPECT_EQ(column(id, "BUSCAR").toString(), "N");
        EXPECT_EQ(column(id, "BUSCAR_VALOR").toInt(), 0);
        EXPECT_EQ(column(id, "MEMO").toString(), "BANHO<>REX-SRD");
    }
}

// A completed date transfer (the detail screen closes as booked, with the pick-up flag): the old slot
// is empty and without its car at once, the new one shows the appointment, and a double-click on the
// old slot offers a new booking instead of "ERRO AO ACHAR ARQUIVO".
TEST_F(SlotOpening_, AMoveRepaintsTheOldAndTheNewSlotAtOnce)
{
    // The starting pick-up matters: it gives slot 104 a car that must disappear and slot 307 one
    // that must appear.
    const qint64 id = appointment(104, {{"BUSCAR", "S"}});
    onShow["Form3"] = [&](QWidget*) {
        transfereAgendamento(linhaAgendamento, kToday, 307); // what the date transfer writes
        statusEscolhido = 0;
        buscarPet = "S";
        textoAgenda = "";
    };
    Form1 screen;
    screen.show();
    QLabel* old = child<QLabel>(&screen, "Label1(104)");
    // An assertion that stops the test, since an already empty label would make the later check
    // for emptiness meaningless.
    ASSERT_FALSE(old->text().isEmpty());
    // Unlike the tests that call duploClique directly, this one sends a real mouse event to the
    // label, so the link from label to slot is exercised too. The same event serves for the second
    // double-click.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), old->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(old, &dbl);
    ASSERT_EQ(shown, QStringList{"Form3"});
    EXPECT_EQ(old->text(), "");
    EXPECT_FALSE(child<QLabel>(&screen, "carro(104)")->isVisibleTo(&screen));
    // The painted text is not MEMO verbatim: "BANHO<>REX-SRD" is shown as "BA>REX-SRD".
    EXPECT_EQ(child<QLabel>(&screen, "Label1(307)")->text(), "BA>REX-SRD");
    EXPECT_TRUE(child<QLabel>(&screen, "carro(307)")->isVisibleTo(&screen));
    EXPECT_EQ(column(id, "INDICE").toInt(), 307);

    // Without this, the Form3 of the first double-click would still be in the list and hide what
    // the second one opens.
    shown.clear();
    ui.clear();
    QCoreApplication::sendEvent(old, &dbl);
    EXPECT_EQ(shown, QStringList{"Form2"});
    EXPECT_FALSE(ui.prompts().contains("ERRO AO ACHAR ARQUIVO **ABRIR_INFO**"));
}

// A refused code shows the denial and opens nothing. Once granted, F10 leads to the same package
// form as the button.
TEST_F(SlotOpening_, ThePackageButtonAsksCode36)
{
    Form1 screen;
    grant = false;
    child<QPushButton>(&screen, "Command1")->click();
    EXPECT_EQ(codes, std::vector<int>{36});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO");
    grant = true;
    sendKey(&screen, Qt::Key_F10);
    EXPECT_EQ(shown, QStringList{"Form2_Pacote"});
    EXPECT_TRUE(child<QTimer>(&screen, "Timer2")->isActive());
}

// The write-back of each status on the row and on the slot.
class WriteBack_ : public GroomingFileTest {
protected:
    // Freezes the clock so that stamps can be compared exactly. The single-digit hour, minute and
    // second also show that they are padded: 09:05:07.
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)));
    }
};

// Each case inserts a row, sets the chosen status and pick-up flag, runs AtualizaStatus, and then
// checks both results: the columns stored and the cell change returned for the slot.
TEST_F(WriteBack_, EachStatusWritesItsColumnsStampAndPickUpState)
{
    // The detail screen's answers reach the write-back through these globals. They are set once
    // because the statuses here do not all use them; the first Pronto case stores them, with the
    // empty valorAdicional becoming 0.
    identTosador1 = "A";
    identTosador2 = "B";
    valorServico = "60";
    valorNo = "5";
    valorHidratacao = "7";
    valorAdicional = "";
    avaliacaoPet = {"S", "N", "N", "S", "N"};
    struct Case {
        int status;
        const char* aviso;
        const char* buscar;
        int estado;
        QStringList columns;
        QVariantList values;
        std::optional<QColor> colour;
        QString picture;
    };
    // With a pick-up, the state advances with the work: 1 to 2 on Andamento, 2 to 3 on Pronto, 3
    // to 4 on FoiEmbora. Pronto stores 3, but with AVISO_SMS "S" it stores 6 and stamps LIGOU as
    // well. For Agendado, a pick-up already at state 2 is left alone, while one at 0 becomes "S"
    // and 1.
    const Case cases[] = {
        {Andamento, "N", "S", 1, {"STATUS", "H_INICIO", "BUSCAR_STATUS"}, {2, "09:05:07", 2}, QColor(0, 192, 0), "carro_verde.gif"},
        {Pronto, "N", "S", 2, {"STATUS", "H_FIM", "LIGOU", "BUSCAR_STATUS", "IDENT", "IDENT2", "AV_OUVIDO", "VALOR", "VALOR_NO", "VALOR_HIDR", "VALOR_OUTROS"},
         {3, "09:05:07", "00:00:00", 3, "A", "B", "S", 60, 5, 7, 0}, QColor(255, 0, 0), "carro_vermelho.gif"},
        {Pronto, "S", "N", 0, {"STATUS", "H_FIM", "LIGOU", "BUSCAR_STATUS"}, {6, "09:05:07", "09:05:07", 0}, QColor(255, 0, 255), ""},
        {Avisado, "N", "N", 0, {"STATUS", "LIGOU"}, {6, "09:05:07"}, QColor(255, 0, 255), ""},
        {FoiEmbora, "N", "S", 3, {"STATUS", "H_EMBORA", "BUSCAR_STATUS", "MOTORISTA_LEVAR"}, {7, "09:05:07", 4, ""}, QColor(0, 0, 255), "carro_azul.gif"},
        {Agendado, "N", "S", 2, {"STATUS", "BUSCAR", "BUSCAR_STATUS"}, {0, "N", 2}, std::nullopt, "carro_vermelho.gif"},
        {Agendado, "N", "S", 0, {"STATUS", "BUSCAR", "BUSCAR_STATUS"}, {0, "S", 1}, std::nullopt, "carro_vermelho.gif"},
        {Agendado, "N", "N", 0, {"BUSCAR", "BUSCAR_STATUS"}, {"N", 0}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // BUSCAR is "N" in every inserted row, so a stored "S" can only have come from buscarPet.
        const qint64 id = appointment(101, {{"AVISO_SMS", c.aviso}, {"BUSCAR", "N"}, {"BUSCAR_STATUS", c.estado},
                                            {"H_FIM", "00:00:00"}, {"LIGOU", "00:00:00"}});
        statusEscolhido = c.status;
        buscarPet = c.buscar;
        Agendamento linha = openedRow(id);
        // The callback stands for the values dialog. Arrival is not among these cases, so the
        // callback running at all counts as a failure.
        const MudancaNaCelula cell = AtualizaStatus(linha, [] { ADD_FAILURE() << "no values dialog"; });
        const QVariantMap row = storedRow(id, c.columns);
        // columns and values are parallel lists. Comparing as text avoids mismatches between the
        // number types the database returns and those written in the table.
        for (int i = 0; i < c.columns.size(); ++i)
            EXPECT_EQ(row.value(c.columns[i]).toString(), c.values[i].toString()) << c.status << " " << qPrintable(c.columns[i]);
        EXPECT_EQ(cell.cor, c.colour) << c.status;
        EXPECT_EQ(cell.figura, c.picture) << c.status;
        // The chosen status is consumed by the write-back, so it cannot be applied again to the
        // next slot opened.
        EXPECT_EQ(statusEscolhido, 0);
    }
}

// Arrival is the status that asks for prices. Parametro carries them both ways: the booked price
// goes out in entry 10, and the confirmed texts come back for the write-back to store.
TEST_F(WriteBack_, ArrivalTakesTheValuesDialogsAnswer)
{
    const qint64 id = appointment(101, {{"VALOR", 45}, {"VALOR_NO", 9}});
    Agendamento linha = openedRow(id);
    statusEscolhido = Chegou;
    buscarPet = "S";
    MudancaNaCelula cell = AtualizaStatus(linha, [] {
        // Only the price is offered from the row; the stored VALOR_NO of 9 is not, so its entry
        // starts at 0.
        EXPECT_EQ(Parametro[10].toDouble(), 45);
        EXPECT_EQ(Parametro[11].toInt(), 0);
        Parametro[10] = "50";
        Parametro[11] = "5";
        Parametro[13] = "3";
    });
    QVariantMap row = storedRow(id, {"VALOR", "VALOR_NO", "VALOR_HIDR", "VALOR_OUTROS", "STATUS", "H_CHEGADA", "BUSCAR_STATUS"});
    EXPECT_EQ(row.value("VALOR").toDouble(), 50);
    EXPECT_EQ(row.value("VALOR_NO").toDouble(), 5);
    EXPECT_EQ(row.value("VALOR_OUTROS").toDouble(), 3);
    EXPECT_EQ(row.value("STATUS").toInt(), 1);
    EXPECT_EQ(row.value("H_CHEGADA").toString(), "09:05:07");
    EXPECT_EQ(row.value("BUSCAR_STATUS").toInt(), 2);
    EXPECT_TRUE(column(id, "MOTORISTA_BUSCAR").isNull()); // no driver is recorded
    EXPECT_TRUE(cell.mostraCarro);
    EXPECT_EQ(cell.figura, "carro_verde.gif");
    EXPECT_EQ(cell.cor, QColor(192, 192, 0));

    // Closed without confirming: the value stays, the three others become 0.
    statusEscolhido = Chegou;
    // The status had to be chosen again because the first call reset it. This time the callback
    // changes nothing, so the 50 stays and the 5 stored before falls to 0.
    AtualizaStatus(linha, [] {});
    row = storedRow(id, {"VALOR", "VALOR_NO"});
    EXPECT_EQ(row.value("VALOR").toDouble(), 50);
    EXPECT_EQ(row.value("VALOR_NO").toDouble(), 0);
}

// All three PACOTE values are deleted without a message box. The returned cell reports the
// deletion, and reading the row by its id finds nothing.
TEST_F(WriteBack_, DeleteRemovesUnpaidAndPaidPackageVisits)
{
    for (const char* pacote : {"A", "S", "N"}) {
        const qint64 id = appointment(101, {{"PACOTE", pacote}});
        Agendamento linha = openedRow(id);
        statusEscolhido = Apagar;
        const MudancaNaCelula cell = AtualizaStatus(linha, [] {});
        EXPECT_TRUE(cell.apagada);
        EXPECT_TRUE(storedRow(id, {"ID"}).isEmpty()) << pacote;
    }
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

// One non-zero number is enough, and a negative one counts. An empty box is not read as zero: it
// is rejected as non-numeric, just like letters.
TEST(ValuesDialog, ConfirmsOnlyNumbersNotAllZero)
{
    EXPECT_EQ(confereValores({"45", "0", "0", "0"}), ConfirmacaoValores::Aceita);
    EXPECT_EQ(confereValores({"0", "0", "0", "0"}), ConfirmacaoValores::TodosZero);
    EXPECT_EQ(confereValores({"45", "0", "abc", "0"}), ConfirmacaoValores::NaoNumerico);
    EXPECT_EQ(confereValores({"45", "", "0", "0"}), ConfirmacaoValores::NaoNumerico);
    EXPECT_EQ(confereValores({"-5", "0", "0", "0"}), ConfirmacaoValores::Aceita);
}

// Drives the dialog by keyboard: Enter moves from box to box and, in the last one, tries to
// confirm. Parametro receives the texts on success.
TEST_F(WriteBack_, TheValuesDialogHandsBackTheTypedTexts)
{
    Parametro[10] = 45.0;
    frm_Valor dialog;
    dialog.show();
    QList<QLineEdit*> boxes;
    for (const char* name : {"Text2", "Text5", "Text7", "Text9"})
        boxes << child<QLineEdit>(&dialog, name);
    EXPECT_EQ(boxes[0]->text(), "45");
    EXPECT_EQ(typingLimit(boxes[0]), 3);
    EXPECT_EQ(typingLimit(boxes[1]), 2);
    auto enterIn = [](QLineEdit* box) {
        box->setFocus();
        sendKey(box, Qt::Key_Return);
    };
    // setText places the letters directly, without key presses. Confirming then fails, keeps the
    // dialog open and returns the focus to the first box, not to the faulty one.
    boxes[2]->setText("abc");
    enterIn(boxes[3]);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), boxes[0]);
    // Now every box is numeric but all are zero, which is the other reason to refuse; the dialog
    // stays open again.
    boxes[2]->setText("0");
    boxes[0]->setText("0");
    enterIn(boxes[3]);
    EXPECT_TRUE(dialog.isVisible());
    enterIn(boxes[0]);
    EXPECT_EQ(dialog.focusWidget(), boxes[1]);
    boxes[0]->setText("45");
    enterIn(boxes[3]);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Parametro[10].toString(), "45");
    EXPECT_EQ(Parametro[13].toString(), "0");

    // A booked price with cents shows its units and, beside the comma, its cents, and keeps them; cents
    // typed beside a fee are read too, and Enter there moves on as in its row.
    const qint64 id = appointment(102, {{"VALOR", 40.5}});
    Agendamento linha = openedRow(id);
    statusEscolhido = Chegou;
    // The dialog is created inside the callback, when AtualizaStatus has already put the row's
    // 40.5 into Parametro. It is split into "40" and "50".
    AtualizaStatus(linha, [&] {
        frm_Valor priced;
        priced.show();
        QApplication::setActiveWindow(&priced);
        EXPECT_EQ(child<QLineEdit>(&priced, "Text2")->text(), "40");
        EXPECT_EQ(child<QLineEdit>(&priced, "Text3")->text(), "50");
        auto* centsOfKnot = child<QLineEdit>(&priced, "Text4");
        centsOfKnot->setFocus();
        // The letter is dropped while typing, leaving 75 cents. With no units entered, that is
        // stored as 0.75.
        typeKeys(centsOfKnot, "7x5");
        EXPECT_EQ(centsOfKnot->text(), "75");
        pressEnter(centsOfKnot);
        EXPECT_EQ(priced.focusWidget(), child(&priced, "Text7"));
        pressEnter(child<QLineEdit>(&priced, "Text7"));
        pressEnter(child<QLineEdit>(&priced, "Text9"));
        EXPECT_FALSE(priced.isVisible());
    });
    EXPECT_EQ(column(id, "VALOR").toDouble(), 40.5);
    EXPECT_EQ(column(id, "VALOR_NO").toDouble(), 0.75);
}

// The pick-up form on the open appointment.
class PickUp_ : public SlotOpening_ {};

TEST(PickUpTimes, AreWrittenWithTwoDigits)
{
    EXPECT_EQ(horaDaBusca("8", "5"), "08:05:00");
    EXPECT_EQ(horaDaBusca("00", "00"), "00:00:00");
    // A part that is not a number gives an empty text, which stays distinct from the valid
    // "00:00:00".
    EXPECT_EQ(horaDaBusca("x", "5"), "");
    EXPECT_EQ(horaDaBusca("", "5"), "");
}

// Goes through three instances of the form on one row: saving untouched defaults, correcting a
// rejected fee, and opening after the status reached 6.
TEST_F(PickUp_, ANewBookingShowsZerosAndSavesThemAndStatusSixLocksTimesAndFee)
{
    linhaAgendamento = *criaAgendamento({6, kToday, 101, "002 - JOAO", "ANA"});
    {
        Form9 form;
        EXPECT_EQ(child<QLineEdit>(&form, "Text2")->text(), "00");
        EXPECT_EQ(child<QLineEdit>(&form, "Text5")->text(), "00");
        EXPECT_EQ(child<QLineEdit>(&form, "Text6")->text(), "0");
        EXPECT_EQ(child<QPlainTextEdit>(&form, "Text1")->toPlainText(), " ");
        child<QPushButton>(&form, "Command1")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    QVariantMap row = lerAgendamento(linhaAgendamento, {"BUSCAR_HORA", "LEVAR_HORA", "BUSCAR_ENDERECO", "BUSCAR_VALOR"});
    EXPECT_EQ(row.value("BUSCAR_HORA").toString(), "00:00:00");
    EXPECT_EQ(row.value("LEVAR_HORA").toString(), "00:00:00");
    EXPECT_EQ(row.value("BUSCAR_ENDERECO").toString(), " ");
    EXPECT_EQ(row.value("BUSCAR_VALOR").toInt(), 0);

    Form9 form;
    child<QLineEdit>(&form, "Text2")->setText("8");
    child<QLineEdit>(&form, "Text3")->setText("5");
    // A fee that is not numeric stops the save: the form is not accepted and a message box
    // appears. Emptying the box is allowed, however, and stores 0.
    child<QLineEdit>(&form, "Text6")->setText("x");
    child<QPushButton>(&form, "Command1")->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.msgBoxes().last().title, "Atenção");
    child<QLineEdit>(&form, "Text6")->setText("");
    child<QPlainTextEdit>(&form, "Text1")->setPlainText("RUA A, 1");
    child<QPushButton>(&form, "Command1")->click();
    row = lerAgendamento(linhaAgendamento, {"BUSCAR_HORA", "BUSCAR_ENDERECO", "BUSCAR_VALOR"});
    EXPECT_EQ(row.value("BUSCAR_HORA").toString(), "08:05:00");
    EXPECT_EQ(row.value("BUSCAR_ENDERECO").toString(), "RUA A, 1");
    EXPECT_EQ(row.value("BUSCAR_VALOR").toInt(), 0);

    // The status is written before the next form is built, because the form decides what to lock
    // from the row as it opens. The address stays editable.
    gravaAgendamento(linhaAgendamento, {{"STATUS", 6}});
    Form9 locked;
    EXPECT_TRUE(child<QLineEdit>(&locked, "Text2")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(&locked, "Text6")->isReadOnly());
    EXPECT_FALSE(child<QPlainTextEdit>(&locked, "Text1")->isReadOnly());
}

// The fee is split over two boxes on loading and joined again on saving, so 12.5 shows as "12" and
// "50" and is stored unchanged.
TEST_F(PickUp_, AFeeWithCentsShowsItsCentsBesideTheCommaAndKeepsThemOnSaving)
{
    // A package's freight per visit with cents, as the package screen books it.
    linhaAgendamento = openedRow(appointment(101, {{"BUSCAR", "S"}, {"BUSCAR_VALOR", 12.5}}));
    {
        Form9 form;
        EXPECT_EQ(child<QLineEdit>(&form, "Text6")->text(), "12");
        EXPECT_EQ(child<QLineEdit>(&form, "Text7")->text(), "50");
        child<QPushButton>(&form, "Command1")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_DOUBLE_EQ(lerColunaAgendamento(linhaAgendamento, "BUSCAR_VALOR").toDouble(), 12.5);

    Form9 form;
    // Only the units are changed here. The cents box still holds the loaded 50, which gives 15.5
    // and not 15.
    child<QLineEdit>(&form, "Text6")->setText("15");
    child<QPushButton>(&form, "Command1")->click();
    EXPECT_DOUBLE_EQ(lerColunaAgendamento(linhaAgendamento, "BUSCAR_VALOR").toDouble(), 15.5);
}

// Cancelling asks code 16 and writes a log line whether it is granted or denied, but only a
// granted attempt turns buscarPet to "N".
TEST_F(PickUp_, EveryCancelAttemptIsLogged)
{
    linhaAgendamento = openedRow(appointment(101, {{"DDD_FONE", "19"}, {"FONE", "87654321"}, {"BUSCAR", "S"}}));
    indiceAgendamento = 101;
    buscarPet = "S";
    // Counted from the current number of lines, so entries already in the log do not disturb the
    // check.
    const int before = logLines();
    Form9 form;
    grant = false;
    child<QPushButton>(&form, "Command2")->click();
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO");
    EXPECT_EQ(buscarPet.toString(), "S");
    grant = true;
    child<QPushButton>(&form, "Command2")->click();
    EXPECT_EQ(logLines(), before + 2);
    EXPECT_EQ(buscarPet.toString(), "N");
    EXPECT_EQ(codes, (std::vector<int>{16, 16}));
    // The area code and number are joined as 19987654321 is expected to read in the log, and the
    // address is blank because the row was inserted without one, leaving two spaces before INDICE.
    EXPECT_EQ(lastMemo(), "CANCELAR SERVICO DE LEVA E TRAZ. NOME:REX RAÇA:SRD FONE:19987654321 SERVICO: BANHO ENDERECO:  INDICE:101");
    // The log lives in a different database from the agenda; the highest rowid picks the line just
    // written.
    EXPECT_EQ(LocalDb("PONTO_2008").scalar("SELECT FORM FROM LOG ORDER BY rowid DESC LIMIT 1").toString(),
              "Form9 - BUSCAR ANIMAL - INFORMAÇÕES");
}

} // namespace
