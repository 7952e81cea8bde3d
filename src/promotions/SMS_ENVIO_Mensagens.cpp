// The campaign screen, steps 3 to 6: the template, the codes, the send moment and the sending.
#include "promotions/SMS_ENVIO.h"

#include "core/messaging/SendResult.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/WorkbookExport.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"
#include "promotions/PromotionRegister.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

#include <stdexcept>

namespace faunora {

namespace {

const QString kEnviar = QStringLiteral("Enviar SMS");
const QString kCodesNeeded = QStringLiteral("Precisa Salvar a Lista de Codigos primeiro");
// The third column, without a heading, holds the promotion code. MontaGradeSMS fills the cells in
// this order.
const FlexColumn kGridColumns[] = {{"Celular", 1500}, {"Mensagem", 8000}, {"", 1200}}; // whole mobile numbers

// The end of a send: the messages refused apart from those that may have gone, which a second send
// would give the customer twice.
QString sendSummary(int refused, int unconfirmed, qsizetype total)
{
    // With 2 refused and 1 unconfirmed of 50, the text has two lines, "2 de 50" and "1 de 50"; a
    // count of zero leaves its line out.
    if (refused == 0 && unconfirmed == 0)
        return QStringLiteral("Todos SMS enviados com Sucesso");
    QStringList lines;
    if (refused > 0)
        lines << QStringLiteral("%1 de %2 SMS não foram enviados.").arg(refused).arg(total);
    if (unconfirmed > 0)
        lines << QStringLiteral("%1 de %2 SMS sem confirmação do envio (podem ter sido enviados): não os envie de novo.")
                     .arg(unconfirmed)
                     .arg(total);
    return lines.join(QStringLiteral("\r\n"));
}

// Every lower-case "xxx" of the template is raised when the box loses the focus.
class RaisePlaceholder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // The cast holds because buildTemplate installs this filter on the message box and on
            // nothing else.
            auto* box = static_cast<QPlainTextEdit*>(watched);
            const QString raised = raiseCodePlaceholder(box->toPlainText());
            // Written back only when something changed: setPlainText drops the undo history, puts
            // the cursor at the start and fires textChanged, which leaving an unchanged box should
            // not do.
            if (raised != box->toPlainText())
                box->setPlainText(raised);
        }
        // The event is only watched; returning true would keep the focus change from the box
        // itself.
        return false;
    }
};

} // namespace

void SMS_ENVIO::buildTemplate()
{
    QGroupBox* f = m_frames[2];
    makeLabel(f, QStringLiteral("Mensagem (xxx para substituir por codigo)"))->setGeometry(twipsRect(120, 360, 4800, 300));
    m_msg = new QPlainTextEdit(f);
    m_msg->setObjectName(QStringLiteral("TXT_MSG"));
    m_msg->setGeometry(twipsRect(120, 700, 4800, 1800));
    m_msg->setTabChangesFocus(true);
    // The filter is a child of the box it watches and is deleted with it.
    m_msg->installEventFilter(new RaisePlaceholder(m_msg));
    setTypingLimit(m_msg, m_limit);
    connect(m_msg, &QPlainTextEdit::textChanged, this, &SMS_ENVIO::refreshCounter);
    QPushButton* nome = makeButton(f, QStringLiteral("CMD_INSERE_NOME"), QStringLiteral("NOME"));
    nome->setGeometry(twipsRect(5040, 700, 840, 450));
    connect(nome, &QPushButton::clicked, this, &SMS_ENVIO::InsereNome);
    m_counter = makeLabel(f, QString(), QStringLiteral("lbl_caracteres"));
    m_counter->setGeometry(twipsRect(120, 2640, 3600, 300));
    // Needs m_counter, so it comes after the label is made; a new screen shows "Limite Caracteres
    // 0/160".
    refreshCounter();
    connect(stepButton(f, 3, twipsRect(5160, 2580, 720, 600)), &QPushButton::clicked, this, &SMS_ENVIO::OfereceCodigos);
}

