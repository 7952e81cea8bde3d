// The clinic main screen: the current pet's summary, the two double-click entries and the row of
// navigation buttons.
#include "clinic/ClinicFiles.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/Vet_Geral.h"
#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "core/startup/EndRun.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"
#include "platform/ScreenRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {
// The object name set here doubles as the frame's key in m_frames. The caption is decoded as UTF-8
// because it may hold accents, while the names are plain ASCII.
QGroupBox* makePanel(QWidget* parent, const char* name, const char* caption)
{
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

// The position is the meaning: itemOrder() tests the radio buttons by index, so reordering these
// captions means changing it too.
const char* const kOrderCaptions[] = {"DATA", "DESCRIÇÃO", "REPETIR EM"};
} // namespace

QGroupBox* Vet_Geral::buildItems()
{
    QGroupBox* frame = makePanel(this, "frm_VACINAS", "Procedimentos");
    // setOtherPanelsEnabled() walks m_frames, so a frame missing from it would stay enabled while
    // the client or pet panel is being edited.
    m_frames.insert(frame->objectName(), frame);
    m_itemModel = new RecordSetModel({QStringLiteral("VAC_DATA"), QStringLiteral("VAC_DESCRICAO"),
                                      QStringLiteral("VAC_PROXIMA"), QStringLiteral("VAC_FATURADO")},
                                     {QStringLiteral("DATA"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("REPETIR EM"),
                                      QStringLiteral("FATURADO")},
                                     this);
    // An empty VAC_FATURADO converts to 0 and so reads "NÃO"; any other number reads "SIM". The
    // description passes through as it is, and the two remaining columns are dates shown by
    // clinicDay().
    m_itemModel->setFormatter([](const QString& f, const QVariant& v) {
        if (f == QLatin1String("VAC_FATURADO"))
            return v.toInt() != 0 ? QStringLiteral("SIM") : QStringLiteral("NÃO");
        return f == QLatin1String("VAC_DESCRICAO") ? v.toString() : clinicDay(v);
    });
    m_itemGrid = makeClinicGrid(frame, m_itemModel, QStringLiteral("grid_VACINAS"));
    m_itemGrid->setFixedHeight(130);
    // Column numbers follow the field list given to the model: 1 is the description, 2 the repeat
    // date.
    m_itemGrid->setColumnWidth(1, 420);
    m_itemGrid->setColumnWidth(2, 110);
    // Mouse events of a scroll area arrive at its viewport, and eventFilter() compares against the
    // viewport to turn a double-click into onAddItem().
    m_itemGrid->viewport()->installEventFilter(this);

    auto* side = new QVBoxLayout;
    side->addWidget(makeLabel(frame, QStringLiteral("Ordernar por:")));
    for (int i = 0; i < 3; ++i) {
        m_orders[i] = new QRadioButton(QString::fromUtf8(kOrderCaptions[i]), frame);
        m_orders[i]->setObjectName(QStringLiteral("opt_VAC(%1)").arg(i));
        // clicked comes only from the user, not from setChecked(). The default chosen below
        // therefore starts no read, which matters because reloadItems() uses m_filter and that box
        // is not built yet.
        connect(m_orders[i], &QRadioButton::clicked, this, [this] { reloadItems(false); });
        side->addWidget(m_orders[i]);
    }
    m_orders[0]->setChecked(true);
    side->addWidget(makeLabel(frame, QStringLiteral("Filtrar por Descrição:")));
    m_filter = makeBox(frame, QStringLiteral("txt_VAC"));
    // textChanged also fires when code changes the text, so showPet() blocks the box's signals
    // while clearing it; otherwise the items would be read twice for one change of pet.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { reloadItems(true); });
    side->addWidget(m_filter);
    side->addStretch();

    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(m_itemGrid, 1);
    layout->addLayout(side);
    return frame;
}

QGroupBox* Vet_Geral::buildHistory()
{
    QGroupBox* frame = makePanel(this, "frm_HISTORICO", "Histórico Clínico");
    m_frames.insert(frame->objectName(), frame);
    m_history = new QPlainTextEdit(frame);
    m_history->setObjectName(QStringLiteral("txt_HISTORICO"));
    // The text is never typed here: a double-click on it opens the history screen through
    // onAddHistory().
    m_history->setReadOnly(true);
    m_history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::Monospace);
    m_history->setFont(courier);
    m_history->setToolTip(QStringLiteral("Para incluir novo, clique 2X sobre a caixa de texto."));
    paintBackground(m_history, kClinicFieldGrey);
    m_history->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_history);
    return frame;
}

