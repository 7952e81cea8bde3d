// The grooming book's day grid: painting a day from the file, the marked half hour, the store combo
// by command line, the store-choice lock, day navigation and the keys.
#include "grooming/DayGrid.h"
#include "grooming/Form1.h"
#include "grooming/GroomingBook.h"
#include "GroomingTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// Checks the grid at two levels: montaGrade fills a GradeAgenda from the file without any window,
// and Form1 shows that table in labels named by slot key. A key is column times 100 plus slot, the
// same number as INDICE in the booking. The screen tests set the command line, store and clock
// before building Form1, because it reads them while it is constructed. StoreLock_ adds a scripted
// password screen and shortens the lock timer, so that the minute's wait need not pass.
const QString kDia = "05/03/2024";

// Inserts one booking and returns its row id. The texts are QVariants so that a test can store
// nulls. `buscar` says whether a pick-up is wanted, and `estado` how far it has got.
qint64 booking(int indice, const QVariant& tipo, const QVariant& nome, const QVariant& raca, const QVariant& status,
               const QVariant& memo = "MEMO", const QString& data = kDia, int loja = 6, const QVariant& buscar = "N",
               const QVariant& estado = 0)
{
    return insertRow("AGENDA", {{"LOJA", loja}, {"DATA", data}, {"INDICE", indice}, {"TIPO", tipo}, {"NOME", nome},
                                {"RACA", raca}, {"STATUS", status}, {"MEMO", memo}, {"BUSCAR", buscar},
                                {"BUSCAR_STATUS", estado}});
}

class DayGrid_ : public GroomingFileTest {};

