#include "clinic/Vet_Aviso.h"

#include "clinic/ClinicWidgets.h"
#include "clinic/PetSummary.h"
#include "clinic/Vet_Vacina.h"
#include "core/ProcessContext.h"
#include "core/screens/RecordSetModel.h"
#include "platform/RecordSet.h"

#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

// A pet code that is empty or no number shows pet 0, which has no items.
Vet_Aviso::Vet_Aviso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Aviso"));
    setWindowTitle(QStringLiteral("Vet_Aviso"));
    m_rows = petItems(petCodeOf(Parametro[0].toString()), QString(), ItemOrder::Stored, false);
    RecordSetModel* model = makeItemModel(this);
    model->setRecordSet(m_rows.get());
    QTableView* grid = makeClinicGrid(this, model, QStringLiteral("grid_VACINAS"));
    grid->setMinimumSize(900, 300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
}

Vet_Aviso::~Vet_Aviso() = default;

} // namespace faunora
