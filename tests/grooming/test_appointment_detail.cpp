// The appointment detail screen: what it shows and which buttons each status offers, the balance,
// the notice switch, the status actions with their access codes and log lines, the groomers' job
// report and the payment.
#include "core/screens/PaymentClaim.h"
#include "grooming/AgendaRepository.h"
#include "grooming/AppointmentDetail.h"
#include "grooming/Form3.h"
#include "grooming/Form4.h"
#include "grooming/GroomingBook.h"
#include "grooming/JobReport.h"
#include "grooming/StatusWriteBack.h"
#include "GroomingTestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

using namespace faunora;
using namespace faunora::test;

namespace {

// Presses the buttons of Form3 and Form4 against a real booking row and checks what comes back in
// the row, in the globals the screens share (statusEscolhido, textoAgenda, buscarPet, Parametro)
// and in the recorded codes, log lines and message boxes. Detail_::open stores a row, sets the
// globals and then builds Form3, which takes no arguments, so that order is needed. Hooks in
// onShow act for the dialogs a button opens, and refuse names the access codes to turn down.
// Re-reading the row through linhaAgendamento shows what was written, not what a box displays.
QVariant column(const QString& name)
{
    return lerAgendamento(linhaAgendamento, {name}).value(name);
}

TEST(DetailPhones, ShowTheAreaCodeAndTheMissingNine)
{
    // A null area code becomes 19 but an empty one stays empty, so "" with 98765432 gives
    // 998765432. Eight digits starting with 8 or 9 gain a leading 9; 38765432 does not, and a
    // number that already has nine digits is left alone.
    const struct {
        QVariant ddd, numero;
        const char* shown;
    } cases[] = {
        {QVariant(), "98765432", "19998765432"}, {"11", "88765432", "11988765432"}, {"11", "38765432", "1138765432"},
        {QVariant(), "987654321", "19987654321"}, {QVariant(), QVariant(), "19"},   {"", "98765432", "998765432"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(telefoneExibido(c.ddd, c.numero), c.shown) << c.shown;
}

// Fixture for Form3. The scripted base records codes, log lines and shown screens; this class adds
// the globals that the grid would have set before opening the detail.
class Detail_ : public ScriptedScreensTest {
protected:
    void SetUp() override
    {
        ScriptedScreensTest::SetUp();
        // Store 3 and command "C3" are defaults. A test that needs others must set them before
        // open(), because the screen is built in there.
        lojaSelecionada = 3;
        setCommandForTests("C3");
    }
    // Opens the appointment as the grid does.
    std::unique_ptr<Form3> open(const QVariantMap& more = {})
    {
        // The row id has to be in linhaAgendamento first: both the read on the next line and the
        // screen's constructor depend on it. Entries in `more` replace columns of the standard
        // booking.
        linhaAgendamento = openedRow(detailAppointment(more));
        const QVariantMap row = lerAgendamento(linhaAgendamento, {"STATUS", "BUSCAR"});
        // The grid hands a null status on as one outside the codes.
        statusEscolhido = row.value("STATUS").isNull() ? 99 : row.value("STATUS").toInt();
        buscarPet = row.value("BUSCAR");
        // Slot keys are column times 100 plus slot, so 205 is column 2, slot 5. The number turns
        // up again in the log lines and in the payment remark.
        indiceAgendamento = 205;
        return std::make_unique<Form3>();
    }
    static QString text(QWidget* screen, const QString& box) { return child<QLineEdit>(screen, box)->text(); }
    static void press(QWidget* screen, const QString& button) { child<QPushButton>(screen, button)->click(); }

};

TEST_F(Detail_, ShowsTheRowAndTheBalance)
{
    // The null notice is expected to show as "N" further down, and the ISO booking date as day,
    // month and two-digit year.
    auto screen = open({{"DATA_MARCADO", "2024-03-01"}, {"IDENT", QVariant()}, {"AVISO_SMS", QVariant()}});
    EXPECT_EQ(text(screen.get(), "txt_NOME"), "REX");
    EXPECT_EQ(text(screen.get(), "txt_FONE"), "1932221111");
    EXPECT_EQ(text(screen.get(), "txt_CEL"), "19987654321");
    EXPECT_EQ(text(screen.get(), "Text17"), "01/03/24");
    EXPECT_EQ(text(screen.get(), "txt_SMS"), "N");
    EXPECT_EQ(text(screen.get(), "txt_VALORhidratacao"), "0,00");
    EXPECT_EQ(text(screen.get(), "txt_VALORservico"), "40,00");
    EXPECT_EQ(text(screen.get(), "Text13"), "55,00");
    EXPECT_EQ(statusEscolhido, 0);
    // The last argument is taken off the sum: 10 + 40 + 5 - 55 = 0. The next call shows that a
    // decimal comma is read and that an empty amount counts as zero: 10 + 40.5 = 50.5.
    EXPECT_EQ(saldoDoAgendamento("10", "40", "5", "0", "0", "55"), 0);
    EXPECT_EQ(saldoDoAgendamento("10", "40,5", "", "0", "0", "0"), 50.5);

    // The notice switch on a null notice asks for text messages.
    ui.answerMsgBox(vbYes);
    // The event goes straight to the box with sendEvent, so the handler and its question run
    // before the call returns. That is why the Yes was queued beforehand.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child(screen.get(), "txt_SMS"), &dbl);
    EXPECT_EQ(ui.lastPrompt(), "DESEJA ALTERAR PARA AVISAR O CLIENTE COM SMS?");
    EXPECT_EQ(column("AVISO_SMS").toString(), "S");
    EXPECT_EQ(text(screen.get(), "txt_SMS"), "S");
}

TEST_F(Detail_, ButtonsByStatus)
{
    // The enabled names are collected in this order and compared as one string, so the expected
    // lists below must keep the same order.
    const QStringList watched = {"Command1", "Command2", "Command3", "Command4", "Command6", "Command7",
                                 "Command8", "Command10", "Command11", "cmd_ALTservico", "cmd_AltFone"};
    struct Case {
        QVariant status;
        int loja;
        QString enabled;
    };
    // Status 2 appears twice because store 6 loses cmd_AltFone there while store 3 keeps it. A
    // null status, which open() turns into 99, and status 5 have no rule of their own and leave
    // the same wide set enabled.
    const Case cases[] = {
        {0, 3, "Command1 Command4 Command7 Command10 cmd_ALTservico cmd_AltFone"},
        {1, 3, "Command2 Command4 Command7 Command10 cmd_ALTservico cmd_AltFone"},
        {2, 6, "Command3 Command10 cmd_ALTservico"},
        {2, 3, "Command3 Command10 cmd_ALTservico cmd_AltFone"},
        {3, 3, "Command6 Command8 Command10 cmd_AltFone"},
        {6, 3, "Command8 Command10 cmd_AltFone"},
        {7, 3, "Command11 cmd_AltFone"},
        {QVariant(), 3, "Command1 Command2 Command3 Command4 Command6 Command7 Command10 cmd_ALTservico cmd_AltFone"},
        {5, 3, "Command1 Command2 Command3 Command4 Command6 Command7 Command10 cmd_ALTservico cmd_AltFone"},
    };
    for (const Case& c : cases) {
        // Set ahead of open(), since the store decides which buttons the new screen enables.
        lojaSelecionada = short(c.loja);
        auto screen = open({{"STATUS", c.status}});
        QStringList enabled;
        for (const QString& name : watched)
            if (child(screen.get(), name)->isEnabled())
                enabled << name;
        EXPECT_EQ(enabled.join(' '), c.enabled) << c.status.toString().toStdString() << " " << c.loja;
        // isHidden() is used because the screen is not shown here: isVisible() would be false for
        // every child of an unshown window, whatever its own setting.
        EXPECT_EQ(!child(screen.get(), "Command12")->isHidden(), c.status == 7);
    }
    auto withPickUp = open({{"BUSCAR", "S"}});
    EXPECT_TRUE(child(withPickUp.get(), "Command9")->isHidden());
}

TEST_F(Detail_, TheThirdCharacterZeroHidesThePhonesUntilShiftF2)
{
    // The third character is the "0" after "C3". It must be in place before open() builds the
    // screen that reads it.
    setCommandForTests("C30");
    auto screen = open();
    EXPECT_TRUE(child(screen.get(), "txt_FONE")->isHidden());
    EXPECT_TRUE(child(screen.get(), "Label23")->isHidden());
    EXPECT_TRUE(child(screen.get(), "LBL_USUARIO")->isHidden());
    // Shift+F2 is delivered to the screen itself and not to a focused box. It brings back the edit
    // button and the user box along with the phone.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F2, Qt::ShiftModifier);
    QCoreApplication::sendEvent(screen.get(), &key);
    EXPECT_FALSE(child(screen.get(), "txt_FONE")->isHidden());
    EXPECT_FALSE(child(screen.get(), "cmd_AltCelular")->isHidden());
    EXPECT_FALSE(child(screen.get(), "txt_USUARIO")->isHidden());
}

TEST_F(Detail_, ReadyAsksCodeTenLogsEvenWhenRefusedAndNeedsACompletedReport)
{
    auto screen = open({{"STATUS", 2}});
    // A refusal is used up by one request: the first press is turned down at code 10, while the
    // second, with nothing set again, gets as far as the report.
    refuse = {10};
    int before = logLines();
    press(screen.get(), "Command3");
    EXPECT_EQ(codes, std::vector<int>{10});
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_TRUE(lastMemo().startsWith("ANIMAL PRONTO DA AGENDA TOSA. NOME:REX RAÇA:SRD FONE:1932221111 SERVICO: BANHO"));
    // Zero is the dialog's untouched result, so the refused press has left the screen open.
    EXPECT_EQ(screen->result(), 0);

    // A report closed by its close box hands nothing over: no status.
    press(screen.get(), "Command3");
    EXPECT_EQ(shown, QStringList{"Form4"});
    // open() had put the row's 2 into statusEscolhido, so finding 0 shows that the screen cleared
    // it. The caller can therefore read 0 as "no status chosen".
    EXPECT_EQ(statusEscolhido, 0);
    EXPECT_NE(screen->result(), QDialog::Accepted);

    // Completed, with pick-up "N" and text messages on but no gateway: the status is handed back and
    // the failed message is a warning, not a success line.
    onShow["Form4"] = [](QWidget* w) { static_cast<QDialog*>(w)->accept(); };
    // This time the hook has accepted the report at once, and that acceptance is what lets the
    // status through.
    press(screen.get(), "Command3");
    EXPECT_EQ(statusEscolhido, Pronto);
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_FALSE(textoAgenda.contains("SMS ENVIADO"));
    EXPECT_EQ(ui.msgBoxes().last().title, "Atenção");
    // Nobody told the customer: the book keeps the pet ready (to be called) rather than marking it told.
    const QString ligou = column("LIGOU").toString();
    // AtualizaStatus takes the chosen status from the globals the screen left behind and writes it
    // to the row. The callback has nothing to do here.
    const MudancaNaCelula cell = AtualizaStatus(linhaAgendamento, [] {});
    EXPECT_EQ(column("STATUS").toInt(), Pronto);
    EXPECT_EQ(column("LIGOU").toString(), ligou);
    EXPECT_EQ(cell.cor, QColor(255, 0, 0));
}

TEST_F(Detail_, DeletingAPackageVisitAsksBothCodesAndTheQuestion)
{
    auto screen = open({{"PACOTE", "A"}});
    const int before = logLines();
    refuse = {36};
    press(screen.get(), "Command4");
    // Code 14 is asked first and 36 follows because the booking is a package. Only the refusal of
    // 14 is logged, as the rest of the test shows.
    EXPECT_EQ(codes, (std::vector<int>{14, 36}));
    EXPECT_EQ(logLines(), before); // a refused 36 logs nothing

    // Both codes pass on this press, so the question is reached. Answering No must leave the
    // status at 0, the observations as they were and the log without a new line.
    ui.answerMsgBox(vbNo);
    press(screen.get(), "Command4");
    EXPECT_EQ(ui.msgBoxes().last().prompt, "Atenção, esse serviço é PACOTE. Tem certeza que deseja apagar?");
    EXPECT_EQ(statusEscolhido, 0);
    EXPECT_EQ(textoAgenda, "CALMO");
    EXPECT_EQ(logLines(), before);

    // open() inserts another row and points the globals at it, so from here on the presses concern
    // the "S" package and no longer the "A" one.
    auto again = open({{"PACOTE", "S"}});
    // Queued before the refused press on purpose: that press stops at code 14 and asks nothing, so
    // the Yes is still waiting for the next one.
    ui.answerMsgBox(vbYes);
    refuse = {14};
    press(again.get(), "Command4");
    EXPECT_EQ(logLines(), before + 1); // a refused 14 logs the attempt
    EXPECT_TRUE(lastMemo().startsWith("APAGAR ANIMAL DA AGENDA TOSA. NOME:REX"));
    press(again.get(), "Command4");
    EXPECT_EQ(statusEscolhido, Apagar);
    // Deleting also withdraws the pick-up request, so the caller sees "N" in buscarPet.
    EXPECT_EQ(buscarPet.toString(), "N");
    // The granted deletion of a package has its own wording, with STATUS_PACOTE ahead of the name
    // and PACOTE at the end. The refused attempt above starts directly with the name.
    EXPECT_EQ(lastMemo(), "APAGAR ANIMAL DA AGENDA TOSA. STATUS_PACOTE = S NOME:REX RAÇA:SRD FONE:1932221111 SERVICO: "
                          "BANHO INDICE:205 PACOTE:S");
}

TEST_F(Detail_, GoneHomeOnlyWithNothingOpenAndThePackagePaid)
{
    // The services cost 55. At 54.99 a cent is open and the status stays 0, while 60 passes
    // although it is too much. Package "A" blocks the step even when the 55 is paid; "S" does not.
    const struct {
        double paid;
        const char* pacote;
        int status;
    } cases[] = {{54.99, "N", 0}, {55, "N", FoiEmbora}, {60, "N", FoiEmbora}, {55, "A", 0}, {55, "S", FoiEmbora}};
    for (const auto& c : cases) {
        statusEscolhido = 0;
        auto screen = open({{"STATUS", 3}, {"PAGO_VALOR", c.paid}, {"PACOTE", c.pacote}});
        press(screen.get(), "Command8");
        EXPECT_EQ(statusEscolhido, c.status) << c.paid << " " << c.pacote;
    }
}

TEST_F(Detail_, TheCloseBoxClosesAsBackHandingTheObservationsBack)
{
    auto screen = open({{"STATUS", 1}});
    // Put there after open() so that the final check can tell the two texts apart: the closing
    // screen must replace this caption with the contents of Text1.
    textoAgenda = "BA>REX-SRD"; // the slot's caption, as the grid hands it on
    // Shown first because QDialog turns a close event into reject() only while it is visible.
    screen->show();
    child<QPlainTextEdit>(screen.get(), "Text1")->appendPlainText("LACINHO AZUL");
    screen->close();
    EXPECT_EQ(statusEscolhido, 0);
    EXPECT_EQ(textoAgenda, "CALMO\nLACINHO AZUL");
}

TEST_F(Detail_, CallOutcomesAndTheServiceChange)
{
    // The seconds are there to be dropped: 14:05:30 must appear as 14:05 in front of the call
    // remark.
    setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 30)));
    auto screen = open({{"STATUS", 3}});
    // The hook writes the outcome the call dialog would hand back. Outcome 2 adds a "busy" line to
    // the observations; outcome 1, set further down, picks the status Avisado.
    onShow["Form_LIGAR"] = [](QWidget*) { resultadoLigacao = 2; };
    standIn("Form_LIGAR");
    press(screen.get(), "Command6");
    EXPECT_EQ(codes, std::vector<int>{13});
    EXPECT_EQ(child<QPlainTextEdit>(screen.get(), "Text1")->toPlainText(), "CALMO\n14:05 - TELEFONE OCUPADO - 005 - PAULA CAIXA");
    onShow["Form_LIGAR"] = [](QWidget*) { resultadoLigacao = 1; };
    press(screen.get(), "Command6");
    EXPECT_EQ(statusEscolhido, Avisado);