TEST_F(DayGrid_, PaintsTheStoresDayAsOneTable)
{
    // The null is the sixth column's title, which the checks further down expect to close that
    // column.
    addColumns(6, QVariant());
    // Exercises all parts of a caption: the prefix T07 from TOT7, the name cut to seven letters
    // and the breed to five.
    booking(101, "B+TOT7", "BARTOLOMEU", "POODLE", 3, "x", kDia, 6, "S", 3);
    // An unknown service leaves the prefix empty, so the caption begins with the ">" sign.
    booking(102, "XYZ", "REX", "SRD", 1);
    // The memo marks lunch, so its text takes the place of the caption and the missing name does
    // no harm.
    booking(103, "BANHO", QVariant(), "SRD", 1, kTextoAlmoco);
    // Slot 29 lies one past the end of column 3, and key 700 lies past the sixth column. Both must
    // be dropped without touching a neighbouring cell.
    booking(329, "BANHO", "FORA", "SRD", 0);
    booking(700, "BANHO", "FORA", "SRD", 0);
    // The stored date carries a time of day and still has to match the day shown.
    booking(104, "BANHO", "HORA", "SRD", 0, "MEMO", kDia + " 10:00:00");
    // Two bookings share key 105. The later one wins the cell, but both are counted.
    booking(105, "BANHO", "PRIMEIRO", "SRD", 2);
    booking(105, "B+HIG", "SEGUNDO", "SRD", 6);
    booking(106, "BANHO", "NOVE", "SRD", 9);
    // A null memo keeps the booking off the grid altogether: the cell stays empty, and its status
    // 1 is missing from the counters.
    booking(107, "BANHO", "SEMMEMO", "SRD", 1, QVariant());
    booking(108, "BANHO", "OUTRALOJA", "SRD", 1, "MEMO", kDia, 5);
    // The pick-up state is 3 but no pick-up is wanted, so no car appears. The next row is the
    // reverse: wanted, with state 0, giving a visible car without a picture.
    booking(109, "UNHA", "SEMCARRO", "SRD", 7, "MEMO", kDia, 6, "N", 3);
    booking(110, "BANHO", "CARRO", "SRD", 0, "MEMO", kDia, 6, "S", 0);
    booking(111, "BANHO", "ONTEM", "SRD", 1, "MEMO", "04/03/2024");

    GradeAgenda grade;
    montaGrade(grade, 6, QDate(2024, 3, 5));

    struct Case {
        int key;
        QString caption;
        std::optional<QColor> colour;
        bool car;
    };
    const Case cases[] = {
        {101, "T07>BARTOLO-POODL", QColor(255, 0, 0), true},
        {102, ">REX-SRD", QColor(192, 192, 0), false},
        {103, kTextoAlmoco, std::nullopt, false},
        {104, "BA>HORA-SRD", std::nullopt, false},
        {105, "HI>SEGUNDO-SRD", QColor(255, 0, 255), false},
        {106, "BA>NOVE-SRD", std::nullopt, false},
        {107, "", std::nullopt, false},
        {108, "", std::nullopt, false},
        {109, "UN>SEMCARR-SRD", QColor(0, 0, 255), false},
        {110, "BA>CARRO-SRD", std::nullopt, true},
        {111, "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The cells are looked up by slot key, not by position, so the numbers in the cases are
        // the same as the INDICE values stored above.
        const CelulaAgenda& cell = grade.celulas[c.key];
        EXPECT_EQ(cell.legenda, c.caption) << c.key;
        EXPECT_EQ(cell.corTexto, c.colour) << c.key;
        EXPECT_EQ(cell.carroVisivel, c.car) << c.key;
    }
    EXPECT_TRUE(grade.celulas[101].carroFigura.endsWith("carro_vermelho.gif"));
    EXPECT_TRUE(grade.celulas[110].carroFigura.isEmpty()); // state 0 loads no picture
    // 0: 104, 110; 1: 102; 2 and 6: both rows of 105; 3: 101; 7: 109. Status 9, null names and keys
    // without a cell are not counted.
    const std::array<int, 9> counters{2, 1, 1, 1, 0, 0, 1, 1, 7};
    // The ninth entry is the sum of the other eight: 2 + 1 + 1 + 1 + 1 + 1 = 7.
    EXPECT_EQ(grade.contadores, counters);
    // A null title closes the column: empty title, every slot red.
    EXPECT_EQ(grade.titulos[6], "");
    EXPECT_EQ(grade.titulos[1], "JOAO BA HI");
    for (int slot = 0; slot < kSlotsPorColuna; ++slot)
        EXPECT_TRUE(grade.celulas[600 + slot].bloqueada()) << slot;
    // The neighbouring column stays open, so the closing applies to the untitled one alone.
    EXPECT_FALSE(grade.celulas[500].bloqueada());
    EXPECT_EQ(grade.senhaBloqueio.toString(), "bloq1");

    // The lunch mark survives the next repaint; the store combo's clearing removes it.
    montaGrade(grade, 6, QDate(2024, 3, 6));
    EXPECT_EQ(grade.celulas[103].legenda, kTextoAlmoco);
    EXPECT_EQ(grade.celulas[101].legenda, "");
    // Repainting leaves the lunch text standing; this call is the one that clears every cell, as a
    // change of store requires.
    limpaGradeToda(grade);
    EXPECT_EQ(grade.celulas[103].legenda, "");
}

TEST_F(DayGrid_, AStoreWithoutColumnsRowHasEveryColumnClosed)
{
    GradeAgenda grade;
    montaGrade(grade, 6, QDate(2024, 3, 5));
    // Goes through every slot key there is, so a single open slot in a single column would fail.
    for (int key : chavesDosSlots())
        EXPECT_TRUE(grade.celulas[key].bloqueada()) << key;
    // An invalid and a null value both pass, since either one means that no lock password was
    // read.
    EXPECT_FALSE(grade.senhaBloqueio.isValid() && !grade.senhaBloqueio.isNull());
}

TEST_F(DayGrid_, ColoreStatusLeavesOtherStatusesAndKeepsTheLastPicture)
{
    CelulaAgenda cell;
    // A colour that no status uses, so that any write by ColoreStatus would show.
    cell.corTexto = QColor(1, 2, 3);
    for (int status : {0, 4, 5}) {
        ColoreStatus(cell, status, "N", 0);
        EXPECT_EQ(cell.corTexto, QColor(1, 2, 3)) << status;
    }
    ColoreStatus(cell, 2, "S", 4);
    EXPECT_TRUE(cell.carroFigura.endsWith("carro_azul.gif"));
    // State 0 loads no picture. The blue car from the call before must remain, and it must still
    // be visible.
    ColoreStatus(cell, 2, "S", 0);
    EXPECT_TRUE(cell.carroFigura.endsWith("carro_azul.gif"));
    EXPECT_TRUE(cell.carroVisivel);
    EXPECT_FALSE(QPixmap(cell.carroFigura).isNull()); // the pictures ship with the program
}

TEST(DayGridClock, MarksTheCurrentHalfHour)
{
    // The label is the hour times 10, plus 3 from the half hour on: 10:15 gives 100, 10:30 gives
    // 103 and 18:45 gives 183. Before 8:00 and from 19:00 on the result is 0, meaning no label is
    // marked.
    const std::pair<QTime, int> cases[] = {
        {QTime(7, 59), 0}, {QTime(10, 15), 100}, {QTime(10, 30), 103}, {QTime(18, 45), 183}, {QTime(19, 0), 0}};
    for (const auto& [time, label] : cases)
        EXPECT_EQ(horaMarcada(time), label) << qPrintable(time.toString());
}

TEST_F(DayGrid_, TheScreenShowsTheDayWithCountersAndMarkedHour)
{
    addColumns(6);
    booking(101, "B+TOT7", "BARTOLOMEU", "POODLE", 3, "x", kDia, 6, "S", 3);
    Form1 screen;
    EXPECT_EQ(child<QLabel>(&screen, "Label1(101)")->text(), "T07>BARTOLO-POODL");
    EXPECT_EQ(child<QLabel>(&screen, "Label1(101)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(child<QLabel>(&screen, "carro(101)")->pixmap().isNull());
    EXPECT_EQ(child<QLabel>(&screen, "lbl_Contador(3)")->text(), "01");
    // Label 8 shows the day's total and the others one status each, all padded to two digits.
    EXPECT_EQ(child<QLabel>(&screen, "lbl_Contador(8)")->text(), "01");
    EXPECT_EQ(child<QLabel>(&screen, "lbl_Contador(0)")->text(), "00");
    EXPECT_EQ(child<QLabel>(&screen, "lbl_TOSADOR(6)")->text(), "ANA BA HI TO");
    // The marked hour is recognised by its filled background; the other hour labels stay
    // transparent.
    EXPECT_TRUE(child<QLabel>(&screen, "Label_Hora(100)")->autoFillBackground());
    EXPECT_FALSE(child<QLabel>(&screen, "Label_Hora(103)")->autoFillBackground());
    EXPECT_EQ(child<QLabel>(&screen, "ldia")->text(), "05");
    EXPECT_EQ(child<QLabel>(&screen, "lmes")->text(), "Março");
    EXPECT_EQ(child<QLabel>(&screen, "lano")->text(), "2024");
    EXPECT_EQ(child<QLabel>(&screen, "lsemana")->text(), "Terca Feira");
    for (const char* hidden : {"CMD_BLOQUEAR", "CMD_ESCALA"})
        EXPECT_TRUE(child(&screen, hidden)->isHidden()) << hidden;
    for (const char* offered : {"CMD_BLOQUEIO", "CMD_Fecha"})
        EXPECT_FALSE(child(&screen, offered)->isHidden()) << offered;

    setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0)));
    // The clock is read again on each repaint. The old mark has to go as well as the new one come,
    // or two half hours would be lit.
    screen.MontaAgenda();
    EXPECT_FALSE(child<QLabel>(&screen, "Label_Hora(100)")->autoFillBackground());
    EXPECT_TRUE(child<QLabel>(&screen, "Label_Hora(103)")->autoFillBackground());
}

