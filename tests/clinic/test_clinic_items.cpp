// Clinic items: the entry with its return reminders, the item list, the editor and notices, and the
// store report.
#include "ClinicTestSupport.h"

#include "clinic/ClinicItems.h"
#include "clinic/ItemLedger.h"
#include "clinic/Vet_Geral.h"
#include "clinic/Vet_PGTO.h"
#include "clinic/Vet_Vacina.h"
#include "clinic/Vet_Vacina_Edita.h"
#include "clinic/Vet_Vacina_Incluir.h"
#include "core/CommandLine.h"
#include "core/messaging/SecondGateway.h"
#include "support/HttpStub.h"
#include "support/RealEvents.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// Takes clinic items through their whole life: entered for a pet and stored in VACINAS, with
// return reminders sent as HTTP requests to a local stub, then listed, edited, marked as notified
// and reported per store. The screens read shared globals, Parametro[0] for the pet, Acesso[3] for
// the user and the command line for the store, so these are set before a screen is built. Tests
// that look at client data also build Vet_Geral first, as an entry copies the client and pet from
// it. Results are checked in the table, in the widgets and in the requests the stub received.
class ClinicItemsTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        // Points the SMS gateway at the stub's own port, so the reminders end up in
        // stub.requests() and nothing leaves the machine.
        qputenv("FAUNORA_SMS2_HOST", QStringLiteral("127.0.0.1:%1").arg(stub.port()).toLatin1());
        // Becomes part of the reminder text for store 1. The other stores get no phone, which is
        // how the tests obtain texts without a label.
        qputenv("FAUNORA_CLINIC_PHONE_1", "(11) 3333-0001");
        stub.respond(200, "5123");
        setCommandForTests("1J");
        Acesso[3] = "001 - GERAL";
        // The two prices differ for every product, so a stored value tells which one was taken: VT
        // CONSULTA is 120 normally and 110 wholesale.
        exec("PRODUTOS", "INSERT INTO PRCADAST (PR_COD, PR_NOME, PR_PRECO, PR_PREC2) VALUES "
                         "('VT1', 'VT VAC V10 CANINA', 89.9, 75), ('VT2', 'VT CONSULTA', 120, 110), "
                         "('VT3', 'VT VAC RAIVA', 12.5, 10), ('X1', 'RACAO', 50, 40)");
        addClient(1, "CARLA", "987001122");
        addPet(5, 1, "REX");
        Parametro[0] = 5;
    }
    void TearDown() override
    {
        // Environment variables belong to the process, so left set they would reach the tests that
        // run after this one.
        qunsetenv("FAUNORA_SMS2_HOST");
        qunsetenv("FAUNORA_CLINIC_PHONE_1");
        setCommandForTests(QString());
        ClinicFileTest::TearDown();
    }
    // There is no WHERE, so the answer is only meaningful while VACINAS holds a single row; the
    // tests using it empty the table or add just one item. `columns` is pasted in as SQL, and
    // columns that may be NULL need IFNULL or the joined text comes back empty.
    QString item(const char* columns) { return scalar("HISTORICO_CLINICO", QString("SELECT %1 FROM VACINAS").arg(columns)).toString(); }

    // Filled by position in the tests' brace lists, so a new field belongs at the end and the
    // order has to stay.
    struct Entry {
        QString search;
        bool atacado = false;
        QString quantity = "01";
        QString value;          // empty: as the catalogue gives it
        int interval = -1;      // -1 "NÃO", 0..5 the interval buttons
        QString other;          // the "Outro" answer
        QString observation;
    };
    // Goes through the entry's steps as the keys and buttons do, up to the observation typed; returns
    // its box, where Enter saves.
    QLineEdit* fill(Vet_Vacina_Incluir& screen, const Entry& e)
    {
        // The screen is shown and made active because the keys below are sent to widgets that are
        // given the focus first.
        screen.show();
        QApplication::setActiveWindow(&screen);
        auto* search = child<QLineEdit>(&screen, "txt_PESQUISA");
        // Ticked before the product is chosen, so that the value the screen fills in is already
        // the wholesale one.
        child<QCheckBox>(&screen, "chk_ATACADO")->setChecked(e.atacado);
        search->setText(e.search);
        auto* grid = child<QTableView>(&screen, "grid_PRODUTOS");
        grid->setFocus();
        // Return in the grid picks the product left by the search, which fills in the value box
        // read below.
        sendKey(grid, Qt::Key_Return);
        auto* quantity = child<QLineEdit>(&screen, "txt_QTD");
        auto* value = child<QLineEdit>(&screen, "txt_VALOR");
        // Taken before the test's own value replaces it, so it holds the catalogue price as the
        // screen formats it.
        shownValue = value->text();
        quantity->setText(e.quantity);
        if (!e.value.isEmpty())
            value->setText(e.value);
        quantity->setFocus();
        sendKey(quantity, Qt::Key_Return);
        value->setFocus();
        sendKey(value, Qt::Key_Return);
        if (e.interval < 0) {
            click(&screen, "cmd_NAO");
        } else {
            click(&screen, "cmd_SIM");
            // Button 5 opens an input box inside its click, so the answer has to be waiting
            // beforehand.
            if (e.interval == 5)
                ui.answerInputBox(e.other);
            click(&screen, QString("cmd_TEMPO(%1)").arg(e.interval));
        }
        auto* observation = child<QLineEdit>(&screen, "txt_OBS");
        observation->setText(e.observation);
        observation->setFocus();
        return observation;
    }
    void enter(const Entry& e)
    {
        // The screen lives only for this call; its result is copied to `saved` before it goes. An
        // entry that was refused is dropped with it.
        Vet_Vacina_Incluir screen;
        sendKey(fill(screen, e), Qt::Key_Return);
        saved = screen.result() == QDialog::Accepted;
    }
    QList<QByteArray> targets()
    {
        QList<QByteArray> out;
        for (const HttpStubRequest& r : stub.requests())
            out << r.target;
        return out;
    }
    // The address the gateway code would build for this text and day at 10:00, to the client's
    // mobile 987001122 with area code 11 in front. What comes before "/api/" is cut off, since the
    // stub records the request's target without its host.
    static QByteArray expected(const QString& text, const QDate& day)
    {
        const QString address = sms2Address("11987001122", text, day, "10:00");
        return address.mid(address.indexOf("/api/")).toLatin1();
    }

    HttpStub stub;
    // The value box as it stood right after the last fill() chose its product.
    QString shownValue;
    bool saved = false;
};

} // namespace

