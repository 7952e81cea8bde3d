/*
 * Draws one professional's appointments for one day as a grid of labels, agendas across and times
 * down, and lets the user step statuses or open screens from it. The hidden-or-shown calendar
 * holds the date, m_profissional the professional, and m_rowOfHour turns an appointment's time
 * into a row. Each cell carries its appointment's number and status as dynamic properties, which
 * the click handlers read back. Headers and hours must be loaded before appointments are placed,
 * and a change of day or professional clears the grid before drawing, since drawing touches only
 * the cells that have an appointment.
 */
#include "appointments/Agenda.h"

#include "appointments/AppointmentStatus.h"
#include "appointments/DayAppointments.h"
#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "platform/Outage.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace faunora {

namespace {

// Column c starts at 74 + (c - 1) * 206, as 8 + 64 + 2 = 74, so column 3 starts at 486. Labels are
// made 2 pixels narrower and 1 shorter than their pitch, which leaves gaps between them.
constexpr int kHourLeft = 8, kHourWidth = 64, kCellLeft = kHourLeft + kHourWidth + 2, kCellWidth = 206;
constexpr int kHeaderTop = 44, kRowTop = 64, kRowHeight = 17;
const QColor kCellGrey(224, 224, 224);
const QColor kHoverGrey(128, 128, 128);
// Dynamic property names on the cells: the first two are rewritten with each load, while cellKey
// is set once and is how eventFilter recognises a cell.
const char* const kAppointmentId = "idAgendamento";
const char* const kStatus = "status";
const char* const kKey = "cellKey";

struct StatusLook {
    QColor back;
    QColor text;
    const char* tooltip;
    const char* caption;
};
// Labels 1 to 5 of the status frame; label 1's caption is the appointment number, hidden in its colour.
const StatusLook kStatusLooks[] = {
    {QColor(255, 255, 0), QColor(255, 255, 0), "Chegou", ""},
    {QColor(0, 192, 0), QColor(0, 192, 0), "Andamento", ""},
    {QColor(255, 0, 0), QColor(255, 0, 0), "Pronto", ""},
    {QColor(0, 0, 192), QColor(0, 0, 192), "Embora", ""},
    {QColor(0, 0, 0), QColor(255, 255, 255), "Recebimento", "$"},
};

// Edits a copy of the widget's palette, so its other roles stay as they were.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// The grey set here is painted only while the label's autoFillBackground is on; highlighting a row
// works by switching that property.
QLabel* gridLabel(QWidget* parent, const QString& name, const QRect& where)
{
    QLabel* label = makeLabel(parent, QString(), name);
    label->setGeometry(where);
    QFont font = label->font();
    font.setPointSizeF(8);
    label->setFont(font);
    setColour(label, QPalette::Window, kCellGrey);
    return label;
}

// The status label that moves an appointment on from `status`: 1 to 4, or 5 ("$") after it left.
int nextStatusLabel(int status) { return status >= 0 && status <= 4 ? status + 1 : 0; }

} // namespace

// The order matters: buildControls puts "7" in Text1, which becomes the first professional, and
// the hours must be in m_rowOfHour before setShownDate loads appointments, or none would find a
// row. The minute timer starts last.
Agenda::Agenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Agenda"));
    buildControls();
    m_profissional = m_text1->text().toInt();
    reloadProfessional();
    setShownDate(Hoje());
    m_timerHora->start();
}

void Agenda::buildControls()
{
    setFixedSize(kCellLeft + kAgendaColumns * kCellWidth + 8, kRowTop + kAgendaRows * kRowHeight + 10);
    // Without tracking, Qt delivers move events only while a button is held, and mouseMoveEvent
    // could not clear the highlight.
    setMouseTracking(true);
    makeLabel(this, QStringLiteral("Profissional:"), QStringLiteral("Label1"))->setGeometry(8, 10, 80, 24);
    m_text1 = makeBox(this, QStringLiteral("Text1"), 6);
    m_text1->setText(QStringLiteral("7"));
    m_text1->setGeometry(90, 10, 80, 24);
    selectAllOnFocus(m_text1);
    connect(m_text1, &QLineEdit::returnPressed, this, &Agenda::onProfessionalEntered);
    buildDayButtons();
    buildGrid();
    buildStatusFrame();

    // Also the only store of the shown date, even while hidden. Being made after the grid, it
    // stacks above the cells when it opens.
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setGeometry(kCellLeft + 2 * kCellWidth, kHeaderTop, 320, 220);
    m_calendar->hide();
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &Agenda::refreshDay);

    m_timerHora = new QTimer(this);
    m_timerHora->setObjectName(QStringLiteral("Timer_Hora"));
    m_timerHora->setInterval(60000);
    // Every 60 seconds the day is read again, so changes made elsewhere show up without a click.
    onTick(m_timerHora, this, QStringLiteral("Agenda central: atualização"), [this] { refreshDay(); });
    m_timerProgress = new QTimer(this);
    m_timerProgress->setObjectName(QStringLiteral("TimerProgress"));
    m_timerProgress->setInterval(1000);
    // Empties the bar one second after a load and stops itself, so it fires once per start. A load
    // within that second restarts the wait.
    connect(m_timerProgress, &QTimer::timeout, this, [this] {
        m_progress->setValue(0);
        m_timerProgress->stop();
    });
}

