// The clinic main screen: building, the client and pet panels and their editing.
#include "clinic/Vet_Geral.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicRecords.h"
#include "clinic/ClinicWidgets.h"
#include "core/routines/TextUtilities.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "core/screens/TwoModeEditing.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/DbError.h"
#include "platform/FormHelpers.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {

struct FieldSpec {
    int index;
    const char* column;
    const char* label;
    int maxLength;  // 0: none
    bool centred;
    bool lines;     // several lines
    const char* hint;
    int row; // the panel's row of label and box pairs
};

const FieldSpec kClientFields[] = {
    {0, "CL_CODIGO", "Codigo:", 0, false, false, "", 0},
    {1, "CL_NOME", "Nome:", 0, false, false, "", 0},
    {2, "CL_CPF", "CPF:", 11, false, false, "CPF: Inserir apenas numeros", 1},
    {3, "CL_RG", "RG:", 9, false, false, "RG: Inserir apenas numeros", 1},
    {4, "CL_ANIVERS", "Nasc:", 10, true, false, "Formato: 'dd/mm/aaaa''", 1},
    {5, "CL_SEXO", "Sexo:", 1, true, false, "[M]-Masculino [F]-Feminino", 2},
    {19, "CL_AVISA_SMS", "SMS:", 1, true, false, "Permite avisos por SMS? [S]-Sim [N]-Nao", 2},
    {17, "CL_ORIGEM", "Origem:", 0, false, false, "Loja de origem do cadastro", 2},
    {6, "CL_DDD1", "DDD¹:", 2, true, false, "DDD", 3},
    {7, "CL_FONE1", "Celular¹:", 9, true, false, "Telefone", 3},
    {15, "CL_CEP", "CEP:", 8, true, false, "CEP: Inserir apenas numero, sem traço", 3},
    {8, "CL_DDD2", "DDD²:", 2, true, false, "DDD", 4},
    {9, "CL_FONE2", "Telefone²:", 8, true, false, "Telefone", 4},
    {18, "CL_UF", "UF:", 0, true, false, "Estado - UF", 4},
    {10, "CL_DDD3", "DDD³:", 2, true, false, "DDD", 5},
    {11, "CL_FONE3", "Telefone³:", 8, true, false, "Telefone", 5},
    {13, "CL_BAIRRO", "Bairro:", 0, false, false, "Bairro", 6},
    {14, "CL_CIDADE", "Cidade:", 0, false, false, "Cidade", 6},
    {12, "CL_ENDER", "Ender:", 0, false, true, "Endereco", 7},
    {16, "CL_EMAIL", "Email:", 0, false, true, "Email", 8},
    {20, "CL_OBS", "Obs:", 0, false, true, "Eventuais observações", 9},
};

const FieldSpec kPetFields[] = {
    {0, "PET_CODIGO", "Codigo:", 0, false, false, "", 0},
    {1, "PET_NOME", "Nome:", 50, false, false, "Nome do Animal", 0},
    {2, "PET_RACA", "Raça:", 25, false, false, "Raca do Animal", 1},
    {3, "PET_COR", "Cor:", 15, false, false, "Cor predominante", 1},
    {4, "PET_NASCIMENTO", "Nasc:", 10, true, false, "Formato: 'dd/mm/aaaa'", 1},
    {5, "PET_PELAGEM", "Pelo:", 1, true, false, "[C]-Curto [L]-Longo", 2},
    {6, "PET_SEXO", "Sexo:", 1, true, false, "[M]-Macho [F]-Femea", 2},
    {7, "PET_ESPECIE", "Especie:", 1, true, false, "[C]-Canino [F]-Felino [P]-Passaros", 2},
    {8, "PET_PESO", "Peso:", 4, true, false, "Peso em KG", 3},
    {9, "PET_VIVO", "Ativo:", 1, true, false, "[S]-Animal Vivo [N]-Animal Faleceu", 3},
    {10, "PET_CASTRADO", "Castrado:", 1, true, false, "[S]-Sim [N]-Não", 3},
    {11, "PET_PEDIGREE", "Pedigree:", 1, true, false, "[S]-Sim [N]-Não", 4},
    {12, "PET_NAMORAR", "Quer Namorar:", 1, true, false, "[S]-Sim [N]-Não", 4},
    {13, "PET_CHIP", "Chip:", 25, false, false, "Se chipado, Insira o numero", 4},
    {14, "PET_RACAO", "Ração:", 25, false, false, "Alimentação utilizada", 5},
    {15, "PET_OBS", "Obs:", 50, false, true, "Eventuais observações", 5},
};