void SMS_ENVIO::buildCodes()
{
    QGroupBox* f = m_frames[3];
    m_codesLabel = makeLabel(f, QStringLiteral("Codigos"), QStringLiteral("lbl_Codigos"));
    m_codesLabel->setGeometry(twipsRect(120, 360, 3600, 300));
    m_codes = new QListWidget(f);
    m_codes->setObjectName(QStringLiteral("List2"));
    m_codes->setGeometry(twipsRect(120, 700, 3600, 3700));
    // The slot takes no item and asks for the current one, which a double click has just made the
    // clicked one.
    connect(m_codes, &QListWidget::itemDoubleClicked, this, &SMS_ENVIO::RemoveCodigo);
    const struct {
        const char* name;
        const char* caption;
        void (SMS_ENVIO::*action)();
        int top;
    } buttons[] = {
        {"CMD_INSERIR_CODIGO", "INSERIR MANUAL", &SMS_ENVIO::InsereCodigo, 700},
        {"CMD_IMPORTA", "IMPORTAR CSV", &SMS_ENVIO::ImportaCodigos, 1240},
        {"cmd_exporta", "EXPORTAR CSV", &SMS_ENVIO::ExportaCodigos, 1780},
    };
    for (const auto& b : buttons) {
        QPushButton* button = makeButton(f, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        button->setGeometry(twipsRect(3840, b.top, 2040, 450));
        connect(button, &QPushButton::clicked, this, b.action);
    }
    QPushButton* next = stepButton(f, 4, twipsRect(5160, 3800, 720, 600));
    next->setToolTip(kCodesNeeded);
    connect(next, &QPushButton::clicked, this, &SMS_ENVIO::ConfereCodigos);
}

void SMS_ENVIO::buildSchedule()
{
    QGroupBox* f = m_frames[4];
    m_dataEnvio = labelledBox(f, "DATA ENVIO:", "TXT_DATA_ENVIO", twipsRect(120, 420, 1300, 300),
                              twipsRect(1500, 420, 1500, 300), 10);
    m_horaEnvio = labelledBox(f, "HORA ENVIO:", "TXT_HORA_ENVIO", twipsRect(120, 840, 1300, 300),
                              twipsRect(1500, 840, 1500, 300), 8);
    // This date stands for sending at once, as the hint beside it says. Nothing on this screen
    // treats it apart: IniciaEnvio checks it like any other date and EnviaProximo passes it on to
    // EnviaSMS, so the hint and this default must name the same day.
    m_dataEnvio->setText(QStringLiteral("01/01/2001"));
    m_horaEnvio->setText(QStringLiteral("00:00"));
    QLabel* hint = makeLabel(f, QStringLiteral("Digite a data e hora que deseja que os SMS sejam enviados. Para enviar "
                                               "imediatamente, mantenha a data 01/01/2001"));
    hint->setWordWrap(true);
    hint->setGeometry(twipsRect(3120, 300, 2000, 1860));
    QPushButton* next = stepButton(f, 5, twipsRect(5160, 1500, 720, 600));
    next->setToolTip(kCodesNeeded);
    connect(next, &QPushButton::clicked, this, [this] { openStep(6, m_send); });
}

void SMS_ENVIO::buildSending()
{
    QGroupBox* f = m_frames[5];
    m_grid = makeFlexGrid(f, QStringLiteral("Flex1"), kGridColumns, twipsRect(120, 360, 6000, 4800));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // Shows the cell's whole text, which the column may cut short. A cell without an item
        // gives a null pointer and no box.
        if (const QTableWidgetItem* cell = m_grid->item(row, column))
            MsgBox(cell->text(), vbOKOnly + vbInformation, QStringLiteral("Exibir SMS"));
    });
    m_intervalo = labelledBox(f, "Intervalo (ms)", "txt_intervalo", twipsRect(120, 5280, 1500, 300),
                              twipsRect(1680, 5280, 1000, 300), 6);
    // One second between messages, unless the clerk types another interval.
    m_intervalo->setText(QStringLiteral("1000"));
    m_send = makeButton(f, QStringLiteral("CMD_ENVIA_SMS"), QStringLiteral("Iniciar Envio / Agendamento do SMS"));
    m_send->setGeometry(twipsRect(120, 5700, 4200, 600));
    connect(m_send, &QPushButton::clicked, this, &SMS_ENVIO::IniciaEnvio);
    QPushButton* exporta = makeButton(f, QStringLiteral("cmd_exporta_Mensagem"), QStringLiteral("Exporta"));
    exporta->setGeometry(twipsRect(4440, 5700, 1680, 600));
    connect(exporta, &QPushButton::clicked, this, &SMS_ENVIO::ExportaMensagens);
    m_log = new QPlainTextEdit(f);
    m_log->setObjectName(QStringLiteral("TXT_LOG"));
    m_log->setGeometry(twipsRect(120, 6420, 6000, 3780));
    m_log->setReadOnly(true);
}