TEST_F(DayGrid_, CommandLinePicksTheStoresOfTheCombo)
{
    // `lojaAntes` is the store selected before the screen opens and `loja` the one after, so a row
    // shows whether the command line overrides the choice.
    struct Case {
        const char* command;
        int lojaAntes;
        int entries;
        int loja;
        QString text;
    };
    // "A5" and "b5" offer one store and switch to it, and the small letter works like the capital.
    // "D5" fills nothing and keeps store 3. The runs ending in 3 offer 17 stores and keep the
    // selection, even 42, which is not in the list and leaves the text at "Combo1".
    const Case cases[] = {
        {"A5", 3, 1, 6, "06-Tarvina"},
        {"D5", 3, 0, 3, "03-Velmora"},
        {"B3", 11, 17, 11, "11-Alameda Real"},
        {"b5", 3, 1, 11, "11-Alameda Real"},
        {"A3", 42, 17, 42, "Combo1"},
    };
    for (const Case& c : cases) {
        // Command and store must both be set before the constructor fills the combo.
        setCommandForTests(c.command);
        lojaSelecionada = short(c.lojaAntes);
        Form1 screen;
        auto* combo = child<QComboBox>(&screen, "Combo_Origem");
        EXPECT_EQ(combo->count(), c.entries) << c.command;
        EXPECT_EQ(lojaSelecionada, c.loja) << c.command;
        EXPECT_EQ(combo->currentText(), c.text) << c.command;
        if (c.entries == 1) {
            EXPECT_EQ(combo->itemText(0), c.text);
        }
    }
}

