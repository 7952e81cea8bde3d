/*
 * Shows one store's clinic diary for one day and lets the user add, change or cancel its lines.
 * Day, store, timer and window activation all lead to CarregaCompromissos, which reads the diary
 * into m_shown and the labels. A double-click on a label goes through eventFilter to
 * lineDoubleClicked, which picks addLine, editLine or deleteLine. Each of these checks the access
 * right, hands the write to the diary functions and logs it once it has succeeded; if the line was
 * changed elsewhere meanwhile, the user is told and the day is read again.
 */
#include "clinic/AGENDAVET.h"

#include "clinic/ClinicWidgets.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/GravaLog.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace faunora {

namespace {
const QString kForm = QStringLiteral("AGENDAVET - AGENDA CLINICA VETERINARIA");
const QString kPrompt = QStringLiteral("DIGITE O COMPROMISSO.");
} // namespace

// Both panels are built before a date is set or a load runs, because loading writes to the title
// and the lines. The timers start last, when there is something to refresh.
AGENDAVET::AGENDAVET(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AGENDAVET"));
    setWindowTitle(QStringLiteral("AGENDA CLINICA VETERINARIA"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildLines());
    layout->addWidget(buildSide(), 0, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    // Twice a second, so that a slightly late tick does not skip a second on the display.
    m_clockTimer->setInterval(500);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { m_clock->setText(Agora().toString(QStringLiteral("HH:mm:ss"))); });
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setObjectName(QStringLiteral("Timer2"));
    m_reloadTimer->setInterval(5000);
    onTick(m_reloadTimer, this, QStringLiteral("Agenda da clínica: atualização"), [this] { CarregaCompromissos(); });

    installKeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return e->key() == Qt::Key_F2; // no dialog of its own any more: F2 does nothing
    });

    m_calendar->setSelectedDate(Hoje());
    // Needed even after setting the date: the calendar signals only a changed selection, and it
    // may already stand on today.
    CarregaCompromissos();
    showToday();
    m_clock->setText(Agora().toString(QStringLiteral("HH:mm:ss")));
    m_clockTimer->start();
    m_reloadTimer->start();
}

QWidget* AGENDAVET::buildLines()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    m_title = makeLabel(panel, QString(), QStringLiteral("DIADAAGENDA"));
    QFont big = m_title->font();
    big.setPointSize(14);
    big.setBold(true);
    m_title->setFont(big);
    grid->addWidget(m_title, 0, 0, 1, 2);
    for (int n = 1; n <= kDiaryLines; ++n) {
        grid->addWidget(makeLabel(panel, QString::number(n)), n, 0);
        QLabel* line = makeLabel(panel, QString(), QStringLiteral("Label1(%1)").arg(n));
        line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        line->setAutoFillBackground(true);
        QPalette white = line->palette();
        white.setColor(QPalette::Window, Qt::white);
        line->setPalette(white);
        line->setMinimumWidth(520);
        // A label has no double-click signal, so the dialog watches its events in eventFilter.
        line->installEventFilter(this);
        m_lines[n - 1] = line;
        grid->addWidget(line, n, 1);
    }
    return panel;
}