// Counts the template as typed: "<NOME>" counts as its six characters, not as the length of a
// customer's name.
void SMS_ENVIO::refreshCounter()
{
    m_counter->setText(QStringLiteral("Limite Caracteres %1/%2").arg(m_msg->toPlainText().size()).arg(m_limit));
}

// Filtrar calls this once it knows the longest name. m_limit changes first, because refreshCounter
// reads it for the second number.
void SMS_ENVIO::setMessageLimit(int limit)
{
    m_limit = limit;
    setTypingLimit(m_msg, limit);
    refreshCounter();
}

void SMS_ENVIO::codeListChanged() { m_codesLabel->setText(QStringLiteral("Códigos (%1)").arg(m_codes->count())); }

// The placeholder goes at the end of the text, wherever the cursor stands.
void SMS_ENVIO::InsereNome() { m_msg->setPlainText(m_msg->toPlainText() + QStringLiteral("<NOME>")); }

// Offers to make codes only when the template holds the placeholder, then opens step 4 in every
// case: after a no, after a wrong campaign number, and for a message without codes.
void SMS_ENVIO::OfereceCodigos()
{
    if (hasCodePlaceholder(m_msg->toPlainText())
        && MsgBox(QStringLiteral("Foi identificado 'XXX' na mensagem.\n\rDeseja gerar Códigos Promocionais"),
                  vbYesNo + vbQuestion, QStringLiteral("Código Promocional")) == vbYes) {
        const QString typed = InputBox(QStringLiteral("Digite o numero da Campanha com 3 digitos"), QString(),
                                       QStringLiteral("000"));
        // Digits only: "012" is read as 12, while "12a" is refused and adds nothing. As many codes
        // as there are phones are asked for, and they go below the codes already listed.
        if (const std::optional<int> campanha = wholeNumber(typed.trimmed()))
            m_codes->addItems(generatePromotionCodes(*campanha, m_phones->count()));
        else
            MsgBox(QStringLiteral("Número de campanha inválido: \"%1\". Nenhum código foi gerado.").arg(typed),
                   vbOKOnly + vbExclamation, QStringLiteral("Código Promocional"));
    }
    codeListChanged();
    openStep(4, findChild<QWidget*>(QStringLiteral("cmd_passo4")));
}

void SMS_ENVIO::ConfereCodigos()
{
    // The counts must match only when the template asks for codes: with the placeholder, 120
    // phones and 119 codes stop here, while without it this check lets any number of codes pass.
    if (hasCodePlaceholder(m_msg->toPlainText()) && m_phones->count() != m_codes->count()) {
        MsgBox(QStringLiteral("Erro qtd Código"), vbOKOnly);
        return;
    }
    openStep(5, m_dataEnvio);
}

void SMS_ENVIO::InsereCodigo()
{
    const QString typed = InputBox(QStringLiteral("Codigo de Promoção"), QStringLiteral("Incluir Código"));
    if (typed.isEmpty())
        return;
    m_codes->addItem(typed);
    codeListChanged();
}

void SMS_ENVIO::RemoveCodigo()
{
    QListWidgetItem* item = m_codes->currentItem();
    if (item && MsgBox(QStringLiteral("Excluir codigo '") + item->text() + u'\'', vbYesNo + vbQuestion,
                       QStringLiteral("Excluir Codigo")) == vbYes)
        delete item;
}

void SMS_ENVIO::ImportaCodigos()
{
    setCsvDialog();
    const QString path = askFile(false);
    if (!path.isEmpty())
        appendLines(m_codes, path);
}

void SMS_ENVIO::ExportaCodigos()
{
    setCsvDialog();
    // The proposed file name is worked out from the codes themselves, so it is set at each export,
    // after setCsvDialog.
    m_dialog.proposedName = campaignCodeFileName(entries(m_codes));
    const QString path = askFile(true);
    if (!path.isEmpty())
        writeList(path, entries(m_codes));
}