constexpr int kClientCode = 0, kClientName = 1, kClientBirth = 4, kClientMobile = 7, kClientCodeCopy = 21;
constexpr int kPetCode = 0, kPetName = 1, kPetBreed = 2, kPetBirth = 4, kPetWeight = 8;

const QString kAttention = QStringLiteral("Atenção");

template <size_t N>
const FieldSpec* specsOf(const FieldSpec (&specs)[N], int* count)
{
    *count = int(N);
    return specs;
}

QString keyOf(bool client, int index)
{
    return (client ? QStringLiteral("CL(%1)") : QStringLiteral("PET(%1)")).arg(index);
}

QVariant storedText(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text.toUpper()); }

} // namespace

// ---- building ----------------------------------------------------------------------------------

Vet_Geral::Vet_Geral(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Vet_Geral"));
    setWindowTitle(QStringLiteral("CONTROLE  CLINICA VETERINÁRIA"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    useClinicConnections();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QGroupBox* client = buildClientPanel();
    QGroupBox* pet = buildPetPanel();
    client->setFixedWidth(450);
    pet->setFixedWidth(450);
    top->addWidget(client, 0, Qt::AlignTop);
    top->addWidget(pet, 0, Qt::AlignTop);
    auto* right = new QWidget(this);
    right->setFixedWidth(370);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(buildPetList());
    rightColumn->addWidget(buildHistory());
    top->addWidget(right);
    layout->addLayout(top);
    layout->addWidget(buildItems());
    layout->addWidget(buildNavigation());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    onEscape(this, [this] { onFinalizar(); });
    showClient(firstClientCode());
}

// The close handler drops a new pet's row, and a close the file refuses leaves the window open. A
// screen deleted without a close (the program ending under it) drops it as best it can: a destructor
// never fails, so a refusal then is only logged.
Vet_Geral::~Vet_Geral()
{
    try {
        discardPending();
    } catch (const std::exception& e) {
        try {
            writeRunLog(QStringLiteral("Vet_Geral: o animal novo %1 não pôde ser descartado: %2")
                            .arg(m_newPet->pet)
                            .arg(QString::fromStdString(e.what())));
        } catch (...) {
        }
    } catch (...) {
    }
}

// One row of label and box pairs after another; in a row the boxes share the width by what they hold.
void Vet_Geral::addFields(Panel panel, QGroupBox* frame, QVBoxLayout* column)
{
    const bool client = panel == Panel::Client;
    int count = 0;
    const FieldSpec* specs = client ? specsOf(kClientFields, &count) : specsOf(kPetFields, &count);
    TwoModeEditing* modes = client ? m_clientModes : m_petModes;
    const QString prefix = client ? QStringLiteral("txt_CL(%1)") : QStringLiteral("txt_PET(%1)");
    QHBoxLayout* row = nullptr;
    int rowNumber = -1;
    for (int i = 0; i < count; ++i) {
        const FieldSpec& s = specs[i];
        if (s.row != rowNumber) {
            row = new QHBoxLayout;
            column->addLayout(row);
            rowNumber = s.row;
        }
        QWidget* box = nullptr;
        if (s.lines) {
            auto* lines = makeLinesBox(frame, prefix.arg(s.index), s.maxLength);
            lines->setFixedHeight(36);
            box = lines;
        } else {
            QLineEdit* line = makeBox(frame, prefix.arg(s.index), s.maxLength);
            if (s.centred)
                line->setAlignment(Qt::AlignCenter);
            // A box never gets narrower than what it holds (up to ten characters).
            const int chars = s.maxLength > 0 ? qMin(s.maxLength, 10) : 10;
            line->setMinimumWidth(line->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('W'))) / 2 + 24);
            box = line;
        }
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        paintBackground(box, kClinicFieldGrey);
        // The codes are never typed.
        modes->addField(box, s.index != 0);
        box->installEventFilter(this);
        m_fields.insert(keyOf(client, s.index), box);
        m_hints.insert(box, QString::fromUtf8(s.hint));
        row->addWidget(makeLabel(frame, QString::fromUtf8(s.label)));
        const int share = s.index == 0 ? 6 : (s.maxLength > 0 && !s.lines ? qMax(2, s.maxLength) : 30);
        row->addWidget(box, qMin(share, 30));
        if (!client && s.index == kPetWeight)
            row->addWidget(makeLabel(frame, QStringLiteral("kg")));
    }
}