QGroupBox* Vet_Geral::buildNavigation()
{
    QGroupBox* frame = makePanel(this, "frm_NAVEGACAO", "Navegação");
    m_frames.insert(frame->objectName(), frame);
    const struct {
        const char* name;
        const char* caption;
        void (Vet_Geral::*action)();
        bool red;
    } buttons[] = {
        {"cmd_BUSCAR", "Procurar Cliente", &Vet_Geral::onBuscar, false},
        {"cmd_RECEITUARIO", "Receituários", &Vet_Geral::onReceituario, false},
        {"cmd_HISTORICO", "Histórico Clínico", &Vet_Geral::onHistorico, false},
        {"cmd_VAC", "Vacinas e Vermifugos", &Vet_Geral::onVacinas, false},
        {"cmd_EXAMES", "Exames", &Vet_Geral::onExames, false},
        {"cmd_FOTOGRAFICO", "Relatório Fotográfico", &Vet_Geral::onFotografico, false},
        {"CMD_Consulta", "AGENDA", &Vet_Geral::onAgenda, true},
        {"CMD_PGTO", "PGTO", &Vet_Geral::onPgto, true},
        {"CMD_FICHAS", "Fecha Conta Emitir Guia", &Vet_Geral::onFichas, false},
        {"Command7", "Agenda Veterinária", &Vet_Geral::onAgendaVet, false},
        {"Command6", "Cadastrar VET", &Vet_Geral::onCadastroVet, false},
        {"cmd_FINALIZAR", "Sair", &Vet_Geral::onFinalizar, false},
    };
    // Two rows, read from left to right.
    auto* layout = new QGridLayout(frame);
    int i = 0;
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(frame, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setMinimumHeight(30);
        if (b.red)
            setButtonColour(button, QColor(0xFF, 0x80, 0x80));
        connect(button, &QPushButton::clicked, this, b.action);
        // Six buttons to a row: the sixth (i = 5) lands in row 0, column 5, and the seventh (i =
        // 6) in row 1, column 0.
        layout->addWidget(button, i / 6, i % 6);
        ++i;
    }
    return frame;
}

// ---- the summary --------------------------------------------------------------------------------

void Vet_Geral::AtualizaPet()
{
    // The three reads below take the pet from the code box through currentPetCode(), not from
    // m_pets, so the box must hold a number before they run.
    if (fieldText(Panel::Pet, 0).isEmpty())
        setTextOf(field(Panel::Pet, 0), QStringLiteral("0"));
    reloadItems(false);
    reloadWeights();
    m_history->setPlainText(historyText(currentPetCode()));
}

// Date order is also the fallback when neither of the other two buttons is checked.
ItemOrder Vet_Geral::itemOrder() const
{
    if (m_orders[1]->isChecked())
        return ItemOrder::Descricao;
    return m_orders[2]->isChecked() ? ItemOrder::RepetirEm : ItemOrder::Data;
}

void Vet_Geral::reloadItems(bool whileFiltering)
{
    // The assignment destroys the previous record set, so the model has to be given the new one
    // straight after. m_items keeps ownership; the model gets a plain pointer.
    m_items = petItems(currentPetCode(), m_filter->text(), itemOrder(), whileFiltering);
    m_itemModel->setRecordSet(m_items.get());
}

// Separate from AtualizaPet() so that onPetSalvar() can refresh the weights alone after writing a
// new one.
void Vet_Geral::reloadWeights()
{
    m_weights = petWeights(currentPetCode());
    m_weightModel->setRecordSet(m_weights.get());
}

// ---- the double-click entries and the navigation row --------------------------------------------

