// The booking wizard against MariaDB (AppointmentDbTest over CoreDbTest): the phone search and the
// choice of a pet, the store / professional / service cascade, the free-slot search, the statement on
// the clipboard, the confirmation (new, refused, changed).
#include "AppointmentTestSupport.h"

#include "appointments/Agenda_IncluirServico.h"
#include "appointments/BookingSlots.h"
#include "support/RealEvents.h"
#include "support/SilentLink.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// Drives the wizard through its widgets' object names and checks it in two places: the labels,
// which hold the ids chosen so far, and the agendamentos table, read back after confirming. The
// usual path is prepareWalkIn, which stops with a free slot selected, then a click on
// cmd_Avancar3, which writes the booking.
class BookingWizard : public AppointmentDbTest {
protected:
    void SetUp() override
    {
        AppointmentDbTest::SetUp();
        if (IsSkipped())
            return;
        // The wizard takes the id of a booking to change from this global, so an id left by an
        // earlier test would open that booking instead of a new one.
        Parametro[0] = 0;
    }
    static void enterKey(QWidget* target)
    {
        // Only the key press is sent, directly to the widget, so it arrives whether or not the
        // widget has the focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
    }
    static void typePhone(Agenda_IncluirServico& w, const QString& digits)
    {
        // setText does not emit returnPressed, so the signal is raised by hand. This also reaches
        // the wizard with an incomplete number, where QLineEdit itself holds the signal back if a
        // mask or validator is not satisfied.
        auto* cel = child<QLineEdit>(&w, "txt_Cel");
        cel->setText(digits);
        emit cel->returnPressed();
    }
    static QStringList gridRows(Agenda_IncluirServico& w)
    {
        // Each row becomes pet/breed/contact/pet id/customer id, the two ids coming from columns 8
        // and 9. For example "Bidu/Beagle/Maria Silva/21/1" is pet 21 of customer 1. The cells
        // read here must all have an item, since item() gives null for one never filled.
        auto* grid = child<QTableWidget>(&w, "Flex1");
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << QStringList{grid->item(r, 0)->text(), grid->item(r, 1)->text(), grid->item(r, 2)->text(),
                                grid->item(r, 8)->text(), grid->item(r, 9)->text()}
                        .join('/');
        return rows;
    }
    static QString label(Agenda_IncluirServico& w, const char* name) { return child<QLabel>(&w, name)->text(); }
    static void choose(Agenda_IncluirServico& w, const char* list, int row)
    {
        // Making a row current is not yet a choice; the Enter that follows confirms it, so the
        // order matters.
        auto* l = child<QListWidget>(&w, list);
        l->setCurrentRow(row);
        enterKey(l);
    }
    // A walk-in pet, store 3, professional 7, service 12, on the test day's first free slot.
    static void prepareWalkIn(Agenda_IncluirServico& w, const QString& contato)
    {
        // Setting the text alone runs no phone search, so the booking carries customer 0 even
        // though the number belongs to customer 1.
        child<QLineEdit>(&w, "txt_Cel")->setText("11987654321");
        child<QLineEdit>(&w, "txt_nome")->setText("Rex");
        child<QComboBox>(&w, "txt_raca")->setEditText("Poodle");
        child<QLineEdit>(&w, "txt_contato")->setText(contato);
        click(&w, "cmdAvancar1");
        choose(w, "ListLoja", 0);
        choose(w, "ListProfissional", 0);
        // The service is found by the id kept in the item's user data, so the test does not depend
        // on the order in which the list shows services.
        auto* servicos = child<QListWidget>(&w, "ListServico");
        for (int r = 0; r < servicos->count(); ++r)
            if (servicos->item(r)->data(Qt::UserRole).toInt() == 12)
                choose(w, "ListServico", r);
        // This step runs the free-slot search and selects its first row; callers only have to
        // confirm.
        click(&w, "cmdAvancar2");
    }
    static QStringList freeSlots(const SlotSearch& search)
    {
        // Each slot reads time@agenda, such as "08:00:00@4".
        QStringList texts;
        for (const FreeSlot& s : BuscaHorariosLivres(search))
            texts << s.hora + "@" + QString::number(s.agenda);
        return texts;
    }
    static QString row(int id)
    {
        // CONCAT_WS leaves out NULL arguments, which would shift the fields after them, so the
        // nullable columns that tests leave unset are turned into '-'. A walk-in not yet arrived
        // therefore ends in "|-|-".
        return clientesValue("SELECT CONCAT_WS('|', idLoja, idProfissional, idAgenda, Data, Hora, idServico, idpet_Cadastro,"
                             " idCliente, IFNULL(OrigemAgendamento, '-'), status, cliente, IFNULL(idracas, '-'), nome, fone,"
                             " IFNULL(dataChegada, '-'), IFNULL(dataInicio, '-')) FROM agendamentos WHERE idAgendamento = ?",
                             {id})
            .toString();
    }
};

} // namespace

