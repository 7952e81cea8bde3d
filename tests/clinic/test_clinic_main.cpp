// The clinic main screen: client and pet panels, keys, weights, the pet summary and the navigation.
#include "ClinicTestSupport.h"

#include "clinic/PetSummary.h"
#include "clinic/Vet_Geral.h"
#include "core/startup/EndRun.h"
#include "platform/RecordSet.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QLabel>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

// Two members cover both sides of the access check: "g1" has every right and "v1" has none. The
// screen is not created in SetUp, because it shows its first client and pet on opening and the
// tests must add their rows before that.
class ClinicMainTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        // Leaving the screen requests the end of the run. The empty hook lets a test go on after
        // that and look at runEndRequested().
        setEndRunHookForTests([] {});
        addVet(1, "GERAL", "g1", &kEveryClinicRight);
        addVet(2, "VISITA", "v1", &kNoFlags);
    }
    void TearDown() override
    {
        // The screen is destroyed while the hook and the base fixture are still in place, since
        // closing it can still delete a started pet row from the file.
        screen.reset();
        setEndRunHookForTests(nullptr);
        ClinicFileTest::TearDown();
    }
    // On a second call the new screen is built before the old one is destroyed, because the
    // assignment releases the old pointer last.
    void open() { screen = std::make_unique<Vet_Geral>(); }
    // Boxes are found by object name, so cl(7) is "txt_CL(7)". In both panels index 0 is the code
    // and 1 the name. For the client, 4 is the date checked on leaving, 7 the mobile and 16 the
    // e-mail.
    QWidget* cl(int n) { return child<QWidget>(screen.get(), QString("txt_CL(%1)").arg(n)); }
    QWidget* pet(int n) { return child<QWidget>(screen.get(), QString("txt_PET(%1)").arg(n)); }
    static void type(QWidget* box, const QString& text) { setText(box, text); }
    // Sets the content directly, without key or focus events. Checks that run on leaving a field
    // need their own event.
    static void setText(QWidget* box, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(text);
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
            lines->setPlainText(text);
    }
    // The box must be one of the two text kinds, as the second cast is used without a check.
    static QString text(QWidget* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
    }
    QTableView* grid(const QString& name) { return child<QTableView>(screen.get(), name); }
    // Returns the displayed text from top to bottom, so one comparison covers the content, the
    // number of rows and their order.
    QStringList column(const QString& gridName, int col)
    {
        QStringList out;
        auto* model = grid(gridName)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, col).data().toString();
        return out;
    }
    int petRows() { return count("CADASTRO_97", "CADASTRO_PET"); }
    int weightRows(int petCode) { return count("CADASTRO_97", "CADASTRO_PESO", "PET_CODIGO = ?", {petCode}); }
    // Pet "Novo" or "Alterar" by the all-rights member.
    void editPet(const char* button)
    {
        // The script lives only for this click. When it returns, the code prompt has been answered
        // and the panel is in edit mode, unless the screen refused for another reason, such as
        // having no client.
        PromptScript prompt({"g1"});
        click(screen.get(), button);
    }
    std::unique_ptr<Vet_Geral> screen;
};

} // namespace

// A client's code is the highest stored code plus one, read at the save. Until then the code box
// stays empty and the file holds no row for the new client.
TEST_F(ClinicMainTest, ClientCodesAreTakenAtTheSaveAndTextIsUpperCase)
{
    open();
    EXPECT_EQ(text(cl(0)), "");
    EXPECT_EQ(text(pet(0)), "0"); // an empty file: no client, no pet
    {
        PromptScript prompt({"g1"});
        click(screen.get(), "cmd_CL_NOVO");
        EXPECT_EQ(prompt.captions, QStringList{"INCLUIR CLIENTE"});
    }
    type(cl(1), "ana souza");
    type(cl(16), "ana@exemplo.com");
    type(cl(7), "987654321");
    click(screen.get(), "cmd_CL_SALVAR");
    EXPECT_EQ(text(cl(0)), "1"); // an empty table starts at 1
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT CL_NOME || '|' || CL_EMAIL FROM CADASTRO_CLIENTE WHERE CL_CODIGO = 1").toString(),
              "ANA SOUZA|ANA@EXEMPLO.COM");
    EXPECT_EQ(text(cl(16)), "ANA@EXEMPLO.COM");

    // Another computer's copy is not shared, but the key is still read when saving, not when starting.
    {
        PromptScript prompt({"g1"});
        click(screen.get(), "cmd_CL_NOVO");
    }
    EXPECT_EQ(text(cl(0)), "");
    // Starting a new client also clears the pet side, so the previous client's pets do not appear
    // to belong to the new one.
    EXPECT_EQ(grid("grid_PET")->model()->rowCount(), 0);
    EXPECT_EQ(text(pet(0)), "0");
    // Client 1 exists when "Novo" is clicked, so a code taken then would be 2. With 7 added before
    // the save, the code must be 8.
    addClient(7, "ENTROU DEPOIS");
    // A name of spaces counts as empty. The refusal keeps edit mode, so the next save goes through
    // without another password.
    type(cl(1), "   ");
    click(screen.get(), "cmd_CL_SALVAR");
    EXPECT_EQ(ui.lastPrompt(), "Nome é campo obrigatório!");
    EXPECT_TRUE(child<QWidget>(screen.get(), "cmd_CL_SALVAR")->isEnabled()); // still editing
    type(cl(1), "bruno");
    click(screen.get(), "cmd_CL_SALVAR");
    EXPECT_EQ(text(cl(0)), "8");
    EXPECT_EQ(text(cl(1)), "BRUNO");
}

