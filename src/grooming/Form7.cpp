/*
 * Runs the dialog that moves an appointment, working from globals that hold its row, date and slot
 * key. The day comes from the calendar, the hour from the scroll bar and the column from the
 * groomer buttons; their handlers keep the chosen values current, and confirma joins column and
 * slot into one key, column x 100 + slot. confirma then asks for access, looks for an occupant,
 * moves the row and logs, in that order. The log text is read back from the boxes and buttons, so
 * these must be up to date before memo runs.
 */
#include "grooming/Form7.h"
#include "core/ProcessContext.h"
#include "core/routines/GroomingSlots.h"
#include "core/routines/SlotLabels.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/GravaLog.h"
#include "core/staff/VerificaAcesso.h"
#include "grooming/AgendaRepository.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace faunora {

namespace {

const QString kTituloForm7 = QStringLiteral("TRANSFERENCIA DE DATA");

// The colour goes into the palette's Base role, the one a line edit fills its field with. Red
// marks the booked day and hour, green the ones being chosen.
QLineEdit* caixaColorida(QWidget* pai, const QString& nome, const QRect& lugar, const QColor& cor)
{
    QLineEdit* caixa = makeBox(pai, nome);
    caixa->setReadOnly(true);
    caixa->setGeometry(lugar);
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, cor);
    caixa->setPalette(p);
    return caixa;
}

} // namespace

// The controls must exist before they are filled, so buildControls comes first. The key splits by
// division: 305 gives column 3 (305 / 100) and slot 5 (305 % 100).
Form7::Form7(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(kTituloForm7);
    buildControls();
    m_diaMarcado->setText(dataAgendamento);
    m_diaNovo->setText(dataAgendamento);
    HoraDoIndice(indiceAgendamento);
    m_horaMarcada->setText(m_hora);
    m_horaNova->setText(m_hora);
    m_calendario->setSelectedDate(parseDateBR(dataAgendamento).date());
    // Called directly because setSelectedDate emits no selectionChanged when the date is already
    // selected, as for an appointment of today in a fresh calendar.
    mostraDia();
    // memo uses this column less one as an index into m_colunas, so it is held within 1 to 6 even
    // for a key outside the columns.
    m_colunaMarcada = qBound(1, indiceAgendamento / 100, kColunasAgenda);
    m_slot->setValue(indiceAgendamento % 100);
    escolheColuna(m_colunaMarcada);
    CarregaTosadores();
}