TEST_F(DayGrid_, DaysMoveAndAStoreChangeReturnsToToday)
{
    // The last day of a month, so one step forward must change the month's name as well as the
    // day.
    setClockForTests(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    setCommandForTests("A3");
    Form1 screen;
    child<QPushButton>(&screen, "Ontem")->click(); // "&Amanha"
    EXPECT_EQ(screen.deslocamentoDia(), 1);
    EXPECT_EQ(child<QLabel>(&screen, "ldia")->text(), "01");
    EXPECT_EQ(child<QLabel>(&screen, "lmes")->text(), "Abril");
    EXPECT_EQ(child<QLabel>(&screen, "lsemana")->text(), "Segunda Feira");
    EXPECT_EQ(child<QCalendarWidget>(&screen, "Calendar1")->selectedDate(), QDate(2024, 4, 1));
    // Two steps back from offset 1 end at -1: days before today can be shown too.
    child<QPushButton>(&screen, "Amanha")->click(); // "&Ontem"
    child<QPushButton>(&screen, "Amanha")->click();
    EXPECT_EQ(screen.deslocamentoDia(), -1);
    child<QPushButton>(&screen, "Hoje")->click();
    EXPECT_EQ(screen.deslocamentoDia(), 0);

    child<QPushButton>(&screen, "Ontem")->click();
    auto* combo = child<QComboBox>(&screen, "Combo_Origem");
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user. The
    // signal is therefore sent by hand on the next line.
    combo->setCurrentIndex(combo->findText("09-Bosquinho"));
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(lojaSelecionada, 9);
    // The offset was 1 before the change of store, so the 0 shows that it was reset and the
    // calendar taken along.
    EXPECT_EQ(screen.deslocamentoDia(), 0);
    EXPECT_EQ(child<QCalendarWidget>(&screen, "Calendar1")->selectedDate(), QDate(2024, 3, 31));

    // A day picked in the calendar by keys moves the grid too, so the calendar never shows another day.
    auto* calendar = child<QCalendarWidget>(&screen, "Calendar1");
    // Down moves one week, from 31 March to 7 April, and the offset from today becomes 7.
    sendKey(calendar->findChild<QAbstractItemView*>(), Qt::Key_Down);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 4, 7));
    EXPECT_EQ(screen.deslocamentoDia(), 7);
    EXPECT_EQ(child<QLabel>(&screen, "ldia")->text(), "07");

    // The same button shows and hides the calendar, and its caption names what the next press will
    // do.
    auto* calendarButton = child<QPushButton>(&screen, "Command3");
    calendarButton->click();
    EXPECT_FALSE(child(&screen, "Calendar1")->isHidden());
    EXPECT_EQ(calendarButton->text(), "Esconder Calendario");
    calendarButton->click();
    EXPECT_EQ(calendarButton->text(), "Mostrar Calendario");
}