void Agenda::buildDayButtons()
{
    struct DayButton {
        const char* name;
        const char* caption;
        int left, width;
    };
    const DayButton buttons[] = {{"CMD_ANTERIOR", "<<", 190, 50},
                                 {"CMD_HOJE", "HOJE", 244, 70},
                                 {"CMD_PROXIMO", ">>", 318, 50},
                                 {"CMD_CALENDARIO", "CELENDÁRIO", 372, 110}};
    for (const DayButton& b : buttons) {
        QPushButton* button = makeButton(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setGeometry(b.left, 8, b.width, 28);
        const QString name = button->objectName();
        // The name is captured by value because the handler outlives the loop. Previous and next
        // count from the calendar's date, not from today: with 31 January shown, ">>" gives 1
        // February.
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (name == QLatin1String("CMD_CALENDARIO"))
                m_calendar->setVisible(m_calendar->isHidden());
            else if (name == QLatin1String("CMD_HOJE"))
                setShownDate(Hoje());
            else
                setShownDate(m_calendar->selectedDate().addDays(name == QLatin1String("CMD_PROXIMO") ? 1 : -1));
        });
    }
    QLabel* novo = makeLabel(this, QStringLiteral("+"), QStringLiteral("lbl_Novo"));
    novo->setGeometry(500, 6, 32, 32);
    novo->setAlignment(Qt::AlignCenter);
    novo->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: #008000;"));
    novo->setCursor(Qt::PointingHandCursor);
    aoClique(novo, [this] { openNew(); });
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // Placed from the right edge, so the dialog's fixed size must already be set.
    m_progress->setGeometry(width() - 268, 12, 260, 20);
    m_progress->setValue(0);
}

void Agenda::buildGrid()
{
    for (int c = 1; c <= kAgendaColumns; ++c) {
        const int left = kCellLeft + (c - 1) * kCellWidth;
        m_topo[c] = gridLabel(this, QStringLiteral("lbl_topo(%1)").arg(c), QRect(left, kHeaderTop, kCellWidth - 2, 18));
        m_topo[c]->setAlignment(Qt::AlignCenter);
        m_topo[c]->setStyleSheet(QStringLiteral("font-weight: bold;"));
        for (int r = 0; r < kAgendaRows; ++r) {
            // The same key indexes m_cells, travels in the cell's property and is captured by the
            // click handler; highlightRow relies on its last two digits being the row.
            const int key = cellKey(c, r);
            QLabel* cell = gridLabel(this, QStringLiteral("lbl_agenda(%1)").arg(key),
                                     QRect(left, kRowTop + r * kRowHeight, kCellWidth - 2, kRowHeight - 1));
            cell->setProperty(kKey, key);
            cell->installEventFilter(this);
            aoClique(cell, [this, key] { showStatusFrame(key); });
            m_cells.insert(key, cell);
        }
    }
    for (int r = 0; r < kAgendaRows; ++r) {
        m_hours[r] = gridLabel(this, QStringLiteral("Label_Hora(%1)").arg(r),
                               QRect(kHourLeft, kRowTop + r * kRowHeight, kHourWidth, kRowHeight - 1));
        m_hours[r]->setText(QStringLiteral("0"));
        setColour(m_hours[r], QPalette::WindowText, QColor(192, 0, 0));
    }
}

