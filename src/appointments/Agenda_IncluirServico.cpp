/*
 * Collects a booking across three panels, keeping the chosen numbers as text in hidden labels
 * until booking() gathers them for confirm(). For a new booking, advance() checks a panel,
 * disables it and shows the next; for a change, load() goes straight to the day panel and fills
 * everything from the stored appointment. Stores lead to professionals and those to services, and
 * the free times can be searched once all three numbers are set. Much of the flow hangs on signals
 * and focus events, so the order in which fields are written and focus is moved matters.
 */
#include "appointments/Agenda_IncluirServico.h"

#include "appointments/AppointmentDetails.h"
#include "appointments/BookingClients.h"
#include "core/ProcessContext.h"
#include "core/routines/Checks.h"
#include "core/routines/SaveKey.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>

namespace faunora {

namespace {

// Each panel starts kPanelStep below the one before. The strip's controls, 26 high from 24, end at
// 50, above the body that starts at 66 - 4 = 62, so they stay visible when the body is hidden.
constexpr int kPanelWidth = 937, kPanelHeight = 330, kPanelStep = 66, kStripTop = 24;
const char* const kListWords[] = {"Unidade:", "Profissional:", "Serviço:"};
const QColor kAvancarColours[] = {QColor(255, 255, 128), QColor(255, 224, 192), QColor(224, 224, 224)};

const FlexColumn kClientColumns[] = {{"Nome Pet", 2100}, {"Raça", 3000}, {"Cliente", 2800}, {"ddd", 1}, {"tel", 1},
                                     {"dddcel", 1},      {"cel", 1},     {"cpf", 1},        {"idpet", 1}, {"idcliente", 1}};
// Positions in kClientColumns, counted from 0. searchPhone() builds its rows in the same order, so
// a column added or moved must be changed in all three places.
constexpr int kIdPetColumn = 8, kIdClienteColumn = 9;

QLabel* hiddenLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    QLabel* label = makeLabel(parent, text, name);
    label->hide();
    return label;
}

QLabel* placed(QLabel* label, const QRect& where)
{
    label->setGeometry(where);
    return label;
}

// The type is tested before the cast, because the filter passes events of other kinds here too.
// Key releases do not count, so the release after a press does not act a second time.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    return isEnterKey(static_cast<QKeyEvent*>(event));
}

