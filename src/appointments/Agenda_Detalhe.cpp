/*
 * Loads one appointment, by the number found in Parametro[0] at construction, into read-outs, a
 * services grid and a row of buttons. The controls are built first because both loaders write
 * through the widget pointers set there. A status button records the step and closes the dialog.
 * The two buttons that open further screens put the number back into Parametro[0], open the screen
 * modally and then reload just the part that screen concerns.
 */
#include "appointments/Agenda_Detalhe.h"

#include "appointments/AppointmentDetails.h"
#include "appointments/AppointmentStatus.h"
#include "appointments/AppointmentWidgets.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

namespace faunora {

namespace {

const FlexColumn kColumns[] = {{"idservicosRealizados", 0}, {"Descr. Serviço", 4500}, {"Valor", 1700}};

struct StatusButton {
    const char* caption;
    QColor colour;
};
// The position gives the status number: entry k - 1 belongs to status k, so the third entry,
// PRONTO, is status 3. Reordering the entries would put captions and colours on the wrong steps.
// The & marks the keyboard shortcut letter.
const StatusButton kStatusButtons[] = {{"&CHEGOU", QColor(255, 255, 0)},
                                       {"&ANDAMENTO", QColor(0, 192, 0)},
                                       {"&PRONTO", QColor(255, 0, 0)},
                                       {"&FOI EMBORA", QColor(128, 128, 255)}};

QLineEdit* field(QWidget* parent, const QString& caption, const QString& name, int top, int width)
{
    makeLabel(parent, caption)->setGeometry(12, top, 90, 24);
    QLineEdit* box = makeBox(parent, name);
    box->setGeometry(104, top, width, 24);
    return box;
}

} // namespace

// The number is copied out of Parametro[0] once, so what other screens write there later does not
// change which appointment this dialog works on.
Agenda_Detalhe::Agenda_Detalhe(QWidget* parent) : QDialog(parent), m_idAgendamento(appointmentNumberOf(Parametro[0]))
{
    setObjectName(QStringLiteral("Agenda_Detalhe"));
    setWindowTitle(QStringLiteral("Detalhes do Agendamento"));
    buildControls();
    CarregaDetalhe();
    CarregaServicosRealizados();
}

void Agenda_Detalhe::buildControls()
{
    setFixedSize(660, 540);
    const char* const captions[] = {"Unidade:", "Profissional:", "Serviço:", "Data/Hora: "};
    // Rows are 24 apart: the fourth (i = 3) starts at 82 and ends at 104, just above the first
    // field at 112.
    for (int i = 0; i < 4; ++i)
        m_header[i] = headerCaption(this, i, QString::fromUtf8(captions[i]), QRect(12, 10 + i * 24, 460, 22));
    m_nome = field(this, QStringLiteral("Nome Pet:"), QStringLiteral("txt_nome"), 112, 260);
    m_raca = field(this, QStringLiteral("Raça:"), QStringLiteral("txt_raca"), 142, 260);
    m_contato = field(this, QStringLiteral("Contato:"), QStringLiteral("txt_contato"), 172, 260);
    m_cel = field(this, QStringLiteral("Celular:"), QStringLiteral("txt_Cel"), 202, 160);
    makeLabel(this, QStringLiteral("Observação:"))->setGeometry(12, 232, 90, 24);
    // Nothing fills or stores the observation yet.
    auto* obs = new QTextEdit(this);
    obs->setObjectName(QStringLiteral("TXT_OBS"));
    obs->setGeometry(104, 232, 380, 50);

    m_grid = makeFlexGrid(this, QStringLiteral("Flex1"), kColumns, QRect(12, 292, 440, 150));
    makeLabel(this, QStringLiteral("Total"))->setGeometry(300, 450, 50, 24);
    m_total = makeBox(this, QStringLiteral("txt_Total"));
    m_total->setGeometry(352, 450, 100, 24);
    m_total->setAlignment(Qt::AlignRight);
    m_total->setReadOnly(true);
    buildButtons();
}

void Agenda_Detalhe::buildButtons()
{
    // Counting from 1 keeps the index equal to the status number, so m_status[0] stays null and
    // loops over the array must start at 1. The lambda copies k, giving each button its own
    // status.
    for (int k = 1; k <= 4; ++k) {
        m_status[k] = makeButton(this, QStringLiteral("CMD_STATUS(%1)").arg(k), QString::fromLatin1(kStatusButtons[k - 1].caption));
        m_status[k]->setGeometry(496, 10 + (k - 1) * 44, 152, 38);
        setButtonColour(m_status[k], kStatusButtons[k - 1].colour);
        connect(m_status[k], &QPushButton::clicked, this, [this, k] { stepStatus(k); });
    }
    struct Action {
        const char* name;
        const char* caption;
        QColor colour;
    };
    const Action actions[] = {{"CMD_LANCAR", "&LANCAR", QColor(224, 224, 224)},
                              {"cmd_Alterar", "Alterar", QColor(224, 224, 224)},
                              {"CMD_APAGAR", "APA&GAR", QColor(255, 128, 0)},
                              {"CMD_RECEBER", "RECEBER", QColor(192, 192, 192)},
                              {"CMD_VOLTAR", "&VOLTAR", QColor(255, 255, 255)}};
    // The slots are wired by position in the table, so moving an entry means moving its branch
    // below too. The fifth button starts at 12 + 4 * 128 = 524 and ends at 644, inside the width
    // of 660.
    for (int i = 0; i < int(std::size(actions)); ++i) {
        QPushButton* button = makeButton(this, QString::fromLatin1(actions[i].name), QString::fromLatin1(actions[i].caption));
        button->setGeometry(12 + i * 128, 490, 120, 38);
        setButtonColour(button, actions[i].colour);
        if (i == 0)
            connect(button, &QPushButton::clicked, this, &Agenda_Detalhe::openLaunch);
        else if (i == 1)
            connect(button, &QPushButton::clicked, this, &Agenda_Detalhe::openChange);
        else if (i == 2)
            m_apagar = button; // deleting and receiving an appointment have no action yet
        else if (i == 4)
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
    }
}

// Runs at opening and again after a change. When no header is read, the fields and buttons keep
// their present state; when the phone yields no text, the phone box alone keeps what it had.
void Agenda_Detalhe::CarregaDetalhe()
{
    const std::optional<AppointmentHeader> header = readAppointmentHeader(m_idAgendamento);
    if (!header)
        return;
    m_nome->setText(header->nome);
    m_contato->setText(header->cliente);
    m_raca->setText(header->raca);
    if (const std::optional<QString> phone = headerPhoneText(header->fone))
        m_cel->setText(*phone);
    showHeaderCaptions(m_header, *header);
    // Only later statuses stay on offer; nothing enables a button again.
    for (int k = 1; k <= 4; ++k)
        if (header->status >= k)
            m_status[k]->setEnabled(false);
    // For status 2 the loop has just disabled buttons 1 and 2, leaving 3 and 4, and deletion goes
    // off as well. For status 1 button 1 alone is off and deletion stays possible.
    if (header->status >= 2)
        m_apagar->setEnabled(false);
}

// The call that fills the grid also returns the total's text, so both come from the same reading
// of the services.
void Agenda_Detalhe::CarregaServicosRealizados()
{
    m_total->setText(fillLaunchedServices(m_grid, readLaunchedServices(m_idAgendamento)));
}

void Agenda_Detalhe::stepStatus(int status)
{
    stepStatusAtServerTime(m_idAgendamento, status);
    accept();
}

// Parametro is shared between screens, so the number is written again right before opening. The
// services are read afterwards to show what was launched meanwhile; the header is not reloaded.
void Agenda_Detalhe::openLaunch()
{
    Parametro[0] = QString::number(m_idAgendamento);
    openScreenModal(QStringLiteral("Agenda_Lancamento"), this);
    CarregaServicosRealizados();
}

// A number other than 0 in Parametro[0] makes the booking screen open as a change instead of a new
// booking. The header is then reread, since pet, place and time may differ; the services grid is
// left as it is.
void Agenda_Detalhe::openChange()
{
    Parametro[0] = QString::number(m_idAgendamento);
    openScreenModal(QStringLiteral("Agenda_IncluirServico"), this);
    CarregaDetalhe();
}

} // namespace faunora
