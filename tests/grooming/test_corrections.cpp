// Corrections of a booking: the detail screen's edits behind code 18 with their log lines, the phone
// editor and the call outcome, the date transfer, and the day-closing print.
#include "grooming/AgendaRepository.h"
#include "grooming/DayClosing.h"
#include "support/PdfPages.h"
#include "grooming/DetailDialogs.h"
#include "grooming/Form1.h"
#include "grooming/Form3.h"
#include "grooming/Form7.h"
#include "GroomingTestSupport.h"
#include "platform/Printing.h"
#include "support/RealEvents.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <vector>

using namespace faunora;
using namespace faunora::test;

namespace {

// Changes an existing booking through Form3, its small dialogs and Form7, then prints the day's
// closing, checking row, log line and screen after each step. Corrections_ sets the globals that
// Form3 reads on construction; Transfer_ adds a named groomer and an open detail screen, and runs
// the move through Form7::confirma. Dialogs pass values through Parametro, so what one leaves
// there can reach the next. DayClosing_ stands apart: it sends the printing to a temporary folder
// and reads the resulting PDF back.
class Corrections_ : public ScriptedScreensTest {
protected:
    void SetUp() override
    {
        ScriptedScreensTest::SetUp();
        lojaSelecionada = 3;
        setCommandForTests("C3");
        linhaAgendamento = openedRow(detailAppointment());
        indiceAgendamento = 205;
        dataAgendamento = "05/03/2024";
    }
    static QString text(QWidget* screen, const QString& box) { return child<QLineEdit>(screen, box)->text(); }
    static QVariant column(const QString& name) { return lerAgendamento(linhaAgendamento, {name}).value(name); }

};

TEST_F(Corrections_, EachEditLogsItsRefusalOrItsBeforeAndAfter)
{
    const QString tail = " SERVICO: BANHO INDICE:205";
    standIn("Form_AlteraRaca");
    onShow["Form_AlteraRaca"] = [](QWidget*) { Parametro[0] = "POODLE"; };
    // Elements 2 and 3 carry the area code and number back from the phone editor. The same hook
    // serves the phone and the mobile button, so both end at 11999998888.
    onShow["Form_AlteraFone"] = [](QWidget* w) {
        Parametro[2] = "11";
        Parametro[3] = "999998888";
        static_cast<QDialog*>(w)->accept();
    };
    // An empty `answer` marks an edit that is answered by a dialog hook and not by an input box.
    // `refused` and `done` are the whole log lines, compared character by character.
    struct Case {
        const char* button;
        const char* answer;
        QString refused;
        QString done;
        const char* column;
        QString stored;
        const char* box;
        QString shownValue;
    };
    // The order matters, because each expected line contains what the earlier edits left behind.
    // Names are put into capitals and cut: the pet's to 11 characters, which keeps the blank after
    // BARTOLOMEU and causes the double spaces in the log, and the client's to 30, ending at
    // ALBUQUERQ.
    const Case cases[] = {
        {"cmd_AltNome", "bartolomeu silva", "ALTERAR NOME AGENDA TOSA. NOME:REX RAÇA:SRD FONE:1932221111" + tail,
         "ALTERAR NOME AGENDA TOSA. NOME ANTERIOR:REX NOVO_NOME:BARTOLOMEU  RAÇA:SRD FONE:1932221111" + tail, "NOME",
         "BARTOLOMEU ", "txt_NOME", "BARTOLOMEU "},
        {"cmd_AltRaca", "", "ALTERAR RACA AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:SRD FONE:1932221111" + tail,
         "ALTERAR RACA AGENDA TOSA. NOME:BARTOLOMEU  NOVA_RAÇA:POODLE RAÇA ANTERIOR:SRD FONE:1932221111" + tail, "RACA",
         "POODLE", "txt_RACA", "POODLE"},
        {"cmd_AltFone", "", "ALTERAR FONE AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:POODLE FONE:1932221111" + tail,
         "ALTERAR FONE AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:POODLE FONE:1932221111 NOVO FONE:11999998888" + tail, "FONE",
         "999998888", "txt_FONE", "11999998888"},
        {"cmd_AltCelular", "", "ALTERAR CELULAR AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:POODLE FONE:11999998888" + tail,
         "ALTERAR CELULAR AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:POODLE CELULAR:19987654321 NOVO CELULAR:11999998888" + tail,
         "CELULAR", "999998888", "txt_CEL", "11999998888"},
        {"cmd_AltCliente", "joana maria de souza albuquerque neta",
         "ALTERAR NOME CLIENTE AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:POODLE FONE:11999998888" + tail,
         "ALTERAR NOME CLIENTE AGENDA TOSA. NOME:BARTOLOMEU  RAÇA:POODLE CELULAR:11999998888 NOVO CLIENTE:JOANA MARIA DE "
         "SOUZA ALBUQUERQ" + tail,
         "CLIENTE", "JOANA MARIA DE SOUZA ALBUQUERQ", "txt_CLIENTE", "JOANA MARIA DE SOUZA ALBUQUERQ"},
    };
    // One screen serves all cases, so its boxes and log texts must follow each change without
    // being reopened.
    Form3 screen;
    for (const Case& c : cases) {
        // Each button is first pressed with the code refused. That has to add exactly one line and
        // leave the column alone before the granted press is tried.
        grant = false;
        const QVariant before = column(c.column);
        const int lines = logLines();
        child<QPushButton>(&screen, c.button)->click();
        EXPECT_EQ(logLines(), lines + 1) << c.button;
        EXPECT_EQ(lastMemo(), c.refused) << c.button;
        EXPECT_EQ(column(c.column), before) << c.button;
        grant = true;
        // Queues an answer only for the edits that ask through an input box; breed and phones get
        // theirs from the hooks above.
        if (*c.answer)
            ui.answerInputBox(c.answer);
        child<QPushButton>(&screen, c.button)->click();
        EXPECT_EQ(lastMemo(), c.done) << c.button;
        EXPECT_EQ(column(c.column).toString(), c.stored) << c.button;
        EXPECT_EQ(text(&screen, c.box), c.shownValue) << c.button;
    }
    // The mobile's area code is kept in a column of its own and must be written together with the
    // number.
    EXPECT_EQ(column("DDD_CELULAR").toString(), "11");

    grant = false;
    child<QPushButton>(&screen, "cmd_ALTservico")->click();
    EXPECT_EQ(lastMemo(), "ALTERAR SERVICO AGENDA TOSA BARTOLOMEU  RAÇA:POODLE FONE:11999998888" + tail);
    // The service buttons stay hidden after a refusal and appear once the code is granted.
    EXPECT_TRUE(child(&screen, "cmd_SERVICO(0)")->isHidden());
    grant = true;
    child<QPushButton>(&screen, "cmd_ALTservico")->click();
    EXPECT_FALSE(child(&screen, "cmd_SERVICO(7)")->isHidden());
    // Five edits pressed twice make 10 requests, and the two presses of the service button bring
    // code 18 to 12.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 18), 12);
}

TEST_F(Corrections_, EmptyAnswersClosedEditorsAndVanishedRowsChangeNothing)
{
    Form3 screen;
    const int lines = logLines();
    // An empty answer counts as no answer: the name stays REX and, as the line count below
    // confirms, nothing is logged.
    ui.answerInputBox("");
    child<QPushButton>(&screen, "cmd_AltNome")->click();
    EXPECT_EQ(column("NOME").toString(), "REX");
    // Leftovers from some earlier dialog. Unless the edit clears them before opening the editor, a
    // rejected editor would seem to have returned them as the new phone.
    Parametro[2] = "99";
    Parametro[3] = "TOSA AVULSO";
    onShow["Form_AlteraFone"] = [](QWidget* w) {
        EXPECT_TRUE(Parametro[2].isNull());
        static_cast<QDialog*>(w)->reject();
    };
    child<QPushButton>(&screen, "cmd_AltFone")->click();
    EXPECT_EQ(column("FONE").toString(), "32221111");
    EXPECT_EQ(logLines(), lines);

    // Gone meanwhile: the clerk is told, and the screen closes for the book to show itself anew.
    apagaAgendamento(linhaAgendamento);
    // Emptied so that the check below speaks of this press alone: the phone editor must not open
    // for a row that is gone.
    shown.clear();
    child<QPushButton>(&screen, "cmd_AltCelular")->click();
    EXPECT_EQ(ui.lastPrompt(), "Este agendamento não existe mais.");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(logLines(), lines);
    // Accepted although nothing was edited, because this result is what sends the caller back to
    // repaint.
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // The row id is dropped too, so later code cannot go on working with the deleted booking.
    EXPECT_FALSE(linhaAgendamento);
}

TEST_F(Corrections_, ThePhoneEditorAnswersOnlyAValidNumber)
{
    // Elements 0 and 1 bring the current area code and number in. A null area code is shown as an
    // empty box here, unlike on the detail screen, where it reads as 19.
    Parametro[0] = QVariant();
    Parametro[1] = "32221111";
    Form_AlteraFone editor;
    editor.show();
    auto* ddd = child<QLineEdit>(&editor, "txt_DDD");
    auto* fone = child<QLineEdit>(&editor, "txt_FONE");
    EXPECT_EQ(ddd->text(), "");
    EXPECT_EQ(fone->text(), "32221111");
    auto enterIn = [](QLineEdit* box, const QString& text) {
        box->setText(text);
        box->setFocus();
        sendKey(box, Qt::Key_Return);
    };
    // Too short, too long and not numeric. Each time the focus has to stay in the area code box;
    // only two digits move it on.
    for (const char* area : {"1", "123", "ab"}) {
        enterIn(ddd, area);
        EXPECT_EQ(editor.focusWidget(), ddd) << area;
    }
    enterIn(ddd, "11");
    EXPECT_EQ(editor.focusWidget(), fone);
    // Changed without Enter after the box was already accepted, which shows that the number's
    // Enter does not check the area code a second time.
    ddd->setText("123");
    // Seven and ten digits, one below the usual eight and one above nine. The editor must stay
    // unaccepted for both.
    for (const char* number : {"1234567", "1234567890"}) {
        enterIn(fone, number);
        EXPECT_NE(editor.result(), QDialog::Accepted) << number;
    }
    enterIn(fone, "987654321");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Parametro[2].toString(), "123"); // the area code as it stands
    EXPECT_EQ(Parametro[3].toString(), "987654321");
}

