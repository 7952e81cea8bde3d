/*
 * Lists a pet's photographic reports in a grid and hands the choice to the editor screen through
 * the shared Parametro slots. The constructor loads the rows into a RecordSet and shows them
 * through a RecordSetModel, so a grid row number is also a record position. A double click or
 * Enter leads to abrir, the button leads to novo; both fill Parametro first and then call
 * openEditor, which opens the editor and closes this window.
 */
#include "clinic/Vet_Menu_Fotografico.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/PetSummary.h"
#include "core/ProcessContext.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/RecordSet.h"
#include "platform/ScreenRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

Vet_Menu_Fotografico::Vet_Menu_Fotografico(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Vet_Menu_Fotografico"));
    setWindowTitle(QStringLiteral("MENU RELATÓRIO FOTOGRÁFICO"));
    // The list reads what it shows and the key, not the reports: each is read when it opens.
    m_reports = std::make_unique<RecordSet>(kClinicHistory, QStringLiteral("FOTOGRAFICO"), QStringLiteral("PET_CODIGO = ?"),
                                            QStringLiteral("DATA_MODIFICACAO DESC, HORA_MODIFICACAO DESC, rowid DESC"),
                                            QVariantList{petCodeOf(Parametro[0].toString())},
                                            QStringList{QStringLiteral("ID"), QStringLiteral("TITULO"),
                                                        QStringLiteral("DATA_CRIACAO"), QStringLiteral("DATA_MODIFICACAO")});
    // The column order here is the grid's own, not that of the fields read above. ID is read but
    // not shown; abrir needs it to identify the report.
    auto* model = new RecordSetModel({QStringLiteral("DATA_CRIACAO"), QStringLiteral("TITULO"), QStringLiteral("DATA_MODIFICACAO")},
                                     {QStringLiteral("Data de Criação"), QStringLiteral("Titulo do Relatório"),
                                      QStringLiteral("Data Modificação")},
                                     this);
    // The title passes through unchanged, while both date columns are turned into displayed days
    // by clinicDay.
    model->setFormatter([](const QString& field, const QVariant& v) {
        return field == QLatin1String("TITULO") ? v.toString() : clinicDay(v);
    });
    model->setRecordSet(m_reports.get());

    auto* layout = new QVBoxLayout(this);
    QPushButton* novo = makeButton(this, QStringLiteral("cmd_NOVO"), QStringLiteral("NOVO RELATÓRIO"));
    connect(novo, &QPushButton::clicked, this, &Vet_Menu_Fotografico::novo);
    layout->addWidget(novo);
    layout->addWidget(makeLabel(this, QStringLiteral("Relatórios Existentes (clique 2x para abrir)")));
    m_grid = makeClinicGrid(this, model, QStringLiteral("DBGrid1"));
    m_grid->setMinimumSize(520, 260);
    // The dates' titles shown whole.
    m_grid->setColumnWidth(0, 115);
    // The three widths add up to 115 + 260 + 115 = 490, which fits in the grid's minimum width of
    // 520.
    m_grid->setColumnWidth(1, 260);
    m_grid->setColumnWidth(2, 115);
    // Selecting the first row gives Enter a report to open straight away. An empty list keeps an
    // invalid index, which the key handler passes on as -1.
    if (m_reports->recordCount() > 0)
        m_grid->setCurrentIndex(model->index(0, 0));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { abrir(index.row()); });
    layout->addWidget(m_grid);
    installKeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter counts only while the grid has the focus, so pressing it on the button doesn't
        // open the selected report. Returning false leaves the key to its normal handling.
        if (isEnterKey(e) && m_grid->hasFocus()) {
            abrir(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1);
            return true;
        }
        return false;
    });
}

// Placed here because deleting the RecordSet needs its complete type, which the header doesn't
// include.
Vet_Menu_Fotografico::~Vet_Menu_Fotografico() = default;

void Vet_Menu_Fotografico::novo()
{
    // 0 asks for a new report and 1 for an existing one; slots 2 and 3 are filled only in the
    // second case.
    Parametro[1] = 0;
    openEditor();
}

// The list hands over the report's own key too: titles may repeat within a pet.
void Vet_Menu_Fotografico::abrir(int row)
{
    if (row < 0 || row >= m_reports->recordCount())
        return; // an empty list opens nothing
    // The record must be made current before its title and ID are read, since value() takes them
    // from the current row.
    m_reports->setAbsolutePosition(row);
    Parametro[1] = 1;
    Parametro[2] = m_reports->value(QStringLiteral("TITULO")).toString();
    Parametro[3] = m_reports->value(QStringLiteral("ID")).toLongLong();
    openEditor();
}

// The menu goes once the report screen is open: a file that refuses the read leaves the menu open.
void Vet_Menu_Fotografico::openEditor()
{
    openScreenModeless(QStringLiteral("Vet_Fotografico"));
    close();
}

} // namespace faunora
