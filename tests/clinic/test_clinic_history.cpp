// The clinical history screen of a pet, and the main screen's history text after it.
#include "ClinicTestSupport.h"

#include "clinic/PetSummary.h"
#include "clinic/Vet_Geral.h"
#include "clinic/Vet_Historico.h"
#include "support/RealEvents.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace faunora;
using namespace faunora::test;

namespace {

// Runs the history screen against real rows of HISTORICO_CLINICO: entries are put there by
// addHistory or typed on the screen, its buttons are clicked, and the outcome is read back both
// from the widgets and by SQL. Pet 5 belongs to CARLA; vet GERAL has every right and vet VISITA
// none, so the password given decides whether an action goes through and whose name is stored. The
// screen takes its pet and starting mode from Parametro, which therefore has to be set before
// open().
class ClinicHistoryTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        addVet(1, "GERAL", "g1", &kEveryClinicRight);
        addVet(2, "VISITA", "v1", &kNoFlags);
        addClient(1, "CARLA");
        addPet(5, 1, "REX", "BOXER", "30");
        // Parametro[0] is the key of the pet added just above. With Parametro[1] at 0 the screen
        // opens for browsing; at 1 it starts a new entry while it is being built.
        Parametro[0] = 5;
        Parametro[1] = 0;
    }
    // The new screen is built before the one it replaces is destroyed, so the two exist together
    // for a moment. Where the constructor asks for a password, a PromptScript has to be in scope
    // already.
    void open() { screen = std::make_unique<Vet_Historico>(); }
    QString shownText() { return child<QPlainTextEdit>(screen.get(), "txt_MEMO")->toPlainText(); }
    QString label(const char* name) { return child<QLabel>(screen.get(), name)->text(); }
    // The script lives for this one click, so the password answers the prompt the click itself
    // raises and nothing later.
    void as(const char* button, const QString& password)
    {
        PromptScript prompt({password});
        click(screen.get(), button);
    }
    // `column` is pasted into the statement, so it may be an expression joining several columns;
    // only the key is bound. In SQL a NULL in any joined column makes the whole result NULL, which
    // reads here as an empty string.
    QString stored(int id, const char* column)
    {
        return scalar("HISTORICO_CLINICO", QString("SELECT %1 FROM HISTORICO_CLINICO WHERE ID = ?").arg(column), {id}).toString();
    }
    std::unique_ptr<Vet_Historico> screen;
};

} // namespace

TEST_F(ClinicHistoryTest, DaysAscendingHoursDescendingOpeningOnTheLast)
{
    addHistory(5, "2024-02-10", "10:00:00", "001 - GERAL", "A");
    addHistory(5, "2024-02-20", "09:00:00", "001 - GERAL", "C");
    addHistory(5, "2024-02-20", "15:00:00", "001 - GERAL", "B");
    // Its day is the latest of all, so it would be the entry shown at opening if the screen did
    // not keep to pet 5.
    addHistory(6, "2024-02-25", "15:00:00", "001 - GERAL", "OUTRO PET");
    open();
    EXPECT_EQ(label("lbl_PET_NOME"), "REX");
    EXPECT_EQ(label("lbl_PET_PESO"), "30");
    EXPECT_EQ(shownText(), "C");
    EXPECT_EQ(label("lbl_DATA"), "20/02/2024");
    EXPECT_EQ(label("lbl_HORA"), "09:00:00");
    QStringList walked{shownText()};
    // One click more than there are steps back: C (09:00) goes to B (15:00 of the same day), B to
    // A, and the third click finds nothing earlier and stays on A.
    for (int i = 0; i < 3; ++i) {
        click(screen.get(), "cmd_ANTERIOR");
        walked << shownText();
    }
    EXPECT_EQ(walked, (QStringList{"C", "B", "A", "A"}));
    EXPECT_FALSE(child<QWidget>(screen.get(), "cmd_ANTERIOR")->isEnabled());
}