// Creates the controls and wires their signals. Object names matter: teclas finds the confirm
// button as Command1, and the window's own name goes into the log.
void Form7::buildControls()
{
    setFixedSize(640, 420);
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setGeometry(12, 12, 300, 200);
    // Any change of the calendar's day (mouse or keys) shows in "Transferir Para Dia", the day saved.
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, &Form7::mostraDia);
    // Double-click or Enter on a day accepts it and moves on to the hour.
    connect(m_calendario, &QCalendarWidget::activated, this, [this] {
        mostraDia();
        m_slot->setFocus();
    });
    // The day buttons' names and captions are crossed; each acts as its caption says.
    const std::tuple<const char*, const char*, int> dias[] = {{"Amanha", "&Ontem", -1}, {"Hoje", "&Hoje", 0}, {"Ontem", "&Amanha", 1}};
    int x = 12;
    for (const auto& [nome, legenda, passo] : dias) {
        QPushButton* b = makeButton(this, QLatin1String(nome), QLatin1String(legenda));
        b->setGeometry(x, 218, 96, 30);
        // A step of 0 jumps to today; the others count from the selected day, so two presses of -1
        // go back two days. The step is copied because the loop variable is gone when the click
        // comes.
        connect(b, &QPushButton::clicked, this, [this, passo = passo] {
            m_calendario->setSelectedDate(passo == 0 ? Hoje() : m_calendario->selectedDate().addDays(passo));
            mostraDia();
        });
        x += 102;
    }
    const QColor vermelho(255, 128, 128), verde(128, 255, 128);
    // The day's caption is the longest: the hour's caption and box stand clear of it.
    makeLabel(this, QStringLiteral("Servico Marcado Para Dia:"), QStringLiteral("Label1"))->setGeometry(330, 12, 170, 22);
    m_diaMarcado = caixaColorida(this, QStringLiteral("Text1"), QRect(330, 36, 120, 26), vermelho);
    makeLabel(this, QStringLiteral("Hora:"), QStringLiteral("Label4"))->setGeometry(508, 12, 60, 22);
    m_horaMarcada = caixaColorida(this, QStringLiteral("Text4"), QRect(508, 36, 80, 26), vermelho);
    makeLabel(this, QStringLiteral("Transferir Para Dia:"), QStringLiteral("Label2"))->setGeometry(330, 76, 170, 22);
    m_diaNovo = caixaColorida(this, QStringLiteral("Text2"), QRect(330, 100, 120, 26), verde);
    makeLabel(this, QStringLiteral("Hora:"), QStringLiteral("Label3"))->setGeometry(508, 76, 60, 22);
    m_horaNova = caixaColorida(this, QStringLiteral("Text3"), QRect(508, 100, 80, 26), verde);
    m_slot = new QScrollBar(Qt::Vertical, this);
    m_slot->setObjectName(QStringLiteral("VScroll1"));
    // Slots run from 0 to 28. Qt clamps setValue to this range, so a target key cannot spill out
    // of its column.
    m_slot->setRange(0, kSlotsPorColuna - 1);
    m_slot->setGeometry(596, 36, 20, 90);
    // Also runs when code changes the value, so the hour box follows when confirma steps to the
    // next slot.
    connect(m_slot, &QScrollBar::valueChanged, this, [this](int slot) {
        HoraDoIndice(m_colunaEscolhida * 100 + slot);
        m_horaNova->setText(m_hora);
    });
    for (int c = 1; c <= kColunasAgenda; ++c) {
        QPushButton* b = makeButton(this, QStringLiteral("cmd_TOSADOR(%1)").arg(c), QStringLiteral("TOSADOR %1").arg(c));
        b->setGeometry(12 + (c - 1) * 104, 262, 100, 40);
        // Until liberaColunas enables the buttons, the target column stays the booked one.
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, c] { escolheColuna(c); });
        m_colunas << b;
    }
    makeLabel(this, QStringLiteral("[F10] Para liberar troca de Tosador"), QStringLiteral("Label5"))
        ->setGeometry(12, 308, 400, 22);
    QPushButton* confirma = makeButton(this, QStringLiteral("Command1"), QStringLiteral("&CONFIRMA"));
    confirma->setGeometry(12, 348, 200, 48);
    setButtonColour(confirma, QColor(0, 192, 0));
    connect(confirma, &QPushButton::clicked, this, &Form7::confirma);
    QPushButton* cancela = makeButton(this, QStringLiteral("Command2"), QStringLiteral("CA&NCELA"));
    cancela->setGeometry(428, 348, 200, 48);
    setButtonColour(cancela, QColor(255, 0, 0));
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
}

// The label is left in m_hora, which callers copy into a box straight away; the next call with a
// valid key overwrites it.
void Form7::HoraDoIndice(int indice)
{
    const QString rotulo = HorarioSlot(short(indice));
    if (!rotulo.isEmpty())
        m_hora = rotulo;
}

// Captions the column buttons with the store's groomers, where CODIGO is the column number. The
// lowest ID_FUNC wins if several rows share a code, and a missing or null name leaves the numbered
// caption. memo logs these captions as the groomers' names.
void Form7::CarregaTosadores()
{
    LocalDb db(QStringLiteral("AGENDA_TOSA"));
    for (int c = 1; c <= kColunasAgenda; ++c) {
        const QVariant nome = db.scalar(QStringLiteral("SELECT NOME FROM FUNCIONARIOS WHERE CODIGO = ? AND LOJA = ? "
                                                       "ORDER BY ID_FUNC LIMIT 1"),
                                        {c, lojaSelecionada});
        m_colunas[c - 1]->setText(nome.isValid() && !nome.isNull() ? nome.toString().toUpper()
                                                                   : QStringLiteral("TOSADOR %1").arg(c));
    }
}

// Recolours the whole row, so the yellow of the previous choice goes away as the new one gets it.
void Form7::escolheColuna(int coluna)
{
    for (int c = 1; c <= kColunasAgenda; ++c)
        setButtonColour(m_colunas[c - 1], c == coluna ? QColor(255, 255, 0) : QApplication::palette().color(QPalette::Button));
    m_colunaEscolhida = coluna;
}

void Form7::mostraDia()
{
    m_diaNovo->setText(textoDia(m_calendario->selectedDate()));
}

// A refusal leaves the buttons as they were; once granted, they stay enabled for the life of this
// window.
void Form7::liberaColunas()
{
    if (!VerificaAcesso(40, this)) {
        MsgBox(Acesso[2].toString());
        return;
    }
    for (QPushButton* b : std::as_const(m_colunas))
        b->setEnabled(true);
}

