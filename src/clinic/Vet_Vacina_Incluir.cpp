/*
 * Enters one ledger item for a pet in steps: search, item with quantity and value, return,
 * interval, observation. The later steps are frames that start disabled; reach() opens one when
 * the step before it is answered. Enter moves on through onKey(), which picks the action by the
 * focused control, while the buttons answer by their own clicks. The answers gather in m_item,
 * m_returnDue and m_returnDate, and nothing is stored until Enter in the observation box runs
 * save(). An earlier step can be answered again before that.
 */
#include "clinic/Vet_Vacina_Incluir.h"

#include "clinic/ClinicWidgets.h"
#include "clinic/PetSummary.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {

// kYes and kNo mark the chosen answer of the return question, and kGrey the one not chosen.
const QColor kYes(0x80, 0xFF, 0x80), kNo(0xFF, 0x80, 0x80), kGrey(0xC0, 0xC0, 0xC0);
const QColor kFocusedInterval(0xFF, 0xFF, 0x00), kInterval(0xFF, 0xFF, 0xC0);

struct Interval {
    const char* caption;
    int days; // 0: asked
};
// Months are fixed day counts, not calendar months: "6 Meses" from 10 January in a common year
// gives 9 July. The position in the table becomes the number in the button's object name.
const Interval kIntervals[] = {{"15 Dias", 15}, {"21 Dias", 21}, {"30 Dias", 30},
                               {"6 Meses", 180}, {"12 Meses", 365}, {"Outro", 0}};

QGroupBox* makeStepFrame(QWidget* parent, const QString& name, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    // Disabling the frame disables the controls inside it, so a later step can be neither focused
    // nor clicked before its turn.
    frame->setEnabled(false);
    return frame;
}

} // namespace

Vet_Vacina_Incluir::Vet_Vacina_Incluir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Vacina_Incluir"));
    setWindowTitle(QStringLiteral("Incluir Produtos - [ESC] Para Cancelar"));
    m_pet = petCodeOf(Parametro[0].toString());
    buildControls();
    installKeyPreview(this, [this](QKeyEvent* e) { return onKey(e); });
    // The search box exists only once buildControls() has run, and it is the one step open at the
    // start.
    m_search->setFocus();
}

void Vet_Vacina_Incluir::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildSearch());
    auto* row = new QHBoxLayout;
    row->addWidget(buildItem());
    row->addWidget(buildReturn());
    layout->addLayout(row);
    layout->addWidget(buildInterval());
    layout->addWidget(buildObservation());
    m_hint = makeLabel(this, QString(), QStringLiteral("lbl_DICA"));
    paintBackground(m_hint, kClinicHintYellow);
    m_hint->setMinimumHeight(m_hint->fontMetrics().height() + 6);
    layout->addWidget(m_hint);
    // The dialog keeps to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs after the build methods, because they fill m_hints; a hint added later would need its
    // own filter.
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it)
        it.key()->installEventFilter(this);
    m_hint->hide();
}

