/*
 * Shows the prescriptions stored for one pet and prints a second copy of the one on screen. The
 * constructor opens the RECEITAS rows of that pet, feeds them to the list and shows the first. A
 * click in the list goes to showRow, which moves the shared record set to that row and fills the
 * page from it. Printing takes the page as showRow left it, so it has no record lookup of its own.
 */
#include "clinic/Vet_Exibe_Receituario.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicPrinting.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/PetSummary.h"
#include "clinic/PrescriptionPage.h"
#include "core/ProcessContext.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"
#include "platform/VbFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {
// The narrow width leaves the page and cuts off the list during printing; the wide one shows both.
constexpr int kReceituarioWide = twips(12300), kReceituarioNarrow = twips(8800);
} // namespace

Vet_Exibe_Receituario::Vet_Exibe_Receituario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Exibe_Receituario"));
    setWindowTitle(QStringLiteral("VISUALIZAR RECEITUARIOS EMITIDOS"));
    // The rowid settles the order of prescriptions with the same date and hour, so row 0 is a
    // fixed choice.
    m_rows = std::make_unique<RecordSet>(kClinicHistory, QStringLiteral("RECEITAS"), QStringLiteral("PET_CODIGO = ?"),
                                         QStringLiteral("DATA DESC, HORA DESC, rowid DESC"),
                                         QVariantList{petCodeOf(Parametro[0].toString())});
    auto* layout = new QHBoxLayout(this);
    m_page = new PrescriptionPage(this, true);
    m_page->text()->setReadOnly(true);
    layout->addWidget(m_page, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    side->addWidget(makeLabel(this, QStringLiteral("ULTIMOS RECEITUARIOS")));
    auto* model = new RecordSetModel({QStringLiteral("DATA"), QStringLiteral("HORA")}, {QStringLiteral("DATA"), QStringLiteral("HORA")}, this);
    model->setFormatter([](const QString& field, const QVariant& v) { return field == QLatin1String("DATA") ? clinicDay(v) : v.toString(); });
    model->setRecordSet(m_rows.get());
    m_grid = makeClinicGrid(this, model, QStringLiteral("DBGrid1"));
    m_grid->setFixedWidth(kReceituarioWide - twips(8880) - 16);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) { showRow(index.row()); });
    side->addWidget(m_grid);
    QPushButton* print = makeButton(this, QStringLiteral("cmd_IMPRIMIR"), QStringLiteral("&IMPRIMIR 2. VIA"));
    QPushButton* leave = makeButton(this, QStringLiteral("cmd_SAIR"), QStringLiteral("&SAIR"));
    connect(print, &QPushButton::clicked, this, &Vet_Exibe_Receituario::imprimir);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    side->addWidget(print);
    side->addWidget(leave);
    layout->addLayout(side);
    // The height comes from sizeHint, so this has to follow the filling of both layouts.
    setFixedSize(kReceituarioWide, sizeHint().height());
    onEscape(this, [this] { reject(); });
    // Needs the page, the grid and the record set in place; with no prescriptions it takes the
    // blank-page branch.
    showRow(0);
}

// Defined here because the header only forward-declares RecordSet, and unique_ptr needs the
// complete type to delete it.
Vet_Exibe_Receituario::~Vet_Exibe_Receituario() = default;

void Vet_Exibe_Receituario::showRow(int row)
{
    // Row 0 of an empty list ends here too: the page is blanked, so no earlier prescription stays
    // on show.
    if (row < 0 || row >= m_rows->recordCount()) {
        m_page->setValues({});
        m_page->text()->loadRtf(ClinicTextEdit::emptyRtf());
        return;
    }
    // The reads below take their values from the current record, so the move comes first.
    m_rows->setAbsolutePosition(row);
    // Selecting the row from code does not emit clicked, so showRow is not entered again.
    m_grid->setCurrentIndex(m_grid->model()->index(row, 0));
    auto text = [this](const char* column) { return m_rows->value(QString::fromLatin1(column)).toString(); };
    const QVariant weight = m_rows->value(QStringLiteral("PET_PESO"));
    PrescriptionValues values;
    values.code = text("PET_CODIGO");
    values.name = text("PET_NOME");
    values.breed = text("PET_RACA");
    // A null weight stays blank; converting it directly would show 0, as if it had been weighed.
    values.weight = weight.isNull() ? QString() : CStr(weight.toDouble());
    values.owner = text("CL_NOME");
    values.veterinarian = text("VETERINARIO");
    values.crmv = text("CRMV");
    values.day = clinicDay(m_rows->value(QStringLiteral("DATA")));
    values.hour = text("HORA");
    m_page->setValues(values);
    m_page->text()->showDocument(m_rows->value(QStringLiteral("MEMO")).toString().toLatin1(), QStringLiteral("O receituário"));
}

// One copy of the page as shown, the list outside it; the list and the page as shown come back however
// the print ends, a failed one too.
void Vet_Exibe_Receituario::imprimir()
{
    // Set before the page is changed, so that every way out of the function runs it.
    const auto restore = qScopeGuard([this] {
        setFixedWidth(kReceituarioWide);
        m_page->setPrinting(false);
    });
    m_page->setPrinting(true);
    setFixedWidth(kReceituarioNarrow);
    // The weight is read back from the page's own label, so the test applies to the prescription
    // on show; a zero weight is left off the printed copy.
    if (weightIsZero(m_page->findChild<QLabel*>(QStringLiteral("lbl_PET_PESO"))->text()))
        m_page->setWeightShown(false);
    if (chooseClinicPrinter(this))
        printClinicWindow(m_page, QStringLiteral("Receituario 2a via"), 1);
    else
        MsgBox(QStringLiteral("Impressão Cancelada pelo Usuario"), vbCritical, QStringLiteral("Impressão"));
}

} // namespace faunora