void Agenda::buildStatusFrame()
{
    m_statusFrame = new QFrame(this);
    m_statusFrame->setObjectName(QStringLiteral("FRM_STATUS"));
    m_statusFrame->setGeometry(0, 0, 5 * 18 + 4, 20);
    m_statusFrame->hide();
    for (int n = 1; n <= 5; ++n) {
        const StatusLook& look = kStatusLooks[n - 1];
        QLabel* label = makeLabel(m_statusFrame, QString::fromLatin1(look.caption), QStringLiteral("LBL_STATUS(%1)").arg(n));
        // Each label takes an 18 pixel slot after a 2 pixel margin: label 3 sits at 38, and the
        // frame's width is 5 * 18 + 4 = 94.
        label->setGeometry(2 + (n - 1) * 18, 2, 16, 16);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        setColour(label, QPalette::Window, look.back);
        setColour(label, QPalette::WindowText, look.text);
        label->setToolTip(QString::fromLatin1(look.tooltip));
        label->setCursor(Qt::PointingHandCursor);
        aoClique(label, [this, n] { stepStatus(n); });
        m_statusLabels[n] = label;
    }
}

// Keeps the shown date and redraws it for the new professional. The headers and the time-to-row
// map are replaced first, because the appointments are placed by them.
void Agenda::onProfessionalEntered()
{
    // The professional number is a 16-bit whole number; anything else changes nothing.
    bool ok = false;
    const int typed = m_text1->text().trimmed().toInt(&ok);
    if (!ok || typed < -32768 || typed > 32767)
        return;
    m_profissional = typed;
    reloadProfessional();
    LimpaGrade();
    CarregaAgendamentos();
}

void Agenda::reloadProfessional()
{
    // The list is indexed without a check, so it must hold at least kAgendaColumns headers; the
    // hours below may number at most kAgendaRows.
    const QStringList headers = CarregaAgendasProfissional(m_profissional);
    for (int c = 1; c <= kAgendaColumns; ++c)
        m_topo[c]->setText(headers[c - 1]);
    const QStringList hours = CarregaHorarios();
    for (int r = 0; r < int(hours.size()); ++r)
        m_hours[r]->setText(hours[r]);
    m_rowOfHour.clear();
    // Going from the last row up, each insert replaces an earlier one for the same text: if rows 3
    // and 7 both show one time, 7 goes in first and 3 overwrites it.
    for (int r = kAgendaRows - 1; r >= 0; --r)
        m_rowOfHour.insert(m_hours[r]->text(), r); // the first row of a time wins
}

void Agenda::setShownDate(const QDate& day)
{
    {
        // selectionChanged is connected to refreshDay, so unblocked it would load the day twice.
        // The explicit call below also reloads when the date is unchanged, a case in which the
        // calendar emits nothing.
        const QSignalBlocker quiet(m_calendar);
        m_calendar->setSelectedDate(day);
    }
    refreshDay();
}

void Agenda::refreshDay()
{
    setWindowTitle(agendaTitle(m_calendar->selectedDate(), Agora()));
    LimpaGrade();
    CarregaAgendamentos();
}

// Draws the day over the cells as they are; an appointment at a time the grid has no row for, or on
// an agenda without a column, is left out.
void Agenda::CarregaAgendamentos()
{
    m_progress->setValue(25);
    // The qualified name picks the namespace's function, which returns the list; unqualified, this
    // member would hide it.
    const QList<DayAppointment> day = faunora::CarregaAgendamentos(m_profissional, m_calendar->selectedDate());
    if (!day.isEmpty())
        m_progress->setValue(60);
    for (const DayAppointment& a : day) {
        // The default of -1 marks a time without a row, since 0 is a valid one. When two
        // appointments fall on the same cell, the later in the list replaces the earlier.
        const int row = m_rowOfHour.value(a.hora, -1);
        if (row < 0 || a.coluna < 1 || a.coluna > kAgendaColumns)
            continue;
        QLabel* target = m_cells.value(cellKey(a.coluna, row));
        target->setText(appointmentCaption(a));
        target->setToolTip(a.tooltip);
        target->setProperty(kAppointmentId, a.id);
        target->setProperty(kStatus, a.status);
        setColour(target, QPalette::WindowText, ColorirStatus(a.status));
    }
    m_progress->setValue(100);
    m_timerProgress->start();
}

void Agenda::LimpaGrade()
{
    LimpaDestaque();
    for (QLabel* c : std::as_const(m_cells)) {
        c->clear();
        c->setToolTip(QString());
        // Setting an invalid QVariant removes the dynamic property, so an emptied cell keeps no
        // trace of its former appointment.
        c->setProperty(kAppointmentId, QVariant());
        c->setProperty(kStatus, QVariant());
    }
}