TEST_F(Corrections_, TheCallOutcomeIsTheButtonChosen)
{
    {
        // The number in the button's name is the outcome handed back. The inner block destroys
        // this dialog before the next one is built.
        Form_LIGAR dialog;
        child<QPushButton>(&dialog, "CMD_LIGOU(3)")->click();
        EXPECT_EQ(resultadoLigacao, 3);
    }
    // The global still holds the 3 from the block above, so the 0 below proves that a dialog
    // closed without a choice resets it.
    Form_LIGAR closed;
    closed.reject();
    EXPECT_EQ(resultadoLigacao, 0);
}

// The date transfer, opened from the detail screen.
class Transfer_ : public Corrections_ {
protected:
    void SetUp() override
    {
        Corrections_::SetUp();
        // CODIGO 2 in store 3 ties ana to column 2. Columns without such a person fall back to a
        // numbered title, as TOSADOR 3 shows.
        insertRow("FUNCIONARIOS", {{"ID", "A"}, {"NOME", "ana"}, {"CODIGO", 2}, {"LOJA", 3}});
        // Comes after the base SetUp, which puts the booking's id where the constructor looks for
        // it.
        detail = std::make_unique<Form3>();
    }
    std::unique_ptr<Form3> detail;
};

TEST_F(Transfer_, AnUnchangedConfirmFindsItselfAndYesMovesItOneSlotOn)
{
    Form7 form;
    // The form starts from the booking's own place: key 205 is slot 5, labelled 10:00.
    EXPECT_EQ(text(&form, "Text4"), "10:00");
    EXPECT_EQ(child<QPushButton>(&form, "cmd_TOSADOR(2)")->text(), "ANA");
    EXPECT_EQ(child<QPushButton>(&form, "cmd_TOSADOR(3)")->text(), "TOSADOR 3");
    ui.answerMsgBox(vbYes);
    // Nothing was changed, so the target is 205, which this very booking occupies. The Yes then
    // moves it to 206, half an hour later.
    form.confirma();
    EXPECT_EQ(ui.msgBoxes().first().prompt, "Horario já esta Ocupado!\rTenta o Proximo Horario?");
    EXPECT_EQ(column("INDICE").toInt(), 206);
    // The code is asked again for the second slot, so one confirm with a move to the next slot
    // costs two requests.
    EXPECT_EQ(codes, (std::vector<int>{15, 15}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(lastMemo(), "TROCAR TOSADOR DA AGENDA TOSA3. NOME:REX RAÇA:SRD FONE:1932221111 SERVICO: BANHO De INDICE:205 "
                          "Para INDICE:206 De:ANA Para:ANA Data 05/03/2024-10:00 para 05/03/2024-10:30");
}

TEST_F(Transfer_, AnotherDayAndColumnAfterF10)
{
    Form7 form;
    // Column 4 starts out closed. F10 asks for a code and opens it only when that is granted,
    // which is why the key is tried with a refusal first.
    EXPECT_FALSE(child(&form, "cmd_TOSADOR(4)")->isEnabled());
    grant = false;
    sendKey(&form, Qt::Key_F10);
    EXPECT_FALSE(child(&form, "cmd_TOSADOR(4)")->isEnabled());
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO");
    grant = true;
    sendKey(&form, Qt::Key_F10);
    child<QPushButton>(&form, "cmd_TOSADOR(4)")->click();
    // A day picked in the calendar by keys is the day shown and saved.
    auto* calendar = child<QCalendarWidget>(&form, "Calendar1");
    // The key goes to the table view inside QCalendarWidget, which is where its keys are handled.
    // Down is one week, so the 5th becomes the 12th, and Up returns to the 5th.
    sendKey(calendar->findChild<QAbstractItemView*>(), Qt::Key_Down);
    EXPECT_EQ(text(&form, "Text2"), "12/03/2024");
    sendKey(calendar->findChild<QAbstractItemView*>(), Qt::Key_Up);
    child<QPushButton>(&form, "Amanha")->click(); // "&Ontem": a past day is accepted
    // The scroll bar's value is the slot number: slot 4 carries the label 09:EE and comes right
    // before 10:00.
    child<QScrollBar>(&form, "VScroll1")->setValue(4);
    EXPECT_EQ(text(&form, "Text3"), "09:EE");
    form.confirma();
    // Column 4 and slot 4 make 4 * 100 + 4 = 404. The date follows from one step back from the
    // 5th.
    EXPECT_EQ(column("INDICE").toInt(), 404);
    EXPECT_EQ(column("DATA").toString(), "04/03/2024");
    EXPECT_TRUE(lastMemo().endsWith(" De:ANA Para:TOSADOR 4 Data 05/03/2024-10:00 para 04/03/2024-09:EE"));
}

TEST_F(Transfer_, TheLastSlotTakenStopsAndARefusalIsLogged)
{
    // A second booking on column 2's last slot. linhaAgendamento still names the one at 205, so
    // that is the one the form tries to move.
    detailAppointment({{"INDICE", 228}});
    Form7 form;
    child<QScrollBar>(&form, "VScroll1")->setValue(28);
    // Agrees to try the next slot, but none follows 28. The search must end with a message and
    // without a write, not run over into key 229.
    ui.answerMsgBox(vbYes);
    form.confirma();
    EXPECT_EQ(ui.lastPrompt(), "Não há horário depois das 18:30 neste dia.");
    EXPECT_EQ(column("INDICE").toInt(), 205);
    // The same confirm with the code refused: one log line, and the booking stays at 205.
    grant = false;
    const int lines = logLines();
    form.confirma();
    EXPECT_EQ(logLines(), lines + 1);
    EXPECT_EQ(column("INDICE").toInt(), 205);
}

TEST_F(Transfer_, ACompletedMoveClosesTheDetailScreenWithNoStatus)
{
    // The hook accepts the form without moving anything, so the test sees just how the detail
    // screen reacts to an accepted transfer.
    onShow["Form7"] = [](QWidget* w) { static_cast<QDialog*>(w)->accept(); };
    child<QPushButton>(detail.get(), "Command7")->click();
    EXPECT_EQ(detail->result(), QDialog::Accepted);
    // Accepted together with status 0 tells the caller that the screen is done but that there is
    // no new status to apply.
    EXPECT_EQ(statusEscolhido, 0);
}

// The day closing, printed as PDF files into a folder of the test's own; the printer chooser answers
// `answer`.
class DayClosing_ : public GroomingFileTest {
protected:
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        // Sends the PDFs to the temporary folder. It has to be set before anything is printed.
        qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
        // The printer list is replaced before a current printer is chosen, so the tests do not
        // depend on the machine's own printers.
        setInstalledPrintersForTests(QStringList{"L_TOSA"});
        setCurrentPrinterName("L_TOSA");
        standIn("Impressora");
        // Plays the printer chooser by putting `answer` into element 19, with an empty text
        // meaning cancelled. It is read at show time, so a test can change it between two prints.
        setScreenShowHook([this](QWidget*, bool) {
            Parametro[19] = answer;
            return true;
        });
    }
    void TearDown() override
    {
        // The printer list and the environment variable belong to the whole process and would
        // otherwise carry over into tests that run later.
        setInstalledPrintersForTests(std::nullopt);
        qunsetenv("FAUNORA_PRINT_DIR");
        GroomingFileTest::TearDown();
    }
    // The one file printed.
    QString printed() const
    {
        // More or fewer than one file fails the test. The check does not stop the function, so the
        // empty list is handled separately before first() is called on it.
        const QStringList files = QDir(prints.path()).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1);
        return files.isEmpty() ? QString() : prints.filePath(files.first());
    }

    // Removes its folder when destroyed. Every test gets a new fixture object, so no PDF is left
    // over from another test.
    QTemporaryDir prints;
    QString answer = "OK";
};

