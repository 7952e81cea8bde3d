/*
 * Shows and edits one clinic member at a time, with a side panel for the member's rights. The
 * boxes are filled from the current row of m_members by showMember and go back to it only in
 * onSalvar; m_modes switches fields and buttons between rest and editing. Moving, cancelling and
 * closing go through dropPending, so a half-typed member is not carried over to another row. The
 * rights take their own path: onAcessos loads them and locks the buttons, and onSalvarAcessos or
 * onCancelarAcessos ends that state. Changes made on another computer are noticed at saving,
 * deleting or opening the rights, and the members are then shown as they stand.
 */
#include "clinic/ClinicWidgets.h"
#include "clinic/Vet_Cadastro.h"

#include "clinic/ClinicLogin.h"
#include "clinic/VetRegister.h"
#include "clinic/ClinicFiles.h"
#include "core/screens/RecordMoves.h"
#include "core/screens/ScreenParts.h"
#include "core/screens/TwoModeEditing.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

namespace {

// One box of the register: its column in CADASTRO_VET, its caption and the limit given to makeBox.
// The password box is made by makePasswordBox, which gets no limit from here.
struct VetField {
    const char* column;
    const char* label;
    int limit;
};
// txt_VET(0) to txt_VET(10), in this order.
const VetField kFields[] = {
    {"CODIGO", "CÓDIGO", 0},   {"NOME", "NOME", 0},        {"SENHA", "SENHA", kVetPasswordLimit},
    {"ATIVO", "ATIVO", 1},     {"APELIDO", "APELIDO", kVetNicknameLimit}, {"CRMV", "CRMV", 18},
    {"DATA_CADASTRO", "DATA CADASTRO", 0}, {"FONE", "TELEFONE", 10}, {"CELULAR", "CELULAR", 10},
    {"EMAIL", "EMAIL", 100},   {"MSN", "MSN", 100},
};
// Positions in kFields, which are also the keys of m_boxes; a row inserted or moved in the table
// must be followed here.
constexpr int kCode = 0, kName = 1, kPassword = 2, kActive = 3, kDate = 6;

const QString kTitle = QStringLiteral("Cadastro de Veterinario");
// The window is 7200 twips wide with the rights panel hidden, 10200 with it shown.
constexpr int kNarrow = twips(7200), kWide = twips(10200);

} // namespace

// The order matters: setEditing needs the modes made by buildControls, and showMember needs both
// the boxes and the opened record set.
Vet_Cadastro::Vet_Cadastro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Vet_Cadastro"));
    setWindowTitle(QStringLiteral("Cadastro Vet"));
    buildControls();
    m_members = std::make_unique<RecordSet>(kClinicRecords, QStringLiteral("CADASTRO_VET"));
    setEditing(false);
    showMember();
    closeOnEscape(this);
}

// Defined here, where RecordSet is a complete type: the header only declares it, and unique_ptr
// must be able to delete it.
Vet_Cadastro::~Vet_Cadastro() = default;