TEST_F(ClinicMainTest, CancelledNewClientWritesNothingAndShowsTheClientAgain)
{
    addClient(1, "CARLA");
    addPet(1, 1, "REX");
    open();
    {
        PromptScript prompt({"g1"});
        click(screen.get(), "cmd_CL_NOVO");
    }
    // The pet panel is locked while a client is being edited, and cancelling must unlock it again.
    EXPECT_FALSE(child<QWidget>(screen.get(), "frm_PET")->isEnabled());
    type(cl(1), "NINGUEM");
    click(screen.get(), "cmd_CL_CANCEL");
    // Nothing has to be deleted here: unlike a new pet, a new client has no row before the save.
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_CLIENTE"), 1);
    EXPECT_EQ(text(cl(1)), "CARLA");
    EXPECT_EQ(text(pet(1)), "REX");
    EXPECT_TRUE(child<QWidget>(screen.get(), "frm_PET")->isEnabled());
}

TEST_F(ClinicMainTest, RefusedCodeChangesNothing)
{
    addClient(1, "CARLA");
    open();
    // One answer for each of the two clicks. The number after RESTR. is the code minus 900, so
    // these are 902 for changing a client and 904 for adding a pet.
    PromptScript prompt({"v1", "v1"});
    click(screen.get(), "cmd_CL_ALTERAR");
    EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO");
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.2");
    click(screen.get(), "cmd_pet_NOVO");
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.4");
    EXPECT_EQ(petRows(), 0);
    // The panel must still be at rest after a refusal: "Novo" enabled and the name box read-only.
    EXPECT_TRUE(child<QWidget>(screen.get(), "cmd_CL_NOVO")->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(cl(1))->isReadOnly());
}

TEST_F(ClinicMainTest, NewPetRowLivesOnlyUntilCancelOrExit)
{
    addClient(1, "CARLA");
    addPet(4, 1, "REX");
    open();
    // Starting a new pet inserts its row immediately with the next code, 4 + 1 = 5. Whichever way
    // the edit ends without a save, that row has to be removed again.
    editPet("cmd_pet_NOVO");
    EXPECT_EQ(petRows(), 2); // written at once, code and owner only
    EXPECT_EQ(text(pet(0)), "5");
    EXPECT_FALSE(child<QWidget>(screen.get(), "frm_CLIENTE")->isEnabled());
    click(screen.get(), "cmd_pet_CANCEL");
    EXPECT_EQ(petRows(), 1);
    EXPECT_EQ(text(pet(1)), "REX");

    editPet("cmd_pet_NOVO");
    EXPECT_EQ(text(pet(0)), "5"); // the dropped code is handed out again
    // Answering "No" must leave both the screen and the started row as they are. Only "Yes" drops
    // the row and requests the end of the run.
    ui.answerMsgBox(vbNo);
    sendKey(pet(1), Qt::Key_Escape);
    EXPECT_EQ(ui.lastPrompt(), "Confirma saída do Sistema?");
    EXPECT_FALSE(runEndRequested());
    EXPECT_EQ(petRows(), 2);
    ui.answerMsgBox(vbYes);
    sendKey(pet(1), Qt::Key_Escape);
    EXPECT_TRUE(runEndRequested());
    EXPECT_EQ(petRows(), 1);

    open();
    editPet("cmd_pet_NOVO");
    EXPECT_EQ(petRows(), 2);
    screen->close(); // the close box asks nothing and keeps nothing
    EXPECT_EQ(petRows(), 1);

    // The started row saved as a pet on another computer meanwhile is that computer's: it stays.
    open();
    editPet("cmd_pet_NOVO");
    // Row 5 gets a name after this screen inserted it. Cancelling must notice that it is no longer
    // the bare row it wrote, or it would delete a pet that someone else saved.
    onAnotherComputer(
        [] { LocalDb("CADASTRO_97").execute("UPDATE CADASTRO_PET SET PET_NOME = 'THOR' WHERE PET_CODIGO = 5"); });
    click(screen.get(), "cmd_pet_CANCEL");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT PET_NOME FROM CADASTRO_PET WHERE PET_CODIGO = 5").toString(), "THOR");
}