// Reads the box from the open Form3 rather than from the table. If that screen or the box is not
// there, the text is empty and the log line simply lacks that value.
QString Form7::textoDoDetalhe(const char* caixa) const
{
    QWidget* detalhe = findOpenScreen(QStringLiteral("Form3"));
    auto* box = detalhe ? detalhe->findChild<QLineEdit*>(QLatin1String(caixa)) : nullptr;
    return box ? box->text() : QString();
}

// Builds the log line for a move or a refused one. The old place comes from the marked column and
// red boxes, the new one from the chosen column and green boxes, so call it while they still show
// the attempt.
QString Form7::memo(int alvo) const
{
    return QStringLiteral("TROCAR TOSADOR DA AGENDA TOSA") + QString::number(lojaSelecionada) + QStringLiteral(". NOME:") +
           textoDoDetalhe("txt_NOME") + QStringLiteral(" RAÇA:") + textoDoDetalhe("txt_RACA") + QStringLiteral(" FONE:") +
           textoDoDetalhe("txt_FONE") + QStringLiteral(" SERVICO: ") + textoDoDetalhe("txt_SERVICO") +
           QStringLiteral(" De INDICE:") + QString::number(indiceAgendamento) + QStringLiteral(" Para INDICE:") +
           QString::number(alvo) + QStringLiteral(" De:") + m_colunas[m_colunaMarcada - 1]->text() +
           QStringLiteral(" Para:") + m_colunas[m_colunaEscolhida - 1]->text() + QStringLiteral(" Data ") +
           m_diaMarcado->text() + QLatin1Char('-') + m_horaMarcada->text() + QStringLiteral(" para ") + m_diaNovo->text() +
           QLatin1Char('-') + m_horaNova->text();
}

// Each pass of the loop is a complete attempt: the target is worked out again and access is asked
// again, even after the user agreed to try the next slot.
void Form7::confirma()
{
    const QString tela = objectName() + QStringLiteral(" - ") + kTituloForm7;
    for (;;) {
        // Column 2 with the bar at 7 gives key 207.
        const int alvo = m_colunaEscolhida * 100 + m_slot->value();
        if (!VerificaAcesso(15, this)) {
            showAccessRefusal();
            GravaLog(memo(alvo), tela);
            return;
        }
        // Moved there by an earlier press whose log the file refused: only the log is left to write.
        const bool jaMovido = m_movidoPara == std::pair(m_diaNovo->text(), alvo);
        // After a completed move the slot holds this very appointment, so the search is skipped;
        // otherwise it would count as taken by itself.
        const bool ocupado = !jaMovido && acharAgendamento(lojaSelecionada, m_diaNovo->text(), alvo).has_value();
        const Gravacao feita = jaMovido ? Gravacao::Feita
                               : ocupado ? Gravacao::Ocupado
                                         : transfereAgendamento(linhaAgendamento, m_diaNovo->text(), alvo);
        if (feita == Gravacao::Sumiu || feita == Gravacao::Alterada) {
            // Not the appointment the book shows any more: nothing moves, and the book shows itself anew.
            agendamentoPerdido(feita);
            reject();
            return;
        }
        if (feita == Gravacao::Ocupado) {
            // Free when looked at, taken by another computer before the move: the clerk is told by whom.
            const QString aviso = ocupado ? QStringLiteral("Horario já esta Ocupado!")
                                          : avisoHorarioOcupado(lojaSelecionada, m_diaNovo->text(), alvo);
            // Declining leaves the window open with the chosen day and hour, so another can be
            // picked.
            if (MsgBox(aviso + QStringLiteral("\rTenta o Proximo Horario?"), vbYesNo, QStringLiteral("Atencão!")) != vbYes)
                return;
            // The search stays in one column: from slot 28 it stops here instead of running on
            // into the next column's keys.
            if (m_slot->value() >= m_slot->maximum()) {
                MsgBox(QStringLiteral("Não há horário depois das 18:30 neste dia."), vbExclamation, QStringLiteral("Atencão!"));
                return;
            }
            m_slot->setValue(m_slot->value() + 1);
            continue;
        }
        // Set before the log is written, so a press repeated after a failed log finds the move
        // done and does not repeat it.
        m_movidoPara = std::pair(m_diaNovo->text(), alvo);
        GravaLog(memo(alvo), tela);
        accept();
        return;
    }
}

// Returns true for keys dealt with here. Enter leads from the calendar to the hour and from there
// to the confirm button; elsewhere it is left to the control in focus.
bool Form7::teclas(QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F10:
        liberaColunas();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_slot) {
            findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
            return true;
        }
        // The focus sits on a view inside the calendar, not on the calendar itself, hence the
        // ancestor test.
        if (m_calendario->isAncestorOf(focusWidget())) {
            mostraDia();
            m_slot->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace faunora