TEST_F(BookingWizard, PhoneSearchFindsRegisteredPetsThenWalkInsThenNew)
{
    // Joao's landline has the same digits as Maria's mobile, so one number must find customers
    // through either pair of phone columns.
    execClientes("INSERT INTO clientes (idcliente, nome, cpf, ddd, telefone, ddd_celular, celular) VALUES"
                 " (2, 'Joao Fixo', '55566677788', '11', '987654321', '', '')");
    execClientes("INSERT INTO pet_cadastro (idpet_cadastro, nome, raca, cpf_cliente, enabled) VALUES"
                 " (20, 'Rex', 'Poodle', '11122233344', 1), (21, 'Bidu', 'Beagle', '11122233344', 1),"
                 " (22, 'Toto', 'Beagle', '11122233344', 0), (23, 'Zeca', 'Persa', '55566677788', 1)");
    // The first walk-in has the name and breed of registered pet 20 and must not be listed twice;
    // the second shares only the name and must stay.
    bookWalkIn(1, 4, "08:00:00", 4, "Rex", 2, kBookDay.addDays(-30)); // Rex the Poodle again
    bookWalkIn(2, 4, "08:00:00", 4, "Rex", 1, kBookDay.addDays(-20)); // another Rex, a Beagle
    Agenda_IncluirServico w;
    EXPECT_EQ(w.windowTitle(), "Agendamento de Serviço");
    EXPECT_TRUE(child<QWidget>(&w, "Frame2")->isHidden());

    typePhone(w, "1198765"); // two positions still open
    EXPECT_TRUE(gridRows(w).isEmpty());

    // Registered pets come first, by name across both customers, then walk-ins that match none of
    // them, then the row for a new pet. The last two have pet id 0 but carry customer 1, the first
    // customer found, as LBL_IDCLIENTE does.
    typePhone(w, "11987654321");
    // Maria's pets (and Mel Rosa, Bolinha de Neve of the fixture) and Joao's, by name; Toto is disabled.
    EXPECT_EQ(gridRows(w), (QStringList{"Bidu/Beagle/Maria Silva/21/1", "Bolinha de Neve/Beagle/Maria Silva/10/1",
                                        "Mel Rosa/Beagle/Maria Silva/11/1", "Rex/Poodle/Maria Silva/20/1",
                                        "Zeca/Persa/Joao Fixo/23/2", "Rex/Beagle/Ana/0/1", "<<NOVO>>/<<NOVO>>/<<NOVO>>/0/1"}));
    EXPECT_EQ(label(w, "LBL_IDCLIENTE"), "1");
    EXPECT_EQ(w.focusWidget(), child<QWidget>(&w, "Flex1"));

    // A registered pet chosen, then one letter typed over its name: a walk-in of the same customer.
    auto* grid = child<QTableWidget>(&w, "Flex1");
    // Row 0 is Bidu, so the fields below must take pet 21 and its owner from the grid's row.
    grid->setCurrentCell(0, 0);
    enterKey(grid);
    EXPECT_EQ(child<QLineEdit>(&w, "txt_nome")->text(), "Bidu");
    EXPECT_EQ(child<QComboBox>(&w, "txt_raca")->currentText(), "Beagle");
    EXPECT_EQ(child<QLineEdit>(&w, "txt_contato")->text(), "Maria Silva");
    EXPECT_EQ(label(w, "LBL_IDPET"), "21");
    // A changed name no longer describes pet 21, so its id must go back to 0, or the booking would
    // be stored under the wrong registered pet; the customer remains valid.
    child<QLineEdit>(&w, "txt_nome")->insert("x");
    EXPECT_EQ(label(w, "LBL_IDPET"), "0");
    EXPECT_EQ(label(w, "LBL_IDCLIENTE"), "1");
    // Row 6 is the last of the seven listed.
    grid->setCurrentCell(6, 0);
    enterKey(grid);
    EXPECT_EQ(w.focusWidget(), child<QWidget>(&w, "txt_nome")) << "<<NOVO>>: the new pet's name is typed";

    // A number nobody has: nothing listed, the focus on the name, and no customer left over.
    typePhone(w, "21911112222");
    EXPECT_TRUE(gridRows(w).isEmpty());
    EXPECT_EQ(label(w, "LBL_IDCLIENTE"), "0");
    EXPECT_EQ(w.focusWidget(), child<QWidget>(&w, "txt_nome"));

    // Only walk-ins for the number: listed with no customer, no "<<NOVO>>".
    bookWalkIn(3, 5, "08:00:00", 4, "Lulu", 3, kBookDay.addDays(-10));
    // bookWalkIn writes the same phone for every row, so this one is moved to the number that has
    // no customer.
    execClientes("UPDATE agendamentos SET fone = '21911112222' WHERE idAgendamento = 3");
    typePhone(w, "21911112222");
    EXPECT_EQ(gridRows(w), QStringList{"Lulu/Persa/Ana/0/0"});
}