namespace {
QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption)
{
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QLabel* makeHintLabel(QWidget* parent, const QString& name)
{
    QLabel* hint = makeLabel(parent, QString(), name);
    paintBackground(hint, kClinicHintYellow);
    // Its room is kept while it is hidden: showing it moves nothing, so a click aimed at a button
    // lands on it.
    QSizePolicy room = hint->sizePolicy();
    room.setRetainSizeWhenHidden(true);
    hint->setSizePolicy(room);
    hint->hide();
    return hint;
}

// The four panel buttons: "Novo" and "Alterar" at rest, "Salvar" and "Cancel" while editing.
template <class Screen>
QHBoxLayout* panelButtons(Screen* screen, TwoModeEditing* modes, QWidget* frame, const char* prefix,
                          void (Screen::*novo)(), void (Screen::*alterar)(), void (Screen::*salvar)(),
                          void (Screen::*cancel)())
{
    auto* row = new QHBoxLayout;
    const struct {
        const char* suffix;
        const char* caption;
        void (Screen::*action)();
        bool rest;
    } buttons[] = {{"NOVO", "Novo", novo, true}, {"ALTERAR", "Alterar", alterar, true},
                   {"SALVAR", "Salvar", salvar, false}, {"CANCEL", "Cancel", cancel, false}};
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(frame, QString::fromLatin1(prefix) + QString::fromLatin1(b.suffix),
                                         QString::fromLatin1(b.caption));
        QObject::connect(button, &QPushButton::clicked, screen, b.action);
        b.rest ? modes->addRestButton(button) : modes->addEditButton(button);
        row->addWidget(button);
    }
    return row;
}
} // namespace

QGroupBox* Vet_Geral::buildClientPanel()
{
    QGroupBox* frame = makeFrame(this, "frm_CLIENTE", "Dados do Cliente");
    m_frames.insert(frame->objectName(), frame);
    m_clientModes = new TwoModeEditing(frame);
    m_clientModes->setFocusColour(Qt::white);
    auto* grid = new QVBoxLayout(frame);
    addFields(Panel::Client, frame, grid);
    // A second box bound to the code, as the screen always had; the first one shows it.
    QLineEdit* copy = makeBox(frame, QStringLiteral("txt_CL(%1)").arg(kClientCodeCopy));
    copy->setReadOnly(true);
    copy->hide();
    m_fields.insert(keyOf(true, kClientCodeCopy), copy);
    m_clientStatus = makeHintLabel(frame, QStringLiteral("lbl_CL_STATUS"));
    grid->addWidget(m_clientStatus);
    grid->addLayout(panelButtons(this, m_clientModes, frame, "cmd_CL_", &Vet_Geral::onClienteNovo,
                                 &Vet_Geral::onClienteAlterar, &Vet_Geral::onClienteSalvar, &Vet_Geral::onClienteCancel));
    return frame;
}

QGroupBox* Vet_Geral::buildPetPanel()
{
    QGroupBox* frame = makeFrame(this, "frm_PET", "Dados do Animal");
    m_frames.insert(frame->objectName(), frame);
    m_petModes = new TwoModeEditing(frame);
    m_petModes->setFocusColour(Qt::white);
    auto* grid = new QVBoxLayout(frame);
    addFields(Panel::Pet, frame, grid);
    m_weightModel = new RecordSetModel({QStringLiteral("PET_PESO"), QStringLiteral("DATA")},
                                       {QStringLiteral("PESO"), QStringLiteral("DATA")}, this);
    m_weightModel->setFormatter([](const QString& f, const QVariant& v) {
        return f == QLatin1String("DATA") ? clinicDay(v) : v.toString();
    });
    m_weightGrid = makeClinicGrid(frame, m_weightModel, QStringLiteral("DBGrid2"));
    m_weightGrid->setFixedHeight(96);
    paintBackground(m_weightGrid, kClinicFieldGrey);
    grid->addWidget(m_weightGrid);
    m_petStatus = makeHintLabel(frame, QStringLiteral("lbl_PET_STATUS"));
    grid->addWidget(m_petStatus);
    grid->addLayout(panelButtons(this, m_petModes, frame, "cmd_pet_", &Vet_Geral::onPetNovo, &Vet_Geral::onPetAlterar,
                                 &Vet_Geral::onPetSalvar, &Vet_Geral::onPetCancel));
    return frame;
}