TEST_F(DayClosing_, TheTextCountsPackagesAtNinetyPercent)
{
    const QDate day(2024, 3, 5);
    // Every row is worth 50 + 10 = 60 before the package rule; only the package mark and the other
    // charges vary.
    auto row = [](const char* name, const QVariant& pacote, const QVariant& outros) {
        insertRow("AGENDA", {{"LOJA", 3}, {"DATA", "05/03/2024"}, {"NOME", name}, {"PACOTE", pacote}, {"VALOR", 50},
                             {"VALOR_NO", 10}, {"VALOR_HIDR", 0}, {"VALOR_OUTROS", outros}});
    };
    row("REX", "S", 0);
    row("MEL", "N", 0);
    row("TOM", "s", 0);
    row("BOB", "A", 0);
    row("NINA", "N", QVariant());
    // Same day in another store. If it were included, the total would be 1,00 higher and OUTRA
    // would appear as a line.
    insertRow("AGENDA", {{"LOJA", 4}, {"DATA", "05/03/2024"}, {"NOME", "OUTRA"}, {"VALOR", 1}});
    const QString dots = QString("\r\r.").repeated(6);
    // "S" and "s" count as packages at 60 * 0.9 = 54, while "A" is charged in full. NINA's null
    // charge leaves her own amount blank, yet her 60 is in the total: 54 + 60 + 54 + 60 + 60 =
    // 288.
    EXPECT_EQ(textoDoFechamento(3, day, "03-Velmora"),
              "05/03/2024 - 03-Velmora\r\nREX\t P \t54,00\r\nMEL\t - \t60,00\r\nTOM\t P \t54,00\r\nBOB\t - \t60,00\r\n"
              "NINA\t - \t\r\n\r\rTotal Dia: 288,00" + dots);
    // A day without bookings still gives the heading, a zero total and the closing dots.
    EXPECT_EQ(textoDoFechamento(3, day.addDays(1), "03-Velmora"), "06/03/2024 - 03-Velmora\r\n\r\rTotal Dia: 0,00" + dots);
}