// A client or pet changed on another computer while this screen edits it: the save writes nothing over
// it, says so, and the panel shows the row as it stands, at rest.
TEST_F(ClinicMainTest, AClientOrPetChangedElsewhereWhileEditedIsNotWrittenOver)
{
    addClient(1, "CARLA");
    addPet(4, 1, "REX");
    // Both panels must follow the same rule, so each case carries its buttons, its name box, the
    // update made elsewhere and the query that reads the result.
    const struct {
        const char* what;
        const char* alter;
        const char* save;
        const char* name; // the name box
        const char* elsewhere;
        const char* stored;
    } cases[] = {
        {"client", "cmd_CL_ALTERAR", "cmd_CL_SALVAR", "txt_CL(1)", "UPDATE CADASTRO_CLIENTE SET CL_NOME = 'CARLA DIAS'",
         "SELECT CL_NOME FROM CADASTRO_CLIENTE"},
        {"pet", "cmd_pet_ALTERAR", "cmd_pet_SALVAR", "txt_PET(1)", "UPDATE CADASTRO_PET SET PET_NOME = 'REX II'",
         "SELECT PET_NOME FROM CADASTRO_PET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // The screen is shown because this test works with clicks and typing aimed at visible
        // widgets.
        screen->show();
        {
            PromptScript prompt({"g1"});
            clickAt(child<QWidget>(screen.get(), c.alter));
        }
        replaceTextIn(child<QLineEdit>(screen.get(), c.name), "DIGITADO");
        onAnotherComputer([&] { LocalDb("CADASTRO_97").execute(c.elsewhere); });
        // Cleared after the edit has started, so that the list compared below holds only what the
        // save says.
        ui.clear();
        clickAt(child<QWidget>(screen.get(), c.save));
        EXPECT_EQ(ui.prompts(),
                  QStringList{"Este registro acabou de ser alterado ou excluído em outro computador. Nada foi gravado."});
        const QString theirs = scalar("CADASTRO_97", c.stored).toString();
        // Without this check the next one could pass for the wrong reason: had the save written
        // over the row, file and box would both hold "DIGITADO" and be equal.
        EXPECT_NE(theirs, "DIGITADO");
        EXPECT_EQ(child<QLineEdit>(screen.get(), c.name)->text(), theirs);
        EXPECT_FALSE(child<QWidget>(screen.get(), c.save)->isEnabled());
    }
}

// The hint a field shows when clicked takes no room from its panel's buttons: a click aimed at
// "Salvar" where it was seen lands on it (the client's panel, the tallest, and the pet's).
TEST_F(ClinicMainTest, AFieldsHintMovesNoButton)
{
    addClient(1, "CARLA");
    addPet(4, 1, "REX");
    open();
    screen->show();
    // Qt gives keyboard focus only within the active window, and clicking a field is meant to
    // focus it as it would for a user.
    QApplication::setActiveWindow(screen.get());
    const struct {
        const char* alterar;
        const char* salvar;
        const char* dica;
        QWidget* campo;
    } panels[] = {{"cmd_CL_ALTERAR", "cmd_CL_SALVAR", "lbl_CL_STATUS", cl(2)},
                  {"cmd_pet_ALTERAR", "cmd_pet_SALVAR", "lbl_PET_STATUS", pet(2)}};
    for (const auto& p : panels) {
        editPet(p.alterar);
        auto* salvar = child<QPushButton>(screen.get(), p.salvar);
        int saves = 0;
        const QMetaObject::Connection counting = QObject::connect(salvar, &QPushButton::clicked, [&saves] { ++saves; });
        // Measured in the screen's coordinates, not the parent's, so a shift of the whole panel is
        // noticed as well.
        const QRect seen(salvar->mapTo(screen.get(), QPoint()), salvar->size());
        clickAt(p.campo);
        EXPECT_TRUE(child<QLabel>(screen.get(), p.dica)->isVisible()) << p.dica;
        // Showing the hint only posts a layout request. Without delivering it here, the position
        // would be compared before the layout had a chance to move the button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(QRect(salvar->mapTo(screen.get(), QPoint()), salvar->size()), seen) << p.salvar;
        // Clicks the remembered point instead of the button itself. If the button had moved, the
        // click would miss it and saves would stay 0.
        clickAt(screen.get(), seen.center());
        EXPECT_EQ(saves, 1) << p.salvar;
        // The lambda holds a reference to saves, which ends with this pass of the loop, so the
        // connection must not outlive it.
        QObject::disconnect(counting);
    }
}

TEST_F(ClinicMainTest, NewPetNeedsAClient)
{
    open();
    // The password is accepted, but there is no client to own the pet. No row may be inserted, and
    // the panel must not enter edit mode.
    editPet("cmd_pet_NOVO");
    EXPECT_EQ(petRows(), 0);
    EXPECT_EQ(ui.msgBoxes().last().title, "Atenção");
    EXPECT_TRUE(child<QWidget>(screen.get(), "cmd_pet_NOVO")->isEnabled());
}

TEST_F(ClinicMainTest, WeightRowsOnlyForChangedNumbers)
{
    addClient(1, "CARLA");
    open();
    editPet("cmd_pet_NOVO");
    type(pet(1), "Rex");
    // A breed of spaces counts as missing, like a blank client name, and the panel stays in edit
    // mode for the corrected save.
    type(pet(2), "  ");
    click(screen.get(), "cmd_pet_SALVAR");
    EXPECT_EQ(ui.lastPrompt(), "Nome e Raça são campos obrigatórios!");
    type(pet(2), "vira-lata");
    type(pet(8), "12,5");
    click(screen.get(), "cmd_pet_SALVAR");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT PET_NOME || '|' || PET_RACA FROM CADASTRO_PET WHERE PET_CODIGO = 1").toString(),
              "REX|VIRA-LATA");
    EXPECT_EQ(weightRows(1), 1);

    struct Step {
        const char* weight;
        // Saving 12,5 again adds nothing, while 13 and 14 add one row each. An empty or
        // non-numeric weight adds none, yet the 14 after "muito" adds a fourth row although the
        // newest weight row is already 14. So the typed weight is not compared with that row.
        int rows;
    } const steps[] = {{"12,5", 1}, {"13", 2}, {"14", 3}, {"", 3}, {"muito", 3}, {"14", 4}};
    for (const Step& s : steps) {
        editPet("cmd_pet_ALTERAR");
        type(pet(8), s.weight);
        click(screen.get(), "cmd_pet_SALVAR");
        EXPECT_EQ(weightRows(1), s.rows) << s.weight;
    }
    // The four rows carry the same date, so the newest-first order in the grid cannot come from
    // the date alone.
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_PESO", "DATA = '2024-03-01'"), 4);
    // Newest on top, the weight as typed.
    EXPECT_EQ(column("DBGrid2", 0), (QStringList{"14", "14", "13", "12,5"}));
    EXPECT_EQ(column("DBGrid2", 1).value(0), "01/03/2024");
}