QGroupBox* Vet_Geral::buildPetList()
{
    QGroupBox* frame = makeFrame(this, "frm_ANIMAIS", "Animais do Cliente");
    m_frames.insert(frame->objectName(), frame);
    m_petModel = new RecordSetModel({QStringLiteral("PET_CODIGO"), QStringLiteral("PET_NOME"), QStringLiteral("PET_RACA")},
                                    {QStringLiteral("COD"), QStringLiteral("NOME"), QStringLiteral("RAÇA")}, this);
    m_petGrid = makeClinicGrid(frame, m_petModel, QStringLiteral("grid_PET"));
    m_petGrid->setFixedHeight(130);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_petGrid);
    connect(m_petGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!m_pets || m_editing || index.row() == m_pets->absolutePosition())
            return;
        m_pets->setAbsolutePosition(index.row());
        showPet();
    });
    return frame;
}

// ---- clients ------------------------------------------------------------------------------------

QWidget* Vet_Geral::field(Panel panel, int index) const { return m_fields.value(keyOf(panel == Panel::Client, index)); }
QString Vet_Geral::fieldText(Panel panel, int index) const { return textOf(field(panel, index)); }

int Vet_Geral::currentClientCode() const { return fieldText(Panel::Client, kClientCode).toInt(); }
int Vet_Geral::currentPetCode() const { return petCodeOf(fieldText(Panel::Pet, kPetCode)); }

// Makes the client with `code` current (none: the panel is empty); a change of the code shown
// reloads the pets.
void Vet_Geral::showClient(std::optional<int> code)
{
    m_client = std::make_unique<RecordSet>(kClinicRecords, QStringLiteral("CADASTRO_CLIENTE"),
                                           QStringLiteral("CL_CODIGO = ?"), QString(), QVariantList{code.value_or(0)});
    fillClientBoxes();
}

void Vet_Geral::fillClientBoxes()
{
    const QString before = fieldText(Panel::Client, kClientCode);
    const bool current = m_client && m_client->hasCurrent()
        && m_client->editMode() != RecordSet::EditMode::AddNew;
    for (const FieldSpec& s : kClientFields)
        setTextOf(field(Panel::Client, s.index),
                  current ? m_client->value(QString::fromLatin1(s.column)).toString() : QString());
    setTextOf(field(Panel::Client, kClientCodeCopy), fieldText(Panel::Client, kClientCode));
    if (fieldText(Panel::Client, kClientCode) != before || !m_pets)
        CarregaPets();
}

void Vet_Geral::startClientEditing(int code, bool adding)
{
    if (!askAccess(code, this))
        return;
    m_previousClient = currentClientCode();
    setOtherPanelsEnabled(Panel::Client, false);
    m_clientModes->setEditing(true);
    m_editing = true;
    m_newRecord = adding;
    if (adding) {
        m_client->addNew();
        fillClientBoxes();
    } else if (!m_client->isEOF()) {
        m_client->edit();
    }
    field(Panel::Client, kClientName)->setFocus();
}

void Vet_Geral::onClienteNovo() { startClientEditing(901, true); }

void Vet_Geral::onClienteAlterar()
{
    // Nothing to change while the file has no client.
    if (m_client->isEOF())
        return;
    startClientEditing(902, false);
}

void Vet_Geral::onClienteSalvar()
{
    if (!ValidaCelularVet(fieldText(Panel::Client, kClientMobile)))
        return;
    if (trimBlanks(fieldText(Panel::Client, kClientName)).isEmpty()) {
        MsgBox(QStringLiteral("Nome é campo obrigatório!"), vbExclamation, kAttention);
        return;
    }
    upperCaseFields(Panel::Client);
    storeFields(Panel::Client, *m_client);
    // A new client's code is given by the file inside the insert (the highest plus 1), so two
    // computers saving at once get two codes.
    int written = 0;
    try {
        written = int(m_client->update());
    } catch (const RowChanged& changed) {
        // Changed on another computer since it was read: nothing written, the client shown as it stands.
        endEditing(Panel::Client);
        fillClientBoxes();
        MsgBox(changed.text(), vbExclamation, kAttention);
        return;
    }
    const int code = m_newRecord ? written : currentClientCode();
    endEditing(Panel::Client);
    showClient(code);
}