TEST_F(DayClosing_, PrintsEveryAmountInsideThePageOrSaysItWasCancelled)
{
    // Empty means the chooser was cancelled. That run must report it and leave no file, or the
    // count in printed() would be wrong later.
    answer.clear();
    for (const char* name : {"REX", "BOLINHA DE NEVE DA SILVA"})
        insertRow("AGENDA", {{"LOJA", 3}, {"DATA", "05/03/2024"}, {"NOME", name}, {"PACOTE", "S"}, {"VALOR", 50},
                             {"VALOR_NO", 10}, {"VALOR_HIDR", 0}, {"VALOR_OUTROS", 0}});
    imprimeFechamento(nullptr, 3, QDate(2024, 3, 5), "03-Velmora");
    EXPECT_EQ(ui.lastPrompt(), "Impressão Cancelada pelo Usuario");
    EXPECT_EQ(ui.msgBoxes().last().title, "Impressão");
    EXPECT_TRUE(QDir(prints.path()).entryList(QDir::Files).isEmpty());
    answer = "OK";
    imprimeFechamento(nullptr, 3, QDate(2024, 3, 5), "03-Velmora");
    const QString pdf = printed();
    const QList<PdfPage> pages = readPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_PDF_LAYOUT_CLEAN(pdf);
    // The printed page is in capitals, unlike the text built for it. Two packages at 54 make 108,
    // and the long name must not push its amount off the line.
    for (const char* line : {"05/03/2024 - 03-VELMORA", "REX P 54,00", "BOLINHA DE NEVE DA SILVA P 54,00",
                             "TOTAL DIA: 108,00"})
        EXPECT_TRUE(pages[0].find(line)) << line << "\n" << qPrintable(pages[0].text());
    // The amounts stand in one column, well inside the page.
    const std::optional<PdfLine> rex = pages[0].find("REX");
    // Stops the test when the line is missing, since the optional is dereferenced next.
    ASSERT_TRUE(rex);
    EXPECT_LT(rex->box.right(), pages[0].size.width() / 2);
}

