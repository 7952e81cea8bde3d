// The central appointment book's tables and day grid against MariaDB (AppointmentDbTest over
// CoreDbTest): the double-booking key, the cells' texts, tooltips and colours, the status step, the
// headers and times of day, the title and the screens the grid opens.
#include "AppointmentTestSupport.h"

#include "appointments/Agenda.h"
#include "appointments/AppointmentStatus.h"
#include "appointments/DayAppointments.h"
#include "platform/DbError.h"
#include "support/RealEvents.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace faunora;
using namespace faunora::test;

namespace {

// Puts bookings straight into the database through the fixture's helpers, builds an Agenda over
// them and checks what the user would see in it and what its clicks write back. Cells are
// addressed by column from 1 and row from 0 through Agenda::cellKey. Bookings must be stored
// before the grid is built, or before a step that makes it read again, such as a change of day or
// Return in Text1. The tests that send real clicks show the grid first.
class DayGrid : public AppointmentDbTest {
protected:
    static QString caption(Agenda& grid, int column, int row) { return grid.cell(Agenda::cellKey(column, row))->text(); }
    static QColor textColour(Agenda& grid, int column, int row)
    {
        // WindowText is the palette role a label draws its text with.
        return grid.cell(Agenda::cellKey(column, row))->palette().color(QPalette::WindowText);
    }
    // A booked cell's caption ends in 34 blanks and the appointment's number, so comparing the
    // whole caption also proves which booking the cell stands for.
    static QString blanksAndNumber(int id) { return QString(34, ' ') + QString::number(id); }
    static QStringList visibleStatusLabels(Agenda& grid)
    {
        // isHidden() asks for the label's own state, so the answer does not depend on whether the
        // frame around the labels is on screen.
        QStringList shown;
        for (int n = 1; n <= 5; ++n)
            if (!child<QLabel>(&grid, QStringLiteral("LBL_STATUS(%1)").arg(n))->isHidden())
                shown << QString::number(n);
        return shown;
    }
};

} // namespace

TEST_F(DayGrid, ASlotIsBookedOnceWhicheverConnectionComesSecond)
{
    bookWalkIn(1, 4, "09:00:00", 0, "Rex", 2);
    // A connection of its own makes the insert by plain SQL, so it is the table's key that refuses
    // the slot and not a check made by the grid.
    CentralDb other(testCnStringClientes());
    try {
        other.execute("INSERT INTO agendamentos (idLoja, idProfissional, idAgenda, Data, Hora, idServico, status)"
                      " VALUES (3, 7, 4, ?, '09:00:00', 12, 0)",
                      {kBookDay});
        FAIL() << "the second booking of the slot was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("evitaDuplicar")) << e.text().toStdString();
    }
}

TEST_F(DayGrid, CellsShowServicePetAndBreedInTheStatusColour)
{
    bookRegistered(101, 4, "08:00:00", 0, 10); // Bolinha de Neve, no name of its own
    bookRegistered(102, 4, "08:30:00", 1, 11); // Mel Rosa
    bookWalkIn(103, 5, "08:00:00", 7, "Rex", 2);
    bookWalkIn(104, 5, "09:00:00", 4, "Tom", 1);
    bookWalkIn(105, 5, "07:15:00", 0, "Fora", 1);           // a time the grid has no row for
    bookWalkIn(106, 4, "09:00:00", 0, "Outro dia", 1, kBookDay.addDays(1));
    // Agenda 4 is drawn in column 1 and agenda 5 in column 2; 08:00, 08:30 and 09:00 are rows 0, 1
    // and 2. Booking 104 (agenda 5, 09:00) is therefore cell (2, 2).
    Agenda grid;
    // The caption shortens this pet's name to BOLINHADE; the tooltip keeps it whole.
    EXPECT_EQ(caption(grid, 1, 0), "BANHO-BOLINHADE-BEAGLE" + blanksAndNumber(101));
    EXPECT_EQ(grid.cell(Agenda::cellKey(1, 0))->toolTip(), "BANHO-BOLINHA DE NEVE-BEAGLE");
    EXPECT_EQ(caption(grid, 1, 1), "BANHO-MEL ROSA-BEAGLE" + blanksAndNumber(102));
    EXPECT_EQ(caption(grid, 2, 0), "BANHO-REX-POODLE" + blanksAndNumber(103));
    // The walk-in's cell has no tooltip, unlike that of the registered pet above.
    EXPECT_EQ(grid.cell(Agenda::cellKey(2, 0))->toolTip(), "");
    EXPECT_EQ(numberBehindBlanks(caption(grid, 2, 0), 15), "103");
    // Status 0 is compared with the function's own answer; the colours of the other statuses are
    // fixed here by their values.
    EXPECT_EQ(textColour(grid, 1, 0), ColorirStatus(0));
    EXPECT_EQ(textColour(grid, 1, 1), QColor(192, 192, 0));
    EXPECT_EQ(textColour(grid, 2, 0), QColor(0, 0, 0)) << "a status outside the run is black";
    EXPECT_EQ(textColour(grid, 2, 2), QColor(0, 0, 255));
    // Six bookings are stored and four may show: 105 has no row and 106 belongs to the next day.
    // Counting over the whole grid also catches a booking drawn in a wrong cell.
    int filled = 0;
    for (int c = 1; c <= kAgendaColumns; ++c)
        for (int r = 0; r < kAgendaRows; ++r)
            filled += caption(grid, c, r).isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 4);
    // No booking here has status 2 or 3, so their colours are asked of the function directly.
    EXPECT_EQ(ColorirStatus(2), QColor(0, 192, 0));
    EXPECT_EQ(ColorirStatus(3), QColor(255, 0, 255));

    // The next day: the cells are emptied, captions and tooltips alike.
    click(&grid, "CMD_PROXIMO");
    EXPECT_EQ(caption(grid, 1, 0), "");
    EXPECT_EQ(grid.cell(Agenda::cellKey(1, 0))->toolTip(), "");
    EXPECT_EQ(caption(grid, 1, 2), "BANHO-OUTRO DIA-BEAGLE" + blanksAndNumber(106));
    // Going back must also empty the cell that only the next day had filled.
    click(&grid, "CMD_HOJE");
    EXPECT_EQ(caption(grid, 1, 2), "");
}

