// Slot blocking: the three kinds of block on the right days, the unblock order, the store's block
// password, and the slot buttons of the grid opening the dialog.
#include "grooming/Form1.h"
#include "grooming/SlotBlocks.h"
#include "grooming/frm_BloqueioAgenda.h"
#include "GroomingTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
// Declared here so that SetUp can register the screens before a grid button has to open the
// dialog.
void registerScreens_grooming();
}

namespace {

// Weekly blocks go by weekday, so these dates matter as a Monday and a Tuesday.
const QDate kMonday(2024, 3, 4);
const QDate kTuesday(2024, 3, 5);

class SlotBlocks_ : public GroomingFileTest {};

TEST_F(SlotBlocks_, EachKindBlocksItsDays)
{
    setClockForTests(QDateTime(kMonday, QTime(9, 0)));
    bloqueiaSlot(6, 101, kTuesday, TipoBloqueio::ApenasODia);
    bloqueiaSlot(6, 102, kMonday, TipoBloqueio::TodaSemana);
    bloqueiaSlot(6, 103, kMonday, TipoBloqueio::TodosOsDias);
    bloqueiaSlot(5, 104, kTuesday, TipoBloqueio::ApenasODia); // another store

    // Key 104 is expected nowhere because it belongs to store 5. The Wednesday case keeps only
    // 103, the block for every day.
    const std::pair<QDate, QList<int>> cases[] = {
        {kTuesday, {101, 103}},
        {kMonday, {102, 103}},
        {kMonday.addDays(7), {102, 103}},
        {kMonday.addDays(-14), {102, 103}}, // weekly blocks cover past weeks too
        {QDate(2024, 3, 6), {103}},
    };
    for (const auto& [day, keys] : cases) {
        QList<int> blocked = slotsBloqueados(6, day);
        // The keys are compared as a set, so they are sorted to match the ascending lists above.
        std::sort(blocked.begin(), blocked.end());
        EXPECT_EQ(blocked, keys) << qPrintable(day.toString());
    }
    LocalDb db("AGENDA_TOSA");
    // Weekly and every-day blocks carry a fixed marker date in data, and DiaDaSemana says which
    // kind it is; only a single-day block stores its real date there. In SQLite a NULL in any
    // joined part makes the whole text NULL, so a missing column fails the comparison too.
    EXPECT_EQ(db.scalar("SELECT data || '|' || DiaDaSemana || '|' || data_bloqueio FROM Linhas WHERE Indice = 102")
                  .toString(),
              "02/02/1902|Segunda Feira|2024-03-04");
    EXPECT_EQ(db.scalar("SELECT data || '|' || DiaDaSemana FROM Linhas WHERE Indice = 103").toString(),
              "01/01/1900|Todos os Dias");
    EXPECT_EQ(db.scalar("SELECT data || '|' || DiaDaSemana FROM Linhas WHERE Indice = 101").toString(),
              "05/03/2024|Apenas o dia");
}

TEST_F(SlotBlocks_, UnblockRemovesTheDayThenEveryDayThenTheWeek)
{
    // Three blocks lie on one slot on the same Tuesday, and each unblock call takes off just one,
    // so the slot stays blocked until the third is gone.
    bloqueiaSlot(6, 205, kTuesday, TipoBloqueio::TodaSemana);
    bloqueiaSlot(6, 205, kTuesday, TipoBloqueio::TodosOsDias);
    bloqueiaSlot(6, 205, kTuesday, TipoBloqueio::ApenasODia);
    bloqueiaSlot(6, 205, kMonday, TipoBloqueio::TodaSemana); // another weekday: never found on Tuesday
    EXPECT_EQ(desbloqueiaSlot(6, 205, kTuesday), Desbloqueio::DoDia);
    EXPECT_TRUE(slotsBloqueados(6, kTuesday).contains(205));
    EXPECT_EQ(desbloqueiaSlot(6, 205, kTuesday), Desbloqueio::TodosOsDias);
    // Asking for store 5 finds nothing and must leave store 6's weekly block for the next call to
    // remove.
    EXPECT_EQ(desbloqueiaSlot(5, 205, kTuesday), Desbloqueio::Nenhum);
    EXPECT_EQ(desbloqueiaSlot(6, 205, kTuesday), Desbloqueio::TodasAsSemanas);
    EXPECT_EQ(desbloqueiaSlot(6, 205, kTuesday), Desbloqueio::Nenhum);
    EXPECT_FALSE(slotsBloqueados(6, kTuesday).contains(205));
    // Four blocks less three removed leaves the Monday one.
    EXPECT_EQ(countRows("Linhas"), 1);
}

TEST(SlotBlockPassword, NeedsTheExactTextOfAtLeastTwoCharacters)
{
    struct Case {
        const char* typed;
        // A QVariant, so that a NULL password can be told apart from an empty one; both are
        // refused.
        QVariant stored;
        bool accepted;
    };
    // "a" matches its stored text and is still refused for its length, while "ab" is just long
    // enough.
    const Case cases[] = {
        {"bloq1", "bloq1", true}, {"BLOQ1", "bloq1", false}, {"a", "a", false},
        {"", "", false},          {"", QVariant(), false},   {"ab", "ab", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(senhaDeBloqueioAceita(c.typed, c.stored), c.accepted) << c.typed;
}

// The grid's slot buttons with the dialog driven: the password typed, an option chosen, Enter.
class BlockDialog_ : public GroomingFileTest {
protected:
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        registerScreens_grooming();
        addColumns(6);
        // The hook answers the dialog while the button's click() is still running, so a test can
        // check the outcome on the next line. It reads password and option at that moment, so they
        // must be set before the click.
        setScreenShowHook([this](QWidget* w, bool modal) {
            EXPECT_TRUE(modal);
            if (w->objectName() != "frm_BloqueioAgenda")
                return true;
            titles << child<QLabel>(w, "Label1")->text();
            // isHidden() tells whether the option itself was hidden, whereas isVisible() would
            // also be false whenever its window is not on screen.
            optionsShown = !child(w, "Option1")->isHidden();
            if (!option.isEmpty())
                child<QRadioButton>(w, option)->setChecked(true);
            auto* box = child<QLineEdit>(w, "Senha");
            box->setText(password);
            box->setFocus();
            sendKey(box, Qt::Key_Return);
            return true;
        });
    }
    // Asks the grid's model, not the painted label.
    bool red(Form1& screen, int key) { return screen.grade().celulas[key].bloqueada(); }

    QString password = "bloq1";
    QString option;
    QStringList titles;
    bool optionsShown = false;
};

TEST_F(BlockDialog_, AWeeklyBlockIsRedNextWeekTooAndUnblocksWithThePassword)
{
    Form1 screen;
    option = "Option2";
    child<QPushButton>(&screen, "Command2(205)")->click();
    // Parametro hands the request over to the dialog: entry 17 holds the action and entry 20 the
    // slot key.
    EXPECT_EQ(Parametro[17].toString(), "BLOQUEAR");
    EXPECT_EQ(Parametro[20].toInt(), 205);
    EXPECT_EQ(ui.lastPrompt(), "Bloqueio realizado com sucesso!");
    EXPECT_TRUE(red(screen, 205));
    EXPECT_TRUE(optionsShown);
    // Seven days on is the same weekday, so the weekly block must show again.
    for (int i = 0; i < 7; ++i)
        child<QPushButton>(&screen, "Ontem")->click(); // "&Amanha"
    EXPECT_TRUE(red(screen, 205));
    EXPECT_TRUE(child<QLabel>(&screen, "Label1(205)")->autoFillBackground());

    // Unblocking hides the options, so the hook must not pick one.
    option.clear();
    child<QPushButton>(&screen, "Command2(205)")->click();
    EXPECT_EQ(Parametro[17].toString(), "DESBLOQUEAR");
    EXPECT_EQ(titles.last(), "Desbloqueio de Horário");
    EXPECT_FALSE(optionsShown);
    // Removing the block from next week's page frees the slot in all weeks, because a weekly block
    // is a single row.
    EXPECT_EQ(ui.lastPrompt(), "Desbloqueio realizado em TODAS AS SEMANAS com sucesso!");
    EXPECT_FALSE(red(screen, 205));
}

TEST_F(BlockDialog_, AWrongPasswordWritesNothingAndClosedColumnsHaveNoBlockToRemove)
{
    Form1 screen;
    // Differs from the stored password only in case.
    password = "BLOQ1";
    child<QPushButton>(&screen, "Command2(101)")->click();
    EXPECT_EQ(ui.lastPrompt(), "Senha Invalida");
    EXPECT_EQ(ui.msgBoxes().last().title, "Senha");
    EXPECT_EQ(countRows("Linhas"), 0);

    // Another store's blocks never paint this grid.
    bloqueiaSlot(5, 102, kTuesday, TipoBloqueio::TodosOsDias);
    // The block was written behind the screen's back, so the grid is rebuilt before looking;
    // otherwise a free slot would prove nothing.
    screen.MontaAgenda();
    EXPECT_FALSE(red(screen, 102));

    // The store's password is read from its own row, not from the hand-over area.
    Parametro[18] = "bloq1";
    // The row now holds 'x' while Parametro[18] still holds the text about to be typed, so a
    // refusal shows which of the two is compared.
    LocalDb("AGENDA_TOSA").execute("UPDATE Colunas SET Senha = 'x'");
    password = "bloq1";
    child<QPushButton>(&screen, "Command2(101)")->click();
    EXPECT_EQ(ui.lastPrompt(), "Senha Invalida");
}

TEST_F(BlockDialog_, UnblockingANamelessColumnFindsNoBlock)
{
    // Done before the grid is built, because a column without a name is painted closed. Slot 610
    // is then red with no row in Linhas, so the click asks to unblock and there is nothing to
    // remove.
    LocalDb("AGENDA_TOSA").execute("UPDATE Colunas SET Coluna6 = NULL");
    Form1 screen;
    EXPECT_TRUE(red(screen, 610));
    child<QPushButton>(&screen, "Command2(610)")->click();
    EXPECT_EQ(ui.lastPrompt(), "Não existe bloqueio de linha para esse campo. Verifique as colunas!");
    EXPECT_EQ(ui.msgBoxes().last().buttons, vbExclamation);
    EXPECT_EQ(ui.msgBoxes().last().title, "Bloqueio Agenda");
}

} // namespace