QWidget* AGENDAVET::buildSide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);

    auto* calendarFrame = new QGroupBox(QStringLiteral("CALENDARIO"), side);
    auto* calendarColumn = new QVBoxLayout(calendarFrame);
    m_calendar = makeClinicCalendar(calendarFrame, QStringLiteral("MonthView1"));
    // Every change of the day (mouse, arrows, PageUp/PageDown) loads it: the lines written go to
    // the calendar's day, so the lines shown must be that day's.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &AGENDAVET::AtualizaDia);
    // Enter or a double-click on the day already selected changes no selection; this reloads it
    // all the same.
    connect(m_calendar, &QCalendarWidget::activated, this, &AGENDAVET::AtualizaDia);
    calendarColumn->addWidget(m_calendar);
    auto* days = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        int step; // 0: today
    } moves[] = {{"cmd_ONTEM", "Ontem", -1}, {"cmd_HOJE", "Hoje", 0}, {"cmd_AMANHA", "Amanha", 1}};
    for (const auto& m : moves) {
        QPushButton* b = makeButton(calendarFrame, QString::fromLatin1(m.name), QString::fromLatin1(m.caption));
        const int step = m.step;
        connect(b, &QPushButton::clicked, this, [this, step] {
            // Ontem and Amanha step from the selected day, not from today: with 31 January
            // selected, Amanha gives 1 February.
            const QDate day = step == 0 ? Hoje() : m_calendar->selectedDate().addDays(step);
            // Setting the same date sends no signal, so pressing Hoje while today is shown has to
            // load directly.
            if (day == m_calendar->selectedDate())
                AtualizaDia();
            else
                m_calendar->setSelectedDate(day); // loads it
        });
        days->addWidget(b);
    }
    calendarColumn->addLayout(days);
    column->addWidget(calendarFrame);

    m_stores = new QComboBox(side);
    m_stores->setObjectName(QStringLiteral("Combo_Origem"));
    m_stores->setEditable(true);
    // Typed text is no pick: only an entry of the list changes the store (a typed name read as 0
    // would move the diary to the surgery's).
    m_stores->setInsertPolicy(QComboBox::NoInsert);
    m_stores->addItems(diaryStoreEntries());
    // Set after the entries, because filling an empty combo box selects its first one; this puts
    // the current store back in view.
    m_stores->setEditText(diaryStoreText(lojaSelecionada));
    // Sent only for a pick by the user, so setting the text above does not trigger a load.
    connect(m_stores, &QComboBox::activated, this, &AGENDAVET::pickStore);
    column->addWidget(m_stores);

    auto* info = new QGroupBox(QStringLiteral(" INFORMAÇÕES "), side);
    auto* infoColumn = new QVBoxLayout(info);
    m_today = makeBox(info, QStringLiteral("Text1"));
    m_clock = makeBox(info, QStringLiteral("Text2"));
    for (QLineEdit* box : {m_today, m_clock}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        infoColumn->addWidget(box);
    }
    column->addWidget(info);

    QLabel* notice = makeLabel(side, QStringLiteral("Para agendamento ou cancelamento de Cirurgia, falar diretamente com o Veterinário"),
                               QStringLiteral("Label3"));
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    column->addWidget(notice);
    side->setFixedWidth(300);
    return side;
}

// The day is the calendar's date throughout: the one shown is the one written.
QDate AGENDAVET::shownDay() const { return m_calendar->selectedDate(); }

void AGENDAVET::LimpaCompromissos()
{
    for (QLabel* line : m_lines)
        line->clear();
}

void AGENDAVET::MostraDataExtenso() { m_title->setText(diaryTitle(shownDay())); }

void AGENDAVET::CarregaCompromissos()
{
    LimpaCompromissos();
    MostraDataExtenso();
    // m_shown holds the rows as read. editLine and deleteLine pass them back to the diary
    // functions, which report when the stored line no longer matches.
    m_shown = diaryLines(lojaSelecionada, shownDay());
    for (int n = 0; n < kDiaryLines; ++n)
        m_lines[n]->setText(m_shown[size_t(n)].text);
}

void AGENDAVET::AtualizaDia() { CarregaCompromissos(); }

void AGENDAVET::showToday() { m_today->setText(Hoje().toString(QStringLiteral("dd/MM/yyyy"))); }

void AGENDAVET::pickStore(int index)
{
    // This value decides which diary is loaded and where addLine writes, so it is set before the
    // reload.
    lojaSelecionada = short(diaryStoreOfEntry(m_stores->itemText(index)));
    CarregaCompromissos();
    showToday();
}

void AGENDAVET::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event also comes when the window loses activation; the second test keeps only the gain.
    // The date box is renewed too, as midnight may have passed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CarregaCompromissos();
        showToday();
    }
}