QGroupBox* Vet_Vacina_Incluir::buildSearch()
{
    auto* frame = new QGroupBox(QStringLiteral("Pesquisa"), this);
    frame->setObjectName(QStringLiteral("frm_PESQUISA"));
    auto* column = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    m_search = makeBox(frame, QStringLiteral("txt_PESQUISA"));
    selectAllOnFocus(m_search);
    upperCaseTyping(m_search);
    // Searches at each change of the text, not only on Enter, so the grid follows the typing.
    connect(m_search, &QLineEdit::textChanged, this, &Vet_Vacina_Incluir::search);
    m_hints.insert(m_search, QStringLiteral("Digite as primeiras letras do item para pesquisa e pressione [ENTER]"));
    top->addWidget(m_search, 1);
    m_atacado = new QCheckBox(QStringLiteral("ATACADO"), frame);
    m_atacado->setObjectName(QStringLiteral("chk_ATACADO"));
    top->addWidget(m_atacado);
    column->addLayout(top);

    // Read once for the life of the dialog. Row r of the model is entry r of this list, and
    // search() and chooseItem() rely on that, so the grid must not be sorted or filtered apart
    // from it.
    m_catalogue = clinicCatalogue();
    m_model = new QStandardItemModel(m_catalogue.size(), 3, this);
    const char* const headers[] = {"CODIGO", "DESCRIÇÃO", "VALOR"};
    for (int c = 0; c < 3; ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(headers[c]));
    for (int r = 0; r < m_catalogue.size(); ++r) {
        const CatalogueItem& item = m_catalogue[r];
        // This column shows the retail price even with "ATACADO" ticked; the wholesale price
        // appears first in the value box.
        const QString cells[] = {item.code, item.name, Format(item.retail, QStringLiteral("R$ #,##0.00"))};
        for (int c = 0; c < 3; ++c)
            m_model->setItem(r, c, new QStandardItem(cells[c]));
    }
    m_grid = makeClinicGrid(frame, m_model, QStringLiteral("grid_PRODUTOS"));
    m_grid->setFixedSize(640, 200);
    m_grid->setColumnWidth(0, 120);
    m_grid->setColumnWidth(1, 380);
    // With a first row already current, Enter in the grid can choose an item without any arrow
    // key.
    if (!m_catalogue.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_hints.insert(m_grid, QStringLiteral("Selecione o item e pressione [ENTER] para confirmar."));
    column->addWidget(m_grid);
    return frame;
}

QGroupBox* Vet_Vacina_Incluir::buildItem()
{
    m_itemFrame = makeStepFrame(this, QStringLiteral("frm_PRODUTO"), QStringLiteral("Produto / Procedimento"));
    auto* grid = new QGridLayout(m_itemFrame);
    m_code = makeLabel(m_itemFrame, QString(), QStringLiteral("lbl_CODIGO"));
    m_name = makeLabel(m_itemFrame, QString(), QStringLiteral("lbl_DESCRICAO"));
    m_quantity = makeBox(m_itemFrame, QStringLiteral("txt_QTD"), 6);
    m_value = makeBox(m_itemFrame, QStringLiteral("txt_VALOR"), 12);
    for (QLineEdit* box : {m_quantity, m_value}) {
        selectAllOnFocus(box);
        box->setAlignment(Qt::AlignRight);
    }
    m_hints.insert(m_value, QStringLiteral("Confirme o Valor e pressione [ENTER]"));
    grid->addWidget(makeLabel(m_itemFrame, QStringLiteral("Código:")), 0, 0);
    grid->addWidget(m_code, 0, 1, 1, 3);
    grid->addWidget(makeLabel(m_itemFrame, QStringLiteral("Item:")), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 3);
    grid->addWidget(makeLabel(m_itemFrame, QStringLiteral("Qtd:")), 2, 0);
    grid->addWidget(m_quantity, 2, 1);
    grid->addWidget(makeLabel(m_itemFrame, QStringLiteral("Valor Unit.:")), 2, 2);
    grid->addWidget(m_value, 2, 3);
    return m_itemFrame;
}

QGroupBox* Vet_Vacina_Incluir::buildReturn()
{
    m_returnFrame = makeStepFrame(this, QStringLiteral("frm_RETORNO"), QStringLiteral("Agendar Retorno ?"));
    auto* row = new QHBoxLayout(m_returnFrame);
    m_sim = makeButton(m_returnFrame, QStringLiteral("cmd_SIM"), QStringLiteral("SIM"));
    m_nao = makeButton(m_returnFrame, QStringLiteral("cmd_NAO"), QStringLiteral("NÃO"));
    // The buttons only pass the answer on; setReturn() does the colouring and opens the next step.
    connect(m_sim, &QPushButton::clicked, this, [this] { setReturn(true); });
    connect(m_nao, &QPushButton::clicked, this, [this] { setReturn(false); });
    row->addWidget(m_sim);
    row->addWidget(m_nao);
    return m_returnFrame;
}

QGroupBox* Vet_Vacina_Incluir::buildInterval()
{
    m_intervalFrame = makeStepFrame(this, QStringLiteral("frm_TEMPO"), QStringLiteral("Após quanto tempo ? "));
    auto* row = new QHBoxLayout(m_intervalFrame);
    int i = 0;
    for (const Interval& interval : kIntervals) {
        QPushButton* b = makeButton(m_intervalFrame, QStringLiteral("cmd_TEMPO(%1)").arg(i++), QString::fromUtf8(interval.caption));
        setButtonColour(b, kInterval);
        // The interval buttons have no hint and so are not in m_hints, but they need the filter
        // for their focus colour.
        b->installEventFilter(this);
        const int days = interval.days;
        // Zero is the mark of "Outro", which asks for the number; the other entries are used as
        // they stand.
        connect(b, &QPushButton::clicked, this, [this, days] { days ? chooseInterval(days) : chooseOtherInterval(); });
        // Kept in table order, since the first button takes the focus when this step opens.
        m_intervals << b;
        row->addWidget(b);
    }
    return m_intervalFrame;
}

QGroupBox* Vet_Vacina_Incluir::buildObservation()
{
    m_observationFrame = makeStepFrame(this, QStringLiteral("frm_OBS"), QStringLiteral("Observações"));
    auto* row = new QHBoxLayout(m_observationFrame);
    m_observation = makeBox(m_observationFrame, QStringLiteral("txt_OBS"));
    m_hints.insert(m_observation, QStringLiteral("Digite a Observação ou deixe em branco. Pressione [ENTER] para concluir."));
    row->addWidget(m_observation);
    return m_observationFrame;
}

// ---- the steps ----------------------------------------------------------------------------------

void Vet_Vacina_Incluir::reach(QGroupBox* frame, QWidget* focus)
{
    // Enabled before the focus moves, because a control in a disabled frame cannot take it.
    frame->setEnabled(true);
    moveFocusAfterKey(focus);
}

void Vet_Vacina_Incluir::search()
{
    // The search is told the current row, or -1 when the grid has none.
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    const int row = findCatalogueItem(m_catalogue, m_search->text(), current);
    // A negative result means nothing was found, and the selection stays where it was.
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, 0));
        m_grid->scrollTo(m_model->index(row, 0));
    }
}

