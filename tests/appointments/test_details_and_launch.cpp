// Appointment details and the service launch against MariaDB (AppointmentDbTest over CoreDbTest):
// the two kinds of header, the status buttons and their server-clock stamps, the launched services
// with their total, the launch checks and the deletion.
#include "AppointmentTestSupport.h"

#include "appointments/Agenda_Detalhe.h"
#include "appointments/Agenda_Lancamento.h"
#include "appointments/ServiceLaunch.h"
#include "support/RealEvents.h"
#include "support/SilentLink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// Stores a booking, and launched services where a test needs them, then builds the details or the
// launch screen and compares its widgets and the tables with what is expected. The screens learn
// their appointment from Parametro[0] while they are being built, so it must be set before each of
// them. What a screen saved is read back over a separate connection, which shows what really
// reached the table.
class Details : public AppointmentDbTest {
protected:
    static void launched(int appointment, int service, double valor)
    {
        // The row has the shape that Gravar stores: no store, no professional, not yet paid.
        execClientes("INSERT INTO servicosRealizados (idAgendamento, IdLoja, idProfissional, idServico, valor, pago)"
                     " VALUES (?, '', '', ?, ?, 0)",
                     {appointment, service, valor});
    }
    static QStringList header(QWidget* screen, int count)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << child<QLabel>(screen, QStringLiteral("lbl_agenda(%1)").arg(i))->text();
        return texts;
    }
    static QStringList enabledStatusButtons(QWidget* screen)
    {
        QStringList enabled;
        // The buttons are asked in this fixed order, so the expected lists must name them in the
        // same order.
        for (const QString name : {"CMD_STATUS(1)", "CMD_STATUS(2)", "CMD_STATUS(3)", "CMD_STATUS(4)", "CMD_APAGAR"})
            if (child<QPushButton>(screen, name)->isEnabled())
                enabled << name;
        return enabled;
    }
    static QStringList launchedRows()
    {
        CentralDb db(testCnStringClientes());
        // Sorting by the row's own number lets the expected rows be compared place by place.
        QSqlQuery q = db.query("SELECT idServico, valor, pago, IdLoja, idProfissional FROM servicosRealizados"
                               " ORDER BY idservicosRealizados");
        QStringList rows;
        // Passing the value through a double drops trailing zeros, so 45.50 in the table reads as
        // 45.5 here.
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 [%4][%5]")
                        .arg(q.value(0).toString(), QString::number(q.value(1).toDouble()), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString());
        return rows;
    }
};

} // namespace

TEST_F(Details, HeadersOfARegisteredPetAndOfAWalkIn)
{
    bookRegistered(1, 4, "08:00:00", 0, 10);
    Parametro[0] = "1";
    Agenda_Detalhe registered;
    EXPECT_EQ(registered.windowTitle(), "Detalhes do Agendamento");
    EXPECT_EQ(header(&registered, 4), (QStringList{"CENTRO", "ANA TOSADORA", "Serviço: BANHO E TOSA", "Data: 25/01/16 08:00:00"}));
    EXPECT_EQ(child<QLineEdit>(&registered, "txt_nome")->text(), "Bolinha de Neve");
    EXPECT_EQ(child<QLineEdit>(&registered, "txt_raca")->text(), "Beagle");
    EXPECT_EQ(child<QLineEdit>(&registered, "txt_contato")->text(), "Maria Silva");
    EXPECT_EQ(child<QLineEdit>(&registered, "txt_Cel")->text(), "(11)98765-4321");

    bookWalkIn(2, 5, "09:00:00", 0, "Rex", 2);
    // The number is given as an integer here and as text above; the screen must take both.
    Parametro[0] = 2;
    Agenda_Detalhe walkIn;
    // No registered pet stands behind this booking: the name and the breed number 2 are those
    // given with the booking itself.
    EXPECT_EQ(child<QLineEdit>(&walkIn, "txt_nome")->text(), "Rex");
    EXPECT_EQ(child<QLineEdit>(&walkIn, "txt_raca")->text(), "Poodle");
    EXPECT_EQ(child<QLineEdit>(&walkIn, "txt_contato")->text(), "Ana");

    // A registered pet whose breed the breed list does not know shows no header at all.
    execClientes("UPDATE pet_cadastro SET raca = 'Vira-lata' WHERE idpet_cadastro = 10");
    Parametro[0] = "1";
    Agenda_Detalhe unknownBreed;
    // The booking exists, yet the labels keep their bare captions, since the pet's breed finds no
    // partner in the list.
    EXPECT_EQ(header(&unknownBreed, 2), (QStringList{"Unidade:", "Profissional:"}));
    EXPECT_EQ(child<QLineEdit>(&unknownBreed, "txt_nome")->text(), "");
    // All five buttons are on, just as they are for a booking of status 0 whose header is found.
    EXPECT_EQ(enabledStatusButtons(&unknownBreed).size(), 5);
}