TEST_F(ClinicMainTest, APetAndItsNewWeightAreSavedTogetherOrNotAtAll)
{
    addClient(1, "CARLA");
    open();
    editPet("cmd_pet_NOVO");
    type(pet(1), "Rex");
    type(pet(2), "vira-lata");
    type(pet(8), "12,5");
    click(screen.get(), "cmd_pet_SALVAR");
    ASSERT_EQ(weightRows(1), 1);

    editPet("cmd_pet_ALTERAR");
    type(pet(1), "Thor");
    type(pet(8), "13");
    // With its table renamed, the weight cannot be written while the pet's own table still works.
    // The new name must then be undone together with the failed weight. The table is renamed back
    // before the checks, which read it.
    exec("CADASTRO_97", "ALTER TABLE CADASTRO_PESO RENAME TO CADASTRO_PESO_FORA");
    click(screen.get(), "cmd_pet_SALVAR");
    exec("CADASTRO_97", "ALTER TABLE CADASTRO_PESO_FORA RENAME TO CADASTRO_PESO");
    EXPECT_EQ(ui.lastPrompt(), "Não foi possível gravar o pet. Nada foi gravado: tente novamente.");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT PET_NOME FROM CADASTRO_PET WHERE PET_CODIGO = 1").toString(), "REX");
    EXPECT_EQ(weightRows(1), 1);
    EXPECT_TRUE(child<QWidget>(screen.get(), "cmd_pet_SALVAR")->isEnabled()) << "still editing, the typed values kept";
    EXPECT_EQ(child<QLineEdit>(screen.get(), "txt_PET(1)")->text(), "THOR");

    // No password and no retyping: the screen still holds the edit. The weight 13 must also still
    // count as changed, so the rows go from 1 to 2.
    click(screen.get(), "cmd_pet_SALVAR");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT PET_NOME FROM CADASTRO_PET WHERE PET_CODIGO = 1").toString(), "THOR");
    EXPECT_EQ(weightRows(1), 2);
}