bool AGENDAVET::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Index n is passed on as line n + 1, and returning true ends the event here; what matches
        // no line goes to the base class.
        for (int n = 0; n < kDiaryLines; ++n)
            if (watched == m_lines[n]) {
                lineDoubleClicked(n + 1);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the line dialog ----------------------------------------------------------------------------

void AGENDAVET::log(const QString& memo) { GravaLog(memo, kForm); }

// A change of the diary needs its right; a refused one is logged with what was asked.
bool AGENDAVET::refused(int right, const QString& memo)
{
    // The result is turned round: a granted right returns false and the caller goes on. A refusal
    // is logged and shown here, so callers just return.
    if (VerificaAcesso(right, this))
        return false;
    log(memo);
    showAccessRefusal();
    return true;
}

// The line was changed or cancelled on another computer since it was shown: it is shown as it stands.
void AGENDAVET::tellChangedElsewhere()
{
    // Reloaded before the message opens, so the line already shows its present state when the user
    // is asked to check it.
    CarregaCompromissos();
    MsgBox(QStringLiteral("Esta linha da agenda acabou de ser alterada ou excluída em outro computador. "
                          "Nada foi gravado: confira a linha como está agora."),
           vbExclamation);
}

// The reload waits while a line is being answered, so that it is not overwritten under the user, and
// runs again however the answer ends (a write the file refused too).
void AGENDAVET::lineDoubleClicked(int line)
{
    m_reloadTimer->stop();
    const auto reloadAgain = qScopeGuard([this] { m_reloadTimer->start(); });
    // Decided by the text last loaded, not by a new read; the write functions catch a line taken
    // or changed in between.
    if (m_shown[size_t(line - 1)].text.isEmpty()) {
        addLine(line);
    } else {
        // Yes edits and Cancel deletes; No writes nothing and only reaches the reload at the end.
        const int answer = MsgBox(QStringLiteral("JÁ EXISTE COMPROMISSO, DESEJA EDITAR?\n\r\n\r [CANCEL] - EXCLUI COMPROMISSO"),
                                  vbYesNoCancel | vbCritical);
        if (answer == vbYes)
            editLine(line);
        else if (answer == vbCancel)
            deleteLine(line);
    }
    // Shows the outcome at once, whichever branch ran, without waiting for the timer.
    CarregaCompromissos();
}

void AGENDAVET::addLine(int line)
{
    const QString index = QStringLiteral(" INDICE:") + QString::number(line);
    // Checked before the prompt, so a user without the right is not asked for a text first.
    if (refused(19, QStringLiteral("INCLUIR REGISTRO NA AGENDA VET.") + index))
        return;
    // A cancelled and an empty answer look the same here and both add nothing; the text is stored
    // in capitals.
    const QString text = InputBox(kPrompt, QStringLiteral("INCLUIR")).toUpper();
    if (text.isEmpty())
        return;
    // A returned text is the appointment already occupying the line: nothing was written, so the
    // log entry below is skipped.
    if (const std::optional<QString> taken = addDiaryLine(lojaSelecionada, shownDay(), line, text)) {
        CarregaCompromissos();
        MsgBox(QStringLiteral("Esta linha da agenda acabou de ser ocupada por \"%1\" em outro computador. "
                              "O compromisso digitado não foi gravado.")
                   .arg(*taken),
               vbExclamation);
        return;
    }
    log(QStringLiteral("INCLUIR REGISTRO NA AGENDA VET. REGISTRO:") + text + index);
}

// An emptied or cancelled answer changes nothing: the line would be lost (and a later add would
// make a second row for it).
void AGENDAVET::editLine(int line)
{
    const QString index = QStringLiteral(" INDICE:") + QString::number(line);
    if (refused(20, QStringLiteral("ALTERAR REGISTRO NA AGENDA VET.") + index))
        return;
    // Copied before the prompt opens: closing the prompt can reactivate the window, and
    // changeEvent then replaces m_shown, while the change must be checked against the row whose
    // text the prompt offered.
    const DiaryLine shown = m_shown[size_t(line - 1)];
    const QString text = InputBox(kPrompt, QStringLiteral("INCLUIR"), shown.text).toUpper();
    if (text.isEmpty())
        return;
    if (!changeDiaryLine(shown, text)) {
        tellChangedElsewhere();
        return;
    }
    // Logged only after the change went in, with the old text from the copy, since the stored one
    // is already replaced.
    log(QStringLiteral("ALTERAR REGISTRO NA AGENDA VET. REGISTRO ANTIGO:") + shown.text + QStringLiteral(" NOVO:") + text + index);
}

void AGENDAVET::deleteLine(int line)
{
    // One copy serves both the memo and the deletion, so the log names the very row that
    // deleteDiaryLine is given.
    const DiaryLine shown = m_shown[size_t(line - 1)];
    const QString memo = QStringLiteral("EXCLUIR REGISTRO NA AGENDA VET. REGISTRO:") + shown.text
        + QStringLiteral(" INDICE:") + QString::number(line);
    if (refused(21, memo))
        return;
    if (!deleteDiaryLine(shown)) {
        tellChangedElsewhere();
        return;
    }
    log(memo);
}

} // namespace faunora