// As staff use it: the number typed and Enter, then one click on a found pet chooses it.
TEST_F(BookingWizard, ASingleClickOnAFoundRowChoosesIt)
{
    // Uses shown windows and simulated input instead of the direct helpers, so that focus changes
    // and the grid's own click handling take part.
    Agenda_IncluirServico w;
    w.show();
    // Keyboard focus belongs to the active window, so the window is activated before the phone
    // field asks for it.
    QApplication::setActiveWindow(&w);
    auto* cel = child<QLineEdit>(&w, "txt_Cel");
    cel->setFocus();
    typeKeys(cel, "11987654321");
    pressEnter(cel);
    auto* grid = child<QTableWidget>(&w, "Flex1");
    // value(1) gives an empty string when the row is missing, so a failed search fails this check
    // instead of reading out of range. Row 1 is Mel Rosa, after Bolinha de Neve.
    ASSERT_EQ(gridRows(w).value(1), "Mel Rosa/Beagle/Maria Silva/11/1");
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the grid.
    clickAt(grid->viewport(), grid->visualItemRect(grid->item(1, 0)).center());
    EXPECT_EQ(child<QLineEdit>(&w, "txt_nome")->text(), "Mel Rosa");
    EXPECT_EQ(child<QComboBox>(&w, "txt_raca")->currentText(), "Beagle");
    EXPECT_EQ(label(w, "LBL_IDPET"), "11");
    EXPECT_EQ(w.focusWidget(), child<QWidget>(&w, "cmdAvancar1"));
    const int novo = grid->rowCount() - 1;
    ASSERT_EQ(grid->item(novo, 0)->text(), "<<NOVO>>");
    clickAt(grid->viewport(), grid->visualItemRect(grid->item(novo, 0)).center());
    EXPECT_EQ(w.focusWidget(), child<QWidget>(&w, "txt_nome"));
    // A double-click chooses as before.
    doubleClickAt(grid->viewport(), grid->visualItemRect(grid->item(0, 0)).center());
    EXPECT_EQ(child<QLineEdit>(&w, "txt_nome")->text(), "Bolinha de Neve");
}