// Drops the mask's brackets, dash and unfilled blanks: "(11)90000-0000" becomes "11900000000".
QString digitsOf(const QString& shown)
{
    QString digits;
    for (const QChar c : shown)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

// The save key is made once per window, so confirming again after a failure or a timeout sends the
// same key. The panels and the hidden appointment number must exist before load(), which writes
// into them; "0" there stands for a new booking.
Agenda_IncluirServico::Agenda_IncluirServico(QWidget* parent) : QDialog(parent), m_chaveGravacao(newSaveKey())
{
    setObjectName(QStringLiteral("Agenda_IncluirServico"));
    setWindowTitle(QStringLiteral("Agendamento de Serviço"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    setFont(fixed);
    // The third panel starts at 8 + 2 * 66 = 140 and ends at 470; with the margin of 8 the window
    // is 478 high.
    setFixedSize(kPanelWidth + 16, 8 + 2 * kPanelStep + kPanelHeight + 8);
    buildClientPanel();
    buildPlacePanel();
    buildDayPanel();
    m_idAgendamento = hiddenLabel(this, QStringLiteral("lbl_idAgendamento"), QStringLiteral("0"));
    load();
}

// Returns the body, while the strip's controls are placed directly on m_frames[index]. The Avançar
// button is a child of the body and so disappears with it when a later panel shows.
QWidget* Agenda_IncluirServico::buildPanel(int index, const QString& name, const QString& caption)
{
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(name);
    frame->setGeometry(8, 8 + index * kPanelStep, kPanelWidth, kPanelHeight);
    frame->setAutoFillBackground(true);
    // What lies below the panel's top strip is covered once the next panel shows.
    auto* body = new QWidget(frame);
    body->setGeometry(0, kPanelStep - 4, kPanelWidth, kPanelHeight - kPanelStep + 4);
    m_frames[index] = frame;
    m_bodies[index] = body;
    m_avancar[index] = makeButton(body, index == 2 ? QStringLiteral("cmd_Avancar3") : QStringLiteral("cmdAvancar%1").arg(index + 1),
                                  QStringLiteral("Avançar"));
    m_avancar[index]->setGeometry(730, body->height() - 56, 190, 44);
    setButtonColour(m_avancar[index], kAvancarColours[index]);
    m_avancar[index]->installEventFilter(this);
    return body;
}

void Agenda_IncluirServico::buildClientPanel()
{
    QWidget* body = buildPanel(0, QStringLiteral("Frame1"), QStringLiteral("Identificação do Cliente"));
    QWidget* strip = m_frames[0];
    struct Field {
        const char* caption;
        int left, captionWidth, boxWidth;
    };
    // The order must match boxes[] below, which takes its geometry from here: the box follows its
    // caption, so the phone box starts at 8 + 64 = 72.
    const Field fields[] = {{"Celular:", 8, 64, 140}, {"Pet:", 216, 36, 170}, {"Raça:", 426, 44, 190}, {"Contato:", 664, 64, 200}};
    for (const Field& f : fields)
        placed(makeLabel(strip, QString::fromUtf8(f.caption)), QRect(f.left, kStripTop, f.captionWidth, 26));
    m_cel = makeBox(strip, QStringLiteral("txt_Cel"));
    // Each 9 requires a digit, and Qt emits returnPressed for a masked box only when the mask is
    // satisfied. Enter therefore starts searchPhone() once all eleven digits are in.
    m_cel->setInputMask(QStringLiteral("(99)99999-9999;_"));
    m_nome = makeBox(strip, QStringLiteral("txt_nome"), 40);
    m_raca = new QComboBox(strip);
    m_raca->setObjectName(QStringLiteral("txt_raca"));
    m_raca->setEditable(true);
    // A typed breed is not added to the list; whether it is accepted is left to ValidaRaca(). The
    // box must be made editable before lineEdit() is used below, as it has none until then.
    m_raca->setInsertPolicy(QComboBox::NoInsert);
    m_contato = makeBox(strip, QStringLiteral("txt_contato"), 60);
    QWidget* boxes[] = {m_cel, m_nome, m_raca, m_contato};
    for (int i = 0; i < 4; ++i)
        boxes[i]->setGeometry(fields[i].left + fields[i].captionWidth, kStripTop, fields[i].boxWidth, 26);
    for (QLineEdit* box : {m_cel, m_nome, m_raca->lineEdit(), m_contato})
        selectAllOnFocus(box);
    m_raca->installEventFilter(this);

    connect(m_cel, &QLineEdit::returnPressed, this, &Agenda_IncluirServico::searchPhone);
    // A typed name is a pet without register: only choosing a grid row names a registered one.
    connect(m_nome, &QLineEdit::textChanged, this, [this] { m_idPet->setText(QStringLiteral("0")); });
    // Enter leads from name to breed to contact to Avançar, and stays put while the box is empty.
    const auto onEnterWhenFilled = [this](QLineEdit* box, QWidget* next) {
        connect(box, &QLineEdit::returnPressed, this, [box, next] {
            if (!box->text().isEmpty())
                next->setFocus();
        });
    };
    onEnterWhenFilled(m_nome, m_raca);
    onEnterWhenFilled(m_raca->lineEdit(), m_contato);
    onEnterWhenFilled(m_contato, m_avancar[0]);

    m_grid = makeFlexGrid(body, QStringLiteral("Flex1"), kClientColumns, QRect(8, 8, 700, body->height() - 16));
    m_grid->installEventFilter(this);
    // One click on a found pet chooses it, as a double-click or Enter does.
    connect(m_grid, &QTableWidget::cellClicked, this, &Agenda_IncluirServico::chooseClientRow);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &Agenda_IncluirServico::chooseClientRow);
    m_idPet = hiddenLabel(body, QStringLiteral("LBL_IDPET"), QStringLiteral("0"));
    m_idCliente = hiddenLabel(body, QStringLiteral("LBL_IDCLIENTE"), QStringLiteral("0"));
    connect(m_avancar[0], &QPushButton::clicked, this, [this] { advance(0); });
}

void Agenda_IncluirServico::buildPlacePanel()
{
    QWidget* body = buildPanel(1, QStringLiteral("Frame2"), QStringLiteral("Local / Profissional / Serviço"));
    const char* const listNames[] = {"ListLoja", "ListProfissional", "ListServico"};
    const char* const numberNames[] = {"lbl_loja", "lbl_profissional", "lbl_servico"};
    for (int level = 0; level < 3; ++level) {
        m_captions[level] = placed(makeLabel(m_frames[1], QString::fromUtf8(kListWords[level]), QStringLiteral("lbl_agenda(%1)").arg(level)),
                                   QRect(8 + level * 308, kStripTop, 300, 26));
        m_numbers[level] = hiddenLabel(body, QString::fromLatin1(numberNames[level]));
        m_lists[level] = new QListWidget(body);
        m_lists[level]->setObjectName(QString::fromLatin1(listNames[level]));
        m_lists[level]->setGeometry(8 + level * 308, 8, 300, body->height() - 72);
        // The filter is what makes a list react to receiving focus, through enterList(), and to
        // Enter, through chooseListItem(). Selecting a row alone chooses nothing.
        m_lists[level]->installEventFilter(this);
        connect(m_lists[level], &QListWidget::itemDoubleClicked, this, [this, level] { chooseListItem(level); });
    }
    connect(m_avancar[1], &QPushButton::clicked, this, [this] { advance(1); });
    m_frames[1]->hide();
}

void Agenda_IncluirServico::buildDayPanel()
{
    QWidget* body = buildPanel(2, QStringLiteral("Frame3"), QStringLiteral("Data / Hora"));
    placed(makeLabel(m_frames[2], QStringLiteral("Dia:"), QStringLiteral("lbl_agenda(8)")), QRect(8, kStripTop, 320, 26));
    placed(makeLabel(m_frames[2], QStringLiteral("Horários Disponiveis:"), QStringLiteral("lbl_agenda(3)")),
           QRect(344, kStripTop, 300, 26));
    m_calendar = new QCalendarWidget(body);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setGeometry(8, 8, 320, body->height() - 16);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &Agenda_IncluirServico::searchSlots);
    // Activating a day, by double-click or Enter, opens the list of times to the user. The lambda
    // reads m_horarios when it runs, so the list may be created after this connection.
    connect(m_calendar, &QCalendarWidget::activated, this, [this] {
        m_horarios->setEnabled(true);
        m_horarios->setFocus();
    });
    m_horarios = new QListWidget(body);
    m_horarios->setObjectName(QStringLiteral("ListHorario"));
    m_horarios->setGeometry(344, 8, 300, body->height() - 16);
    m_horarios->setEnabled(false);
    m_horarios->installEventFilter(this);
    // Follows the current row even when code sets it. While the list is still disabled, the row
    // searchSlots() selects is therefore already taken as the slot.
    connect(m_horarios, &QListWidget::currentRowChanged, this, &Agenda_IncluirServico::takeSlot);
    m_horario = hiddenLabel(body, QStringLiteral("lbl_horario"));
    m_idAgenda = hiddenLabel(body, QStringLiteral("lbl_idAgenda"));
    connect(m_avancar[2], &QPushButton::clicked, this, &Agenda_IncluirServico::confirm);
    m_frames[2]->hide();
}

void Agenda_IncluirServico::load()
{
    fillList(0, CarregaLojas());
    const QStringList breeds = PreencheRacas();
    if (breeds.isEmpty())
        MsgBox(QStringLiteral("Não Encontrado"), vbQuestion, QStringLiteral("Busca Raça"));
    m_raca->addItems(breeds);
    // Adding items to an empty combo box makes the first one current. Without clearing the text,
    // petChosen() would find a breed nobody had picked.
    m_raca->setEditText(QString());
    const int changing = appointmentNumberOf(Parametro[0]);
    if (changing == 0) {
        m_cel->setFocus();
        return;
    }
    // showPanel(2) shows just its own frame and hides the earlier bodies, so the second frame has
    // to be shown here for its strip to appear.
    m_frames[1]->show();
    m_frames[2]->show();
    showPanel(2);
    m_idAgendamento->setText(QString::number(changing));
    loadForChange(changing);
}

// A panel shows over the lower part of the ones before it; their top strips stay in view.
void Agenda_IncluirServico::showPanel(int index)
{
    // Nothing shows a hidden body again, so there is no way back to an earlier panel within the
    // same window.
    m_frames[index]->show();
    m_frames[index]->raise();
    for (int earlier = 0; earlier < index; ++earlier)
        m_bodies[earlier]->hide();
}

// Handles panels 0 and 1; the third panel's button goes to confirm(). A disabled panel keeps its
// values, which booking() reads later.
void Agenda_IncluirServico::advance(int panel)
{
    if (!(panel == 0 ? petChosen() : placeChosen()))
        return;
    m_frames[panel]->setEnabled(false);
    showPanel(panel + 1);
    if (panel == 0) {
        m_lists[0]->setFocus();
        return;
    }
    m_calendar->setFocus();
    // selectionChanged is emitted only when the date really changes. If the calendar already
    // stands on today, this line starts no search, hence the explicit call after it.
    m_calendar->setSelectedDate(Hoje());
    searchSlots();
}

// The pet of the booking: a row of the grid chosen, or a name and a breed the book knows typed; a
// booking without them would be saved with no breed.
bool Agenda_IncluirServico::petChosen()
{
    if (m_nome->text().trimmed().isEmpty() || m_raca->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Escolha o pet na lista (ou digite o nome e a raça do pet) antes de avançar."), vbExclamation,
               QStringLiteral("Agendamento de Serviço"));
        // Focus goes where the missing answer can be given: the grid if it has rows, else the name
        // if that is empty, else the breed.
        QWidget* next = m_raca;
        if (m_grid->rowCount() > 0)
            next = m_grid;
        else if (m_nome->text().trimmed().isEmpty())
            next = m_nome;
        next->setFocus();
        return false;
    }
    if (!ValidaRaca(m_raca->currentText())) {
        m_raca->setFocus();
        return false;
    }
    return true;
}