TEST_F(ClinicItemsTest, EntryRowAndReminders)
{
    Vet_Geral main; // the client and pet the entry copies
    const QDate today(2024, 3, 1);
    // The closing part of every reminder, not a phone number. It starts with a space, so where the
    // store has no label the text has two spaces after "fone".
    const QString fone = " - FAUNORA - Onde o carinho tem casa";
    // Each case is entered on 01/03/2024, and its return day follows from the interval button: 0
    // gives 16/03 (15 days), 2 gives 31/03 (30 days), 4 gives 01/03/2025, and 5 takes the number
    // typed, 3 giving 04/03. Without a return the row is stored as already notified, with no
    // return day. An empty observation is stored as one space.
    struct Case {
        const char* what;
        const char* command;
        Entry entry;
        QString row;                      // VAC_QTD|VAC_VALOR|VAC_TOTAL|VAC_AVISAR|VAC_AVISADO|VAC_PROXIMA|VAC_OBS
        QList<QPair<int, QString>> texts; // days before the return, text
    } const cases[] = {
        {"vaccine, 30 days, store 1", "1J", {"vt vac v", false, "01", "", 2, "", "dose 1"},
         "1.0|89.9|89.9|1|N|2024-03-31|dose 1",
         {{7, "FAUNORA INFORMA - a vacina V10 da REX vence semana que vem. Agende horario pelo fone FAU NORA (11) 3333-0001" + fone},
          {1, "FAUNORA INFORMA - a vacina V10 da REX vence amanha. Agende horario pelo fone FAU NORA (11) 3333-0001" + fone}}},
        {"store A has no label", "AJ", {"VT VAC R", false, "2", "12,50", 0, "", ""}, "2.0|12.5|25.0|1|N|2024-03-16| ",
         {{7, "FAUNORA INFORMA - a vacina RAIVA da REX vence semana que vem. Agende horario pelo fone " + fone},
          {1, "FAUNORA INFORMA - a vacina RAIVA da REX vence amanha. Agende horario pelo fone " + fone}}},
        {"other item, one reminder", "1J", {"VT C", false, "1", "", 4, "", ""}, "1.0|120.0|120.0|1|N|2025-03-01| ",
         {{1, "FAUNORA INFORMA - REX tem retorno com a Dra. amanha.Agende horario pelo fone FAU NORA (11) 3333-0001" + fone}}},
        {"no return", "1J", {"VT C", true, "1", "", -1, "", "x"}, "1.0|110.0|110.0|0|S||x", {}},
        {"three days, the first reminder already past", "1J", {"VT VAC V", false, "1", "", 5, "3", ""},
         "1.0|89.9|89.9|1|N|2024-03-04| ",
         {{7, "FAUNORA INFORMA - a vacina V10 da REX vence semana que vem. Agende horario pelo fone FAU NORA (11) 3333-0001" + fone},
          {1, "FAUNORA INFORMA - a vacina V10 da REX vence amanha. Agende horario pelo fone FAU NORA (11) 3333-0001" + fone}}},
    };
    for (const Case& c : cases) {
        // Both the table and the stub are emptied, since item() reads a lone row and targets()
        // lists every request received so far.
        exec("HISTORICO_CLINICO", "DELETE FROM VACINAS");
        stub.clearRequests();
        // The command decides the store, and with it the phone label in the texts; it has to be in
        // place before the entry is saved.
        setCommandForTests(c.command);
        enter(c.entry);
        EXPECT_TRUE(saved) << c.what;
        EXPECT_EQ(item("VAC_QTD || '|' || VAC_VALOR || '|' || VAC_TOTAL || '|' || VAC_AVISAR || '|' || VAC_AVISADO || '|' || "
                       "IFNULL(VAC_PROXIMA, '') || '|' || VAC_OBS"),
                  c.row)
            << c.what;
        QList<QByteArray> want;
        // Field 5 of the expected row is VAC_PROXIMA. It is empty in the case without a return,
        // giving an invalid date, but that case has no texts to compute a day for.
        const QDate back = QDate::fromString(c.row.section('|', 5, 5), Qt::ISODate);
        for (const auto& [days, text] : c.texts)
            want << expected(text, back.addDays(-days));
        // Compares the order too: the reminder of seven days before goes out ahead of the one of
        // the day before. With a return on 04/03 the first is worked out for 26/02, already past,
        // and is still requested.
        EXPECT_EQ(targets(), want) << c.what;
    }
    // Looks at the row left by the last case, hence product VT1. The "00" is VAC_FATURADO and
    // VAC_PAGO side by side: a new item is neither billed nor paid.
    EXPECT_EQ(item("CLIENTE_NOME || '|' || CLIENTE_TELEFONE || '|' || VAC_USUARIO || '|' || VAC_DATA || '|' || VAC_HORA || "
                   "'|' || VAC_FATURADO || VAC_PAGO || '|' || PET_CODIGO || '|' || VAC_CODIGO"),
              "CARLA|11987001122|001 - GERAL|2024-03-01|10:30:15|00|5|VT1");
    EXPECT_EQ(today, QDate(2024, 3, 1));
}