    auto other = open();
    const int before = logLines();
    // Button 7 leaves the service at BANHO, so the previous and current service in the log line
    // are equal. The press is logged all the same, which makes two lines together with button 4.
    press(other.get(), "cmd_SERVICO(7)");
    EXPECT_EQ(lastMemo(), "ALTERAR SERVICO AGENDA TOSA. NOME:REX RAÇA:SRD FONE:1932221111 SERVICO ANTERIOR: BANHO "
                          "SERVICO ATUAL: BANHO INDICE:205");
    press(other.get(), "cmd_SERVICO(4)");
    EXPECT_EQ(column("TIPO").toString(), "B+RAC");
    EXPECT_EQ(text(other.get(), "txt_SERVICO"), "B+RAC");
    EXPECT_EQ(logLines(), before + 2);
}

TEST_F(Detail_, PaymentsAddUpAndOnlyAConfirmedOneIsWritten)
{
    QStringList remarks;
    double answer = 0;
    // Captures by reference, so changing `answer` between presses changes what the next payment
    // returns. Each call also keeps the remark it was handed.
    onShow["RECEBIMENTO"] = [&](QWidget* payment) {
        remarks << Parametro[1].toString();
        // Must hold on every call, although an earlier payment left its amount in this same
        // element: the caller has to reset it before opening the screen.
        EXPECT_EQ(Parametro[0].toInt(), 0);
        EXPECT_EQ(Parametro[3].toString(), "TOSA AVULSO");
        // A confirmation claims the appointment's payment before it records money, and settles it once
        // the money is recorded.
        PaymentClaim* paidFor = handedPaymentClaim(payment);
        // A fatal assertion, because the pointer is used right after. It is allowed here since the
        // lambda returns nothing.
        ASSERT_NE(paidFor, nullptr);
        // A zero answer means no payment was confirmed, so nothing is claimed. The receipt name
        // counts the calls so far: 30 is claimed as recibo-2 and 20 as recibo-3.
        if (answer > 0) {
            EXPECT_TRUE(paidFor->claim(answer, QStringLiteral("recibo-%1").arg(remarks.size())));
            paidFor->settle(answer);
        }
        Parametro[0] = answer;
    };
    standIn("RECEBIMENTO");
    standIn("Recebimento_Codigo");
    auto screen = open();
    EXPECT_EQ(text(screen.get(), "Text13"), "55,00");
    press(screen.get(), "Command10");
    EXPECT_EQ(column("PAGO").toString(), "N");
    EXPECT_EQ(screen->result(), 0);
    EXPECT_EQ(remarks.first(), "3 - 05/03/2024 - 205 - REX");

    answer = 30;
    press(screen.get(), "Command10");
    EXPECT_EQ(shown.last(), "Recebimento_Codigo");
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    // A later time than the first payment, so that HORA_PAGO shows which of the two wrote last.
    setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(16, 0, 1)));
    answer = 20;
    // Built directly and not through open(), which would insert a fresh row with nothing paid.
    // This screen has to find the 30 already there.
    auto second = std::make_unique<Form3>();
    press(second.get(), "Command10");
    const QVariantMap row = lerAgendamento(linhaAgendamento, {"PAGO", "PAGO_VALOR", "HORA_PAGO", "USUARIO_PAGO", "DATA_PAGO"});
    EXPECT_EQ(row.value("PAGO").toString(), "S");
    // 30 + 20 = 50. That is still short of the 55 due, yet PAGO is already "S": the flag says that
    // money came in, not that the balance is zero.
    EXPECT_EQ(row.value("PAGO_VALOR").toDouble(), 50);
    EXPECT_EQ(row.value("HORA_PAGO").toString(), "16:00:01");
    EXPECT_EQ(row.value("DATA_PAGO").toString(), "2024-03-05");
    EXPECT_EQ(row.value("USUARIO_PAGO").toString(), "005 - PAULA CAIXA");
    // One code 12 for each press, including the first, which ended without a payment.
    EXPECT_EQ(codes, (std::vector<int>{12, 12, 12}));
}