void Agenda::LimpaDestaque()
{
    // Mouse moves outside the cells come often; a grid without a highlight needs nothing.
    if (!m_highlighted)
        return;
    // The flag spares repainting every cell on each mouse move; whatever turns a highlight on must
    // set it, or the highlight would never be cleared.
    m_highlighted = false;
    for (QLabel* c : std::as_const(m_cells)) {
        setColour(c, QPalette::Window, kCellGrey);
        c->setAutoFillBackground(false);
    }
    for (QLabel* h : m_hours)
        h->setAutoFillBackground(false);
}

// Fills the whole row and its hour in light grey and the hovered cell in darker grey.
void Agenda::highlightRow(int key)
{
    QLabel* hovered = m_cells.value(key);
    // Must come before LimpaDestaque, which resets the colour tested here. A cell still dark is
    // the one last hovered, so returning to it from the status frame leaves the frame open;
    // entering another cell hides it.
    if (hovered->palette().color(QPalette::Window) != kHoverGrey)
        m_statusFrame->hide();
    LimpaDestaque();
    const int row = key % 100;
    for (int c = 1; c <= kAgendaColumns; ++c)
        m_cells.value(cellKey(c, row))->setAutoFillBackground(true);
    setColour(hovered, QPalette::Window, kHoverGrey);
    m_hours[row]->setAutoFillBackground(true);
    m_highlighted = true;
}

// Shows at most one label, the next step: status 2 shows label 3, status 4 shows label 5, and
// status 5 gives 0, which matches none.
void Agenda::showStatusFrame(int key)
{
    QLabel* clicked = m_cells.value(key);
    if (clicked->text().isEmpty())
        return;
    const int next = nextStatusLabel(clicked->property(kStatus).toInt());
    for (int n = 1; n <= 5; ++n)
        m_statusLabels[n]->setVisible(n == next);
    m_statusFrame->move(clicked->x(), clicked->y() + twips(18));
    // Label 1 receives the number even when it is hidden, because stepStatus reads the appointment
    // from it whichever label is clicked.
    m_statusLabels[1]->setText(clicked->property(kAppointmentId).toString());
    m_statusFrame->show();
    // The calendar was created later and would otherwise lie over the frame.
    m_statusFrame->raise();
}

// Takes the appointment from the frame, not from a cell, so a reload in between changes nothing.
void Agenda::stepStatus(int label)
{
    // An empty or non-numeric text leaves ok false, so no status is written; the frame is still
    // hidden and the day drawn again.
    bool ok = false;
    const int id = m_statusLabels[1]->text().toInt(&ok);
    if (ok && label >= 1 && label <= 4)
        stepStatusAt(id, label, Agora());
    m_statusFrame->hide();
    CarregaAgendamentos();
}

void Agenda::openNew()
{
    // Parametro is shared with the screen about to open, so it is set ahead of the call: 0 here,
    // the appointment's number in openDetails.
    Parametro[0] = 0;
    openScreenModal(QStringLiteral("Agenda_IncluirServico"), this);
    LimpaGrade();
    CarregaAgendamentos();
}

void Agenda::openDetails(int key)
{
    QLabel* clicked = m_cells.value(key);
    if (clicked->text().isEmpty())
        return;
    Parametro[0] = clicked->property(kAppointmentId).toString();
    openScreenModal(QStringLiteral("Agenda_Detalhe"), this);
    refreshDay();
}

bool Agenda::eventFilter(QObject* watched, QEvent* event)
{
    // A cell's click is hooked where the cell is made; its double-click and the pointer over it here.
    const QEvent::Type type = event->type();
    const QVariant key = watched->property(kKey);
    // Objects without the property yield an invalid QVariant and are passed by. Cell events are
    // not consumed either: they go on to the base class, so other handling still sees them.
    if (key.isValid()) {
        if (type == QEvent::MouseButtonDblClick)
            openDetails(key.toInt());
        else if (type == QEvent::Enter)
            highlightRow(key.toInt());
    }
    return QDialog::eventFilter(watched, event);
}

// Moves over the dialog's bare area arrive here, meaning that the pointer has left the cells.
void Agenda::mouseMoveEvent(QMouseEvent* event)
{
    LimpaDestaque();
    QDialog::mouseMoveEvent(event);
}

} // namespace faunora