// An entry whose write the file refuses (another session holding the clinic's file past the wait): the
// message, the entry still open with its observation to change, nothing stored; Enter once the file is
// free stores it, once.
TEST_F(ClinicItemsTest, AnEntryTheFileRefusesStaysOpenToBeSavedAgain)
{
    Vet_Vacina_Incluir screen;
    // Everything is filled in but not saved; the Return that saves is sent by the test, first
    // under the lock and then without it.
    QLineEdit* observation = fill(screen, {"VT CONS", false, "01", "", -1, "", "EM JEJUM"});
    {
        // Holds the file only until the end of this block, so the second Return below finds it
        // free.
        FileLockedElsewhere lock("HISTORICO_CLINICO");
        sendKey(observation, Qt::Key_Return);
        EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
    }
    EXPECT_TRUE(screen.isVisible());
    EXPECT_FALSE(observation->isReadOnly());
    EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 0);
    sendKey(observation, Qt::Key_Return);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(item("VAC_DESCRICAO || '|' || VAC_OBS"), "VT CONSULTA|EM JEJUM");
    // Exactly one row: the refused attempt left nothing behind that the second one could double.
    EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 1);
}

TEST_F(ClinicItemsTest, WholesalePriceAndAnEmptyMobile)
{
    // Done before Vet_Geral is built, because the entry takes the client's phone from there and
    // not from the table.
    exec("CADASTRO_97", "UPDATE CADASTRO_CLIENTE SET CL_FONE1 = NULL");
    Vet_Geral main;
    enter({"VT C", true, "1", "", 1, "", ""});
    EXPECT_EQ(shownValue, "110,00");
    // A return was chosen, so the item still waits for its notice, but without a mobile number no
    // request is made. The value is stored as a number, 110.0, where the box showed "110,00".
    EXPECT_EQ(item("VAC_VALOR || '|' || VAC_AVISADO"), "110.0|N");
    EXPECT_EQ(stub.requestCount(), 0);
}