// The groomers' job report.
class JobReport_ : public GroomingFileTest {
protected:
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        // Type "T" is accepted as the responsible groomer. BIA's "R" is refused in that box and
        // accepted in the helper's.
        insertRow("FUNCIONARIOS", {{"ID", "A"}, {"NOME", "ANA"}, {"TIPO", "T"}});
        insertRow("FUNCIONARIOS", {{"ID", "B"}, {"NOME", "BIA"}, {"TIPO", "R"}});
    }
    // Focus is set before Enter, so a later look at focusWidget() tells whether the form moved on
    // or held the box back.
    static void enterIn(Form4& form, const QString& box, const QString& text)
    {
        auto* b = child<QLineEdit>(&form, box);
        b->setText(text);
        b->setFocus();
        sendKey(b, Qt::Key_Return);
    }
};

TEST_F(JobReport_, IdentificationsValuesAndAnswersCompleteTheReport)
{
    // Returns a zero-based position across the four values followed by the five answers. An empty
    // second value gives 1, and a lower-case "s" as second answer gives 4 + 1 = 5. A text such as
    // "x" among the values is let through.
    EXPECT_EQ(primeiraCaixaInvalida({"45", "", "0", "0"}, {"N", "N", "N", "N", "N"}), 1);
    EXPECT_EQ(primeiraCaixaInvalida({"45", "0", "0", "-1"}, {"N", "N", "N", "N", "N"}), 3);
    EXPECT_EQ(primeiraCaixaInvalida({"45", "0", "0", "0"}, {"N", "s", "N", "N", "N"}), 5);
    EXPECT_EQ(primeiraCaixaInvalida({"x", "0", "0", "0"}, {"N", "N", "N", "N", "N"}), std::nullopt);

    Form4 form;
    form.show();
    enterIn(form, "Text1", "b"); // not a groomer
    EXPECT_EQ(ui.lastPrompt().toStdString(), "IDENTIFICAÇÃO INVALIDA - DIGITE A IDENT. DO TOSADOR RESPONAVEL");
    EXPECT_EQ(form.focusWidget(), child(&form, "Text1"));
    enterIn(form, "Text1", "a");
    EXPECT_EQ(child<QLineEdit>(&form, "Text1")->text(), "A");
    EXPECT_EQ(form.focusWidget(), child(&form, "Text1B"));
    enterIn(form, "Text1B", "b"); // any kind of person helps
    EXPECT_EQ(form.focusWidget(), child(&form, "Text10"));
    enterIn(form, "Text10", "s");
    EXPECT_EQ(child<QLineEdit>(&form, "Text10")->text(), "S");
    // Spoiled without pressing Enter, so this box's own check does not run. Enter in the last box
    // must then look at all of them again and send the focus back here.
    child<QLineEdit>(&form, "Text12")->setText("x");
    enterIn(form, "Text14", "n");
    EXPECT_EQ(form.focusWidget(), child(&form, "Text12"));
    EXPECT_NE(form.result(), QDialog::Accepted);
    child<QLineEdit>(&form, "Text12")->setText("N");
    child<QLineEdit>(&form, "Text2")->setText("60");
    enterIn(form, "Text14", "n");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Accepting hands the report over through globals: the two identifications in capitals, the
    // service value as typed, and the answers from Text10 first to Text14 fifth.
    EXPECT_EQ(identTosador1, "A");
    EXPECT_EQ(identTosador2, "B");
    EXPECT_EQ(valorServico, "60");
    EXPECT_EQ(avaliacaoPet[0], "S");
    EXPECT_EQ(avaliacaoPet[4], "N");
}