TEST_F(ClinicHistoryTest, NewEntryStartedAtOnceAndSaved)
{
    // Makes the constructor itself ask for the password, hence the scripts set up before each
    // open() below.
    Parametro[1] = 1;
    {
        PromptScript prompt({"v1"});
        open(); // refused: the screen stays open for browsing
        EXPECT_EQ(prompt.captions, QStringList{"INCLUIR HISTORICO"});
    }
    EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.7");
    EXPECT_FALSE(screen->isWriting());
    EXPECT_TRUE(child<QWidget>(screen.get(), "cmd_NOVO")->isEnabled());
    {
        PromptScript prompt({"g1"});
        open();
    }
    EXPECT_TRUE(screen->isWriting());
    EXPECT_EQ(label("lbl_DATA"), "01/03/2024");
    child<QPlainTextEdit>(screen.get(), "txt_MEMO")->setPlainText("vacinado, sem reações");
    click(screen.get(), "cmd_SALVAR");
    EXPECT_FALSE(screen->isWriting());
    EXPECT_EQ(count("HISTORICO_CLINICO", "HISTORICO_CLINICO"), 1);
    // Day and hour are those of the test's clock, and USUARIO is the vet whose password was
    // accepted, not anything typed on the screen.
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT PET_CODIGO || '|' || DATA || '|' || HORA || '|' || ORIGEM || '|' || "
                                          "USUARIO || '|' || MEMO FROM HISTORICO_CLINICO").toString(),
              "5|2024-03-01|10:30:15|1|001 - GERAL|vacinado, sem reações");
    // An empty text is never stored.
    as("cmd_NOVO", "g1");
    click(screen.get(), "cmd_SALVAR");
    EXPECT_EQ(count("HISTORICO_CLINICO", "HISTORICO_CLINICO"), 1);
    // Giving up the empty entry brings the last stored one back into view.
    EXPECT_EQ(shownText(), "vacinado, sem reações");
}

TEST_F(ClinicHistoryTest, ChangeKeepsItsDayAndHourAndNeedsAText)
{
    addHistory(5, "2024-02-20", "09:00:00", "002 - VISITA", "ANTES");
    open();
    as("cmd_ALTERAR", "g1");
    auto* date = child<QLabel>(screen.get(), "lbl_DATA");
    // Handed straight to the label, whose double click opens the calendar while an entry is being
    // changed.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(date, &dbl);
    auto* calendar = child<QCalendarWidget>(screen.get(), "MonthView1");
    EXPECT_TRUE(calendar->isVisibleTo(screen.get()));
    calendar->setSelectedDate(QDate(2024, 1, 5));
    // setSelectedDate() does not emit clicked(), so the signal a person's click would give is
    // emitted by hand.
    calendar->clicked(QDate(2024, 1, 5));
    EXPECT_EQ(date->text(), "05/01/2024");
    child<QPlainTextEdit>(screen.get(), "txt_MEMO")->setPlainText("DEPOIS");
    click(screen.get(), "cmd_SALVAR");
    // The label showed 05/01/2024, yet the row keeps 2024-02-20 09:00:00. The text changes, and
    // with it the user: VISITA wrote the entry, GERAL changed it.
    EXPECT_EQ(stored(1, "DATA || ' ' || HORA || ' ' || MEMO || ' ' || USUARIO"), "2024-02-20 09:00:00 DEPOIS 001 - GERAL");

    as("cmd_ALTERAR", "g1");
    child<QPlainTextEdit>(screen.get(), "txt_MEMO")->clear();
    click(screen.get(), "cmd_SALVAR");
    EXPECT_EQ(stored(1, "MEMO"), "DEPOIS");
    EXPECT_EQ(shownText(), "DEPOIS");

    // Refused codes leave the entry as it was; delete asks first.
    as("cmd_ALTERAR", "v1");
    EXPECT_FALSE(screen->isWriting());
    // Queued before the click, because the question comes up and is answered while the click is
    // still being handled.
    ui.answerMsgBox(vbNo);
    as("cmd_APAGAR", "g1");
    EXPECT_EQ(ui.lastPrompt(), "CONFIRMA EXCLUSÃO DO REGISTRO\n");
    EXPECT_EQ(count("HISTORICO_CLINICO", "HISTORICO_CLINICO"), 1);
    ui.answerMsgBox(vbYes);
    as("cmd_APAGAR", "g1");
    EXPECT_EQ(count("HISTORICO_CLINICO", "HISTORICO_CLINICO"), 0);
    EXPECT_EQ(shownText(), "");
}