void Vet_Cadastro::buildControls()
{
    m_modes = new TwoModeEditing(this);
    auto* record = new QWidget(this);
    record->setFixedWidth(kNarrow - 20);
    auto* column = new QVBoxLayout(record);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* heading = makeLabel(record, QStringLiteral("CADASTRO DE VETERINARIOS E PLANTONISTAS"), QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 11; ++i) {
        const QString name = QStringLiteral("txt_VET(%1)").arg(i);
        QLineEdit* box = i == kPassword ? makePasswordBox(record, name) : makeBox(record, name, kFields[i].limit);
        selectAllOnFocus(box);
        // The code and the date are not for typing: onNovo fills them in for a new member.
        m_modes->addField(box, i != kCode && i != kDate);
        m_boxes.insert(i, box);
        grid->addWidget(makeLabel(record, QString::fromUtf8(kFields[i].label)), i, 0);
        grid->addWidget(box, i, 1);
    }
    column->addLayout(grid);

    using B = ScreenButton<Vet_Cadastro>;
    // The order of this list is relied on below: the first seven buttons are laid out four to a
    // row, and positions 7 to 10 must be first, previous, next and last for RecordMoves.
    const QList<QPushButton*> made = makeButtons<Vet_Cadastro>(
        this, m_modes,
        {B{"cmdNOVO", "&NOVO", &Vet_Cadastro::onNovo, ButtonMode::Rest},
         B{"cmdEDITAR", "&EDITAR", &Vet_Cadastro::onEditar, ButtonMode::Rest},
         B{"cmdSALVAR", "&SALVAR", &Vet_Cadastro::onSalvar, ButtonMode::Editing},
         B{"cmdAPAGAR", "&APAGAR", &Vet_Cadastro::onApagar, ButtonMode::Rest},
         B{"cmdCANCELAR", "&CANCELAR", &Vet_Cadastro::onCancelar, ButtonMode::Editing},
         B{"cmdPESQNome", "por NO&ME", &Vet_Cadastro::onPorNome, ButtonMode::Rest},
         B{"cmdACESSOS", "ACESS&OS", &Vet_Cadastro::onAcessos, ButtonMode::Rest},
         B{"cmdFIRST", "<<", &Vet_Cadastro::onFirst, ButtonMode::Always},
         B{"cmdPREVIOUS", "<", &Vet_Cadastro::onPrevious, ButtonMode::Always},
         B{"cmdNEXT", ">", &Vet_Cadastro::onNext, ButtonMode::Always},
         B{"cmdLAST", ">>", &Vet_Cadastro::onLast, ButtonMode::Always}});
    auto* buttons = new QGridLayout;
    int i = 0;
    for (QPushButton* b : made) {
        m_buttons.insert(b->objectName(), b);
        const bool move = i >= 7;
        // Button 5 goes to row 1, column 1 (5 / 4 and 5 % 4); button 8, a move button, goes to row
        // 2, column 1 (8 - 7).
        buttons->addWidget(b, move ? 2 : i / 4, move ? i - 7 : i % 4);
        ++i;
    }
    m_moves = RecordMoves(made[7], made[8], made[9], made[10]);
    column->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(record, 0, Qt::AlignTop);
    layout->addWidget(buildRightsPanel(), 0, Qt::AlignTop);
    layout->addStretch();
    // The rights panel is already hidden, so it adds nothing to this height; onAcessos later
    // changes the width alone.
    setFixedSize(kNarrow, sizeHint().height());
}

// Builds the panel hidden, in the width that kWide adds to kNarrow. Flag n has its box at
// m_checks[n - 1], the same shift as in ClinicRights.
QGroupBox* Vet_Cadastro::buildRightsPanel()
{
    m_rights = new QGroupBox(QStringLiteral("Acessos"), this);
    m_rights->setObjectName(QStringLiteral("Frame1"));
    m_rights->setFixedWidth(kWide - kNarrow - 20);
    auto* column = new QVBoxLayout(m_rights);
    for (int n = 1; n <= kClinicRightCount; ++n) {
        m_checks[n - 1] = new QCheckBox(clinicRightLabel(n), m_rights);
        m_checks[n - 1]->setObjectName(QStringLiteral("CHK(%1)").arg(n));
        column->addWidget(m_checks[n - 1]);
    }
    auto* row = new QHBoxLayout;
    QPushButton* save = makeButton(m_rights, QStringLiteral("cmdSALVAR_ACESSOS"), QStringLiteral("SALVAR"));
    QPushButton* cancel = makeButton(m_rights, QStringLiteral("cmdCANCELAR_ACESSOS"), QStringLiteral("CANCELAR"));
    connect(save, &QPushButton::clicked, this, &Vet_Cadastro::onSalvarAcessos);
    connect(cancel, &QPushButton::clicked, this, &Vet_Cadastro::onCancelarAcessos);
    row->addWidget(save);
    row->addWidget(cancel);
    column->addLayout(row);
    m_rights->hide();
    return m_rights;
}

// ---- the shown member ---------------------------------------------------------------------------

bool Vet_Cadastro::hasCurrent() const { return m_members->hasCurrent(); }

// Read from the box, not from the record, so during "new" it is the provisional code shown by
// onNovo. Empty text fails the conversion and gives -1.
int Vet_Cadastro::shownCode() const
{
    bool ok = false;
    const int code = m_boxes.value(kCode)->text().toInt(&ok);
    return ok ? code : -1;
}

// Asked relative to this dialog, so the answer is right even while the dialog itself is not on
// screen.
bool Vet_Cadastro::rightsShown() const { return m_rights->isVisibleTo(this); }

// The password is never shown: its box stays empty.
void Vet_Cadastro::showMember()
{
    // Without a current member every box is emptied, which also makes shownCode return -1.
    const bool current = hasCurrent();
    for (int i = 0; i < 11; ++i)
        m_boxes.value(i)->setText(current && i != kPassword ? m_members->value(QString::fromLatin1(kFields[i].column)).toString()
                                                            : QString());
}