TEST_F(ClinicItemsTest, OtherIntervalAndReturnWithoutIntervalAreRefused)
{
    // The edges of the range 1 to 3650 from outside (0 and 3651), two texts that are no whole
    // number, and an empty answer, which is what a cancelled box gives.
    for (const char* answer : {"", "abc", "0", "3651", "2.5"}) {
        EXPECT_FALSE(otherInterval(answer).has_value()) << answer;
        ui.clear();
        // Interval 5 is the "Outro" button, so each answer also goes through the screen and not
        // only through otherInterval().
        enter({"VT C", false, "1", "", 5, answer, ""});
        EXPECT_FALSE(saved) << answer;
        EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 0) << answer;
        // A cancelled box says nothing; another answer is explained. Either way no interval is chosen.
        EXPECT_EQ(ui.lastPrompt(), *answer ? "Digite um número inteiro de dias, de 1 a 3650." : "") << answer;
    }
    // The upper limit itself is accepted, and spaces around the number are ignored.
    EXPECT_EQ(otherInterval(" 3650 "), 3650);

    // "SIM" again after "NÃO" leaves no return day chosen.
    Vet_Vacina_Incluir screen;
    // Walked through by hand because fill() presses either "NÃO" or "SIM" with an interval, and
    // this case needs both and no interval.
    screen.show();
    QApplication::setActiveWindow(&screen);
    auto* grid = child<QTableView>(&screen, "grid_PRODUTOS");
    grid->setFocus();
    sendKey(grid, Qt::Key_Return);
    auto* value = child<QLineEdit>(&screen, "txt_VALOR");
    value->setFocus();
    sendKey(value, Qt::Key_Return);
    click(&screen, "cmd_NAO");
    click(&screen, "cmd_SIM");
    auto* observation = child<QLineEdit>(&screen, "txt_OBS");
    observation->setFocus();
    sendKey(observation, Qt::Key_Return);
    EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 0);
    EXPECT_EQ(ui.lastPrompt(), "Escolha após quanto tempo o item deve ser repetido.");
    // The same Escape is tried with both answers: "No" leaves the screen open, "Yes" closes it,
    // and neither stores anything.
    ui.answerMsgBox(vbNo);
    sendKey(observation, Qt::Key_Escape);
    EXPECT_EQ(ui.lastPrompt(), "Confirma cancelamento do Item?");
    EXPECT_TRUE(screen.isVisible());
    ui.answerMsgBox(vbYes);
    sendKey(observation, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 0);
}

