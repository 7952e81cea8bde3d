/*
 * Runs the staff register: m_list walks the members one at a time, and the form copies the current
 * one into numbered boxes and back. The box number links the parts, as m_boxes gives its widget
 * and staffFields() its column. onNovo and onEditar open a pending record and unlock the fields
 * through m_modes; onSalvar or onCancelar ends it. Moves, searches and list changes reposition or
 * replace m_list, then call showMember to refill the boxes. The controls must be built before the
 * first list is shown, since showMember and setEditing write to them.
 */
#include "core/staff/Func_Cadastro.h"
#include "core/staff/StaffFile.h"

#include "core/ProcessContext.h"
#include "core/screens/RecordMoves.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/StaffRules.h"
#include "core/screens/TwoModeEditing.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"
#include "platform/ScreenRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

namespace {

const QString kTable = QStringLiteral("FUNCIONARIOS");
const QString kTitle = QStringLiteral("Cadastro de Funcionario");
// Of the statuses in kStatusHelp, this takes T, F, A and S. D and P, for members who were
// dismissed or resigned, are left out.
const QString kCurrentStaff = QStringLiteral("STATUS IN ('T','F','A','S')");
const QString kByName = QStringLiteral("NOME_FUNC");

// Text boxes and check boxes are numbered separately: txtFields(28) is kHiddenBox, while
// chkFields(28) is m_registrado. Only text boxes are in m_boxes.
constexpr int kCodeBox = 0, kNameBox = 1, kPasswordBox = 27, kHiddenBox = 28, kConfirmBox = 99;
constexpr int kStatusBox = 26, kStoreBox = 29, kRegisteredBox = 30, kContract1Box = 32, kContract2Box = 33;

const QColor kHelpColour(255, 255, 192);

const char* const kStatusHelp = "T - Trabalhando\nA - Afastamento Medico\nF - Ferias\nD - Demitido\n"
                                "P - Pediu Demissão\nS - Suspenso";
const char* const kStoreHelp = "1 Cas Cata\n2 Ipezal\n3 Alameda Real\n4 Figueiral\n5 Serrana\n6 Girassol\n"
                               "7 Bosquinho\n8 JdMirante\n9 Velmora\n0 Cerrado\n10 Tarvina\n11 FnAlameda\n"
                               "12 Pomarina\n13 Lavanda";

struct BoxLabel {
    int box;
    const char* label;
};
// Main column, top to bottom (the order Enter and Tab follow).
const BoxLabel kMainBoxes[] = {
    {0, "CODIGO:"},        {1, "NOME COMPLETO:"},      {2, "RG:"},
    {25, "DATA EXPEDICAO RG:"}, {3, "CPF:"},           {4, "ENDERECO:"},
    {5, "BAIRRO:"},        {6, "CIDADE:"},             {7, "FONE:"},
    {8, "CELULAR:"},       {9, "FUNCAO:"},             {26, "STATUS:"},
    {27, "SENHA:"},        {99, "CONFIRME A SENHA:"},  {29, "LOJA REGISTRADA:"},
    {31, "PRIMEIRO DIA:"}, {30, "DATA DO REGISTRO:"},  {32, "1 CONTRATO EXP."},
    {33, "2 CONTRATO EXP"}, {34, "CHAVE ANTECEDENTES CRIMINAIS "},
    {42, "INTERVALO REFEIÇÃO NUMERO 1 (PARA 1HORA), NUMERO 2 (PARA 2 HORAS)"},
};
const BoxLabel kPlanBoxes[] = {
    {36, "QUANTIDADE DE DEPENDENTES:"},
    {37, "VALOR DA PARTICIPAÇÃO NO  CONVENIO:"},
    {38, "VALOR DA PARTICIPAÇÃO DOS DEPENDENTES"},
    {39, "STATUS DO CONVENIO"},
};
const BoxLabel kSalaryBoxes[] = {
    {40, "CARGO REAL"},       {41, "VALOR DO TRANSPORTE (DIARIO)"}, {43, "SALARIO REGISTRADO"},
    {44, "SALARIO REAL"},     {45, "GRATIFICACAO 1"},               {46, "OBS GRATIFICACAO 1"},
    {47, "GRATIFICACAO 2"},   {48, "OBS GRATIFICACAO 2"},           {49, "GRATIFICACAO 3"},
    {50, "OBS GRATIFICACAO 3"},
};
const char* const kWeekdays[] = {"SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO"};

QString boxName(int box) { return QStringLiteral("txtFields(%1)").arg(box); }

// A long caption wraps within its column, so the boxes beside it keep room for what they show.
QLabel* fieldLabel(QWidget* parent, const QString& text)
{
    QLabel* label = makeLabel(parent, text);
    // A caption may take about 30 average characters on one line: at 7 pixels each, those wider
    // than 210 pixels are wrapped.
    const int width = label->fontMetrics().averageCharWidth() * 30;
    if (label->sizeHint().width() <= width)
        return label;
    // Wrapping must be on before heightForWidth is asked, which otherwise measures a single line.
    label->setWordWrap(true);
    label->setFixedWidth(width);
    label->setMinimumHeight(label->heightForWidth(width)); // all its lines, whatever the row's boxes need
    return label;
}

} // namespace

