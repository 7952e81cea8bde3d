/*
 * Browses one pet's clinical entries in a dialog and lets staff add, change or delete them. A
 * RecordSet filtered on the pet holds the rows and the current position; the buttons move that
 * position or open a pending row, and showEntry copies the current row into the labels and the
 * text box. setWriting switches the controls between browsing and writing, and m_writing tells the
 * calendar and the close handling which state holds. onNovo or onAlterar opens a pending row;
 * onSalvar or closeEvent ends it by storing or cancelling it.
 */
#include "clinic/Vet_Historico.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/PetSummary.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

namespace {
// Writes the day into the date label and parses it back in onSalvar, so both sides must share this
// one format.
const QString kDayForm = QStringLiteral("dd/MM/yyyy");
const QString kHistoricoTitulo = QStringLiteral("HISTORICO CLINICO");
} // namespace

Vet_Historico::Vet_Historico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Historico"));
    setWindowTitle(QStringLiteral("Inclusao de Historico Clinico"));
    m_pet = petCodeOf(Parametro[0].toString());
    buildControls();
    // Days oldest first, the hours of a day latest first; it opens on the last entry of that order.
    m_entries = std::make_unique<RecordSet>(kClinicHistory, QStringLiteral("HISTORICO_CLINICO"), QStringLiteral("PET_CODIGO = ?"),
                                            QStringLiteral("DATA, HORA DESC, rowid"), QVariantList{m_pet});
    m_entries->moveLast();
    showPet();
    setWriting(false);
    showEntry();
    closeOnEscape(this);
    // Comes last because onNovo needs the controls and the record set, and overwrites what
    // showEntry has just filled in. If access 907 is refused, the dialog stays on the entry
    // already shown.
    if (Parametro[1].toInt() == 1)
        onNovo(false);
}

// Defined here because the header only forward-declares RecordSet, and unique_ptr needs the
// complete type to delete it.
Vet_Historico::~Vet_Historico() = default;

void Vet_Historico::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makePetHeader(this, &m_petHeader));

    auto* when = new QHBoxLayout;
    when->addWidget(makeLabel(this, QStringLiteral("Data do Registro:")));
    m_date = makeLabel(this, QString(), QStringLiteral("lbl_DATA"));
    m_date->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_date->setMinimumWidth(100);
    m_date->setToolTip(QStringLiteral("Clique 2X para escolher a data"));
    // QLabel has no double-click signal, so eventFilter watches the label for one.
    m_date->installEventFilter(this);
    when->addWidget(m_date);
    when->addWidget(makeLabel(this, QStringLiteral("Hora:")));
    m_hour = makeLabel(this, QString(), QStringLiteral("lbl_HORA"));
    m_hour->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_hour->setMinimumWidth(80);
    when->addWidget(m_hour);
    when->addStretch();
    layout->addLayout(when);

    m_calendar = makeClinicCalendar(this, QStringLiteral("MonthView1"));
    m_calendar->hide();
    // clicked answers the mouse, activated answers Enter or a double click. A double click can
    // reach pickDate more than once, which just sets the same day again.
    connect(m_calendar, &QCalendarWidget::clicked, this, &Vet_Historico::pickDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &Vet_Historico::pickDate);
    layout->addWidget(m_calendar);

    m_text = makeLinesBox(this, QStringLiteral("txt_MEMO"));
    m_text->setMinimumSize(620, 260);
    layout->addWidget(m_text);

    auto* buttons = new QHBoxLayout;
    // Each row carries the address of the member that receives its button, so the loop must have
    // run before setWriting touches those pointers.
    const struct {
        const char* name;
        const char* caption;
        QPushButton** into;
        void (Vet_Historico::*action)();
    } specs[] = {
        {"cmd_NOVO", "Novo", &m_novo, nullptr},
        {"cmd_ALTERAR", "Alterar", &m_alterar, &Vet_Historico::onAlterar},
        {"cmd_SALVAR", "Salvar", &m_salvar, &Vet_Historico::onSalvar},
        {"cmd_APAGAR", "Apagar", &m_apagar, &Vet_Historico::onApagar},
        {"cmd_ANTERIOR", "Anterior", &m_anterior, &Vet_Historico::onAnterior},
        {"cmd_PROXIMO", "Próximo", &m_proximo, &Vet_Historico::onProximo},
    };
    for (const auto& s : specs) {
        *s.into = makeButton(this, QString::fromLatin1(s.name), QString::fromUtf8(s.caption));
        if (s.action)
            connect(*s.into, &QPushButton::clicked, this, s.action);
        buttons->addWidget(*s.into);
    }
    // Connected apart from the table because clicked carries a bool: bound directly, its false
    // would arrive as focusText and the text box would not get the focus. The lambda lets the
    // default true apply.
    connect(m_novo, &QPushButton::clicked, this, [this] { onNovo(); });
    QPushButton* sair = makeButton(this, QStringLiteral("cmd_SAIR"), QStringLiteral("Sair"));
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(sair);
    layout->addLayout(buttons);
}

bool Vet_Historico::hasCurrent() const { return m_entries->hasCurrent(); }

void Vet_Historico::showPet() { showPetHeader(m_petHeader, m_pet); }

void Vet_Historico::showEntry()
{
    const bool current = hasCurrent();
    m_date->setText(current ? clinicDay(m_entries->value(QStringLiteral("DATA"))) : QString());
    m_hour->setText(current ? m_entries->value(QStringLiteral("HORA")).toString() : QString());
    m_text->setPlainText(current ? m_entries->value(QStringLiteral("MEMO")).toString() : QString());
}