// Stops at the first level without a number and focuses its list, which clears that level and
// those below through enterList(). With a store but no professional, the store stays and the
// service list is emptied.
bool Agenda_IncluirServico::placeChosen()
{
    for (int level = 0; level < 3; ++level) {
        if (!m_numbers[level]->text().isEmpty())
            continue;
        MsgBox(QStringLiteral("Escolha a loja, o profissional e o serviço na lista antes de avançar."), vbExclamation,
               QStringLiteral("Agendamento de Serviço"));
        m_lists[level]->setFocus();
        return false;
    }
    return true;
}

// The client's number is taken from the search itself, before a row is chosen, so a pet typed by
// name can still be booked under the client found. An unusable phone leaves the grid and numbers
// untouched.
void Agenda_IncluirServico::searchPhone()
{
    const std::optional<TypedPhone> phone = phoneOfMask(m_cel->displayText());
    if (!phone)
        return;
    const ClientSearch found = searchClients(*phone);
    m_idCliente->setText(found.idcliente);
    QList<QStringList> rows;
    // The five empty cells stand for columns 3 to 7, which keeps idpet at 8 and idcliente at 9,
    // where chooseClientRow() reads them.
    for (const ClientRow& row : found.rows)
        rows << QStringList{row.nome, row.raca, row.cliente, {}, {}, {}, {}, {}, row.idpet, row.idcliente};
    fillGridRows(m_grid, rows);
    if (found.rows.isEmpty()) {
        m_nome->setFocus();
        return;
    }
    // Makes the first row current, so that Enter in the grid chooses it at once.
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
}