TEST_F(ClinicMainTest, BirthDateWarningOnLeavingTheField)
{
    addClient(1, "CARLA");
    open();
    // An empty box and the impossible 31 February both bring the warning. The valid date must
    // bring none, which shows only because the prompts are cleared on each pass.
    for (const QString& typed : {QString(""), QString("31/02/2020"), QString("10/01/2019")}) {
        ui.clear();
        setText(cl(4), typed);
        // The event is sent straight to the box, so the check on leaving runs without a visible
        // window or real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(cl(4), &out);
        EXPECT_EQ(ui.lastPrompt(), typed == "10/01/2019" ? "" : "Formato Invalido! Utilize o Formato dd/mm/aaaa")
            << qPrintable(typed);
    }
}

TEST_F(ClinicMainTest, SummaryOfThePet)
{
    addClient(1, "CARLA", "987001122");
    addClient(2, "SEM PETS");
    addPet(1, 1, "REX");
    addPet(2, 1, "MEL");
    // Items are entered in an order that matches none of the sort orders checked below, so an
    // unsorted grid would fail them. Two share a description to show how ties are ordered.
    addItem(1, "VT VAC V10", "2024-01-10", "2025-01-10");
    addItem(1, "VT CONSULTA", "2024-02-20", "", true);
    addItem(1, "VT VAC V10", "2024-02-01", "2024-12-01");
    // Percent and underscore are wildcards in an SQL LIKE, so this description shows whether the
    // filter treats them literally.
    addItem(1, "VT 10%_OFF", "2023-12-01");
    addItem(2, "VT VAC MEL", "2024-02-02");
    addHistory(1, "2024-02-20", "09:00:00", "001 - GERAL", "PRIMEIRA");
    addHistory(1, "2024-02-20", "15:30:00", "002 - VISITA", "SEGUNDA");
    open();

    // The text box gives line ends as a bare \n, while historyText uses \r\n, hence the removal.
    EXPECT_EQ(text(child<QWidget>(screen.get(), "txt_HISTORICO")), QString(historyText(1)).remove('\r'));
    // Both entries have the same date, so the time decides: 15:30 comes before 09:00. A line of 43
    // dashes closes each entry, the last one included.
    EXPECT_EQ(historyText(1),
              "(20/02/2024-15:30:00) - Resp.002 - VISITA\r\nSEGUNDA\r\n" + QString(43, '-') + "\r\n"
              "(20/02/2024-09:00:00) - Resp.001 - GERAL\r\nPRIMEIRA\r\n" + QString(43, '-') + "\r\n");
    // The opening order is by item date, newest first: 20/02, 01/02, 10/01 and then 01/12 of the
    // year before.
    EXPECT_EQ(column("grid_VACINAS", 1), (QStringList{"VT CONSULTA", "VT VAC V10", "VT VAC V10", "VT 10%_OFF"}));
    EXPECT_EQ(column("grid_VACINAS", 0).value(0), "20/02/2024");
    EXPECT_EQ(column("grid_VACINAS", 3).value(0), "SIM");

    // This option orders by the second date, latest first, with the items that have none at the
    // end.
    child<QRadioButton>(screen.get(), "opt_VAC(2)")->click();
    EXPECT_EQ(column("grid_VACINAS", 2), (QStringList{"10/01/2025", "01/12/2024", "", ""}));
    // By description: equal ones newest first after a click, in entry order while the filter is typed.
    child<QRadioButton>(screen.get(), "opt_VAC(1)")->click();
    // Descriptions run in descending order: the two VT VAC V10 first, then VT CONSULTA, then VT
    // 10%_OFF. Within the equal pair 01/02 precedes 10/01, and typing the filter turns that pair
    // round.
    EXPECT_EQ(column("grid_VACINAS", 0), (QStringList{"01/02/2024", "10/01/2024", "20/02/2024", "01/12/2023"}));
    auto* filter = child<QLineEdit>(screen.get(), "txt_VAC");
    filter->setText("vt vac");
    EXPECT_EQ(column("grid_VACINAS", 0), (QStringList{"10/01/2024", "01/02/2024"}));
    for (const char* literal : {"VT 10%", "VT 10%_", "VT 10%_OFF"}) {
        filter->setText(literal);
        EXPECT_EQ(column("grid_VACINAS", 1), QStringList{"VT 10%_OFF"}) << literal;
    }
    // Read as patterns, "VT 1_" would find VT 10%_OFF and "VT %" would find the whole list. Taken
    // literally they match nothing, and the quote and the bracket must not break the query.
    for (const char* nothing : {"VT 1_", "VT %", "'", "VT ["}) {
        filter->setText(nothing);
        EXPECT_EQ(grid("grid_VACINAS")->model()->rowCount(), 0) << nothing;
    }
    filter->clear();
    EXPECT_EQ(grid("grid_VACINAS")->model()->rowCount(), 4);

    // Another pet: the filter empties and the summary follows.
    filter->setText("VT");
    // Emits the grid's signal directly for row 1, the second pet, instead of simulating a mouse
    // click.
    grid("grid_PET")->clicked(grid("grid_PET")->model()->index(1, 0));
    EXPECT_EQ(text(pet(1)), "MEL");
    EXPECT_EQ(filter->text(), "");
    EXPECT_EQ(column("grid_VACINAS", 1), QStringList{"VT VAC MEL"});
    EXPECT_EQ(text(child<QWidget>(screen.get(), "txt_HISTORICO")), "Sem registro");
}