Func_Cadastro::Func_Cadastro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Func_Cadastro"));
    setWindowTitle(QStringLiteral("CADASTRO DE FUNCIONÁRIO"));
    // The order matters: the controls come first, then the list, then the rest mode and the first
    // member. Opening the list does not fill the boxes by itself.
    buildControls();
    // Room for every field and its caption on a 1366x768 screen.
    resize(twips(16500), twips(10500));
    // The store's current staff by name.
    openList(kCurrentStaff + QStringLiteral(" AND LOJA_REGISTRO = ?"), kByName, {QString::number(numLoja)});
    setEditing(false);
    showMember();
}

// Defined here, where RecordSet is a complete type, as the unique_ptr needs to delete it.
Func_Cadastro::~Func_Cadastro() = default;

// ---- building ---------------------------------------------------------------------------------

QWidget* Func_Cadastro::addBox(QGridLayout* grid, int box, const QString& label, int row, int col, QWidget* parent)
{
    // The field's description chooses the widget: a kind of Lines gives a plain-text box, the two
    // password numbers a masked box, and the rest a line edit. A number without a description gets
    // a limit of 0.
    const StaffField* field = staffField(box);
    QWidget* widget = nullptr;
    if (field && field->kind == FieldKind::Lines) {
        auto* text = new QPlainTextEdit(parent);
        text->setObjectName(boxName(box));
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Otherwise Tab would write a tab character into the text instead of leaving the box.
        text->setTabChangesFocus(true);
        setTypingLimit(text, field->limit);
        widget = text;
    } else if (box == kPasswordBox || box == kConfirmBox) {
        widget = makePasswordBox(parent, boxName(box));
    } else {
        widget = makeBox(parent, boxName(box), field ? field->limit : 0);
    }
    if (!label.isEmpty())
        grid->addWidget(fieldLabel(parent, label), row, col);
    // The box goes one column to the right of its caption. buildSchedule has no captions here and
    // passes column -1, which puts the box in column 0.
    grid->addWidget(widget, row, col + 1);
    // A number may be used for one text box only: a second insert would replace the first widget,
    // which would then no longer be filled or read.
    m_boxes.insert(box, widget);
    // Box 0 (the code) and box 28 are never unlocked.
    m_modes->addField(widget, box != kCodeBox && box != kHiddenBox);
    return widget;
}