TEST_F(DayGrid_, KeysOpenThePriceTableAndTotalsAndMoveTheFocus)
{
    QStringList opened;
    // Registers plain dialogs under the two names. `name` is captured by value because the factory
    // runs after the loop variable is gone.
    for (const char* name : {"TABELA_TOSA", "Form8"})
        registerScreen(name, [name](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(name);
            return d;
        });
    // Returning true makes the opening count as handled, so no modal loop starts and the next key
    // can be sent.
    setScreenShowHook([&](QWidget* w, bool modal) {
        EXPECT_TRUE(modal);
        opened << w->objectName();
        return true;
    });
    Form1 screen;
    screen.show();
    // QApplication::focusWidget() reports focus within the active window only, so the screen has
    // to be made active first.
    QApplication::setActiveWindow(&screen);
    sendKey(&screen, Qt::Key_F11);
    sendKey(&screen, Qt::Key_F12);
    EXPECT_EQ(opened, (QStringList{"TABELA_TOSA", "Form8"}));
    // The function key's number picks the column: F3 lands on its first slot, 300.
    sendKey(&screen, Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), child(&screen, "Command2(300)"));
    sendKey(&screen, Qt::Key_F7);
    EXPECT_TRUE(child(&screen, "Combo_Origem")->hasFocus());
    // Sent to whatever has the focus, here the store combo, from where Enter leads to the first
    // slot of column 1.
    sendKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(&screen, "Command2(100)"));
    sendKey(&screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
}

// The store-choice lock of store "B" (two agendas): 60 s after the last navigation a "B5" run
// disables the combo; the unlock button takes the user's label through the patterns in order.
class StoreLock_ : public GroomingFileTest {
protected:
    void SetUp() override
    {
        GroomingFileTest::SetUp();
        // Plays the password screen: element 1 says whether access was granted, 2 holds the
        // message and 3 the user's label. They are taken from the fixture when the screen is
        // shown, so a test can change them between presses.
        setScreenShowHook([this](QWidget* w, bool) {
            if (w->objectName() == "Senha") {
                Acesso[1] = grant;
                Acesso[2] = grant ? "ACESSO LIBERADO" : "SENHA INCORRETA";
                Acesso[3] = label;
            }
            return true;
        });
    }
    // Lets the lock timer fire at once.
    static void fireLock(Form1& screen)
    {
        // The helper needs a running timer, so a day button must have been pressed first. The real
        // interval is checked before it is shortened.
        auto* timer = child<QTimer>(&screen, "Timer_Bloqueio");
        ASSERT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 60000);
        timer->setInterval(1);
        QElapsedTimer clock;
        clock.start();
        // Runs the event loop until the timer has fired and stopped. The two-second limit keeps a
        // timer that fails to stop from hanging the test.
        while (timer->isActive() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Puts the minute back, so a later call finds the value it checks for.
        timer->setInterval(60000);
    }
    bool grant = true;
    QString label;
};