void Agenda_IncluirServico::chooseClientRow()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const auto cell = [this, row](int column) { return m_grid->item(row, column)->text(); };
    // The new-pet row copies nothing: the user types the name, and the client number set by
    // searchPhone() remains.
    if (cell(0) == kNewPet) {
        m_nome->setFocus();
        return;
    }
    // The name must be written before the pet's number, since a change of its text resets that
    // number to 0. The other way round, a registered pet would be booked as an unregistered one.
    m_nome->setText(cell(0));
    m_raca->setEditText(cell(1));
    m_contato->setText(cell(2));
    m_idPet->setText(cell(kIdPetColumn));
    m_idCliente->setText(cell(kIdClienteColumn));
    m_avancar[0]->setFocus();
}

// The flag stops a second check from starting when focus leaves the box again during the look-up.
// The rollback clears it on every way out, an exception included.
void Agenda_IncluirServico::leaveBreed()
{
    if (m_checkingBreed)
        return;
    const QScopedValueRollback checking(m_checkingBreed, true); // a look-up that fails is made again next time
    if (!ValidaRaca(m_raca->currentText()))
        m_raca->setFocus();
}

// Forgets the choice at this level and below, because each list depends on the one above. Entering
// level 1 empties the professional's and service's numbers and the service list, but keeps the
// professionals on offer and the store chosen.
void Agenda_IncluirServico::enterList(int level)
{
    for (int l = level; l < 3; ++l) {
        m_captions[l]->setText(QString::fromUtf8(kListWords[l]));
        m_numbers[l]->clear();
        if (l > level)
            m_lists[l]->clear();
    }
}