void Func_Cadastro::buildSchedule(QGridLayout* grid, int row)
{
    grid->addWidget(makeLabel(this, QStringLiteral("HORARIO DE ENTRADA:")), row + 1, 0);
    grid->addWidget(makeLabel(this, QStringLiteral("HORARIO DE SAIDA:")), row + 2, 0);
    for (int day = 0; day < 7; ++day) {
        grid->addWidget(makeLabel(this, QString::fromUtf8(kWeekdays[day])), row, 1 + day);
        auto* dayGrid = new QGridLayout;
        // Entry times are boxes 11 to 17 and exit times 18 to 24, both from Monday on: Wednesday
        // is day 2, so its boxes are 13 and 20. The pair is created together, so the focus passes
        // from a day's entry to its exit before the next day.
        addBox(dayGrid, 11 + day, QString(), 0, -1, this);
        addBox(dayGrid, 18 + day, QString(), 1, -1, this);
        // Spans two rows, so that the pair stands beside the entry and exit captions in column 0.
        grid->addLayout(dayGrid, row + 1, 1 + day, 2, 1);
    }
}

void Func_Cadastro::buildHelpBoxes()
{
    auto makeHelp = [this](const QString& name, const char* text) {
        auto* help = new QPlainTextEdit(QString::fromUtf8(text), this);
        help->setObjectName(name);
        help->setReadOnly(true);
        // The help appears while another box has the focus; without this, a click on it would take
        // the focus away, and Tab and Enter would stop at it.
        help->setFocusPolicy(Qt::NoFocus);
        QPalette p = help->palette();
        p.setColor(QPalette::Base, kHelpColour);
        help->setPalette(p);
        help->hide();
        return help;
    };
    m_helpStatus = makeHelp(QStringLiteral("txtSTATUS"), kStatusHelp);
    m_helpLojas = makeHelp(QStringLiteral("txtLOJAS"), kStoreHelp);
}

QCheckBox* Func_Cadastro::addCheck(QGridLayout* grid, int box, const QString& label, int row)
{
    auto* check = new QCheckBox(label, this);
    check->setObjectName(QStringLiteral("chkFields(%1)").arg(box));
    // m_modes disables the check box at rest. It is not put into m_boxes, so showMember,
    // clearBoxes and onSalvar each handle the two check boxes by name.
    m_modes->addField(check);
    grid->addWidget(check, row, 0, 1, 2);
    return check;
}

// The health plan: the two yes/no columns and the plan's boxes.
QGridLayout* Func_Cadastro::buildPlan()
{
    auto* plan = new QGridLayout;
    m_registrado = addCheck(plan, 28, QStringLiteral("REGISTRADO:"), 0);
    m_convenio = addCheck(plan, 35, QStringLiteral("PARTICIPA DO CONVENIO:"), 1);
    int row = 2;
    for (const BoxLabel& b : kPlanBoxes)
        addBox(plan, b.box, QString::fromUtf8(b.label), row++, 0, this);
    plan->setColumnStretch(1, 1);
    return plan;
}

// Kept hidden, as the store screens always had them: salary, weekly hours and the salary block.
void Func_Cadastro::buildHiddenBoxes(QVBoxLayout* column)
{
    auto* hidden = new QGridLayout;
    addBox(hidden, 10, QStringLiteral("SALARIO:"), 0, 0, this);
    addBox(hidden, kHiddenBox, QStringLiteral("CARGA HORÁRIA SEMANAL"), 1, 0, this);
    // Hides captions and boxes alike. The grid holds widgets only, so widget() is not null here; a
    // nested layout added to it would break that. The hidden boxes remain in m_boxes and can still
    // be filled and read.
    for (int i = 0; i < hidden->count(); ++i)
        hidden->itemAt(i)->widget()->hide();
    column->addLayout(hidden);
    m_salaryBlock = new QGroupBox(QStringLiteral("SALARIO"), this);
    m_salaryBlock->setObjectName(QStringLiteral("Frame1"));
    auto* salary = new QGridLayout(m_salaryBlock);
    int row = 0;
    // These boxes are children of the group box, so hiding or showing the frame in onSalario
    // covers them all.
    for (const BoxLabel& b : kSalaryBoxes)
        addBox(salary, b.box, QString::fromUtf8(b.label), row++, 0, m_salaryBlock);
    salary->setColumnStretch(1, 1);
    m_salaryBlock->hide();
    column->addWidget(m_salaryBlock);
}

