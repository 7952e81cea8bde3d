/*
 * Keeps three things in step for one pet: the record set in m_rows, the model that shows it in the
 * grid, and the current clinic item that the editor and the notice dialog read. A change of
 * filter, order or pending box queries the ledger again and passes the result through select(),
 * which also publishes the current row. Adding and editing open modal screens and afterwards
 * refresh the same record set. The pet code is read from Parametro[0] at construction and put back
 * there before the entry screen opens.
 */
#include "clinic/Vet_Vacina.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/ItemLedger.h"
#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"
#include "platform/ScreenRegistry.h"

#include <QLabel>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {
// Field name, then heading. The order here is also the grid's column numbering, so moving a pair
// shifts the widths set by number in the constructor.
const char* const kVacinaColumns[][2] = {
    {"VAC_DATA", "DATA"},           {"VAC_DESCRICAO", "DESCRICAO"},    {"VAC_PROXIMA", "PROXIMA"},
    {"VAC_OBS", "OBS"},             {"VAC_USUARIO", "RESP"},           {"VAC_AVISADO", "AVISO"},
    {"VAC_AVISADO_COMO", "MODO"},   {"VAC_AVISADO_USUARIO", "USUARIO"}, {"VAC_AVISADO_DATA", "DATA AVISO"},
    {"VAC_AVISADO_HORA", "HORA"},
};
const char* const kOrders[] = {"DATA", "DESCRIÇÃO", "REPETIR EM"};
} // namespace

// The ledger's columns as the item lists show them (days as dd/mm/yyyy).
RecordSetModel* makeItemModel(QObject* parent)
{
    QStringList fields, headers;
    for (const auto& c : kVacinaColumns) {
        fields << QString::fromLatin1(c[0]);
        headers << QString::fromLatin1(c[1]);
    }
    auto* model = new RecordSetModel(fields, headers, parent);
    // The ending "DATA" catches VAC_DATA and VAC_AVISADO_DATA; VAC_PROXIMA holds a day too but
    // lacks that ending, so it is named by itself.
    model->setFormatter([](const QString& field, const QVariant& v) {
        return field.endsWith(QLatin1String("DATA")) || field == QLatin1String("VAC_PROXIMA") ? clinicDay(v) : v.toString();
    });
    return model;
}

Vet_Vacina::Vet_Vacina(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Vacina"));
    setWindowTitle(QStringLiteral("Vacinas, Medicações e Procedimentos"));
    m_pet = petCodeOf(Parametro[0].toString());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QPushButton* add = makeButton(this, QStringLiteral("cmd_INCLUIR"), QStringLiteral("Incluir Novo Item"));
    connect(add, &QPushButton::clicked, this, &Vet_Vacina::addItem);
    top->addWidget(add);
    m_pending = new QCheckBox(QStringLiteral("MOSTRAR APENAS AVISOS PENDENTES"), this);
    m_pending->setObjectName(QStringLiteral("chk_PENDENTES"));
    connect(m_pending, &QCheckBox::clicked, this, &Vet_Vacina::reselect);
    top->addWidget(m_pending);
    top->addStretch();
    top->addWidget(makeLabel(this, QStringLiteral("Filtrar por Descrição:")));
    m_filter = makeBox(this, QStringLiteral("txt_FILTRO"));
    connect(m_filter, &QLineEdit::textEdited, this, &Vet_Vacina::filterTyped);
    top->addWidget(m_filter);
    top->addWidget(makeLabel(this, QStringLiteral("Ordernar por:")));
    // The index ties a button to order(): 1 is the description, 2 the return day, and 0 is what
    // remains when neither is checked.
    for (int i = 0; i < 3; ++i) {
        m_orders[i] = new QRadioButton(QString::fromUtf8(kOrders[i]), this);
        m_orders[i]->setObjectName(QStringLiteral("opt_ORDEM(%1)").arg(i));
        connect(m_orders[i], &QRadioButton::clicked, this, &Vet_Vacina::reselect);
        top->addWidget(m_orders[i]);
    }
    // Checking by code does not emit clicked, so no query runs here, before the model and the grid
    // exist.
    m_orders[0]->setChecked(true);
    layout->addLayout(top);

    m_model = makeItemModel(this);
    m_grid = makeClinicGrid(this, m_model, QStringLiteral("grid_VACINAS"));
    m_grid->setMinimumSize(1000, 360);
    m_grid->setColumnWidth(1, 220);
    m_grid->setColumnWidth(3, 200);
    connect(m_grid, &QTableView::doubleClicked, this, &Vet_Vacina::openEditor);
    layout->addWidget(m_grid);

    installKeyPreview(this, [this](QKeyEvent* e) { return onKey(e); });
    // At first every row of the pet, in the order entered.
    select(petItems(m_pet, QString(), ItemOrder::Stored, false));
}