void Vet_Geral::onClienteCancel()
{
    m_client->cancelUpdate();
    const bool adding = m_newRecord;
    endEditing(Panel::Client);
    if (adding)
        showClient(m_previousClient ? std::optional<int>(m_previousClient) : firstClientCode());
    else
        fillClientBoxes();
}

// ---- pets ---------------------------------------------------------------------------------------

void Vet_Geral::CarregaPets() { loadPets(std::nullopt); }

// The current client's pets (none while the client has no code); `petToShow` becomes current when
// given and found, else the first pet.
void Vet_Geral::loadPets(std::optional<int> petToShow)
{
    m_pets = std::make_unique<RecordSet>(kClinicRecords, QStringLiteral("CADASTRO_PET"), QStringLiteral("CL_CODIGO = ?"),
                                         QString(), QVariantList{currentClientCode()});
    if (petToShow && !m_pets->findFirst(QStringLiteral("PET_CODIGO"), *petToShow))
        m_pets->moveFirst();
    m_petModel->setRecordSet(m_pets.get());
    showPet();
}

// Fills the pet panel from the current pet ("0" in the code when the client has none); a change of
// the pet shown clears the items filter and reloads the summary.
void Vet_Geral::showPet()
{
    const QString before = fieldText(Panel::Pet, kPetCode);
    const bool current = m_pets && m_pets->hasCurrent();
    for (const FieldSpec& s : kPetFields)
        setTextOf(field(Panel::Pet, s.index), current ? m_pets->value(QString::fromLatin1(s.column)).toString() : QString());
    if (!current)
        setTextOf(field(Panel::Pet, kPetCode), QStringLiteral("0"));
    if (current)
        m_petGrid->setCurrentIndex(m_petModel->index(m_pets->absolutePosition(), 0));
    if (fieldText(Panel::Pet, kPetCode) != before || !m_items) {
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
        AtualizaPet();
    }
}

void Vet_Geral::startPetEditing()
{
    setOtherPanelsEnabled(Panel::Pet, false);
    m_pets->edit();
    m_petModes->setEditing(true);
    m_editing = true;
}

void Vet_Geral::onPetNovo()
{
    if (!askAccess(904, this))
        return;
    const int client = currentClientCode();
    if (client == 0) {
        MsgBox(QStringLiteral("Não há cliente selecionado: procure ou inclua o cliente antes do animal."), vbExclamation,
               kAttention);
        return;
    }
    // A row left by a "Novo" that failed after writing it goes first.
    discardPending();
    // The row exists from this moment on; every way out but "Salvar" drops it again.
    m_newPet = NewPet{insertNewPet(client), client};
    loadPets(m_newPet->pet);
    startPetEditing();
    m_newRecord = true;
    m_weightBaseline.reset();
    field(Panel::Pet, kPetName)->setFocus();
}

void Vet_Geral::onPetAlterar()
{
    if (m_pets->isEOF())
        return; // the client has no pet to change
    if (!askAccess(905, this))
        return;
    startPetEditing();
    m_weightBaseline = typedWeight(fieldText(Panel::Pet, kPetWeight));
    field(Panel::Pet, kPetName)->setFocus();
}

void Vet_Geral::onPetSalvar()
{
    if (trimBlanks(fieldText(Panel::Pet, kPetName)).isEmpty() || trimBlanks(fieldText(Panel::Pet, kPetBreed)).isEmpty()) {
        MsgBox(QStringLiteral("Nome e Raça são campos obrigatórios!"), vbExclamation, kAttention);
        return;
    }
    upperCaseFields(Panel::Pet);
    storeFields(Panel::Pet, *m_pets);
    const QString weight = fieldText(Panel::Pet, kPetWeight);
    const bool newWeight = weightChanged(m_weightBaseline, weight);
    if (!writePet(newWeight ? std::optional<QString>(weight) : std::nullopt))
        return;
    m_newPet.reset();
    endEditing(Panel::Pet);
    if (newWeight)
        reloadWeights();
    m_petModel->setRecordSet(m_pets.get());
}