TEST_F(BookingWizard, StoreProfessionalAndServiceCascade)
{
    // The name is 40 characters long (5 + 35), to show that neither the list nor the label cuts
    // it.
    const QString longName = "LOJA " + QString(35, 'X');
    // Of the three stores added, only 12 is both open and in company 1, so with Centro the list
    // must hold two.
    execClientes("INSERT INTO lojas (idloja, nomeFantasia, idempresa, statusloja) VALUES (12, ?, 1, 1),"
                 " (13, 'Fechada', 1, 0), (14, 'Outra Empresa', 2, 1)",
                 {longName});
    Agenda_IncluirServico w;
    auto* lojas = child<QListWidget>(&w, "ListLoja");
    ASSERT_EQ(lojas->count(), 2) << "closed stores and other companies' are not listed";
    // A row is the name, 26 spaces and the store id.
    EXPECT_EQ(lojas->item(0)->text(), "Centro" + QString(26, ' ') + "3");
    EXPECT_EQ(lojas->currentRow(), 0);
    choose(w, "ListLoja", 1);
    EXPECT_EQ(label(w, "lbl_loja"), "12");
    // The label takes the whole row text, padding and id included: 8 + 40 + 26 + 2 characters.
    EXPECT_EQ(label(w, "lbl_agenda(0)"), "Unidade:" + longName + QString(26, ' ') + "12");
    // The seeded professional works in store 3, so store 12 offers nobody. Choosing store 3 again
    // has to fill the list anew.
    EXPECT_EQ(child<QListWidget>(&w, "ListProfissional")->count(), 0);
    choose(w, "ListLoja", 0);
    EXPECT_EQ(label(w, "lbl_loja"), "3");
    choose(w, "ListProfissional", 0);
    EXPECT_EQ(label(w, "lbl_profissional"), "7");
    auto* servicos = child<QListWidget>(&w, "ListServico");
    ASSERT_EQ(servicos->count(), 2) << "only principal services";
    choose(w, "ListServico", 0);
    EXPECT_FALSE(label(w, "lbl_servico").isEmpty());

    // Going back into the store list forgets all three choices.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent directly, so the reset is tested without depending on which widget really
    // has the focus.
    QApplication::sendEvent(lojas, &in);
    EXPECT_EQ(QStringList({label(w, "lbl_loja"), label(w, "lbl_profissional"), label(w, "lbl_servico")}),
              QStringList({"", "", ""}));
    EXPECT_EQ(label(w, "lbl_agenda(2)"), "Serviço:");
    EXPECT_EQ(child<QListWidget>(&w, "ListProfissional")->count(), 0);
    EXPECT_EQ(servicos->count(), 0);
}

TEST_F(BookingWizard, FreeSlots)
{
    // Agenda 6 belongs to the same professional but to store 9, which separates what the search
    // filters by professional from what it filters by store.
    execClientes("INSERT INTO agendas (idagenda, idProfissional, idLoja, Coluna, Nome) VALUES (6, 7, 9, 1, 'OUTRA LOJA')");
    execClientes("INSERT INTO agenda_servico (idagenda, idservico) VALUES (6, 12)");
    // The values are service 12, professional 7 and store 3, in that order, then the day.
    const SlotSearch monday{12, 7, 3, kBookDay, {}};
    // Returns the agenda offered at a time, or "-" if there is none. It searches again at each
    // call, so every check sees the rows written just before it.
    const auto at = [&](const char* hora) {
        for (const QString& s : freeSlots(monday))
            if (s.startsWith(hora))
                return s.mid(s.indexOf('@') + 1);
        return QString("-");
    };
    // Agendas 4, 5 and 6 are all free here and the lowest id wins. Each booking that follows takes
    // one away, moving the answer to 5 and then to 6.
    EXPECT_EQ(at("09:00"), "4");
    bookWalkIn(1, 4, "09:00:00", 4, "Rex", 2); // status 4 still takes its slot
    EXPECT_EQ(at("09:00"), "5");
    bookWalkIn(2, 5, "09:00:00", 0, "Tom", 1);
    EXPECT_EQ(at("09:00"), "6") << "another store's agenda of the professional is offered";
    // Agenda 6 is now booked in store 9, but the search excludes bookings of its own store only,
    // so from store 3 the answer does not change.
    execClientes("INSERT INTO agendamentos (idLoja, idProfissional, idAgenda, Data, Hora, idServico, status)"
                 " VALUES (9, 7, 6, ?, '09:00:00', 12, 0)",
                 {kBookDay});
    EXPECT_EQ(at("09:00"), "6") << "its bookings are not seen from store 3";
    // Without its link to service 12, agenda 6 drops out; 4 and 5 are both booked at 09:00, so
    // nothing is left.
    execClientes("DELETE FROM agenda_servico WHERE idagenda = 6");
    EXPECT_EQ(at("09:00"), "-");

    // Each case blocks agenda 4 at 10:00, so a block that applies gives "5" and one that does not
    // gives "4". Date 0000-00-00 means every day and service 0 every service. The second case
    // matches by day name only, hence 5 on Monday and 4 on Tuesday; the third blocks service 3, so
    // service 12 is untouched; the fourth holds for 25/01 alone.
    const struct {
        const char* data;
        const char* dia;
        int servico;
        const char* monday;
        const char* tuesday;
    } blocks[] = {
        {"0000-00-00", "", 0, "5", "5"},
        {"2000-01-01", "Monday", 0, "5", "4"},
        {"0000-00-00", "", 3, "4", "4"},
        {"2016-01-25", "", 12, "5", "4"},
    };
    for (const auto& b : blocks) {
        // Blocks add up, so the previous case's row has to go or it would still hide agenda 4.
        truncateTables({"faunoradb4.restricaoHora"});
        execClientes("INSERT INTO restricaoHora (idagenda, idprofissional, hora, data, DiaSemana, idservico)"
                     " VALUES (4, 7, '10:00:00', ?, ?, ?)",
                     {b.data, b.dia, b.servico});
        EXPECT_EQ(at("10:00"), b.monday) << b.data << b.dia << b.servico;
        SlotSearch tuesday = monday;
        tuesday.day = kBookDay.addDays(1);
        const QStringList t = freeSlots(tuesday);
        EXPECT_TRUE(t.contains(QStringLiteral("10:00:00@") + b.tuesday)) << b.data << b.dia << b.servico;
    }
}