TEST_F(JobReport_, NewIdentificationsTakeTheFirstFreeCharacter)
{
    // The argument lists the candidates, not the characters in use. A and B belong to the
    // fixture's two people, so "ABAC" yields C, "AB" yields nothing, and the blanks in "A B C" are
    // passed over.
    EXPECT_EQ(Cria_ID("ABAC"), "C");
    EXPECT_EQ(Cria_ID("AB"), "");
    EXPECT_EQ(Cria_ID("A B C"), "C");
    // Answers are used in the order they are queued. The second box is the masked one, and the
    // third answer is what ends up stored, put into capitals before hashing.
    ui.answerInputBox("carla");
    ui.answerInputBox("123456789");
    ui.answerInputBox("segredo");
    Form4 form;
    child<QPushButton>(&form, "Command1")->click();
    EXPECT_TRUE(ui.inputBoxes()[1].masked);
    EXPECT_EQ(ui.inputBoxes().size(), 3);
    EXPECT_EQ(identTosador1, "C");
    EXPECT_EQ(LocalDb("AGENDA_TOSA").scalar("SELECT SENHA FROM FUNCIONARIOS WHERE ID = 'C'").toString(),
              passwordHash("AGENDA_TOSA", "SEGREDO"));
    // A cancelled name adds no one.
    ui.clear();
    // No answer is queued now, which acts as a cancelled input box. The count stays at ANA, BIA
    // and the person added above.
    child<QPushButton>(&form, "Command1")->click();
    EXPECT_EQ(countRows("FUNCIONARIOS"), 3);
}

} // namespace