// The pet and its new weight row land together. When the file refuses them, nothing is kept and the
// panel stays in editing with what was typed, so the save can be tried again.
bool Vet_Geral::writePet(const std::optional<QString>& newWeight)
{
    try {
        LocalDb db(kClinicRecords);
        Transaction t(db);
        m_pets->update();
        if (newWeight)
            appendWeight(currentPetCode(), *newWeight);
        t.commit();
        return true;
    } catch (const RowChanged& changed) {
        // Changed on another computer since it was read: nothing written, the pets shown as they stand.
        const int pet = currentPetCode();
        m_newPet.reset();
        endEditing(Panel::Pet);
        loadPets(pet);
        MsgBox(changed.text(), vbExclamation, kAttention);
        return false;
    } catch (const DbError&) {
        m_pets->refresh();
        m_pets->edit();
        MsgBox(QStringLiteral("Não foi possível gravar o pet. Nada foi gravado: tente novamente."), vbCritical, kAttention);
        return false;
    }
}

// A new pet's row goes first: when the file refuses, the panel stays in editing with what was typed,
// and "Cancel" tries again.
void Vet_Geral::onPetCancel()
{
    const bool adding = m_newPet.has_value();
    discardPending();
    m_pets->cancelUpdate();
    endEditing(Panel::Pet);
    if (adding) {
        CarregaPets();
        return;
    }
    showPet();
}

void Vet_Geral::endEditing(Panel panel)
{
    (panel == Panel::Client ? m_clientModes : m_petModes)->setEditing(false);
    setOtherPanelsEnabled(panel, true);
    m_editing = false;
    m_newRecord = false;
    m_clientStatus->hide();
    m_petStatus->hide();
}

// Leaving the screen while a panel is edited keeps nothing of it: a new pet's row goes. Forgotten only
// once it went, so a refusal of the file leaves it to the next try.
void Vet_Geral::discardPending()
{
    if (!m_newPet)
        return;
    deletePet(m_newPet->pet, m_newPet->client);
    m_newPet.reset();
}

// A close the file refuses (the new pet's row cannot go yet) is refused, so the window stays as it
// is (platform/Failure.h).
void Vet_Geral::closeEvent(QCloseEvent* event)
{
    discardPending();
    event->accept();
}

// ---- fields -------------------------------------------------------------------------------------

void Vet_Geral::upperCaseFields(Panel panel)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (it.key().startsWith(panel == Panel::Client ? QLatin1String("CL(") : QLatin1String("PET(")))
            setTextOf(it.value(), textOf(it.value()).toUpper());
}

void Vet_Geral::storeFields(Panel panel, RecordSet& record)
{
    const bool client = panel == Panel::Client;
    int count = 0;
    const FieldSpec* specs = client ? specsOf(kClientFields, &count) : specsOf(kPetFields, &count);
    for (int i = 0; i < count; ++i)
        if (specs[i].index != 0)
            record.setValue(QString::fromLatin1(specs[i].column), storedText(textOf(field(panel, specs[i].index))));
}

// The panel being edited is the only one enabled, and grey.
void Vet_Geral::setOtherPanelsEnabled(Panel edited, bool enabled)
{
    const QString own = edited == Panel::Client ? QStringLiteral("frm_CLIENTE") : QStringLiteral("frm_PET");
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it)
        if (it.key() != own)
            it.value()->setEnabled(enabled);
    QGroupBox* frame = m_frames.value(own);
    if (enabled) {
        frame->setPalette(QPalette());
        frame->setAutoFillBackground(false);
    } else {
        paintBackground(frame, kClinicPanelGrey);
    }
}

void Vet_Geral::showHint(QWidget* focused)
{
    const bool client = m_fields.key(focused).startsWith(QLatin1String("CL("));
    QLabel* status = client ? m_clientStatus : m_petStatus;
    const bool editingIt = m_editing && (client ? m_clientModes : m_petModes)->isEditing();
    status->setText(m_hints.value(focused));
    status->setVisible(editingIt);
}

void Vet_Geral::checkBirthDate(QWidget* box)
{
    if (box != field(Panel::Client, kClientBirth) && box != field(Panel::Pet, kPetBirth))
        return;
    if (!isTypedDate(textOf(box)))
        MsgBox(QStringLiteral("Formato Invalido! Utilize o Formato dd/mm/aaaa"), vbCritical, kAttention);
}

bool Vet_Geral::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && m_hints.contains(widget)) {
        if (event->type() == QEvent::FocusIn) {
            showHint(widget);
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_clientStatus->hide();
            m_petStatus->hide();
            // Only a move to another control of this window, not a switch of windows.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                checkBirthDate(widget);
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (m_history && watched == m_history->viewport())
            onAddHistory();
        else if (m_itemGrid && watched == m_itemGrid->viewport())
            onAddItem();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace faunora