TEST_F(BookingWizard, TheSearchStatementGoesOnTheClipboardAsWritten)
{
    // The comparison is exact, so the double spaces and the spaces at the ends of the joined
    // literals count. The statement glues time and agenda id into one key, such as 08:00:004, to
    // exclude a taken or blocked pair without losing the other agendas at that time; min() then
    // picks the lowest one left.
    const QString expected =
        "select hora, min(agendas.idagenda) as iAgenda from horarios,agendas,agenda_servico Where  agenda_servico.idservico = 12 "
        "and agenda_servico.idagenda = agendas.idagenda and idprofissional = 7 and concat(hora, agendas.idagenda)  not in  "
        "(select concat(hora, agendas.idagenda) from restricaoHora, agendas, agenda_servico  where agendas.idagenda = "
        "agenda_servico.idagenda  and agendas.idagenda = restricaoHora.idagenda  and agendas.idprofissional = "
        "restricaoHora.idprofissional  and (data= '2016-01-25'  or data= '0000-00-00'  or DAYNAME('2016-01-25') =  "
        "restricaoHora.DiaSemana )  and (restricaoHora.idservico = 12 or restricaoHora.idservico = 0) and agendas.idLoja = 3 "
        "and agendas.idprofissional = 7  )  And concat(hora, agendas.idagenda)  not in  (select concat(hora, idagenda) from "
        "agendamentos where  data = '2016-01-25'  and idLoja = 3 and idprofissional = 7 )   GROUP BY `horarios`.`hora`  "
        "ORDER BY `horarios`.`hora` ASC ";
    EXPECT_EQ(freeSlotStatementText({12, 7, 3, kBookDay, {}}), expected);
    Agenda_IncluirServico w;
    // Reaching the third panel is enough to put the statement on the clipboard; nothing is
    // confirmed here.
    prepareWalkIn(w, "Ana");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // A row is the time, 16 spaces and the agenda id, and the first one is already selected, as
    // the two labels show.
    EXPECT_EQ(child<QListWidget>(&w, "ListHorario")->item(0)->text(), "08:00:00" + QString(16, ' ') + "4");
    EXPECT_EQ(label(w, "lbl_horario"), "08:00:00");
    EXPECT_EQ(label(w, "lbl_idAgenda"), "4");
}