TEST_F(ClinicItemsTest, ReminderTextsOfVaccineNames)
{
    const QDate back(2024, 5, 10);
    // The vaccine's name is the word from the eighth character on, in capitals: "VT VAC raiva"
    // gives RAIVA, and "VT VACINA X", which also begins with "VT VAC", gives NA. The beginning is
    // matched by case, so "vt vac V10" is no vaccine and gets the single reminder of other items.
    struct Case {
        const char* item;
        int messages;
        QString vaccine;
    } const cases[] = {{"VT VAC V10 CANINA", 2, "V10"}, {"VT VAC raiva", 2, "RAIVA"}, {"VT VACINA X", 2, "NA"},
                       {"vt vac V10", 1, ""}, {"VT CONSULTA", 1, ""}};
    for (const Case& c : cases) {
        const QVector<Reminder> r = itemReminders(c.item, "REX", back, "L");
        ASSERT_EQ(r.size(), c.messages) << c.item;
        // The reminder of the day before comes last in both kinds; for an item that is no vaccine
        // it is also the only one.
        EXPECT_EQ(r.last().day, back.addDays(-1));
        if (c.messages == 2) {
            EXPECT_EQ(r.first().day, back.addDays(-7));
            EXPECT_TRUE(r.first().text.contains("a vacina " + c.vaccine + " da REX")) << c.item;
        }
    }
    // A store without a configured phone gives an empty label, and so does an empty command; only
    // store 1 has a number here.
    EXPECT_EQ(storePhoneLabel("9J"), "");
    EXPECT_EQ(storePhoneLabel("1J"), "FAU NORA (11) 3333-0001");
    EXPECT_EQ(storePhoneLabel(""), "");
}

TEST_F(ClinicItemsTest, ItemListOrdersFiltersAndPendingNotices)
{
    addItem(5, "VT B", "2024-01-10", "2024-06-01");
    addItem(5, "VT A", "2024-02-10", "2024-05-01");
    addItem(5, "VT B", "2024-03-10");
    addItem(5, "VT 50%_'X", "2023-12-01");
    addItem(6, "VT OUTRO PET", "2024-03-01");
    // Leaves the two items with a return day waiting for their notice; the others have nothing to
    // be notified of.
    exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_AVISADO = 'N' WHERE VAC_PROXIMA IS NOT NULL");
    Vet_Vacina list;
    // Reads one column from the grid's model as displayed, top to bottom, so the checks cover
    // order, filter and date format at once.
    auto column = [&list](int col) {
        QStringList out;
        auto* model = list.findChild<QTableView*>("grid_VACINAS")->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, col).data().toString();
        return out;
    };
    EXPECT_EQ(column(0), (QStringList{"10/01/2024", "10/02/2024", "10/03/2024", "01/12/2023"})); // entered order
    child<QRadioButton>(&list, "opt_ORDEM(2)")->click();
    // Order 2 goes by return day, the latest first, and items without one come at the end.
    EXPECT_EQ(column(2), (QStringList{"01/06/2024", "01/05/2024", "", ""}));
    child<QRadioButton>(&list, "opt_ORDEM(1)")->click();
    // Order 1 goes by description backwards, B before A before "50%", and within the two VT B
    // items the newer comes first.
    EXPECT_EQ(column(0), (QStringList{"10/03/2024", "10/01/2024", "10/02/2024", "01/12/2023"}));
    child<QCheckBox>(&list, "chk_PENDENTES")->click();
    child<QRadioButton>(&list, "opt_ORDEM(0)")->click();
    EXPECT_EQ(column(0), (QStringList{"10/02/2024", "10/01/2024"})); // pending only, newest first
    auto* filter = child<QLineEdit>(&list, "txt_FILTRO");
    filter->setText("vt b");
    // setText() does not emit textEdited(), which stands for a person typing, so it is emitted by
    // hand after each change.
    filter->textEdited("vt b");
    EXPECT_EQ(column(0), (QStringList{"10/03/2024", "10/01/2024"})); // typing drops the pending condition
    // The signs SQL treats specially have to count as plain characters: %, _ and the quote are all
    // part of this item's name.
    for (const char* literal : {"VT 50%", "VT 50%_'"}) {
        filter->setText(literal);
        filter->textEdited(literal);
        EXPECT_EQ(column(1), QStringList{"VT 50%_'X"}) << literal;
    }
    // Read as wildcards, "VT 5_" would find the 50% item and "%" would find them all. Taken
    // literally they find nothing, as the filter matches from the start of the description.
    for (const char* nothing : {"VT 5_", "%", "'"}) {
        filter->setText(nothing);
        filter->textEdited(nothing);
        EXPECT_EQ(list.rowCount(), 0) << nothing;
    }
    // An empty list opens no editor.
    PromptScript shows;
    QTableView* grid = child<QTableView>(&list, "grid_VACINAS");
    // The signal is emitted with an invalid index, as there is no row left to click; the list has
    // to cope with having no current item.
    grid->doubleClicked(QModelIndex());
    EXPECT_TRUE(shows.shown.isEmpty());
}