// Keeps the flag and the controls in step: Salvar and an editable text while writing, the other
// listed buttons while browsing. Blocking the moves and the deletion keeps the pending row from
// being left halfway. Ending the writing enables both browse buttons again, and the next press
// finds the ends of the list anew.
void Vet_Historico::setWriting(bool writing)
{
    m_writing = writing;
    for (QPushButton* b : {m_novo, m_apagar, m_anterior, m_proximo, m_alterar})
        b->setEnabled(!writing);
    m_salvar->setEnabled(writing);
    m_text->setReadOnly(!writing);
    if (!writing)
        m_calendar->hide();
}

// ---- the buttons --------------------------------------------------------------------------------

void Vet_Historico::onNovo(bool focusText)
{
    if (!askAccess(907, this))
        return;
    m_entries->addNew();
    setWriting(true);
    // Until saving, the label is where the new entry's day lives, and pickDate may replace it. The
    // hour stays blank because onSalvar stamps it at the moment of storing.
    m_date->setText(Hoje().toString(kDayForm));
    m_hour->clear();
    m_text->clear();
    if (focusText)
        m_text->setFocus();
}

void Vet_Historico::onAlterar()
{
    if (!hasCurrent())
        return;
    if (!askAccess(908, this))
        return;
    m_entries->edit();
    setWriting(true);
    m_text->setFocus();
}

// An empty text is never stored; a change keeps the day and hour it was first saved with.
void Vet_Historico::onSalvar()
{
    const QString text = m_text->toPlainText();
    if (text.isEmpty()) {
        m_entries->cancelUpdate();
    } else {
        const bool adding = m_entries->editMode() == RecordSet::EditMode::AddNew;
        m_entries->setValue(QStringLiteral("MEMO"), text);
        m_entries->setValue(QStringLiteral("PET_CODIGO"), m_pet);
        if (adding) {
            // The day is read back from the label and falls back to today if it doesn't parse. A
            // label of 07/03/2024 is stored as 2024-03-07; in that form, as with the zero-padded
            // hour, text order is also time order, which the record set's sorting can rely on.
            QDate day = QDate::fromString(m_date->text(), kDayForm);
            if (!day.isValid())
                day = Hoje();
            m_entries->setValue(QStringLiteral("DATA"), day.toString(Qt::ISODate));
            m_entries->setValue(QStringLiteral("HORA"), Agora().toString(QStringLiteral("HH:mm:ss")));
        }
        m_entries->setValue(QStringLiteral("ORIGEM"), 1);
        m_entries->setValue(QStringLiteral("USUARIO"), Acesso[3].toString());
        writeRowOrTell([this] { m_entries->update(); }, kHistoricoTitulo);
    }
    // Gives showEntry a row to display when ending the pending one left none current. With no
    // entries at all there is still none, and the fields go blank.
    if (!hasCurrent())
        m_entries->moveLast();
    setWriting(false);
    showEntry();
}

void Vet_Historico::onApagar()
{
    if (!hasCurrent())
        return;
    if (!askAccess(909, this))
        return;
    if (MsgBox(QStringLiteral("CONFIRMA EXCLUSÃO DO REGISTRO\n"), vbQuestion | vbYesNo, kHistoricoTitulo) != vbYes)
        return;
    writeRowOrTell([this] { m_entries->deleteCurrent(); }, kHistoricoTitulo);
    // After a deletion the view goes to the last entry in the list's order, not to a neighbour of
    // the deleted one.
    m_entries->moveLast();
    showEntry();
}

// The end is noticed by stepping past it. From the second entry, one press shows the first and
// leaves the button enabled; the next press runs into BOF, returns to the first entry and disables
// the button. onProximo mirrors this at EOF, and each of the two enables the other's button.
void Vet_Historico::onAnterior()
{
    if (!hasCurrent())
        return;
    m_entries->movePrevious();
    if (m_entries->isBOF()) {
        m_entries->moveFirst();
        m_anterior->setEnabled(false);
    }
    m_proximo->setEnabled(true);
    showEntry();
}

void Vet_Historico::onProximo()
{
    if (!hasCurrent())
        return;
    m_entries->moveNext();
    if (m_entries->isEOF()) {
        m_entries->moveLast();
        m_proximo->setEnabled(false);
    }
    m_anterior->setEnabled(true);
    showEntry();
}

void Vet_Historico::pickDate()
{
    m_date->setText(m_calendar->selectedDate().toString(kDayForm));
    m_calendar->hide();
}

bool Vet_Historico::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar opens only while writing; a double click when browsing goes on to the default
    // handling.
    if (watched == m_date && event->type() == QEvent::MouseButtonDblClick && m_writing) {
        m_calendar->show();
        m_calendar->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// "Sair", Esc and the close box: an entry being written with a text is offered for saving first.
void Vet_Historico::closeEvent(QCloseEvent* event)
{
    if (m_writing && !m_text->toPlainText().isEmpty()
        && MsgBox(QStringLiteral("Deseja salvar o novo Registro?"), vbQuestion | vbYesNo, QStringLiteral("Sair")) == vbYes)
        onSalvar();
    // onSalvar has already cleared m_writing if it ran, so this cancels the pending row just when
    // the offer was declined or the text was empty.
    if (m_writing)
        m_entries->cancelUpdate();
    QDialog::closeEvent(event);
}

} // namespace faunora