TEST_F(BookingWizard, ANewBookingStoresExactlyItsValues)
{
    Agenda_IncluirServico w;
    // The apostrophe and the accented letter check that the contact is stored as typed, neither
    // breaking the statement nor changing in the encoding.
    prepareWalkIn(w, "D'ÁVILA");
    click(&w, "cmd_Avancar3");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The table starts empty, so the highest id is the row just written.
    const int id = clientesValue("SELECT MAX(idAgendamento) FROM agendamentos").toInt();
    // Status is 0, breed 2 is Poodle, and the two stamps are still unset.
    EXPECT_EQ(row(id), "3|7|4|2016-01-25|08:00:00|12|0|0|SISTEMA LOJA|0|D'ÁVILA|2|Rex|11987654321|-|-");
}

TEST_F(BookingWizard, TwoCountersBookingOneSlotWriteOneRow)
{
    Agenda_IncluirServico first, second;
    // Both windows search before either confirms, so both hold 08:00 on agenda 4. The clash can
    // only be noticed when the second one writes.
    prepareWalkIn(first, "Ana");
    prepareWalkIn(second, "Bia");
    click(&first, "cmd_Avancar3");
    click(&second, "cmd_Avancar3");
    EXPECT_EQ(clientesValue("SELECT COUNT(*) FROM agendamentos").toInt(), 1);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "Ops... Esse horário acabou de ser reservado por outra pessoa");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Atenção");
    EXPECT_NE(second.result(), QDialog::Accepted);
    // After the refusal the list is searched again: 08:00 is still offered, now on agenda 5, and a
    // second confirmation books that without choosing anew.
    auto* list = child<QListWidget>(&second, "ListHorario");
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->item(0)->text(), "08:00:00" + QString(16, ' ') + "5") << "the taken slot is gone";
    click(&second, "cmd_Avancar3");
    EXPECT_EQ(clientesValue("SELECT COUNT(*) FROM agendamentos").toInt(), 2);
}

