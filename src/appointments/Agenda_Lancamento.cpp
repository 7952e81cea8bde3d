/*
 * Runs the dialog that records performed services on one appointment. The constructor takes the
 * appointment number from Parametro[0], so the caller has to fill that slot first; it then builds
 * the controls, fills the grid and last loads the header and the service list. That order matters,
 * because the header step looks at the grid's row count to choose the suggested service. A
 * completed save and a double-click on the grid both end by reading the launches again, so grid
 * and total show stored rows, not local edits.
 */
#include "appointments/Agenda_Lancamento.h"

#include "appointments/AppointmentDetails.h"
#include "appointments/AppointmentWidgets.h"
#include "appointments/ServiceLaunch.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace faunora {

namespace {

// Column 0 has width 0 and carries the launch number that onGridDoubleClick reads back. The order
// has to match the cells fillLaunchedServices writes: number, description, value, then the two
// extra cells.
const FlexColumn kLancamentoColumns[] = {{"idservicosRealizados", 0}, {"Descr. Serviço", 4600}, {"Valor", 1300}, {"", 1},
                               {"Excluir", 1100}};
// Positions in kLancamentoColumns. The extra cells passed by CarregaServicosLancados land here, an
// empty one in 3 and "EXCLUIR" in 4.
constexpr int kChangeColumn = 3, kDeleteColumn = 4;
const QString kChoose = QStringLiteral("Selecione o Serviço");

} // namespace

Agenda_Lancamento::Agenda_Lancamento(QWidget* parent)
    : QDialog(parent), m_idAgendamento(appointmentNumberOf(Parametro[0]))
{
    setObjectName(QStringLiteral("Agenda_Lancamento"));
    setWindowTitle(QStringLiteral("Lançamento de Serviços"));
    buildControls();
    CarregaServicosLancados();
    CarregaCabecalho();
}

void Agenda_Lancamento::buildControls()
{
    setFixedSize(600, 470);
    // These texts stay visible only when no header is found; otherwise CarregaCabecalho replaces
    // all five.
    const char* const captions[] = {"Unidade:", "Profissional:", "Serviço:", "Data/Hora: ", "Nome do Pet / Raça"};
    for (int i = 0; i < 5; ++i)
        m_header[i] = headerCaption(this, i, QString::fromUtf8(captions[i]), QRect(12, 10 + i * 24, 570, 22));

    m_servico = new QComboBox(this);
    m_servico->setObjectName(QStringLiteral("COMBO_SERVICO"));
    m_servico->setEditable(true);
    // Without this, Enter on a typed text would add it to the list, which is meant to hold just
    // the services loaded for the professional.
    m_servico->setInsertPolicy(QComboBox::NoInsert);
    m_servico->setGeometry(12, 140, 330, 26);
    m_servico->setEditText(kChoose);
    // m_valor is still null here. The lambda reads it through this when Enter is pressed, and by
    // then it is set.
    connect(m_servico->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (ValidaComboServico(m_idAgendamento, m_servico->currentText()))
            m_valor->setFocus();
    });
    makeLabel(this, QStringLiteral("Valor:"))->setGeometry(352, 140, 44, 26);
    m_valor = makeBox(this, QStringLiteral("txt_valor"), 14);
    m_valor->setGeometry(398, 140, 90, 26);
    m_valor->setAlignment(Qt::AlignRight);
    // Created before the next connect because that lambda copies the pointer; unlike m_valor it is
    // no member that could be looked up later.
    QPushButton* gravar = makeButton(this, QStringLiteral("CMD_GRAVAR"), QStringLiteral("Gravar"));
    connect(m_valor, &QLineEdit::returnPressed, this, [this, gravar] {
        if (launchValue(m_valor->text()))
            gravar->setFocus();
    });
    gravar->setGeometry(496, 138, 92, 30);
    connect(gravar, &QPushButton::clicked, this, &Agenda_Lancamento::onGravar);

    m_grid = makeFlexGrid(this, QStringLiteral("Flex1"), kLancamentoColumns, QRect(12, 180, 576, 230));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &Agenda_Lancamento::onGridDoubleClick);
    makeLabel(this, QStringLiteral("Total"))->setGeometry(388, 422, 40, 26);
    m_total = makeBox(this, QStringLiteral("txt_Total"));
    m_total->setGeometry(430, 422, 158, 26);
    m_total->setAlignment(Qt::AlignRight);
    m_total->setReadOnly(true);
}