TEST_F(ClinicItemsTest, EditorNoticesAndChanges)
{
    addItem(5, "VT A", "2024-02-10", "2024-05-01");
    const qint64 key = scalar("HISTORICO_CLINICO", "SELECT CODIGO FROM VACINAS").toLongLong();
    exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_AVISADO = 'N', VAC_OBS = 'ANTES'");
    // The editor opens on the current clinic item, so this comes before any editor is built.
    // value() throws if the row is not there.
    setCurrentClinicItem(storedItem(key).value());
    // The five notice columns in one string, with NULL turned into an empty field; otherwise one
    // missing value would blank the whole text.
    auto notice = [this] {
        return item("VAC_AVISADO || '|' || IFNULL(VAC_AVISADO_COMO, '') || '|' || IFNULL(VAC_AVISADO_USUARIO, '') || '|' || "
                    "IFNULL(VAC_AVISADO_DATA, '') || '|' || IFNULL(VAC_AVISADO_HORA, '')");
    };
    {
        Vet_Vacina_Edita editor;
        EXPECT_TRUE(child<QWidget>(&editor, "cmd_AVISAR")->isEnabled());
        PromptScript shows;
        // The notice window opens inside the click on "cmd_AVISAR"; this handler answers it by
        // choosing the telephone.
        shows.other = [](QWidget* w, bool) {
            w->findChild<QAbstractButton*>("cmd_TELEFONE")->click();
            return true;
        };
        click(&editor, "cmd_AVISAR");
        EXPECT_EQ(notice(), "S|TELEFONE|001 - GERAL|2024-03-01|10:30:15");
        EXPECT_EQ(child<QLineEdit>(&editor, "txt_VAC_AVISADO_COMO")->text(), "TELEFONE");
        EXPECT_EQ(child<QLineEdit>(&editor, "txt_VAC_AVISADO_DATA")->text(), "01/03/2024");
        // "Salvar" writes only the day, the observation and a valid return day.
        click(&editor, "cmd_EDITAR");
        child<QLineEdit>(&editor, "txt_VAC_DATA")->setText("31/02/2024");
        click(&editor, "cmd_SALVAR");
        EXPECT_EQ(ui.lastPrompt(), "Data inválida. Utilize o formato dd/mm/aaaa.");
        // An invalid item day stops the whole save, so the row keeps its day.
        EXPECT_EQ(item("VAC_DATA"), "2024-02-10");
        child<QLineEdit>(&editor, "txt_VAC_DATA")->setText("11/02/2024");
        child<QLineEdit>(&editor, "txt_VAC_OBS")->setText("DEPOIS");
        // Unlike the item's own day, a return day that cannot be read does not stop the save: day
        // and observation are written and the return stays 2024-05-01.
        child<QLineEdit>(&editor, "txt_VAC_PROXIMA")->setText("nunca");
        click(&editor, "cmd_SALVAR");
    }
    EXPECT_EQ(item("VAC_DATA || '|' || VAC_OBS || '|' || VAC_PROXIMA"), "2024-02-11|DEPOIS|2024-05-01");
    EXPECT_EQ(notice(), "S|TELEFONE|001 - GERAL|2024-03-01|10:30:15");
    {
        // Another user, so that the row shows who cancelled the notice and not who gave it.
        Acesso[3] = "002 - OUTRO";
        Vet_Vacina_Edita editor;
        // The item was notified in the block above, so a new editor offers no second notice until
        // that one is cancelled.
        EXPECT_FALSE(child<QWidget>(&editor, "cmd_AVISAR")->isEnabled());
        ui.answerMsgBox(vbYes);
        click(&editor, "cmd_CANCELAR_AVISO");
    }
    // Cancelling makes the item pending again: the canceller's name is kept, while day and hour
    // are cleared.
    EXPECT_EQ(notice(), "N|CANCELADO|002 - OUTRO||");
    {
        Vet_Vacina_Edita editor;
        ui.answerMsgBox(vbNo);
        click(&editor, "cmd_EXCLUIR");
        EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 1);
        ui.answerMsgBox(vbYes);
        click(&editor, "cmd_EXCLUIR");
        EXPECT_EQ(count("HISTORICO_CLINICO", "VACINAS"), 0);
    }
}