// Defined here, where RecordSet is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
Vet_Vacina::~Vet_Vacina() = default;

int Vet_Vacina::rowCount() const { return m_rows ? m_rows->recordCount() : 0; }

ItemOrder Vet_Vacina::order() const
{
    if (m_orders[1]->isChecked())
        return ItemOrder::Descricao;
    return m_orders[2]->isChecked() ? ItemOrder::RepetirEm : ItemOrder::Data;
}

void Vet_Vacina::select(std::unique_ptr<RecordSet> rows)
{
    m_rows = std::move(rows);
    // The model receives a plain pointer, so m_rows has to keep the set alive for as long as the
    // model shows it.
    m_model->setRecordSet(m_rows.get());
    if (m_rows->recordCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    followCurrentRow();
}

// The list opens in stored order although "DATA" is checked, so a click on that button does change
// the order.
void Vet_Vacina::reselect() { select(petItems(m_pet, m_filter->text(), order(), false, m_pending->isChecked())); }

// While typing the pending condition is left out, and "DESCRIÇÃO" orders by the description alone.
void Vet_Vacina::filterTyped() { select(petItems(m_pet, m_filter->text(), order(), true)); }

// The editor and the notice dialog work on the list's current row.
void Vet_Vacina::followCurrentRow()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.row() >= m_rows->recordCount()) {
        // With no current row an empty item is published, so the dialogs cannot pick up the row of
        // an earlier selection.
        setCurrentClinicItem({});
        return;
    }
    // value() reads from the record set's position, so the position has to follow the grid before
    // the columns are collected.
    m_rows->setAbsolutePosition(current.row());
    QVariantList shown;
    for (const QString& column : shownItemColumns())
        shown << m_rows->value(column);
    setCurrentClinicItem(shownItemOf(shown));
}

void Vet_Vacina::addItem()
{
    // The mobile number comes from the text box of the open main screen; without that screen or
    // box an empty number is checked. A refusal here ends the method before the access prompt.
    QWidget* main = findOpenScreen(QStringLiteral("Vet_Geral"));
    QLineEdit* mobile = main ? main->findChild<QLineEdit*>(QStringLiteral("txt_CL(7)")) : nullptr;
    if (!ValidaCelularVet(mobile ? mobile->text() : QString()))
        return;
    if (!askAccess(910, this))
        return;
    // Parametro is shared between screens, and the entry screen reads its pet from it while being
    // built.
    Parametro[0] = m_pet;
    openScreenModal(QStringLiteral("Vet_Vacina_Incluir"), this);
    m_rows->refresh();
    m_model->setRecordSet(m_rows.get());
}

void Vet_Vacina::openEditor()
{
    // Moving through the grid publishes nothing by itself, so the row is published again here,
    // just before the editor copies it.
    followCurrentRow();
    if (currentClinicItem().key == 0)
        return; // an empty list has no row to edit
    if (itemStillShown(currentClinicItem()))
        openScreenModal(QStringLiteral("Vet_Vacina_Edita"), this);
    else
        MsgBox(itemGoneText(), vbExclamation, QStringLiteral("Atenção"));
    // Runs in both cases: after an edit, and after the message, so that a vanished row does not
    // stay listed.
    m_rows->refresh();
    m_model->setRecordSet(m_rows.get());
}

bool Vet_Vacina::onKey(QKeyEvent* event)
{
    const bool enter = isEnterKey(event);
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Enter in the filter only moves to the grid; a second Enter there opens the editor.
    if (enter && m_filter->hasFocus()) {
        moveFocusAfterKey(m_grid);
        return true;
    }
    if (enter && m_grid->hasFocus()) {
        openEditor();
        return true;
    }
    return false;
}

} // namespace faunora