void Vet_Geral::handOverPet() { Parametro[0] = currentPetCode(); }

void Vet_Geral::onAddItem()
{
    // The item screen texts its reminders to the client's mobile.
    if (!ValidaCelularVet(fieldText(Panel::Client, 7)))
        return;
    // Asked only once the mobile number has passed; a refusal at either step leaves Parametro
    // untouched.
    if (!askAccess(910, this))
        return;
    handOverPet();
    openScreenModal(QStringLiteral("Vet_Vacina_Incluir"), this);
    reloadItems(false);
}

void Vet_Geral::onAddHistory()
{
    handOverPet();
    // Slot 1 is what tells this entry from onHistorico(), which opens the same screen with 0. Both
    // set it every time because the slots are shared and keep earlier values.
    Parametro[1] = 1;
    openScreenModal(QStringLiteral("Vet_Historico"), this);
    // The full summary is read again because only AtualizaPet() refreshes the history text.
    AtualizaPet();
}

void Vet_Geral::onBuscar()
{
    // Cleared first so that 0 on return means nothing was chosen. Without this, a pet code left by
    // handOverPet(), say 37, would be taken for client 37.
    Parametro[0] = 0;
    openScreenModal(QStringLiteral("Vet_Busca"), this);
    const int client = Parametro[0].toInt();
    if (client == 0)
        return; // cancelled
    const int pet = Parametro[1].toInt();
    // showClient() reloads the pets only when the client code changes. Choosing another pet of the
    // client already shown skips that, so loadPets() must follow in either case.
    showClient(client);
    // Slot 1 names the pet to show; 0 shows the client's first pet.
    loadPets(pet != 0 ? std::optional<int>(pet) : std::nullopt);
}

void Vet_Geral::onReceituario()
{
    handOverPet();
    openScreenModal(QStringLiteral("Vet_Menu_Receituario"), this);
}

void Vet_Geral::onHistorico()
{
    handOverPet();
    Parametro[1] = 0;
    openScreenModal(QStringLiteral("Vet_Historico"), this);
    AtualizaPet();
}

// The items may have changed there: the list is read again.
void Vet_Geral::onVacinas()
{
    handOverPet();
    openScreenModal(QStringLiteral("Vet_Vacina"), this);
    reloadItems(false);
}

void Vet_Geral::onExames()
{
    handOverPet();
    openScreenModeless(QStringLiteral("Vet_Exames"));
}

void Vet_Geral::onFotografico()
{
    handOverPet();
    // Slot 1 may still hold the 1 from onAddHistory() or a pet code from the search, so it is
    // reset.
    Parametro[1] = 0;
    openScreenModeless(QStringLiteral("Vet_Menu_Fotografico"));
}

// These three neither hand over the pet nor read the summary again afterwards.
void Vet_Geral::onAgenda() { openScreenModal(QStringLiteral("frm_AgendaLoja_Vet"), this); }
void Vet_Geral::onPgto() { openScreenModal(QStringLiteral("Vet_PGTO"), this); }
void Vet_Geral::onAgendaVet() { openScreenModal(QStringLiteral("AGENDAVET"), this); }

void Vet_Geral::onFichas()
{
    if (!askAccess(917, this))
        return;
    handOverPet();
    openScreenModal(QStringLiteral("Vet_Fichas"), this);
    // The list shows the FATURADO column, so it is read again on return.
    reloadItems(false);
}

void Vet_Geral::onCadastroVet()
{
    if (!askAccess(912, this))
        return;
    openScreenModal(QStringLiteral("Vet_Cadastro"), this);
}

// Reached from the "Sair" button and from Escape, which the constructor binds to it.
void Vet_Geral::onFinalizar()
{
    if (MsgBox(QStringLiteral("Confirma saída do Sistema?"), vbQuestion | vbYesNo, QStringLiteral("Sair")) != vbYes)
        return;
    // Must come before EndRun(): if the file refuses to delete the new pet's row, the exception
    // leaves here, the program keeps running and m_newPet is kept for another try.
    discardPending();
    EndRun();
}

} // namespace faunora