// The list shows the pet's newest item, key 2. While its editor is open, on another computer the item
// is deleted and another client's entered, which the file gives key 2. Whatever the vet then does in
// the editor lands nowhere: the editor says the item is gone and closes, the other client's row stays
// as entered, and the list shows the pet's rows as they stand.
TEST_F(ClinicItemsTest, AnItemReplacedUnderItsKeyIsNeverWrittenInItsPlace)
{
    const struct {
        const char* what;
        int confirm; // the answer to the editor's question; 0 when none is asked
        QStringList clicks;
    } cases[] = {
        {"save", 0, {"cmd_EDITAR", "cmd_SALVAR"}},
        {"delete", vbYes, {"cmd_EXCLUIR"}},
        {"cancel the notice", vbYes, {"cmd_CANCELAR_AVISO"}},
        {"notice by phone", 0, {"cmd_AVISAR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the table so that its keys start again: VT A becomes 1 and VT B 2, the key
        // replaced below.
        exec("HISTORICO_CLINICO", "DELETE FROM VACINAS");
        addItem(5, "VT A", "2024-02-10", "2024-05-01");
        addItem(5, "VT B", "2024-02-20", "2024-06-01");
        exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_AVISADO = 'N'");
        ui.clear();
        Vet_Vacina list;
        list.show();
        QStringList otherClients;
        PromptScript shows;
        // Called for the editor and, in the notice case, once more for the notice window opened
        // from within it; that inner call only presses the telephone button.
        shows.other = [&](QWidget* screen, bool) {
            screen->show();
            if (screen->objectName() == "Vet_Vacina_Avisa") {
                clickAt(child<QWidget>(screen, "cmd_TELEFONE"));
                return true;
            }
            // Makes sure the editor had read VT B before the row under its key is replaced.
            EXPECT_EQ(child<QLineEdit>(screen, "txt_VAC_DESCRICAO")->text(), "VT B");
            replaceItemOnAnotherComputer(2);
            // Read after the replacement, as the row that has to come out of the case unchanged.
            otherClients = itemRow(2);
            if (c.confirm)
                ui.answerMsgBox(c.confirm);
            for (const QString& button : c.clicks) {
                QApplication::sendPostedEvents(); // a button shown by the click before is laid out
                clickAt(child<QWidget>(screen, button));
            }
            return true;
        };
        auto* grid = child<QTableView>(&list, "grid_VACINAS");
        // Row 1 is the second item, VT B, as the list opens in the order of entry.
        doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
        ASSERT_EQ(shows.shown.value(0), "Vet_Vacina_Edita");
        // Exactly one such message: the editor tells it once, whichever button led to it.
        EXPECT_EQ(ui.prompts().filter("não existe mais"), QStringList{itemGoneText()});
        EXPECT_EQ(itemRow(2), otherClients);
        // Guards the comparison above, which would also hold if the other client's item had never
        // been written.
        EXPECT_TRUE(otherClients.contains("ROBERTO ALVES"));
        // Only VT A is left to this pet; the row now under key 2 belongs to another client.
        EXPECT_EQ(list.rowCount(), 1);
    }
}

TEST_F(ClinicItemsTest, StoreReportOfReceivedItems)
{
    numLoja = 1;
    // Three rows belong in the report and six are there to be left out: another store, no store,
    // pet -1, an item day after or before the range, and store 11, which must not pass for store
    // 1.
    struct Row {
        int pet;
        const char* day;
        const char* store;
        const char* billedDay;
        const char* billedHour;
        const char* description;
    } const rows[] = {
        {5, "2024-02-01", "1", "2024-02-03", "09:00:00", "A"},  {5, "2024-02-02", "1", "2024-02-03", "11:00:00", "B"},
        {5, "2024-02-03", "1", "2024-02-04", "08:00:00", "C"},  {5, "2024-02-02", "2", "2024-02-03", "10:00:00", "OUTRA LOJA"},
        {5, "2024-02-02", "", "", "", "NAO PAGO"},             {-1, "2024-02-02", "1", "2024-02-03", "12:00:00", "PACOTE"},
        {5, "2024-02-04", "1", "2024-02-05", "08:00:00", "DEPOIS"}, {5, "2024-01-31", "1", "2024-02-05", "08:00:00", "ANTES"},
        {5, "2024-02-02", "11", "2024-02-03", "10:00:00", "LOJA 11"},
    };
    for (const Row& r : rows)
        exec("HISTORICO_CLINICO",
             "INSERT INTO VACINAS (PET_CODIGO, VAC_DATA, VAC_LOJA, VAC_FATURADO_DATA, VAC_FATURADO_HORA, VAC_DESCRICAO, "
             "VAC_QTD, VAC_VALOR, VAC_TOTAL, VAC_PAGO) VALUES (?, ?, NULLIF(?, ''), ?, ?, ?, 2, 5, 10, 1)",
             {r.pet, r.day, r.store, r.billedDay, r.billedHour, r.description});
    auto descriptions = [](const QDate& from, const QDate& to) {
        QStringList out;
        for (const ReceivedItem& i : receivedItems(1, from, to))
            out << i.description;
        return out;
    };
    // The range goes by the item's own day, not the day it was billed: C is of 03/02 and counts
    // though billed on 04/02. The newest come first.
    EXPECT_EQ(descriptions(QDate(2024, 2, 1), QDate(2024, 2, 3)), (QStringList{"C", "B", "A"}));
    // A range whose end lies before its start gives nothing; the two days are not swapped.
    EXPECT_EQ(descriptions(QDate(2024, 2, 3), QDate(2024, 2, 1)), QStringList());

    // Moves one item to the test's current day, which is the range the report opens with.
    exec("HISTORICO_CLINICO", "UPDATE VACINAS SET VAC_DATA = '2024-03-01' WHERE VAC_DESCRICAO = 'A'");
    Vet_PGTO report;
    auto* grid = child<QTableWidget>(&report, "MSFlexGrid1");
    ASSERT_EQ(grid->rowCount(), 1); // today's received items at opening
    EXPECT_EQ(grid->item(0, 0)->text(), "01/03/2024");
    EXPECT_EQ(grid->item(0, 3)->text(), "2");
    EXPECT_EQ(grid->item(0, 4)->text(), "5,00");
    EXPECT_EQ(grid->item(0, 5)->text(), "10,00");
    child<QLineEdit>(&report, "txt_DATA_INICIO")->setText("1/2/24x");
    click(&report, "cmd_ATUALIZAR");
    EXPECT_EQ(ui.lastPrompt(), "Data inválida. Utilize o formato dd/mm/aaaa.");
    // A start day that cannot be read leaves the grid as it was, neither emptied nor filled again.
    EXPECT_EQ(grid->rowCount(), 1);
}