TEST_F(Details, StatusButtonsFollowTheStatusAndStampTheServersClock)
{
    // Each case pairs a stored status with the buttons still on: status 2 leaves only the later
    // steps 3 and 4 and no deletion, and status 4 leaves nothing.
    const struct {
        int status;
        QStringList enabled;
    } cases[] = {
        {0, {"CMD_STATUS(1)", "CMD_STATUS(2)", "CMD_STATUS(3)", "CMD_STATUS(4)", "CMD_APAGAR"}},
        {2, {"CMD_STATUS(3)", "CMD_STATUS(4)"}},
        {4, {}},
    };
    for (const auto& c : cases) {
        // Each round books the same number in the same slot, so the previous booking has to go
        // first.
        truncateTables({"faunoradb4.agendamentos"});
        bookRegistered(1, 4, "08:00:00", c.status, 10);
        Parametro[0] = "1";
        Agenda_Detalhe screen;
        EXPECT_EQ(enabledStatusButtons(&screen), c.enabled) << c.status;
    }
    truncateTables({"faunoradb4.agendamentos"});
    bookRegistered(1, 4, "08:00:00", 0, 10);
    Parametro[0] = "1";
    Agenda_Detalhe screen;
    // The button may skip steps: from status 0 straight to 3.
    click(&screen, "CMD_STATUS(3)");
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // The test clock says 2016; the stamp is the server's own time.
    EXPECT_EQ(clientesValue("SELECT CONCAT(status, ' ', ABS(TIMESTAMPDIFF(SECOND, dataFim, NOW())) < 60, ' ',"
                            " dataChegada IS NULL, ' ', dataInicio IS NULL) FROM agendamentos")
                  .toString(),
              "3 1 1 1");
}