void Vet_Vacina_Incluir::chooseItem()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.row() >= m_catalogue.size())
        return; // an empty catalogue chooses nothing
    // Copied from the list, so moving through the grid afterwards does not change the item being
    // entered.
    m_item = m_catalogue[current.row()];
    m_code->setText(m_item->code);
    m_name->setText(m_item->name);
    // The price is picked at this moment: with retail 50 and wholesale 40, a ticked "ATACADO"
    // fills in 40. Ticking it later changes nothing until the item is chosen again, which also
    // replaces a value typed by hand and sets the quantity back to "01".
    m_value->setText(Format(m_atacado->isChecked() ? m_item->wholesale : m_item->retail, QStringLiteral("0.00")));
    m_quantity->setText(QStringLiteral("01"));
    reach(m_itemFrame, m_quantity);
}

void Vet_Vacina_Incluir::quantityEntered()
{
    // The quantity must be a number above zero and the value must already parse; with "0" as
    // quantity the focus stays here.
    double quantity = 0, value = 0;
    if (parseNumberBR(m_quantity->text(), &quantity) && quantity > 0 && parseNumberBR(m_value->text(), &value))
        moveFocusAfterKey(m_value);
}

void Vet_Vacina_Incluir::valueEntered()
{
    double value = 0;
    // The value only has to parse; unlike the quantity, it is not required to be above zero.
    if (parseNumberBR(m_value->text(), &value))
        reach(m_returnFrame, m_sim);
}

void Vet_Vacina_Incluir::setReturn(bool due)
{
    // Three states count: empty while unanswered, true for "SIM" and false for "NÃO". save() tells
    // the first from the last.
    m_returnDue = due;
    setButtonColour(m_sim, due ? kYes : kGrey);
    setButtonColour(m_nao, due ? kGrey : kNo);
    if (due) {
        // A new "SIM" drops the date chosen before, so an interval has to be chosen again. The
        // observation frame may still be open from an earlier answer, which is how save() can meet
        // "SIM" without a date.
        m_returnDate.reset();
        reach(m_intervalFrame, m_intervals.first());
    } else {
        // Choosing "30 Dias" and then "NÃO" therefore stores no return day.
        m_returnDate.reset();
        m_intervalFrame->setEnabled(false);
        reach(m_observationFrame, m_observation);
    }
}