TEST_F(ClinicMainTest, NavigationHandsOverThePetCode)
{
    // Stand-ins for the screens the buttons open, so that what they are handed shows.
    for (const char* name : {"Vet_Menu_Receituario", "Vet_Historico", "Vet_Vacina", "Vet_Fichas", "Vet_Vacina_Incluir",
                             "Vet_PGTO", "AGENDAVET", "frm_AgendaLoja_Vet"})
        registerScreen(name, [name](QWidget* parent) {
            // The object name is what the test records, so a plain dialog is enough to tell which
            // screen was opened.
            auto* d = new QDialog(parent);
            d->setObjectName(name);
            return d;
        });
    addClient(1, "CARLA", "987001122");
    addPet(3, 1, "REX");
    open();
    QStringList opened;
    QVariantList slot0, slot1;
    PromptScript prompt;
    // Called for windows other than the password prompt. The slots are copied at the moment a
    // screen opens, before a later click overwrites them.
    prompt.other = [&](QWidget* w, bool) {
        opened << w->objectName();
        slot0 << Parametro[0];
        slot1 << Parametro[1];
        return true;
    };
    // A null password means that the button is expected to ask for none. Otherwise the answer is
    // queued before the click, because the prompt appears during it.
    auto clickAs = [&](const char* button, const QString& password = QString()) {
        if (!password.isNull())
            prompt.add(password);
        // Filled with 99 before each click, so that a 3 or a 0 found later must have been written
        // by the button and is not left from the one before.
        Parametro[0] = Parametro[1] = 99;
        click(screen.get(), button);
    };
    clickAs("cmd_RECEITUARIO");
    clickAs("cmd_HISTORICO");
    clickAs("cmd_VAC");
    clickAs("CMD_FICHAS", "v1"); // refused: nothing opens
    clickAs("CMD_FICHAS", "g1");
    clickAs("Command6", "v1");
    clickAs("Command6", "g1");
    clickAs("CMD_PGTO");
    clickAs("CMD_Consulta");
    clickAs("Command7");
    EXPECT_EQ(opened, (QStringList{"Vet_Menu_Receituario", "Vet_Historico", "Vet_Vacina", "Vet_Fichas", "Vet_Cadastro",
                                   "Vet_PGTO", "frm_AgendaLoja_Vet", "AGENDAVET"}));
    // Only the first four screens are required to receive the pet code. The refused click opened
    // nothing and so takes no place in the list.
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(slot0.value(i).toInt(), 3) << qPrintable(opened.value(i));
    // Index 1 is Vet_Historico opened by its button: slot 1 is 0 there, and 1 when the
    // double-click asks for a new entry.
    EXPECT_EQ(slot1.value(1).toInt(), 0);
    // Two prompts for each protected button, the refused attempt included. The other buttons must
    // not ask at all.
    EXPECT_EQ(prompt.captions, (QStringList{"FECHAR CONTA", "FECHAR CONTA", "CONSULTAR VETERINARIOS",
                                            "CONSULTAR VETERINARIOS"}));

    // The history double-click starts a new entry at once.
    opened.clear();
    auto doubleClick = [](QWidget* target) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    // Qt's scrolling widgets receive mouse events on their viewport, so the double-click is sent
    // there and not to the box itself.
    doubleClick(child<QPlainTextEdit>(screen.get(), "txt_HISTORICO")->viewport());
    EXPECT_EQ(opened, QStringList{"Vet_Historico"});
    EXPECT_EQ(slot1.last().toInt(), 1);

    // Adding an item: the mobile is checked first, then code 910.
    opened.clear();
    // The number is too short. No password is queued, because the refusal has to come before the
    // code prompt.
    setText(cl(7), "12345");
    doubleClick(grid("grid_VACINAS")->viewport());
    EXPECT_TRUE(ui.lastPrompt().startsWith("O Campo 'Celular'"));
    setText(cl(7), "987001122");
    // A valid mobile lets the click reach code 910, where "v1" fails on flag 10. That attempt must
    // open nothing, so the list below holds just the one screen opened with "g1".
    prompt.add("v1");
    doubleClick(grid("grid_VACINAS")->viewport());
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.10");
    prompt.add("g1");
    doubleClick(grid("grid_VACINAS")->viewport());
    EXPECT_EQ(opened, QStringList{"Vet_Vacina_Incluir"});
    EXPECT_EQ(slot0.last().toInt(), 3);
}