TEST_F(StoreLock_, LocksSixtySecondsAfterTheLastDayButtonAndNeverBefore)
{
    setCommandForTests("B5");
    Form1 screen;
    auto* combo = child<QComboBox>(&screen, "Combo_Origem");
    // Opening the screen does not start the countdown; a press on a day button does.
    EXPECT_FALSE(child<QTimer>(&screen, "Timer_Bloqueio")->isActive());
    EXPECT_TRUE(combo->isEnabled());
    child<QPushButton>(&screen, "Hoje")->click();
    fireLock(screen);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(child(&screen, "CMD_BLOQUEIO")->isHidden());
    EXPECT_FALSE(child<QTimer>(&screen, "Timer_Bloqueio")->isActive());

    // A "B3" run never locks.
    setCommandForTests("B3");
    Form1 other;
    child<QPushButton>(&other, "Hoje")->click();
    // The timer runs and fires in a "B3" run as well. The difference lies in what firing does: the
    // combo stays enabled.
    fireLock(other);
    EXPECT_TRUE(child(&other, "Combo_Origem")->isEnabled());
}

TEST_F(StoreLock_, UnlockAppliesThePatternsInOrder)
{
    setCommandForTests("B5");
    // `buttonShown` says whether the unlock button is still offered afterwards, and `offset` the
    // day the screen is left on.
    struct Case {
        QString label;
        bool grant;
        int loja;
        QString text;
        bool enabled;
        bool buttonShown;
        int offset; // a choice returns to today
    };
    // Supervisor and manager labels go to store 0 with the combo free again. BANHOS goes to store
    // 11 under its Tosa name, with the combo still disabled but the button gone. CAIXA matches
    // nothing, and a refused password ignores the label, so both keep the shown day and the lock.
    const Case cases[] = {
        {"001 - TOSADA SUPERV LOJA", true, 0, "00-Alameda Vessira", true, false, 0},
        {"002 - BANHOS", true, 11, "11-Alameda Tamaruk(Tosa)", false, false, 0},
        {"003 - GERENTE DE TURNO", true, 0, "00-Alameda Vessira", true, false, 0},
        {"004 - CAIXA", true, 11, "11-Alameda Real", false, true, 1},
        {"005 - TOSADA", false, 11, "11-Alameda Real", false, true, 1},
    };
    for (const Case& c : cases) {
        // An earlier case may have switched to store 0, so each one begins again from 11.
        lojaSelecionada = 11;
        Form1 screen;
        // Does two jobs: it moves the day to offset 1, so that a return to today can be seen, and
        // it starts the timer that fireLock needs.
        child<QPushButton>(&screen, "Ontem")->click();
        fireLock(screen);
        label = c.label;
        grant = c.grant;
        // Drops the messages of the previous case, so the prompt checked below belongs to this
        // one.
        ui.clear();
        child<QPushButton>(&screen, "CMD_BLOQUEIO")->click();
        auto* combo = child<QComboBox>(&screen, "Combo_Origem");
        EXPECT_EQ(lojaSelecionada, c.loja) << qPrintable(c.label);
        EXPECT_EQ(combo->currentText(), c.text) << qPrintable(c.label);
        EXPECT_EQ(combo->isEnabled(), c.enabled) << qPrintable(c.label);
        EXPECT_EQ(!child(&screen, "CMD_BLOQUEIO")->isHidden(), c.buttonShown) << qPrintable(c.label);
        EXPECT_EQ(screen.deslocamentoDia(), c.offset) << qPrintable(c.label);
        if (!c.grant) {
            EXPECT_EQ(ui.lastPrompt(), "SENHA INCORRETA");
        }
    }
}

TEST_F(StoreLock_, UnlockDoesNothingOutsideStoreB)
{
    setCommandForTests("A3");
    bool asked = false;
    // Replaces the fixture's hook. The assignment is also the return value, so any opened screen
    // is noted and counts as handled.
    setScreenShowHook([&](QWidget*, bool) { return asked = true; });
    Form1 screen;
    child<QPushButton>(&screen, "CMD_BLOQUEIO")->click();
    // In a store "A" run the button must stop before the password screen, not ask first and then
    // ignore the answer.
    EXPECT_FALSE(asked);
}

} // namespace