void Vet_Cadastro::setEditing(bool editing) { m_modes->setEditing(editing); }

// Moving or closing while a member is new or edited drops what was typed.
void Vet_Cadastro::dropPending()
{
    // With nothing pending the modes are left alone, so the buttons keep the state they have.
    if (m_members->editMode() == RecordSet::EditMode::None)
        return;
    m_members->cancelUpdate();
    setEditing(false);
}

void Vet_Cadastro::closeEvent(QCloseEvent* event)
{
    dropPending();
    QDialog::closeEvent(event);
}

// ---- new, edit, save, cancel, delete --------------------------------------------------------------

void Vet_Cadastro::onNovo()
{
    if (!askAccess(913, this))
        return;
    // For display only: with 12 as the highest code the box shows 13, but onSalvar does not write
    // it.
    const int code = nextVetCode();
    m_members->addNew();
    setEditing(true);
    // The boxes still hold the member shown before, so they are emptied before the defaults go in.
    for (QLineEdit* box : std::as_const(m_boxes))
        box->clear();
    m_boxes.value(kActive)->setText(QStringLiteral("S"));
    m_boxes.value(kDate)->setText(Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    m_boxes.value(kCode)->setText(QString::number(code));
    m_boxes.value(kName)->setFocus();
}

void Vet_Cadastro::onEditar()
{
    if (!hasCurrent())
        return;
    if (!askAccess(915, this))
        return;
    m_members->edit();
    m_boxes.value(kPassword)->clear();
    setEditing(true);
    m_boxes.value(kName)->setFocus();
}

// Checks the password before touching the record, copies the boxes into it, then lets
// saveMemberClaimingPassword write member and password together. A password in use leaves the
// editing mode on so that another can be typed; the other outcomes end it.
void Vet_Cadastro::onSalvar()
{
    const bool adding = m_members->editMode() == RecordSet::EditMode::AddNew;
    // A new member has no code until the save: the code shown at "new" may have gone to another
    // computer meanwhile, so the file gives it inside the insert.
    const int code = adding ? -1 : m_boxes.value(kCode)->text().toInt();
    const QString typed = m_boxes.value(kPassword)->text();
    const QString hash = clinicPasswordHash(typed);
    // For a new member the code is -1, so no existing member is exempted from the comparison; an
    // edited member may type the present password again.
    if (!typed.isEmpty() && passwordHashInUse(hash, code)) {
        MsgBox(vetPasswordInUseText(), vbExclamation, kTitle);
        m_boxes.value(kPassword)->setFocus();
        return;
    }
    for (int i = 0; i < 11; ++i) {
        // The password goes in by the claim below, and the code is either given by the file or
        // already the member's own.
        if (i == kPassword || i == kCode)
            continue;
        m_members->setValue(QString::fromLatin1(kFields[i].column), m_boxes.value(i)->text());
    }
    // An empty box keeps the stored password; a typed one is claimed with the save, which holds
    // against another computer saving it since the look above.
    if (adding)
        m_members->setValue(QStringLiteral("SENHA"), QVariant());
    // The empty string stands for "nothing typed"; the hash worked out above from an empty box
    // must not be passed on, or it would replace the stored password.
    switch (saveMemberClaimingPassword(*m_members, kClinicMembers, typed.isEmpty() ? QString() : hash)) {
    case MemberSave::Saved:
        break;
    case MemberSave::PasswordInUse:
        MsgBox(vetPasswordInUseText(), vbExclamation, kTitle);
        m_boxes.value(kPassword)->setFocus();
        return;
    case MemberSave::MemberGone:
        tellMemberChanged();
        break;
    }
    setEditing(false);
    // The save can leave the record set past its last row; the first member is shown then.
    if (m_members->isEOF())
        m_members->moveFirst();
    showMember();
}

void Vet_Cadastro::onCancelar()
{
    // Giving up a new member may leave no current row, hence the move to the first one.
    dropPending();
    if (!hasCurrent())
        m_members->moveFirst();
    showMember();
}

void Vet_Cadastro::onApagar()
{
    if (!hasCurrent())
        return;
    if (!askAccess(914, this))
        return;
    if (MsgBox(QStringLiteral("CONFIRMA EXCLUSÃO DO REGISTRO"), vbYesNo | vbQuestion, QStringLiteral("EXCLUSÃO")) != vbYes)
        return;
    try {
        // When RowChanged is thrown the move below is skipped, so the register stays where the
        // fresh reading left it if there is still a member there.
        deleteVetMember(*m_members);
        m_members->moveFirst();
    } catch (const RowChanged&) {
        tellMemberChanged(); // nothing deleted; the members were read again
    }
    // Reached by both outcomes; in an empty register there is still no current member and
    // showMember clears the boxes.
    if (!hasCurrent())
        m_members->moveFirst();
    showMember();
}

// The member shown was changed, deleted or replaced by another under the same code on another
// computer since it was read: the register shows the members as they stand.
void Vet_Cadastro::tellMemberChanged()
{
    MsgBox(QStringLiteral("Este membro acabou de ser alterado ou excluído em outro computador. Nada foi gravado."),
           vbExclamation, kTitle);
}

// For callers whose record set is still the old reading: it is refreshed before the message, so
// the boxes then show the present rows. onSalvar and onApagar call tellMemberChanged alone.
void Vet_Cadastro::reloadChangedMember()
{
    m_members->refresh();
    if (!hasCurrent())
        m_members->moveFirst();
    tellMemberChanged();
    showMember();
}

// ---- rights -------------------------------------------------------------------------------------

void Vet_Cadastro::onAcessos()
{
    if (!hasCurrent())
        return;
    if (!askAccess(916, this))
        return;
    // Checked before the rights are loaded by code: a code given to another member meanwhile would
    // bring up that member's rights.
    if (!m_members->currentAsRead()) {
        reloadChangedMember();
        return;
    }
    const int code = shownCode();
    std::optional<ClinicRights> rights = loadClinicRights(code);
    if (!rights) {
        // saveClinicRights only updates, so the row must exist before the panel is saved; the new
        // row and the boxes both start with every flag off.
        ensureClinicRightsRow(code);
        rights = ClinicRights{};
    }
    for (int n = 0; n < kClinicRightCount; ++n)
        m_checks[n]->setChecked((*rights)[size_t(n)]);
    // With the buttons off the current member cannot be changed from them while the panel is open;
    // onSalvarAcessos saves the ticks to whichever member is current.
    for (QPushButton* b : std::as_const(m_buttons))
        b->setEnabled(false);
    setFixedWidth(kWide);
    m_rights->show();
    m_checks[0]->setFocus();
}

void Vet_Cadastro::onSalvarAcessos()
{
    ClinicRights rights{};
    for (int n = 0; n < kClinicRightCount; ++n)
        rights[size_t(n)] = m_checks[n]->isChecked();
    // Without a rights row the panel stays open with its ticks, and CANCELAR leaves it. A changed
    // member closes the panel first, since its ticks belong to the earlier reading.
    switch (saveRightsOfMember(*m_members, rights)) {
    case RightsSave::Saved:
        onCancelarAcessos();
        return;
    case RightsSave::NoRightsRow:
        MsgBox(QStringLiteral("Os acessos não foram gravados: este membro não está mais cadastrado."), vbCritical, kTitle);
        return;
    case RightsSave::MemberChanged:
        onCancelarAcessos();
        reloadChangedMember();
        return;
    }
}

// Closes the panel after a save as well as after a cancel, undoing what onAcessos did to the
// window and buttons.
void Vet_Cadastro::onCancelarAcessos()
{
    m_rights->hide();
    setFixedWidth(kNarrow);
    setEditing(false);
    // onAcessos switched the move buttons off with the rest, so both directions are opened again.
    m_moves.enable(true, true);
}

// ---- navigation ---------------------------------------------------------------------------------

// Moving drops a pending new or edited member.
void Vet_Cadastro::onFirst()
{
    // The pending edit must go before the record set moves; the boxes are refilled only when the
    // move reports success.
    dropPending();
    if (m_moves.toFirst(*m_members))
        showMember();
}

void Vet_Cadastro::onLast()
{
    dropPending();
    if (m_moves.toLast(*m_members))
        showMember();
}

void Vet_Cadastro::onNext() { step(true); }
void Vet_Cadastro::onPrevious() { step(false); }

// Common to next and previous. The member is shown before the end message, so the boxes are
// already up to date while the message waits.
void Vet_Cadastro::step(bool forward)
{
    dropPending();
    bool pastEnd = false;
    if (!m_moves.step(*m_members, forward, &pastEnd))
        return;
    showMember();
    if (pastEnd)
        MsgBox(QStringLiteral("Ultimo Registro"), vbInformation, kTitle);
}

} // namespace faunora