TEST_F(DayGrid, AClickOffersTheNextStatusAndTheStepStampsTheComputersClock)
{
    bookRegistered(1234, 4, "08:00:00", 1, 10);
    bookWalkIn(1235, 5, "08:00:00", 4, "Tom", 1);
    bookWalkIn(1236, 5, "08:30:00", 7, "Rex", 2);
    Agenda grid;
    grid.show();
    clickAt(grid.cell(Agenda::cellKey(1, 0)));
    EXPECT_TRUE(child<QWidget>(&grid, "FRM_STATUS")->isVisibleTo(&grid));
    EXPECT_EQ(visibleStatusLabels(grid), QStringList{"2"});
    clickAt(child<QLabel>(&grid, "LBL_STATUS(2)"));
    // Going from 1 to 2 stamps dataInicio with the test clock's time and leaves dataChegada NULL.
    // IFNULL is needed because CONCAT gives NULL as soon as one part is NULL.
    EXPECT_EQ(clientesValue("SELECT CONCAT(status, ' ', DATE_FORMAT(dataInicio, '%Y-%m-%d %H:%i:%s'), ' ',"
                            " IFNULL(dataChegada, '-')) FROM agendamentos WHERE idAgendamento = 1234")
                  .toString(),
              "2 2016-01-25 14:05:09 -");
    // The same grid shows the new colour at once, without being built again.
    EXPECT_EQ(textColour(grid, 1, 0), QColor(0, 192, 0));
    EXPECT_FALSE(child<QWidget>(&grid, "FRM_STATUS")->isVisibleTo(&grid));

    // After leaving: only "$", which changes nothing; outside the run: no label at all.
    clickAt(grid.cell(Agenda::cellKey(2, 0)));
    EXPECT_EQ(visibleStatusLabels(grid), QStringList{"5"});
    clickAt(child<QLabel>(&grid, "LBL_STATUS(5)"));
    EXPECT_EQ(clientesValue("SELECT status FROM agendamentos WHERE idAgendamento = 1235").toInt(), 4);
    clickAt(grid.cell(Agenda::cellKey(2, 1)));
    EXPECT_EQ(visibleStatusLabels(grid), QStringList{});
    // An empty cell offers nothing.
    child<QWidget>(&grid, "FRM_STATUS")->hide();
    // The frame was put away by hand just before, so finding it still hidden proves that the empty
    // cell did not bring it up.
    clickAt(grid.cell(Agenda::cellKey(3, 0)));
    EXPECT_FALSE(child<QWidget>(&grid, "FRM_STATUS")->isVisibleTo(&grid));
}