TEST_F(Details, LaunchedServicesAndTheirTotal)
{
    bookRegistered(1, 4, "08:00:00", 0, 10);
    Parametro[0] = "1";
    {
        Agenda_Detalhe none;
        EXPECT_EQ(child<QLineEdit>(&none, "txt_Total")->text(), "0");
    }
    launched(1, 12, 45);
    launched(1, 3, 12.5);
    launched(2, 3, 99); // another appointment's
    Agenda_Detalhe screen;
    auto* grid = child<QTableWidget>(&screen, "Flex1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), "BANHO E TOSA");
    EXPECT_EQ(grid->item(1, 2)->text(), "12,50");
    EXPECT_TRUE(grid->isColumnHidden(0));
    // 45 + 12.5 gives 57,50; the 99 of appointment 2 is left out.
    EXPECT_EQ(child<QLineEdit>(&screen, "txt_Total")->text(), "57,50");
}

TEST_F(Details, LaunchOffersTheBookedServiceAndStoresTheValue)
{
    bookRegistered(1, 4, "08:00:00", 0, 10);
    Parametro[0] = "1";
    Agenda_Lancamento screen;
    EXPECT_EQ(screen.windowTitle(), "Lançamento de Serviços");
    EXPECT_EQ(child<QLabel>(&screen, "lbl_agenda(4)")->text(), "Nome: Bolinha de Neve - Raça: Beagle");
    auto* combo = child<QComboBox>(&screen, "COMBO_SERVICO");
    EXPECT_EQ(combo->count(), 3) << "principal or not, every service of the professional";
    EXPECT_EQ(combo->currentText(), "BANHO E TOSA");
    child<QLineEdit>(&screen, "txt_valor")->setText("45,5");
    click(&screen, "CMD_GRAVAR");
    // The comma typed in 45,5 is stored as a decimal point, and the list shows the value with two
    // decimals.
    EXPECT_EQ(launchedRows(), QStringList{"12 45.5 0 [][]"});
    EXPECT_EQ(child<QTableWidget>(&screen, "Flex1")->item(0, 2)->text(), "45,50");
    EXPECT_EQ(child<QTableWidget>(&screen, "Flex1")->item(0, 4)->text(), "EXCLUIR");
    EXPECT_EQ(child<QLineEdit>(&screen, "txt_Total")->text(), "45,50");
    // After a save the service and the value are cleared, so the next line has to be filled in
    // anew.
    EXPECT_EQ(combo->currentText(), "Selecione o Serviço");
    EXPECT_EQ(child<QLineEdit>(&screen, "txt_valor")->text(), "");
    Agenda_Lancamento again;
    // The booked service is offered in advance while nothing is launched; now that a line exists,
    // a new screen starts on the prompt.
    EXPECT_EQ(child<QComboBox>(&again, "COMBO_SERVICO")->currentText(), "Selecione o Serviço");
}

// A line launched while the server stops just as it takes the line's insert and goes on once the
// window has given up waiting: the line lands. The clerk is told to look before trying again, and
// Gravar pressed again with the same service and value launches it once; another value afterwards is
// a line of its own.
TEST_F(Details, ALaunchWhoseAnswerWasLostIsLaunchedOnceWhenSavedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    // Only the program's connection goes through the link. launchedRows() keeps to the direct one,
    // so it can still read the table while the link is silent.
    CnStringClientes = link.connectionText(testCnStringClientes());
    bookRegistered(1, 4, "08:00:00", 0, 10);
    Parametro[0] = "1";
    Agenda_Lancamento screen;
    screen.show();
    // The window must be active for the typed keys to reach the value field.
    QApplication::setActiveWindow(&screen);
    auto* valor = child<QLineEdit>(&screen, "txt_valor");
    replaceTextIn(valor, "45,5");
    link.silenceAt("INSERT INTO faunoradb4.servicosRealizados", 10000);
    clickAt(child<QWidget>(&screen, "CMD_GRAVAR"));
    link.speak();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().endsWith(
        QString::fromUtf8("A tela continua aberta: antes de tentar de novo, confira se o que foi feito ficou gravado.")))
        << ui.lastPrompt().toStdString();
    // The held insert goes on by itself once the link speaks, so the test waits up to five seconds
    // for the row. Pressing Gravar earlier would race with it.
    ASSERT_TRUE(QTest::qWaitFor([] { return launchedRows().size() == 1; }, 5000)) << "the line sent never landed";

    // The fields still hold the service and 45,5 of the unanswered save; pressing again must find
    // that line and show it, not add a second.
    clickAt(child<QWidget>(&screen, "CMD_GRAVAR"));
    EXPECT_EQ(launchedRows(), QStringList{"12 45.5 0 [][]"});
    EXPECT_EQ(child<QTableWidget>(&screen, "Flex1")->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>(&screen, "txt_Total")->text(), "45,50");

    // The repeated save was answered and cleared the fields, so both are filled in again. The same
    // service and value now count as a new launch and give two equal rows.
    child<QComboBox>(&screen, "COMBO_SERVICO")->setEditText("BANHO E TOSA");
    replaceTextIn(valor, "45,5");
    clickAt(child<QWidget>(&screen, "CMD_GRAVAR"));
    EXPECT_EQ(launchedRows(), (QStringList{"12 45.5 0 [][]", "12 45.5 0 [][]"})) << "a new launch of the same line";
    EXPECT_EQ(ui.msgBoxes().size(), 1);
}