QGridLayout* Func_Cadastro::buildButtons()
{
    auto* buttons = new QGridLayout;
    using B = ScreenButton<Func_Cadastro>;
    // Buttons marked Always are not registered with m_modes, so they stay enabled during editing
    // and their handlers must cope with a pending record, as onAcessos does.
    const QList<QPushButton*> made = makeButtons<Func_Cadastro>(
        this, m_modes,
        {B{"cmdNOVO", "&NOVO", &Func_Cadastro::onNovo, ButtonMode::Rest},
         B{"cmdEDITAR", "&EDITAR", &Func_Cadastro::onEditar, ButtonMode::Rest},
         B{"cmdSALVAR", "&SALVAR", &Func_Cadastro::onSalvar, ButtonMode::Editing},
         B{"cmdCANCELAR", "&CANCELAR", &Func_Cadastro::onCancelar, ButtonMode::Editing},
         B{"cmdAPAGAR", "&APAGAR", &Func_Cadastro::onApagar, ButtonMode::Rest},
         B{"cmdPESQNome", "por NO&ME", &Func_Cadastro::onPesqNome, ButtonMode::Rest},
         B{"cmdPESQCod", "por CO&D", &Func_Cadastro::onPesqCod, ButtonMode::Rest},
         B{"Command1", "ACESS&OS", &Func_Cadastro::onAcessos, ButtonMode::Always},
         B{"cmdFIRST", "<<", &Func_Cadastro::onFirst, ButtonMode::Rest},
         B{"cmdPREVIOUS", "<", &Func_Cadastro::onPrevious, ButtonMode::Rest},
         B{"cmdNEXT", ">", &Func_Cadastro::onNext, ButtonMode::Rest},
         B{"cmdLAST", ">>", &Func_Cadastro::onLast, ButtonMode::Rest},
         B{"cmd_ponto", "LANÇAR C.PONTO", &Func_Cadastro::onPonto, ButtonMode::Always},
         B{"CMD_OCORRENCIA", "LANÇAR OCORRENCIA", &Func_Cadastro::onOcorrencia, ButtonMode::Always},
         B{"CMD_SALARIO", "MOSTRAR SALARIO", &Func_Cadastro::onSalario, ButtonMode::Always}});
    int i = 0;
    for (QPushButton* b : made) {
        // The handlers and eventFilter find buttons by these names and use the result untested, so
        // a name changed in the list above must be changed there too.
        m_buttons.insert(b->objectName(), b);
        // Four buttons to a row: the sixth has i = 5 and goes to row 1, column 1.
        buttons->addWidget(b, i / 4, i % 4);
        ++i;
    }
    // The buttons must be in m_buttons by now, as they are looked up there.
    m_moves = RecordMoves(m_buttons.value(QStringLiteral("cmdFIRST")), m_buttons.value(QStringLiteral("cmdPREVIOUS")),
                          m_buttons.value(QStringLiteral("cmdNEXT")), m_buttons.value(QStringLiteral("cmdLAST")));
    m_buttons.value(QStringLiteral("CMD_OCORRENCIA"))->hide();
    m_buttons.value(QStringLiteral("CMD_SALARIO"))->hide();
    m_apenasAtivos = new QCheckBox(QStringLiteral("APENAS ATIVOS"), this);
    m_apenasAtivos->setObjectName(QStringLiteral("Check1"));
    m_apenasAtivos->setChecked(true);
    // setChecked does not emit clicked, so ticking the box in code opens no list.
    connect(m_apenasAtivos, &QCheckBox::clicked, this, &Func_Cadastro::onApenasAtivos);
    // A list change while a member is pending would drop or misplace the pending values.
    m_modes->addRestWidget(m_apenasAtivos);
    // With 15 buttons, i is 15 and the row is 15 / 4 + 1 = 4, just below the last button row, 3.
    buttons->addWidget(m_apenasAtivos, i / 4 + 1, 0, 1, 2);
    return buttons;
}