TEST_F(ClinicMainTest, SearchMakesTheChosenClientAndPetCurrent)
{
    addClient(1, "CARLA");
    addClient(2, "DORA");
    addPet(1, 1, "REX");
    addPet(2, 2, "AMORA");
    addPet(3, 2, "BOLT");
    open();
    // The order of the cases matters. Slot 0 at 0 means nothing was chosen, so the second case
    // must keep DORA and BOLT from the first and ignore the 1 in slot 1. A client with pet 0
    // selects that client's first pet, which for client 2 is AMORA.
    struct Case {
        int slot0, slot1;
        QString client, pet;
    } const cases[] = {{2, 3, "DORA", "BOLT"}, {0, 1, "DORA", "BOLT"}, {1, 0, "CARLA", "REX"}, {2, 0, "DORA", "AMORA"}};
    for (const Case& c : cases) {
        PromptScript prompt;
        // Plays the part of the search window: it leaves its choice in the two slots and closes,
        // and the screen reads them after that.
        prompt.other = [&](QWidget*, bool) {
            Parametro[0] = c.slot0;
            Parametro[1] = c.slot1;
            return true;
        };
        click(screen.get(), "cmd_BUSCAR");
        EXPECT_EQ(text(cl(1)), c.client) << c.slot0 << c.slot1;
        EXPECT_EQ(text(pet(1)), c.pet) << c.slot0 << c.slot1;
    }
}

// A client without pets is a normal state, not an error: the code is 0 and the summary and weights
// are empty, with nothing kept from another pet.
TEST_F(ClinicMainTest, ClientWithoutPetsHandsOverPetZero)
{
    addClient(1, "SEM PETS");
    open();
    EXPECT_EQ(text(pet(0)), "0");
    EXPECT_EQ(screen->currentPetCode(), 0);
    EXPECT_EQ(text(child<QWidget>(screen.get(), "txt_HISTORICO")), "Sem registro");
    EXPECT_EQ(grid("DBGrid2")->model()->rowCount(), 0);
}