TEST_F(Details, LaunchRefusesUnknownServicesAndBadValues)
{
    bookRegistered(1, 4, "08:00:00", 0, 10);
    // This service exists in the table but is not among the professional's, so typing its exact
    // name must still be refused.
    execClientes("INSERT INTO servicosDisponiveis (idServico, servico) VALUES (30, 'TOSA DE OUTRO')");
    Parametro[0] = "1";
    Agenda_Lancamento screen;
    auto* combo = child<QComboBox>(&screen, "COMBO_SERVICO");
    auto* valor = child<QLineEdit>(&screen, "txt_valor");
    // The refused values include a sign, "nan", which some number parsers accept, and a point
    // placed after a comma. The last one is a proper number but too large, so it gets a message of
    // its own.
    const struct {
        const char *service, *value, *message;
    } cases[] = {
        {"Selecione o Serviço", "10", "Selecione o serviço na lista"},
        {"TOSA DE OUTRO", "10", "Selecione o serviço na lista"},
        {"HIDRATACAO", "abc", "Digite o valor do serviço: um número de 0 ou mais, como 45,50"},
        {"HIDRATACAO", "", "Digite o valor do serviço: um número de 0 ou mais, como 45,50"},
        {"HIDRATACAO", "-5", "Digite o valor do serviço: um número de 0 ou mais, como 45,50"},
        {"HIDRATACAO", "+5", "Digite o valor do serviço: um número de 0 ou mais, como 45,50"},
        {"HIDRATACAO", "nan", "Digite o valor do serviço: um número de 0 ou mais, como 45,50"},
        {"HIDRATACAO", "1,234.50", "Digite o valor do serviço: um número de 0 ou mais, como 45,50"},
        {"HIDRATACAO", "99999999999", "Valor: valor acima do limite"},
    };
    for (const auto& c : cases) {
        ui.clear();
        // The text is typed into the combo and not picked from it, so the screen has to look the
        // service up by its name.
        combo->setEditText(QString::fromUtf8(c.service));
        valor->setText(c.value);
        click(&screen, "CMD_GRAVAR");
        // ASSERT ends the test here if no message came, before the first one is read below.
        ASSERT_EQ(ui.msgBoxes().size(), 1) << c.service << " " << c.value;
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção");
    }
    EXPECT_TRUE(launchedRows().isEmpty());
    // Spaces around the number are dropped and the point counts as a decimal point, since only one
    // digit follows it. The result always uses a decimal point, ready for the database.
    EXPECT_EQ(*launchValue(" 12.5 "), "12.5");
    EXPECT_EQ(*launchValue("0"), "0");
    // Every typed amount is read one way: a point between groups of three is a thousands point.
    EXPECT_EQ(*launchValue("1.500"), "1500");
    EXPECT_EQ(*launchValue("1.234,50"), "1234.50");
}

TEST_F(Details, DeletionAsksFirstAndTheOtherColumnsDeleteNothing)
{
    bookRegistered(1, 4, "08:00:00", 0, 10);
    launched(1, 12, 45);
    Parametro[0] = "1";
    Agenda_Lancamento screen;
    auto* grid = child<QTableWidget>(&screen, "Flex1");
    // The answer is laid in before the double click, because the question comes up while the
    // signal is being handled.
    ui.answerMsgBox(vbNo);
    emit grid->cellDoubleClicked(0, 4);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "Confirma Exclusão do Serviço 'BANHO E TOSA'?");
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo | vbQuestion | vbDefaultButton2);
    emit grid->cellDoubleClicked(0, 1);
    // Column 3 only shows a message with the text of the hidden column 0; column 1 before it does
    // not delete either.
    emit grid->cellDoubleClicked(0, 3);
    EXPECT_EQ(ui.lastPrompt(), "ALTERAR " + grid->item(0, 0)->text());
    EXPECT_EQ(launchedRows().size(), 1);
    ui.answerMsgBox(vbYes);
    emit grid->cellDoubleClicked(0, 4);
    // After Yes two messages follow each other, the question and this notice, so the last prompt
    // is the notice.
    EXPECT_EQ(ui.lastPrompt(), "Registro Excluido com Sucesso");
    EXPECT_TRUE(launchedRows().isEmpty());
    // The list and the total are brought up to date on the open screen, down to no row and a plain
    // 0.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(child<QLineEdit>(&screen, "txt_Total")->text(), "0");
}
