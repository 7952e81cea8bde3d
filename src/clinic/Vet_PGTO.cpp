/*
 * Shows the clinic items received by the current store between two typed days. The constructor
 * sets both boxes to today and runs atualizar once, so the report opens already filled; the button
 * runs it again. atualizar validates both days, asks receivedItems for the rows and rebuilds the
 * grid from them.
 */
#include "clinic/Vet_PGTO.h"

#include "clinic/ClinicFiles.h"
#include "clinic/ItemLedger.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace faunora {

namespace {
// The order here must match the cells array in atualizar, which fills the columns by position.
const FlexColumn kColumns[] = {{"DATA", 1700},      {"CLIENTE", 4000},    {"DESCRICAO", 4000},
                               {"QTD", 800},        {"VALOR UNIT", 1800}, {"VALOR TOTAL", 1800}};
} // namespace

Vet_PGTO::Vet_PGTO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_PGTO"));
    setWindowTitle(QStringLiteral("Relatório de PGTO"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const QString today = Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    m_from = makeBox(this, QStringLiteral("txt_DATA_INICIO"), 10);
    m_to = makeBox(this, QStringLiteral("txt_DATA_FINAL"), 10);
    top->addWidget(makeLabel(this, QStringLiteral("DATA INICIO:")));
    top->addWidget(m_from);
    top->addWidget(makeLabel(this, QStringLiteral("DATA FINAL:")));
    top->addWidget(m_to);
    for (QLineEdit* box : {m_from, m_to}) {
        box->setText(today);
        // The sample text has one digit more than a full date, and 16 extra pixels leave room for
        // the frame.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        selectAllOnFocus(box);
    }
    QPushButton* refresh = makeButton(this, QStringLiteral("cmd_ATUALIZAR"), QStringLiteral("ATUALIZAR"));
    connect(refresh, &QPushButton::clicked, this, &Vet_PGTO::atualizar);
    top->addWidget(refresh);
    top->addStretch();
    layout->addLayout(top);
    m_grid = makeFlexGrid(this, QStringLiteral("MSFlexGrid1"), kColumns, QRect());
    // 14100 is the sum of the widths in kColumns (1700 + 4000 + 4000 + 800 + 1800 + 1800), so
    // change it along with them; the extra 30 pixels are slack around the columns.
    m_grid->setMinimumSize(twips(14100) + 30, 360);
    layout->addWidget(m_grid);
    atualizar();
}

// Days typed otherwise than dd/mm/aaaa select nothing: the grid keeps what it showed.
void Vet_PGTO::atualizar()
{
    const std::optional<QDate> from = typedClinicDay(m_from->text());
    const std::optional<QDate> to = typedClinicDay(m_to->text());
    if (!from || !to) {
        MsgBox(QStringLiteral("Data inválida. Utilize o formato dd/mm/aaaa."), vbExclamation, QStringLiteral("Atenção"));
        return;
    }
    const QVector<ReceivedItem> items = receivedItems(numLoja, *from, *to);
    // Dropping to zero rows first deletes the old cells, so nothing from the previous period
    // survives when the grid is sized again. A period without items leaves it empty.
    m_grid->setRowCount(0);
    m_grid->setRowCount(items.size());
    for (int r = 0; r < items.size(); ++r) {
        const ReceivedItem& i = items[r];
        const QString cells[] = {i.day, i.client, i.description, CStr(i.quantity), Format(i.value, QStringLiteral("0.00")),
                                 Format(i.total, QStringLiteral("0.00"))};
        // The 6 is the number of entries in both cells and kColumns; a new column must be added in
        // all three places. The table takes ownership of each item.
        for (int c = 0; c < 6; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

} // namespace faunora