// `A3` → "AGENDA NOVA" as it was found: a counter that booked before (its pooled connection keeps the
// booking's statement) confirms a walk-in while the server is paused past the answer bound, and the
// server then goes on, so the booking lands. The clerk is told that it may be in and where to look,
// not that nothing was written; Avançar again, at the same time or at another, leaves the pet booked
// once, at the time chosen last, and closes the window.
TEST_F(BookingWizard, ABookingWhoseAnswerWasLostIsBookedOnceWhenAdvancedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    // The wizard's connection goes through the pausable link, while bookings() and the other
    // helpers use the direct text and can still read while the link is silent.
    CnStringClientes = link.connectionText(testCnStringClientes());
    const auto bookings = [] {
        CentralDb db(testCnStringClientes());
        // Counts only the pet Rex, giving entries such as "08:00:00@5".
        return db.column("SELECT CONCAT(CAST(Hora AS CHAR), '@', idAgenda) FROM agendamentos WHERE nome = 'Rex'");
    };
    // The earlier booking holds 08:00 on agenda 4, so the lost one lands at 08:00 on 5. Row 0
    // repeats that slot and leaves it as it is; row 1 is 08:30, where agenda 4 is free, so the
    // same booking must move there rather than gain a second row.
    const struct {
        const char* what;
        int againAt; // the row of the free-slot list chosen before Avançar is pressed again
        QStringList booked;
    } cases[] = {
        {"again at the same time", 0, {"08:00:00@5"}},
        {"again at another time", 1, {"08:30:00@4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        execClientes("DELETE FROM agendamentos");
        ui.clear();
        {
            Agenda_IncluirServico earlier; // the counter's booking before: 08:00 on agenda 4
            prepareWalkIn(earlier, "Bia");
            // Renamed after the panels are filled, so that this booking stays out of bookings().
            child<QLineEdit>(&earlier, "txt_nome")->setText("Tom");
            click(&earlier, "cmd_Avancar3");
            ASSERT_EQ(earlier.result(), QDialog::Accepted);
        }
        Agenda_IncluirServico w;
        w.show();
        QApplication::setActiveWindow(&w);
        prepareWalkIn(w, "Ana");
        ASSERT_EQ(label(w, "lbl_horario"), "08:00:00");
        ASSERT_EQ(label(w, "lbl_idAgenda"), "5");
        // The pause starts only after the slot search has been answered, so the confirmation alone
        // meets a silent server.
        link.silence(10000);
        clickAt(child<QWidget>(&w, "cmd_Avancar3"));
        link.speak();
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8(
            "O servidor central não respondeu a tempo: o agendamento pode ter sido gravado. Confira na agenda de 25/01/2016. "
            "Avançar de novo não agenda duas vezes")))
            << ui.lastPrompt().toStdString();
        EXPECT_NE(w.result(), QDialog::Accepted);
        // The insert may land some time after the link speaks again. Pressing again before that
        // would test a different case, so the row is awaited for up to five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bookings().size() == 1; }, 5000)) << "the booking sent never landed";

        auto* horarios = child<QListWidget>(&w, "ListHorario");
        horarios->setCurrentRow(c.againAt);
        pressEnter(horarios);
        clickAt(child<QWidget>(&w, "cmd_Avancar3"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // Still the one box from the lost answer: the second confirmation raises no message of its
        // own.
        EXPECT_EQ(ui.msgBoxes().size(), 1) << ui.lastPrompt().toStdString();
        EXPECT_EQ(bookings(), c.booked);
    }
}

TEST_F(BookingWizard, AChangeKeepsStatusStampsAndSlot)
{
    // Agenda 5 at 09:00 is chosen because a fresh search would offer 08:00 on agenda 4, so a
    // change that lost its own slot would show.
    bookWalkIn(1234, 5, "09:00:00", 2, "Rex", 2);
    execClientes("UPDATE agendamentos SET OrigemAgendamento = 'SITE', dataChegada = '2016-01-25 08:55:00',"
                 " dataInicio = '2016-01-25 09:01:00' WHERE idAgendamento = 1234");
    const QString before = row(1234);
    // Set before the window is built, since the constructor loads the booking from it and opens
    // straight on the third panel.
    Parametro[0] = "1234";
    Agenda_IncluirServico w;
    EXPECT_FALSE(child<QWidget>(&w, "Frame3")->isHidden());
    EXPECT_EQ(child<QLineEdit>(&w, "txt_Cel")->displayText(), "(11)98765-4321");
    EXPECT_EQ(child<QLineEdit>(&w, "txt_contato")->text(), "Ana");
    EXPECT_EQ(label(w, "lbl_agenda(0)"), "Unidade:Centro");
    EXPECT_EQ(label(w, "lbl_horario"), "09:00:00") << "its own slot, not the first free one";
    EXPECT_EQ(label(w, "lbl_idAgenda"), "5");
    child<QLineEdit>(&w, "txt_contato")->setText("Beatriz");
    click(&w, "cmd_Avancar3");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Comparing the whole row shows that only the contact changed. The separators in "|Ana|" keep
    // the replacement to that one field, and the copy is needed because replace() works in place.
    EXPECT_EQ(row(1234), QString(before).replace("|Ana|", "|Beatriz|"));
}

TEST_F(BookingWizard, AChangeThatCannotBeWrittenSaysSoAndKeepsTheScreenOpen)
{
    struct Case {
        const char* what;
        const char* breakIt;
        const char* restore; // nullptr: nothing to put back
        const char* message;
    };
    // The first case leaves a table with no row to update; the second makes the statement itself
    // fail. The clerk must be told which of the two it was.
    const Case cases[] = {
        {"deleted at another counter meanwhile", "DELETE FROM agendamentos WHERE idAgendamento = 1234", nullptr,
         "Este agendamento foi excluído em outro computador. Nada foi gravado."},
        {"the book cannot be written", "RENAME TABLE agendamentos TO agendamentos_fora",
         "RENAME TABLE agendamentos_fora TO agendamentos",
         "Não foi possível gravar o agendamento. Nada foi gravado: tente novamente.\n\nO banco central não tem a tabela"
         " faunoradb4.agendamentos, que esta versão do programa usa: rode faunora-admin upgrade-central"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case ends with the booking deleted and the second with it present, so each
        // starts by writing it anew.
        execClientes("DELETE FROM agendamentos");
        bookWalkIn(1234, 5, "09:00:00", 2, "Rex", 2);
        ui.clear();
        Parametro[0] = "1234";
        Agenda_IncluirServico w;
        child<QLineEdit>(&w, "txt_contato")->setText("Beatriz");
        // Done after the window has loaded the booking, so that it opens normally and only the
        // confirmation fails.
        execClientes(c.breakIt);
        click(&w, "cmd_Avancar3");
        // Put back before any check: a failed ASSERT leaves the test at once and would leave the
        // table renamed, and the count at the end needs it too.
        if (c.restore)
            execClientes(c.restore);
        EXPECT_NE(w.result(), QDialog::Accepted);
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8(c.message))) << ui.lastPrompt().toStdString();
        EXPECT_EQ(clientesValue("SELECT COUNT(*) FROM agendamentos WHERE cliente = 'Beatriz'").toInt(), 0);
    }
}

// "Avançar" with nothing chosen says what is missing and stays on its panel; nothing is booked
// without a pet, a breed, a place or a time.
TEST_F(BookingWizard, AdvancingWithoutAChosenRowSaysSoAndStays)
{
    Agenda_IncluirServico w;
    w.show();
    // Sends a press and a release instead of calling click(), so the button goes through its mouse
    // handling.
    auto press = [&w](const char* button) {
        QWidget* b = child<QWidget>(&w, button);
        mouse(b, QEvent::MouseButtonPress);
        mouse(b, QEvent::MouseButtonRelease);
    };
    typePhone(w, "11987654321");
    ASSERT_GT(child<QTableWidget>(&w, "Flex1")->rowCount(), 0);
    // The search has listed pets, but none was chosen and no name typed, so the wizard must not
    // take the grid's rows as a choice.
    press("cmdAvancar1");
    EXPECT_EQ(ui.lastPrompt(), "Escolha o pet na lista (ou digite o nome e a raça do pet) antes de avançar.");
    EXPECT_TRUE(child<QWidget>(&w, "Frame1")->isEnabled());
    EXPECT_TRUE(child<QWidget>(&w, "Frame2")->isHidden());
    EXPECT_EQ(w.focusWidget(), child<QWidget>(&w, "Flex1"));

    // A name with a breed the book does not know is refused as when leaving the breed.
    child<QLineEdit>(&w, "txt_nome")->setText("Rex");
    // Both fields are filled now, so this refusal comes from looking the breed up and not from an
    // empty field.
    child<QComboBox>(&w, "txt_raca")->setEditText("Pudle");
    press("cmdAvancar1");
    EXPECT_EQ(ui.lastPrompt(), "Raça não encontrada - Selecione na lista");
    EXPECT_TRUE(child<QWidget>(&w, "Frame2")->isHidden());

    // Choosing a row replaces the typed name and the unknown breed, which is what lets the next
    // press through.
    enterKey(child<QTableWidget>(&w, "Flex1")); // the first row chosen
    press("cmdAvancar1");
    EXPECT_FALSE(child<QWidget>(&w, "Frame2")->isHidden());
    EXPECT_FALSE(child<QWidget>(&w, "Frame1")->isEnabled());

    ui.clear();
    // The store list has a current row from the start, but it was not confirmed with Enter, so it
    // does not count as chosen.
    press("cmdAvancar2");
    EXPECT_EQ(ui.lastPrompt(), "Escolha a loja, o profissional e o serviço na lista antes de avançar.");
    EXPECT_TRUE(child<QWidget>(&w, "Frame2")->isEnabled());
    EXPECT_TRUE(child<QWidget>(&w, "Frame3")->isHidden());
    EXPECT_EQ(clientesValue("SELECT COUNT(*) FROM agendamentos").toInt(), 0);
}

TEST_F(BookingWizard, ABreedTheListDoesNotKnowIsRefusedOnLeaving)
{
    Agenda_IncluirServico w;
    auto* raca = child<QComboBox>(&w, "txt_raca");
    // The seed has four breeds; the bird is left out.
    EXPECT_EQ(raca->count(), 3) << "dogs and cats only";
    EXPECT_EQ(raca->currentText(), "");
    // The known breed goes first and must pass silently, so the single box expected below can only
    // come from "Pudle".
    for (const char* typed : {"Poodle", "Pudle"}) {
        raca->setEditText(typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(raca, &out);
    }
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "Raça não encontrada - Selecione na lista");
    // The focus has to end on the breed, so that the clerk can correct it at once.
    EXPECT_EQ(w.focusWidget(), raca);
}