void Func_Cadastro::buildControls()
{
    // Must exist before any box, check box or button is made, since each registers with it. The
    // form owns it as its parent.
    m_modes = new TwoModeEditing(this);
    auto* layout = new QHBoxLayout(this);

    auto* main = new QGridLayout;
    int row = 0;
    for (const BoxLabel& b : kMainBoxes)
        addBox(main, b.box, QString::fromUtf8(b.label), row++, 0, this);
    main->setColumnStretch(1, 1);
    layout->addLayout(main, 2);

    auto* right = new QVBoxLayout;
    auto* schedule = new QGridLayout;
    buildSchedule(schedule, 0);
    right->addLayout(schedule);
    right->addLayout(buildPlan());
    buildHiddenBoxes(right);
    buildHelpBoxes();
    auto* help = new QHBoxLayout;
    help->addWidget(m_helpStatus);
    help->addWidget(m_helpLojas);
    right->addLayout(help);
    right->addLayout(buildButtons());
    layout->addLayout(right, 3);

    // The contract ends follow the date of employment as the box holds it after each key.
    connect(qobject_cast<QLineEdit*>(m_boxes.value(kRegisteredBox)), &QLineEdit::textEdited, this,
            &Func_Cadastro::fillContractEnds);

    // The window sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---- the list and the shown member ------------------------------------------------------------

void Func_Cadastro::openList(const QString& where, const QString& orderBy, const QVariantList& params)
{
    // Replaces the whole record set, and with it the position and any pending record. Callers
    // therefore open the list first and only then add, move or show.
    m_list = std::make_unique<RecordSet>(kStaffFile, kTable, where, orderBy, params);
}

bool Func_Cadastro::hasCurrent() const { return m_list && m_list->hasCurrent(); }

int Func_Cadastro::shownCode() const
{
    bool ok = false;
    // An empty or non-numeric code box gives -1, which onAcessos takes to mean that no member is
    // shown.
    const int code = boxText(kCodeBox).toInt(&ok);
    return ok ? code : -1;
}

QString Func_Cadastro::shownName() const { return boxText(kNameBox); }

QString Func_Cadastro::boxText(int box) const
{
    // A number that has no box gives an empty string here, and setBoxText ignores it.
    QWidget* w = m_boxes.value(box);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return text->toPlainText();
    return QString();
}

void Func_Cadastro::setBoxText(int box, const QString& value)
{
    QWidget* w = m_boxes.value(box);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(value);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        text->setPlainText(value);
}

// Shows the current member; the passwords are never shown (their boxes stay empty).
void Func_Cadastro::showMember()
{
    const bool current = hasCurrent();
    // faunora:: is needed because the member function boxText hides the free one, which turns a
    // column's value into text. Without a current member every field is emptied, so an empty list
    // leaves nothing of the previous member in them.
    for (const StaffField& field : staffFields())
        setBoxText(field.box, current ? faunora::boxText(field, m_list->value(QString::fromLatin1(field.column))) : QString());
    setBoxText(kPasswordBox, QString());
    setBoxText(kConfirmBox, QString());
    m_registrado->setChecked(current && m_list->value(QStringLiteral("REGISTRADO")).toInt() != 0);
    m_convenio->setChecked(current && m_list->value(QStringLiteral("PARTICIPA_CONVENIO")).toInt() != 0);
}

void Func_Cadastro::clearBoxes()
{
    // The code box is left alone because onNovo writes the new code into it right afterwards.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.key() != kCodeBox && it.key() != kHiddenBox)
            setBoxText(it.key(), QString());
    m_registrado->setChecked(false);
    m_convenio->setChecked(false);
}

void Func_Cadastro::setEditing(bool editing)
{
    m_modes->setEditing(editing);
    // The mode change may leave a help text open for a box that is no longer in use; the next box
    // to get the focus shows its own again.
    m_helpStatus->hide();
    m_helpLojas->hide();
}

// ---- new, edit, save, cancel ------------------------------------------------------------------

void Func_Cadastro::onNovo()
{
    // The right is asked for before anything changes, so a refusal leaves the list and the shown
    // member as they were.
    if (!VerificaAcesso(27, this)) {
        showAccessRefusal();
        return;
    }
    const int code = nextStaffCode();
    clearBoxes();
    setEditing(true);
    // Every member, in table order, until the list is chosen again.
    openList(QString(), QString());
    // Must follow openList, which would otherwise throw away the pending record together with the
    // old list.
    m_list->addNew();
    setBoxText(kCodeBox, QString::number(code));
    m_boxes.value(kNameBox)->setFocus();
}

void Func_Cadastro::onEditar()
{
    // With no current member there is nothing to edit, so no right is asked for.
    if (!hasCurrent())
        return;
    // Changing a member (and so a password) takes the same right as creating one.
    if (!VerificaAcesso(27, this)) {
        showAccessRefusal();
        return;
    }
    // Opens the pending edit before the fields are unlocked, so that onSalvar and onCancelar find
    // a record to write or drop.
    m_list->edit();
    setBoxText(kPasswordBox, QString());
    setBoxText(kConfirmBox, QString());
    setEditing(true);
    m_boxes.value(kNameBox)->setFocus();
}

void Func_Cadastro::onSalvar()
{
    // Works in three stages: the boxes are gathered and checked, the values are put into the
    // pending record, and the record is saved together with the password. A failed check or a
    // password in use returns with the record still pending and the typed text in place, so the
    // user can correct it and save again.
    StaffEntry entry;
    for (const StaffField& field : staffFields())
        entry.boxes.insert(field.box, boxText(field.box));
    entry.senha = boxText(kPasswordBox);
    entry.confirmacao = boxText(kConfirmBox);
    // Read before the save, while the pending record still tells a new member from an edited one.
    const bool adding = m_list->editMode() == RecordSet::EditMode::AddNew;
    // A new member has no code yet: its password must differ from every member's.
    const SaveCheck check = checkStaffEntry(entry, adding ? QVariant() : QVariant(boxText(kCodeBox).toInt()));
    if (!check.ok) {
        if (!check.message.isEmpty())
            MsgBox(check.message, vbInformation, kTitle);
        // A negative focusBox means that no single box is to blame, so the focus stays where it
        // is.
        if (check.focusBox >= 0)
            m_boxes.value(check.focusBox)->setFocus();
        return;
    }
    for (const StaffField& field : staffFields()) {
        if (field.box == kCodeBox)
            continue;
        bool ok = true;
        m_list->setValue(QString::fromLatin1(field.column), faunora::boxValue(field, entry.boxes.value(field.box), &ok));
    }
    // A new member's code is left to the file, which gives the highest code plus 1 inside the insert:
    // two registers saving at once get two codes (the one shown at "new" may move on).
    // A typed password is claimed with the save (another computer may have saved it since the check
    // above); an unchanged (empty) password box keeps the stored password.
    if (adding)
        m_list->setValue(QStringLiteral("SENHA"), QString());
    // Ticks are stored as 1 or 0; showMember reads any value other than 0 as ticked.
    m_list->setValue(QStringLiteral("REGISTRADO"), int(m_registrado->isChecked()));
    m_list->setValue(QStringLiteral("PARTICIPA_CONVENIO"), int(m_convenio->isChecked()));
    // Saved and MemberGone both go on to the end of the method, which leaves editing and shows the
    // current member. PasswordInUse alone keeps editing open.
    switch (saveMemberClaimingPassword(*m_list, kStaffMembers, check.passwordHash)) {
    case MemberSave::Saved:
        break;
    case MemberSave::PasswordInUse:
        MsgBox(passwordRefusedText(), vbInformation, kTitle);
        m_boxes.value(kPasswordBox)->setFocus();
        return;
    case MemberSave::MemberGone:
        MsgBox(QStringLiteral("Este funcionário acabou de ser alterado ou excluído em outro computador. Nada foi gravado."),
               vbInformation, kTitle);
        m_list->moveFirst();
        break;
    }
    // If the save leaves the list past its last record, it goes back to the first, so that
    // showMember has a member to show.
    if (m_list->isEOF())
        m_list->moveFirst();
    setEditing(false);
    showMember();
}

void Func_Cadastro::onCancelar()
{
    // Must be read before cancelUpdate, which ends the pending state. A cancelled edit stays on
    // its member; a cancelled new record has no place in the list, so the first one is shown.
    const bool adding = m_list->editMode() == RecordSet::EditMode::AddNew;
    m_list->cancelUpdate();
    if (adding)
        m_list->moveFirst();
    setEditing(false);
    // Refilling the boxes from the list is what discards the typed text.
    showMember();
}

// ---- moving and finding -----------------------------------------------------------------------

void Func_Cadastro::onFirst()
{
    // When the move reports false, the boxes are left as they are.
    if (m_moves.toFirst(*m_list))
        showMember();
}

void Func_Cadastro::onLast()
{
    if (m_moves.toLast(*m_list))
        showMember();
}

void Func_Cadastro::onNext() { step(true); }
void Func_Cadastro::onPrevious() { step(false); }

void Func_Cadastro::step(bool forward)
{
    bool pastEnd = false;
    if (!m_moves.step(*m_list, forward, &pastEnd))
        return;
    showMember();
    // Comes after showMember, so the member is already on the screen while the message waits for
    // an answer.
    if (pastEnd)
        MsgBox(QStringLiteral("Ultimo Registro"), vbInformation, kTitle);
}

void Func_Cadastro::onPesqCod()
{
    const QString answer = InputBox(QStringLiteral("Digite o Codigo do Funcionario"), QStringLiteral("Pesquisa por  Codigo"));
    if (answer.trimmed().isEmpty())
        return; // Cancel
    bool ok = false;
    const qint64 code = answer.trimmed().toLongLong(&ok);
    // The search can move the list, so the position is kept and put back when nothing matches; the
    // boxes then still show the member the list stands on.
    const int before = m_list->absolutePosition();
    // Text that is not a number skips the search and ends in the same message as an unknown code.
    if (ok && m_list->findFirst([code](const RecordSet& rs) { return rs.value(QStringLiteral("COD_FUNC")).toLongLong() == code; })) {
        showMember();
        return;
    }
    m_list->setAbsolutePosition(before);
    MsgBox(QStringLiteral("Funcionario não encontrado"), vbInformation, QStringLiteral("Pesquisa por  Codigo"));
}

void Func_Cadastro::onPesqNome()
{
    const QString answer = InputBox(QStringLiteral("Digite o nome do Funcionario"), QStringLiteral("Pesquisa por Nome"));
    const int before = m_list->absolutePosition();
    if (m_list->findFirst([&answer](const RecordSet& rs) {
            // Compares the beginning of the name without regard to case: "mar" finds "MARIA" but
            // not "ANA MARIA". The first match in the list's order is taken.
            return rs.value(QStringLiteral("NOME_FUNC")).toString().startsWith(answer, Qt::CaseInsensitive);
        })) {
        showMember();
        return;
    }
    m_list->setAbsolutePosition(before);
    MsgBox(QStringLiteral("Funcionario não encontrado"), vbInformation, QStringLiteral("Pesquisa por  Nome"));
}

void Func_Cadastro::onApenasAtivos()
{
    // clicked arrives after the box has changed, so isChecked() is already the new choice. Neither
    // list is limited to one store, unlike the one the constructor opens.
    if (m_apenasAtivos->isChecked())
        openList(kCurrentStaff, kByName);
    else
        openList(QString(), kByName);
    showMember();
}

// ---- the member's other screens ---------------------------------------------------------------

void Func_Cadastro::onAcessos()
{
    // The flags belong to a saved member: a row made for a code that is never saved would pass on to
    // the next member given that code.
    if (m_list->editMode() == RecordSet::EditMode::AddNew) {
        MsgBox(QStringLiteral("Salve o novo funcionario antes de definir os acessos."), vbInformation, kTitle);
        return;
    }
    // An empty list shows no code, so there is no member whose flags could be opened.
    if (shownCode() < 0)
        return;
    if (!VerificaAcesso(30, this)) {
        showAccessRefusal();
        return;
    }
    openScreenModal(QStringLiteral("Func_Acessos"), this);
}

void Func_Cadastro::onOcorrencia()
{
    if (!VerificaAcesso(38, this)) {
        showAccessRefusal();
        return;
    }
    // openScreenModal is given only the screen's name and parent, so the member is put into
    // Parametro before the call.
    Parametro[0] = boxText(kCodeBox);
    Parametro[1] = boxText(kNameBox);
    openScreenModal(QStringLiteral("Func_Ocorrencias"), this);
}

void Func_Cadastro::onSalario()
{
    QPushButton* button = m_buttons.value(QStringLiteral("CMD_SALARIO"));
    // Hiding the block needs no right; showing it asks for code 28 each time. isVisibleTo looks at
    // the block's own state within this window, even while the window itself is not on the screen.
    if (m_salaryBlock->isVisibleTo(this)) {
        m_salaryBlock->hide();
        button->setText(QStringLiteral("MOSTRAR SALARIO"));
        return;
    }
    if (!VerificaAcesso(28, this)) {
        showAccessRefusal();
        return;
    }
    m_salaryBlock->show();
    button->setText(QStringLiteral("OCULTAR SALARIO"));
}

// No time-clock entry screen exists: the member is handed over for when one does.
void Func_Cadastro::onPonto() { Parametro[10] = boxText(kCodeBox); }

// ---- keys and fields --------------------------------------------------------------------------

void Func_Cadastro::fillContractEnds()
{
    // Runs on textEdited, which setText does not emit, so showing a member never recalculates its
    // dates.
    if (!m_modes->isEditing())
        return;
    // An incomplete or wrong date leaves the two contract ends as they are, so they change only
    // once the typed text reads as a date.
    const QDate registered = parseTypedDate(boxText(kRegisteredBox));
    if (!registered.isValid())
        return;
    const ContractEnds ends = contractEnds(registered);
    setBoxText(kContract1Box, shortDate(ends.first));
    setBoxText(kContract2Box, shortDate(ends.second));
}

void Func_Cadastro::showHelpFor(QObject* focused)
{
    // Both are set on each call, so at most one help text is visible, and a box without help hides
    // both.
    m_helpStatus->setVisible(focused == m_boxes.value(kStatusBox));
    m_helpLojas->setVisible(focused == m_boxes.value(kStoreBox));
}

bool Func_Cadastro::eventFilter(QObject* watched, QEvent* event)
{
    // The reverse lookup gives -1 for a widget that is not a box; the test is >= 0 because the
    // code box is number 0. Focus on a button changes no help text.
    if (event->type() == QEvent::FocusIn && (watched == m_registrado || watched == m_convenio
                                             || m_boxes.key(qobject_cast<QWidget*>(watched), -1) >= 0))
        showHelpFor(watched);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A key presses its button when the button is enabled; otherwise (while editing) the box has it.
    auto press = [this](const char* name) {
        QPushButton* b = m_buttons.value(QString::fromLatin1(name));
        // False lets the event go on to the focused control: while editing, Home and End move the
        // cursor in the text, and at rest they go to the first and last member.
        if (!b->isEnabled())
            return false;
        b->click();
        return true;
    };
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F10:
        return press("cmdPESQNome");
    case Qt::Key_PageUp:
        return press("cmdPREVIOUS");
    case Qt::Key_PageDown:
        return press("cmdNEXT");
    case Qt::Key_End:
        return press("cmdLAST");
    case Qt::Key_Home:
        return press("cmdFIRST");
    default:
        // Keys without a use here pass on. Qt runs the filter installed last first, and this one
        // is installed after that of m_modes, so Enter comes through here before m_modes moves the
        // focus.
        return QDialog::eventFilter(watched, event);
    }
}

} // namespace faunora