// Staff reach the closing from the grid: a readable button, clear of every other control (the
// calendar shown included), prints the shown day of the shown store with its cents.
TEST_F(DayClosing_, TheGridsButtonPrintsTheShownDay)
{
    // Gives store 6 its columns; without such a row the grid treats every column as closed.
    addColumns(6);
    insertRow("AGENDA", {{"LOJA", 6}, {"DATA", "05/03/2024"}, {"INDICE", 101}, {"NOME", "REX"}, {"PACOTE", "N"},
                         {"VALOR", 49.5}, {"VALOR_NO", 0}, {"VALOR_HIDR", 0}, {"VALOR_OUTROS", 0}});
    Form1 grid;
    grid.show();
    auto* button = child<QPushButton>(&grid, "CMD_Fecha");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), "Fechamento do Dia");
    // Leaves at least 8 pixels beside the caption, measured in the button's own font, so the text
    // cannot be cut off.
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8);
    clickAt(child(&grid, "Command3")); // the calendar shows
    ASSERT_TRUE(child(&grid, "Calendar1")->isVisible());
    // Only direct children are compared: geometry() is relative to the parent, so deeper widgets
    // would be measured in other coordinates. Hidden ones are passed over.
    for (QWidget* other : grid.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != button && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(button->geometry())) << qPrintable(other->objectName());
        }
    }
    EXPECT_TRUE(grid.rect().contains(button->geometry()));

    clickAt(button);
    const QList<PdfPage> pages = readPdfPages(printed());
    ASSERT_EQ(pages.size(), 1);
    // 49.5 has to come out as 49,50. Pacote "N" prints a dash and takes no discount.
    for (const char* line : {"05/03/2024 - 06-TARVINA", "REX - 49,50", "TOTAL DIA: 49,50"})
        EXPECT_TRUE(pages[0].find(line)) << line << "\n" << qPrintable(pages[0].text());
}

} // namespace