// Builds the messages from the lists and the template as they are now, into m_rows and the grid
// alike. Row r of the grid is m_rows[r], which lets EnviaProximo use one cursor for both.
// IniciaEnvio and ExportaMensagens both start with it, so a change in an earlier step reaches the
// sending and the file.
bool SMS_ENVIO::MontaGradeSMS()
{
    m_grid->setRowCount(0);
    const std::optional<QList<SmsRow>> rows =
        buildSmsRows(entries(m_phones), entries(m_codes), m_msg->toPlainText(), m_nomes->isChecked());
    if (!rows) {
        // The grid is already empty; emptying m_rows too leaves no messages of an earlier build
        // behind to be sent or exported.
        m_rows.clear();
        MsgBox(QStringLiteral("Lista de Códigos com quantidade incompativel a lista de celulares"),
               vbOKOnly + vbCritical, QStringLiteral("Atenção"));
        return false;
    }
    m_rows = *rows;
    // A new build starts a new log, so "Exporta" after a sending also clears that sending's lines
    // from the screen.
    m_log->clear();
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QString cells[] = {m_rows[r].celular, m_rows[r].mensagem, m_rows[r].codigo};
        for (int c = 0; c < 3; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    return true;
}

// Newest first: the line goes in front of the text, so each caller ends its line with a line
// break. The result of a message therefore stands above its "ENVIANDO" line.
void SMS_ENVIO::log(const QString& line) { m_log->setPlainText(line + m_log->toPlainText()); }

// Checks the input, builds the messages, asks its three questions (workbook, log, send now) and
// then only starts the timer: the messages go later, one at a time, from EnviaProximo. Any return
// before the start sends nothing.
void SMS_ENVIO::IniciaEnvio()
{
    // A second start during a sending would set the cursor and the counts back under the running
    // timer.
    if (m_timer->isActive())
        return;
    // Holds the controls from here on, since the message boxes below let other events through
    // while they wait. The returns before the sending starts let them go with `press`.
    PressGuard press(lockedWhileSending());
    const QDateTime date = parseDateBR(m_dataEnvio->text().trimmed());
    const std::optional<int> interval = wholeNumber(m_intervalo->text().trimmed());
    // Only the first problem found is told. An interval of 0 is refused because a QTimer at 0
    // fires as often as the event loop is free, with no pause between messages.
    QString problem;
    if (m_phones->count() == 0)
        problem = QStringLiteral("A lista de celulares está vazia.");
    else if (!date.isValid())
        problem = QStringLiteral("Data de envio inválida: \"%1\".").arg(m_dataEnvio->text());
    else if (!parseHoraPedida(m_horaEnvio->text().trimmed()).isValid())
        problem = QStringLiteral("Hora de envio inválida: \"%1\".").arg(m_horaEnvio->text());
    else if (!interval || *interval == 0)
        problem = QStringLiteral("Intervalo inválido: \"%1\".").arg(m_intervalo->text());
    if (!problem.isEmpty()) {
        MsgBox(problem, vbOKOnly + vbExclamation, kEnviar);
        return;
    }
    // Must come before the workbook, which ExportaExcel writes from the grid.
    if (!MontaGradeSMS())
        return;
    m_grid->setCurrentCell(0, 0);
    if (MsgBox(QStringLiteral("Exportar Arquivo EXCEL para integração?"), vbYesNo, kEnviar) == vbYes) {
        // The extension stays "xlsx" for later dialogs until setCsvDialog sets it back.
        m_extension = QStringLiteral("xlsx");
        const QString path = askFile(true);
        // Giving up the file dialog gives up the whole send, as a failed export does below; the
        // clerk has to press the button again.
        if (path.isEmpty())
            return;
        try {
            ExportaExcel(*m_grid, path);
        } catch (const std::runtime_error& e) {
            MsgBox(QString::fromUtf8(e.what()), vbOKOnly + vbCritical, kEnviar);
            return;
        }
    }
    // Kept as members because the ticks run after this method has ended; every message of the
    // campaign gets the same date and time.
    m_sendDate = date.date();
    m_sendTime = m_horaEnvio->text().trimmed();
    m_logEachSent = MsgBox(QStringLiteral("Salvar Log de Envio no Banco de Dados?"), vbYesNo, kEnviar) == vbYes;
    if (MsgBox(QStringLiteral("Inicia envio das Mensagens Agora?"), vbYesNo, kEnviar) != vbYes) {
        // Not sent from here (the workbook's integration, or later): the log takes the whole list now.
        if (m_logEachSent)
            GravaLogSMS(m_rows, m_sendDate, m_sendTime);
        return;
    }
    // The ticks continue from these members, so the last sending's values must go before the timer
    // starts.
    m_cursor = 0;
    m_refused = m_unconfirmed = 0;
    m_grid->setCurrentCell(0, 0);
    m_sending = true;
    // Hands the hold over to the member, so that the controls stay off when `press` ends with this
    // method; terminaEnvio releases it.
    m_sendHold = press.keepUntilReleased();
    // The first message goes one interval after the start, not at once: 200 messages at 1000 ms
    // take at least 200 seconds.
    m_timer->setInterval(*interval);
    m_timer->start();
}

// While the timer sends, nothing may rebuild or change the rows it reads: the steps that make the
// lists and the template, the product search and "Exporta" wait until the last row went, and the send
// button until the outcome of the last one is shown.
QList<QWidget*> SMS_ENVIO::lockedWhileSending()
{
    // Frames 1 to 5 are locked whole. Frame 6 stays enabled so that the grid and the log can be
    // read during the sending, which is why its two buttons are named one by one, along with the
    // product search that lies outside the frames. TXT_INTERVALO is left usable, as the timer
    // already has its value.
    QList<QWidget*> parts(m_frames.begin(), m_frames.end() - 1);
    parts << m_send << findChild<QWidget*>(QStringLiteral("cmd_exporta_Mensagem"))
          << findChild<QWidget*>(QStringLiteral("CMD_BUSCA"));
    return parts;
}

void SMS_ENVIO::EnviaProximo()
{
    // Reached when the last message's tick failed before its own call of terminaEnvio: with three
    // rows the cursor is already 3, and this next tick closes the sending instead of reading past
    // the rows.
    if (m_cursor >= m_rows.size()) {
        terminaEnvio();
        return;
    }
    const SmsRow row = m_rows[m_cursor++]; // a tick that fails after the send goes on with the next one
    log(QStringLiteral("---->ENVIANDO PARA NUMERO ") + row.celular + QStringLiteral("\r\n"));
    const SendResult sent = EnviaSMS(row.celular, row.mensagem, m_sendDate, m_sendTime, QStringLiteral("0"), true);
    const bool reached = anotaResultado(row, sent);
    // Marks the message that goes at the next tick; after the last one the selection stays where
    // it is.
    if (m_cursor < m_rows.size())
        m_grid->setCurrentCell(m_cursor, 0);
    // The sent log names a message once it went, or may have gone (its coupon may be in the customer's
    // hands): a run stopped part-way leaves in it only what reached the gateway.
    if (reached && m_logEachSent)
        GravaLogSMS({row}, m_sendDate, m_sendTime);
    // Ends in the same tick as the last message, so the clerk does not wait one more interval for
    // the summary.
    if (m_cursor >= m_rows.size())
        terminaEnvio();
}

// The message's outcome in the screen's log and the counts; whether it went or may have gone.
bool SMS_ENVIO::anotaResultado(const SmsRow& row, const SendResult& sent)
{
    // Taken after EnviaSMS has returned, so it is the time of the outcome, not of the attempt.
    const QString now = Agora().time().toString(QStringLiteral("hh:mm:ss"));
    if (sent) {
        log(QStringLiteral("----------->Enviado com Sucesso - ") + now + QStringLiteral("\r\n"));
        return true;
    }
    // Runs only for a failed send and decides which count grows. The two stay apart because only
    // the refused messages can be sent again without the customer getting one twice.
    if (settleFailedSend(sent, QStringLiteral("Campanha de SMS para ") + row.celular) == FailedSend::MayHaveGone) {
        ++m_unconfirmed;
        log(QStringLiteral("----------->Sem confirmação do envio (pode ter sido enviado) - ") + now + QStringLiteral(" - ")
            + sent.reason + QStringLiteral("\r\n"));
        return true;
    }
    ++m_refused;
    log(QStringLiteral("----------->Falha no envio - ") + now + QStringLiteral(" - ") + sent.reason + QStringLiteral("\r\n"));
    return false;
}

void SMS_ENVIO::terminaEnvio()
{
    // Stopped first: the message box below runs an event loop, and a tick arriving there would
    // find the cursor at the end and show a second summary.
    m_timer->stop();
    const QString summary = sendSummary(m_refused, m_unconfirmed, m_rows.size());
    log(summary + QStringLiteral("\r\n\r\n"));
    MsgBox(summary, vbOKOnly + (m_refused + m_unconfirmed == 0 ? vbInformation : vbExclamation), QStringLiteral("SMS"));
    // The controls come back only after the clerk has closed the summary.
    releasePress(m_sendHold);
    m_sending = false;
}

void SMS_ENVIO::ExportaMensagens()
{
    // Rebuilds the rows instead of using those of the last sending, and stops with the message
    // already shown when phones and codes do not fit together. The send date, time and interval
    // play no part here.
    if (!MontaGradeSMS())
        return;
    setCsvDialog();
    m_dialog.proposedName = QStringLiteral("MENSAGENS.CSV");
    const QString path = askFile(true);
    if (!path.isEmpty())
        writeList(path, messageFileLines(m_rows));
}

} // namespace faunora