void Agenda_Lancamento::CarregaServicosLancados()
{
    m_total->setText(fillLaunchedServices(m_grid, readLaunchedServices(m_idAgendamento), {QString(), QStringLiteral("EXCLUIR")}));
    // item() returns null for a cell without an item, so this loop depends on the two extra cells
    // passed above: they guarantee an item in columns 3 and 4 of each row.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c : {kChangeColumn, kDeleteColumn})
            m_grid->item(r, c)->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void Agenda_Lancamento::CarregaCabecalho()
{
    if (const std::optional<AppointmentHeader> header = readAppointmentHeader(m_idAgendamento)) {
        showHeaderCaptions(m_header, *header);
        m_header[4]->setText(QStringLiteral("Nome: ") + header->nome + QStringLiteral(" - Raça: ") + header->raca);
    }
    m_servico->clear();
    const QStringList services = professionalServices(m_idAgendamento);
    if (services.isEmpty())
        return;
    m_servico->addItems(services);
    // The first launch is usually the booked service itself.
    const QString booked = m_header[2]->text().remove(QStringLiteral("Serviço: "));
    // Has to follow addItems, because filling an empty combo box selects its first entry. The
    // prefix taken off is the one showHeaderCaptions puts on, so "Serviço: Banho" suggests
    // "Banho".
    m_servico->setEditText(m_grid->rowCount() == 0 ? booked : kChoose);
}

// Checks the service, then that the value is a number, then that it fits; the first failure shows
// its message and returns before anything is written, leaving the typed input in place.
void Agenda_Lancamento::onGravar()
{
    const QString servico = m_servico->currentText();
    if (!ValidaComboServico(m_idAgendamento, servico)) {
        MsgBox(QStringLiteral("Selecione o serviço na lista"), vbInformation, QStringLiteral("Atenção"));
        return;
    }
    const std::optional<QString> value = launchValue(m_valor->text());
    if (!value) {
        MsgBox(QStringLiteral("Digite o valor do serviço: um número de 0 ou mais, como 45,50"), vbInformation,
               QStringLiteral("Atenção"));
        m_valor->setFocus();
        return;
    }
    if (const QString misfit = launchValueMisfit(*value); !misfit.isEmpty()) {
        MsgBox(misfit, vbInformation, QStringLiteral("Atenção"));
        m_valor->setFocus();
        return;
    }
    launchService(m_idAgendamento, servico, *value, m_chaveGravacao.keyFor({servico, *value}));
    // Reached only when launchService returns. If it throws, the key stays pending and the fields
    // keep their text for another try.
    m_chaveGravacao.done();
    CarregaServicosLancados();
    m_valor->clear();
    m_servico->setEditText(kChoose);
    m_servico->setFocus();
}

void Agenda_Lancamento::onGridDoubleClick(int row, int column)
{
    const int id = m_grid->item(row, 0)->text().toInt();
    if (column == kDeleteColumn) {
        const QString prompt = QStringLiteral("Confirma Exclusão do Serviço '") + m_grid->item(row, 1)->text() + QStringLiteral("'?");
        // The second button, No, is the default, so pressing Enter by reflex does not delete the
        // launch.
        if (MsgBox(prompt, vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Excluir")) == vbYes) {
            deleteLaunchedService(id);
            MsgBox(QStringLiteral("Registro Excluido com Sucesso"));
        }
    } else if (column == kChangeColumn) {
        MsgBox(QStringLiteral("ALTERAR ") + QString::number(id));
    }
    // Runs for a double-click on whichever column, also after a declined deletion, so id and row
    // must not be used past this point.
    CarregaServicosLancados();
}

} // namespace faunora