void Agenda_IncluirServico::chooseListItem(int level)
{
    const QListWidgetItem* item = m_lists[level]->currentItem();
    if (!item)
        return;
    m_captions[level]->setText(QString::fromUtf8(kListWords[level]) + item->text());
    const int id = item->data(Qt::UserRole).toInt();
    m_numbers[level]->setText(QString::number(id));
    // The next list is filled before it gets focus. Focus then runs enterList(level + 1), which
    // empties the lists further down but not the one just filled. After the service, focus goes to
    // Avançar.
    if (level == 0)
        fillList(1, CarregaProfissionais(id));
    else if (level == 1)
        fillList(2, CarregaServicos(id));
    (level < 2 ? static_cast<QWidget*>(m_lists[level + 1]) : m_avancar[1])->setFocus();
}

void Agenda_IncluirServico::fillList(int level, const QList<NumberedItem>& items)
{
    QListWidget* list = m_lists[level];
    list->clear();
    for (const NumberedItem& i : items) {
        auto* item = new QListWidgetItem(i.text(), list);
        item->setData(Qt::UserRole, i.id);
    }
    // Preselects the first item so that Enter works immediately; its number is not stored until
    // chooseListItem() runs.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// Runs once store, professional and service are chosen; the statement goes on the clipboard for
// whoever needs to read it.
void Agenda_IncluirServico::searchSlots()
{
    // The labels are emptied after the list, so nothing takeSlot() may write while the rows go
    // away is left over. If the search then stops or finds no time, they stay empty and confirm()
    // refuses to write.
    m_horarios->clear();
    m_horario->clear();
    m_idAgenda->clear();
    // An empty label fails the conversion, so a date change with the place not fully chosen runs
    // no search.
    bool ok[3] = {};
    const int loja = m_numbers[0]->text().toInt(&ok[0]);
    const int profissional = m_numbers[1]->text().toInt(&ok[1]);
    const int servico = m_numbers[2]->text().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return;
    const SlotSearch search{servico, profissional, loja, m_calendar->selectedDate(), m_own};
    QGuiApplication::clipboard()->setText(freeSlotStatementText(search));
    // The count before an item is added is the row it will get: if the appointment's own time is
    // the third slot, chosen becomes 2. On another day it stays 0, the first free time.
    int chosen = 0;
    for (const FreeSlot& slot : BuscaHorariosLivres(search)) {
        if (search.own.idAgendamento != 0 && search.day == m_own.day && slot.hora == m_own.hora)
            chosen = m_horarios->count(); // a change keeps its own slot until another is picked
        auto* item = new QListWidgetItem(slot.text(), m_horarios);
        item->setData(Qt::UserRole, slot.agenda);
    }
    // Setting the row emits currentRowChanged, and through it takeSlot() fills the time and agenda
    // labels.
    if (m_horarios->count() > 0)
        m_horarios->setCurrentRow(chosen);
}

// Cuts the values out of the shown text: the time from the first ten characters, the agenda number
// from the last ten. A change to the slot's text layout must keep both within those widths.
void Agenda_IncluirServico::takeSlot()
{
    const QListWidgetItem* item = m_horarios->currentItem();
    if (!item)
        return;
    m_horario->setText(item->text().left(10).trimmed());
    m_idAgenda->setText(item->text().right(10).trimmed());
}

// toInt() turns an empty label into 0, so confirm() tests the needed ones for text beforehand. An
// appointment number of 0 marks a new booking, and the phone goes out as digits alone.
Booking Agenda_IncluirServico::booking() const
{
    Booking b;
    b.idAgendamento = m_idAgendamento->text().toInt();
    b.loja = m_numbers[0]->text().toInt();
    b.profissional = m_numbers[1]->text().toInt();
    b.servico = m_numbers[2]->text().toInt();
    b.agenda = m_idAgenda->text().toInt();
    b.day = m_calendar->selectedDate();
    b.hora = m_horario->text();
    b.idpet = m_idPet->text().toInt();
    b.idcliente = m_idCliente->text().toInt();
    b.contato = m_contato->text();
    b.raca = m_raca->currentText();
    b.nome = m_nome->text();
    b.fone = digitsOf(m_cel->displayText());
    b.chaveGravacao = m_chaveGravacao;
    return b;
}

void Agenda_IncluirServico::confirm()
{
    // Without a chosen slot (and its store, professional and service) there is nothing to write.
    for (const QLabel* needed : {m_numbers[0], m_numbers[1], m_numbers[2], m_horario, m_idAgenda}) {
        if (needed->text().isEmpty()) {
            MsgBox(QStringLiteral("Escolha um horário disponível na lista antes de avançar."), vbExclamation,
                   QStringLiteral("Agendamento de Serviço"));
            return;
        }
    }
    QString why;
    // Only a written booking closes the window. In the other cases the entries stay, and another
    // press of Avançar sends them with the same save key.
    switch (ConfirmaAgendamento(booking(), &why)) {
    case BookingOutcome::Written:
        accept();
        return;
    case BookingOutcome::SlotTaken:
        MsgBox(QStringLiteral("Ops... Esse horário acabou de ser reservado por outra pessoa"), vbExclamation,
               QStringLiteral("Atenção"));
        // The list may still be disabled if no day was activated, and a disabled widget cannot
        // take focus. The new search then replaces the outdated times and selects one.
        m_horarios->setEnabled(true);
        m_horarios->setFocus();
        searchSlots();
        return;
    case BookingOutcome::Gone:
        MsgBox(QStringLiteral("Este agendamento foi excluído em outro computador. Nada foi gravado."), vbExclamation,
               QStringLiteral("Atenção"));
        return;
    case BookingOutcome::Failed:
        MsgBox(QStringLiteral("Não foi possível gravar o agendamento. Nada foi gravado: tente novamente.\n\n%1").arg(why),
               vbCritical, QStringLiteral("Atenção"));
        return;
    case BookingOutcome::MayHaveBeenWritten:
        // Passing both values in one arg() call replaces them in a single pass, so a percent sign
        // followed by a digit inside the error text is not taken for a placeholder.
        MsgBox(QStringLiteral("O servidor central não respondeu a tempo: o agendamento pode ter sido gravado. Confira na "
                              "agenda de %1. Avançar de novo não agenda duas vezes: o agendamento fica no horário "
                              "escolhido.\n\n%2")
                   .arg(m_calendar->selectedDate().toString(QStringLiteral("dd/MM/yyyy")), why),
               vbExclamation, QStringLiteral("Atenção"));
        return;
    }
}

// If the appointment is not found, the store, professional and service numbers stay empty, and
// confirm() will not write.
void Agenda_IncluirServico::loadForChange(int idAgendamento)
{
    const std::optional<LoadedAppointment> found = CarregaAgendamentoEdicao(idAgendamento);
    if (!found)
        return;
    const Booking& b = found->booking;
    m_cel->setText(b.fone);
    m_nome->setText(b.nome);
    m_raca->setEditText(b.raca);
    m_contato->setText(b.contato);
    const QString names[] = {found->nomeFantasia, found->nomeProfissional, found->servico};
    const int ids[] = {b.loja, b.profissional, b.servico};
    for (int level = 0; level < 3; ++level) {
        m_captions[level]->setText(QString::fromUtf8(kListWords[level]) + names[level]);
        m_numbers[level]->setText(QString::number(ids[level]));
    }
    // Comes after the name above, whose change has just reset the pet's number to 0.
    m_idPet->setText(QString::number(b.idpet));
    m_idCliente->setText(QString::number(b.idcliente));
    // Must be set before the search below, which uses it to select the appointment's present time.
    m_own = OwnSlot{idAgendamento, b.day, b.hora, b.agenda};
    {
        // Keeps the date change from starting a search of its own, so the one below is the only
        // one, whether or not the day differs from the one shown. The inner block ends the
        // silence, and later day changes search again.
        const QSignalBlocker quiet(m_calendar);
        m_calendar->setSelectedDate(b.day);
    }
    searchSlots();
}

// Enter is consumed with true after it has been handled; passed on, it could reach the dialog and
// press its default button. Focus events go on to the base class, so the widgets still react to
// them.
bool Agenda_IncluirServico::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    for (int i = 0; i < 3; ++i)
        if (watched == m_avancar[i] && (type == QEvent::FocusIn || type == QEvent::FocusOut))
            setButtonColour(m_avancar[i], type == QEvent::FocusIn ? QColor(0, 255, 0) : kAvancarColours[i]);
    for (int level = 0; level < 3; ++level) {
        if (watched != m_lists[level])
            continue;
        if (type == QEvent::FocusIn)
            enterList(level);
        if (isEnter(event)) {
            chooseListItem(level);
            return true;
        }
    }
    if (watched == m_grid && isEnter(event)) {
        chooseClientRow();
        return true;
    }
    if (watched == m_horarios) {
        if (type == QEvent::FocusIn)
            takeSlot();
        if (isEnter(event)) {
            takeSlot();
            m_avancar[2]->setFocus();
            return true;
        }
    }
    if (watched == m_raca && type == QEvent::FocusOut) {
        // Switching to another window or opening a popup, such as the breed list itself, does not
        // count as leaving the field. Otherwise a half-typed breed would be checked at that
        // moment.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveBreed();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace faunora