// A status label acts on its click: a press dragged away and released elsewhere, or another button,
// steps nothing; the label still steps on a click after them.
TEST_F(DayGrid, AStatusLabelPressedAndReleasedElsewhereStepsNothing)
{
    bookRegistered(1234, 4, "08:00:00", 1, 10);
    Agenda grid;
    grid.show();
    clickAt(grid.cell(Agenda::cellKey(1, 0)));
    QLabel* arrived = child<QLabel>(&grid, "LBL_STATUS(2)");
    ASSERT_TRUE(arrived->isVisibleTo(&grid));
    // Events go to the window, not to the label, so Qt itself finds the widget under the pointer
    // and keeps the pressed label as the receiver until the release, as with a real mouse. The
    // window handle exists only once the grid has been shown.
    QWindow* window = grid.windowHandle();
    const QPoint on = arrived->mapTo(&grid, arrived->rect().center());
    const QPoint farOff = on + QPoint(300, 200);
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QTest::mouseMove(window, farOff);
    QTest::mouseRelease(window, Qt::LeftButton, {}, farOff);
    // The 600 ms pause is longer than Qt's usual double-click time of 400 ms, which keeps this
    // click apart from the press before it.
    QTest::mouseClick(window, Qt::RightButton, {}, on, 600);
    EXPECT_EQ(clientesValue("SELECT CONCAT(status, IFNULL(dataChegada, '-')) FROM agendamentos WHERE idAgendamento = 1234")
                  .toString(),
              "1-");
    // The pointer went over other cells meanwhile, which put the frame away: the cell offers it again.
    clickAt(grid.cell(Agenda::cellKey(1, 0)));
    clickAt(arrived);
    EXPECT_EQ(clientesValue("SELECT status FROM agendamentos WHERE idAgendamento = 1234").toInt(), 2);
}

TEST_F(DayGrid, HeadersTimesTitleAndProgress)
{
    Agenda grid;
    EXPECT_EQ(grid.windowTitle(), "AGENDAMENTOS       SEGUNDA-FEIRA, 25 DE JANEIRO DE 2016  -  14:05");
    EXPECT_EQ(child<QLineEdit>(&grid, "Text1")->text(), "7");
    EXPECT_EQ(child<QLabel>(&grid, "lbl_topo(1)")->text(), "BANHO 1");
    EXPECT_EQ(child<QLabel>(&grid, "lbl_topo(3)")->text(), "");
    EXPECT_EQ(child<QLabel>(&grid, "Label_Hora(0)")->text(), "08:00:00");
    EXPECT_EQ(child<QLabel>(&grid, "Label_Hora(5)")->text(), "0");
    EXPECT_EQ(child<QProgressBar>(&grid, "ProgressBar1")->value(), 100);
    EXPECT_TRUE(child<QTimer>(&grid, "TimerProgress")->isActive());
    EXPECT_EQ(child<QTimer>(&grid, "Timer_Hora")->interval(), 60000);

    // A professional without agendas: empty headers, nothing drawn.
    bookWalkIn(1, 4, "08:00:00", 0, "Rex", 2);
    auto* text1 = child<QLineEdit>(&grid, "Text1");
    // setText() alone does not send returnPressed, so the signal is emitted by hand to make the
    // grid read the professional's number.
    text1->setText("99");
    emit text1->returnPressed();
    EXPECT_EQ(child<QLabel>(&grid, "lbl_topo(1)")->text(), "");
    EXPECT_EQ(grid.cell(Agenda::cellKey(1, 0))->text(), "");
    // Text that is no number must leave the grid usable: the 7 entered after it draws the booking,
    // which was stored after the grid was built.
    text1->setText("sete");
    emit text1->returnPressed();
    text1->setText("7");
    emit text1->returnPressed();
    EXPECT_NE(grid.cell(Agenda::cellKey(1, 0))->text(), "");

    // More than 36 times: only the first 36 rows.
    for (int i = 0; i < 40; ++i)
        execClientes("INSERT IGNORE INTO horarios (hora) VALUES (?)", {QTime(11, 0).addSecs(i * 600)});
    Agenda full;
    // Row 35 is the 36th time. 16:00 is the 31st of those added (30 steps of ten minutes after
    // 11:00), behind the five earlier times in rows 0 to 4.
    EXPECT_EQ(child<QLabel>(&full, "Label_Hora(35)")->text(), "16:00:00");
}

TEST_F(DayGrid, PlusAndDoubleClickOpenTheirScreensByName)
{
    for (const QString name : {"Agenda_IncluirServico", "Agenda_Detalhe"})
        registerScreen(name, [name](QWidget* parent) {
            // The name is captured by value because the dialog is made later, when the loop's
            // variable is gone.
            auto* probe = new QDialog(parent);
            probe->setObjectName(name);
            return probe;
        });
    bookRegistered(1234, 4, "08:00:00", 0, 10);
    Agenda grid;
    grid.show();
    clickAt(child<QLabel>(&grid, "lbl_Novo"));
    mouse(grid.cell(Agenda::cellKey(1, 0)), QEvent::MouseButtonDblClick);
    mouse(grid.cell(Agenda::cellKey(1, 1)), QEvent::MouseButtonDblClick); // empty: nothing
    // The plus passes 0, as there is no appointment yet; the double click passes the number of the
    // cell's booking.
    EXPECT_EQ(opened, (QStringList{"Agenda_IncluirServico!(0)", "Agenda_Detalhe!(1234)"}));
}