// The entry shown is deleted on another computer and another pet's entry written, which the file gives
// the same key: neither a change nor a deletion of the entry shown lands on it. The screen says so and
// shows the pet's entries as they stand.
TEST_F(ClinicHistoryTest, AnEntryReplacedUnderItsKeyIsNeverWrittenInItsPlace)
{
    const QString changed = "Este registro acabou de ser alterado ou excluído em outro computador. Nada foi gravado.";
    const struct {
        const char* what;
        const char* start; // clicked, and the text typed, before the other computer writes
        const char* finish;
    } cases[] = {{"change", "cmd_ALTERAR", "cmd_SALVAR"}, {"delete", nullptr, "cmd_APAGAR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the table makes its keys start again, so in both cases PRIMEIRA is entry 1 and
        // SEGUNDA entry 2, the key the other computer's statements rely on.
        exec("HISTORICO_CLINICO", "DELETE FROM HISTORICO_CLINICO");
        addHistory(5, "2024-02-10", "10:00:00", "001 - GERAL", "PRIMEIRA");
        addHistory(5, "2024-02-20", "09:00:00", "001 - GERAL", "SEGUNDA");
        open();
        screen->show();
        ASSERT_EQ(shownText(), "SEGUNDA");
        // Kept for the whole case: a change asks for the password at its start, a deletion only at
        // its finish, after the other computer has written.
        PromptScript prompt({"g1"});
        if (c.start) {
            clickAt(child<QWidget>(screen.get(), c.start));
            child<QPlainTextEdit>(screen.get(), "txt_MEMO")->setPlainText("SEGUNDA, CORRIGIDA");
        } else {
            ui.answerMsgBox(vbYes); // the deletion confirmed
        }
        // Deleting the highest key and inserting again gives the new row key 2, so the screen
        // still holds a key that exists but now belongs to pet 6.
        onAnotherComputer([] {
            LocalDb db("HISTORICO_CLINICO");
            db.execute("DELETE FROM HISTORICO_CLINICO WHERE ID = 2");
            db.execute("INSERT INTO HISTORICO_CLINICO (PET_CODIGO, DATA, HORA, MEMO, ORIGEM) "
                       "VALUES (6, '2024-03-01', '10:00:00', 'OUTRO PET', 1)");
        });
        // Drops the messages shown so far, so that the one expected below can only come from the
        // finishing click.
        ui.clear();
        clickAt(child<QWidget>(screen.get(), c.finish));
        EXPECT_EQ(ui.prompts().filter("outro computador"), QStringList{changed});
        EXPECT_EQ(stored(2, "PET_CODIGO || ' ' || MEMO"), "6 OUTRO PET");
        // PRIMEIRA and the other pet's entry: the refused action removed neither and added none.
        EXPECT_EQ(count("HISTORICO_CLINICO", "HISTORICO_CLINICO"), 2);
        EXPECT_FALSE(screen->isWriting());
        EXPECT_EQ(shownText(), "PRIMEIRA");
    }
}

TEST_F(ClinicHistoryTest, LeavingOffersToSaveAWrittenEntry)
{
    // "No" goes first: it has to leave the table empty, and the row stored by "Yes" would spoil
    // that count.
    for (int answer : {vbNo, vbYes}) {
        open();
        as("cmd_NOVO", "g1");
        child<QPlainTextEdit>(screen.get(), "txt_MEMO")->setPlainText("PENDENTE");
        ui.answerMsgBox(answer);
        sendKey(child(screen.get(), "txt_MEMO"), Qt::Key_Escape);
        EXPECT_EQ(ui.lastPrompt(), "Deseja salvar o novo Registro?");
        EXPECT_EQ(count("HISTORICO_CLINICO", "HISTORICO_CLINICO"), answer == vbYes ? 1 : 0);
    }
}

TEST_F(ClinicHistoryTest, MainScreenShowsTheNewEntryFirst)
{
    addHistory(5, "2024-02-29", "18:00:00", "002 - VISITA", "ONTEM");
    Vet_Geral main;
    PromptScript prompt({"g1"});
    // Called for windows other than the password prompt. It writes and saves while the history
    // screen is open, since the double click below does not return until that screen is done.
    prompt.other = [](QWidget* w, bool) {
        if (w->objectName() == "Vet_Historico") {
            w->findChild<QPlainTextEdit*>("txt_MEMO")->setPlainText("HOJE");
            w->findChild<QAbstractButton*>("cmd_SALVAR")->click();
        }
        return true;
    };
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport because a scrolling text box receives its mouse events there, not on
    // the outer widget.
    QCoreApplication::sendEvent(child<QPlainTextEdit>(&main, "txt_HISTORICO")->viewport(), &dbl);
    // The entry of 01/03 stands above ONTEM of 29/02, both in the text built from the file and in
    // the box of the main screen already open.
    EXPECT_TRUE(historyText(5).startsWith("(01/03/2024-10:30:15) - Resp.001 - GERAL\r\nHOJE\r\n"));
    EXPECT_TRUE(child<QPlainTextEdit>(&main, "txt_HISTORICO")->toPlainText().startsWith("(01/03/2024-10:30:15)"));
}