void Vet_Vacina_Incluir::chooseInterval(int days)
{
    // Counted from today: 15 days from 20 March is 4 April. Pressing another interval replaces the
    // date.
    m_returnDate = Hoje().addDays(days);
    reach(m_observationFrame, m_observation);
}

// A number of days from 1 to 3650; a cancelled box or any other answer chooses no interval.
void Vet_Vacina_Incluir::chooseOtherInterval()
{
    const QString answer = InputBox(QStringLiteral("QUANTOS DIAS?"), QStringLiteral("REPETIR EM..."));
    // Leaves m_returnDate alone, so an interval chosen before the cancelled box still holds.
    if (answer.isEmpty())
        return;
    const std::optional<int> days = otherInterval(answer);
    if (!days) {
        MsgBox(QStringLiteral("Digite um número inteiro de dias, de 1 a 3650."), vbExclamation, QStringLiteral("REPETIR EM..."));
        return;
    }
    chooseInterval(*days);
}

void Vet_Vacina_Incluir::save()
{
    // Tests whether the question was answered at all, not whether the answer was yes; "NÃO" passes
    // and is saved without a date.
    if (!m_item || !m_returnDue)
        return;
    // "SIM" without an interval would save a pending notice without a return day.
    if (*m_returnDue && !m_returnDate) {
        MsgBox(QStringLiteral("Escolha após quanto tempo o item deve ser repetido."), vbExclamation,
               QStringLiteral("Agendar Retorno"));
        reach(m_intervalFrame, m_intervals.first());
        return;
    }
    ItemEntry entry;
    entry.pet = m_pet;
    entry.item = *m_item;
    parseNumberBR(m_quantity->text(), &entry.quantity);
    parseNumberBR(m_value->text(), &entry.value);
    entry.returnDate = m_returnDate;
    entry.observation = m_observation->text();
    // Taken once, so the stored row and the reminders carry the same client data.
    const ClientCopy client = clientOfMainScreen();
    saveItemEntry(entry, client);
    // Closed to typing once stored: a write the file refused leaves the entry as it was, to save again.
    m_observation->setReadOnly(true);
    // Comes after the row is stored, so reminders are not scheduled ahead of the entry they belong
    // to.
    scheduleReminders(entry, client, storePhoneLabel(Command()));
    MsgBox(QStringLiteral("Informações Salva com Sucesso !"), vbExclamation);
    accept();
}

void Vet_Vacina_Incluir::askCancel()
{
    // Only yes closes the dialog; after any other answer the entry goes on with its fields
    // untouched.
    if (MsgBox(QStringLiteral("Confirma cancelamento do Item?"), vbInformation | vbYesNo, QStringLiteral("Cancelar")) == vbYes)
        reject();
}

bool Vet_Vacina_Incluir::onKey(QKeyEvent* event)
{
    // Handled here and reported as used, so the dialog's own Esc does not close it without the
    // question.
    if (event->key() == Qt::Key_Escape) {
        askCancel();
        return true;
    }
    if (!isEnterKey(event))
        return false;
    // Enter means the step of the focused control. It counts as used even when that step refuses
    // the input, so it does not go on to press a button.
    QWidget* focused = focusWidget();
    if (focused == m_search)
        moveFocusAfterKey(m_grid);
    else if (focused == m_grid)
        chooseItem();
    else if (focused == m_quantity)
        quantityEntered();
    else if (focused == m_value)
        valueEntered();
    else if (focused == m_observation)
        save();
    else
        return false; // a focused button presses itself
    return true;
}

// Hints while their control has the focus; the focused interval button is yellow.
bool Vet_Vacina_Incluir::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
    if (widget && (in || out)) {
        if (m_hints.contains(widget)) {
            m_hint->setText(m_hints.value(widget));
            // Losing the focus hides the hint; when the next control has one too, its own focus
            // event shows the label again.
            m_hint->setVisible(in);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget); button && m_intervals.contains(button))
            setButtonColour(button, in ? kFocusedInterval : kInterval);
    }
    // The event is only observed; passing it on lets the control handle its focus change as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace faunora
