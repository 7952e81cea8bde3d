/*
 * Runs the grooming book window: it builds the controls once, keeps the shown day as an offset
 * from today and paints the labels from the model m_grade. A full repaint goes through
 * MontaAgenda, which refills the model and then copies it with render; a change to one appointment
 * can edit its cell and call renderCell. Double clicks lead to NovoAgendamento or AbreAgendamento,
 * which talk to the modal screens through Parametro and shared globals such as linhaAgendamento
 * and statusEscolhido, and can end in AtualizaStatus. Timers are paused around these screens,
 * because a modal screen keeps the event loop running.
 */
#include "grooming/Form1.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/GroomingSlots.h"
#include "core/routines/SlotLabels.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/VerificaAcesso.h"
#include "grooming/AgendaRepository.h"
#include "grooming/DayClosing.h"
#include "grooming/GridStores.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "grooming/StatusWriteBack.h"
#include "imaging/ImageHelpers.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/PausedTimer.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace faunora {

namespace {

// Grid geometry in pixels: the time column, then six columns of block button, cell and car.
constexpr int kTopoGrade = 40;
// The labels are made one pixel lower than this, which leaves a thin gap between rows.
constexpr int kAlturaLinha = 19;
constexpr int kEsquerdaColunas = 60;
// The 132 pixels hold the block button at 0 (14 wide), the cell at 16 (100 wide) and the car at
// 117 (14 wide), so the car ends at 131.
constexpr int kLarguraColuna = 132;
// The six columns end at 60 + 6 x 132 = 852, which leaves 12 pixels before the panel.
constexpr int kDireita = 864; // the side panel
constexpr int kCarSide = 14;   // the pick-up car's icon, read at this size
const QColor kVerdeHora(0, 255, 0);
const QColor kTextoHora(192, 0, 0);

// Columns count from 1: column 3 starts at 60 + 2 x 132 = 324.
int esquerdaDaColuna(int coluna)
{
    return kEsquerdaColunas + (coluna - 1) * kLarguraColuna;
}

// The index of a slot's time label: hour x 10 (+3 for the half hour); the extra slots by slot number.
int indiceDaHora(int slot)
{
    const QString rotulo = HorarioSlot(short(100 + slot));
    // A label ending in "EE" marks an extra slot without a time of its own; returning the slot
    // number lets buildSlotRow recognise it.
    if (rotulo.endsWith(QLatin1String("EE")))
        return slot;
    // "08:30" gives 8 x 10 + 3 = 83 and "14:00" gives 140, the same numbers horaMarcada returns,
    // so the current half hour can be looked up directly.
    return rotulo.left(2).toInt() * 10 + (rotulo.mid(3, 2) == QLatin1String("30") ? 3 : 0);
}

// The colour is stored in the palette even when the widget is not opaque, so switching the
// background fill on later is enough to show it.
void pintaFundo(QWidget* w, bool opaco, const QColor& fundo)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    w->setPalette(p);
    w->setAutoFillBackground(opaco);
}

// Names a control of a numbered group, for example "Label1(304)" for the cell of column 3, slot 4.
QString indexado(const char* nome, int indice)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(indice);
}

} // namespace

Form1::Form1(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("AGENDA TOSA"));
    setFixedSize(1100, 700);
    // The build steps come before carregaLojas and MontaAgenda, which use the store box, the
    // marker, the counters and the timers they create.
    buildGrid();
    buildSidePanel();
    buildStatusFrame();
    buildTimers();
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
    carregaLojas();
    // The grid is painted by the activation that follows; painting now as well keeps a screen that is
    // never activated (a picture of it, a test) truthful.
    MontaAgenda();
}

void Form1::buildGrid()
{
    for (int c = 1; c <= kColunasAgenda; ++c) {
        const int x = esquerdaDaColuna(c);
        QLabel* funcao = makeLabel(this, QStringLiteral("F%1").arg(c), indexado("lbl_Funcao", c));
        funcao->setGeometry(x, 2, kLarguraColuna - 2, 16);
        funcao->setAlignment(Qt::AlignCenter);
        // The dashes stand until the first render writes the store's titles.
        m_titulos[c] = makeLabel(this, QStringLiteral("----------"), indexado("lbl_TOSADOR", c));
        m_titulos[c]->setGeometry(x, 19, kLarguraColuna - 2, 18);
        m_titulos[c]->setAlignment(Qt::AlignCenter);
    }
    for (int slot = 0; slot < kSlotsPorColuna; ++slot)
        buildSlotRow(slot, kTopoGrade + slot * kAlturaLinha);
    m_linhaHora = new QFrame(this);
    m_linhaHora->setObjectName(QStringLiteral("Line3"));
    m_linhaHora->setFrameShape(QFrame::VLine);
    m_linhaHora->setGeometry(57, 0, 2, kTopoGrade + kSlotsPorColuna * kAlturaLinha);
}

void Form1::buildSlotRow(int slot, int y)
{
    const int indiceHora = indiceDaHora(slot);
    // Equality means indiceDaHora returned the slot number itself, the sign of an extra slot; the
    // row then gets a neutral label instead of a time.
    const bool extra = indiceHora == slot;
    QLabel* hora = makeLabel(this, extra ? QStringLiteral("xxxxx") : HorarioSlot(short(100 + slot)),
                             indexado("Label_Hora", indiceHora));
    hora->setGeometry(4, y, 50, kAlturaLinha - 1);
    QPalette p = hora->palette();
    p.setColor(QPalette::WindowText, kTextoHora);
    hora->setPalette(p);
    // Sets the green without showing it; MarcaHoraAtual later just switches the fill on and off.
    pintaFundo(hora, false, kVerdeHora);
    m_horas.insert(indiceHora, hora);

    QFont fonte = font();
    fonte.setPointSize(7);
    for (int c = 1; c <= kColunasAgenda; ++c) {
        // The slot key is column x 100 + slot, the same key the model uses, so button, cell and
        // car of a slot are found under one number.
        const int chave = c * 100 + slot;
        const int x = esquerdaDaColuna(c);
        QPushButton* botao = makeButton(this, indexado("Command2", chave), QString());
        botao->setGeometry(x, y + 2, 14, 14);
        connect(botao, &QPushButton::clicked, this, [this, chave] { abreBloqueio(chave); });
        m_botoesSlot.insert(chave, botao);
        QLabel* celula = makeLabel(this, QString(), indexado("Label1", chave));
        celula->setGeometry(x + 16, y, 100, kAlturaLinha - 1);
        celula->setFont(fonte);
        // The label carries its key as a property, from which eventFilter learns which slot was
        // double-clicked.
        celula->setProperty("chave", chave);
        celula->installEventFilter(this);
        m_celulas.insert(chave, celula);
        QLabel* carro = makeLabel(this, QString(), indexado("carro", chave));
        carro->setGeometry(x + 117, y + 1, kCarSide, kCarSide);
        carro->setScaledContents(true);
        carro->hide();
        m_carros.insert(chave, carro);
    }
}

void Form1::buildSidePanel()
{
    m_lojas = new QComboBox(this);
    m_lojas->setObjectName(QStringLiteral("Combo_Origem"));
    m_lojas->setEditable(true);
    m_lojas->setInsertPolicy(QComboBox::NoInsert);
    m_lojas->setGeometry(kDireita, 8, 228, 26);
    // Reacts to a choice by the user. Setting the edit text from code does not raise this signal,
    // which is why desbloqueia calls escolheLoja itself.
    connect(m_lojas, &QComboBox::activated, this, [this] { escolheLoja(); });

    QFont grande = font();
    grande.setPointSize(22);
    grande.setBold(true);
    m_dia = makeLabel(this, QString(), QStringLiteral("ldia"));
    m_dia->setFont(grande);
    m_dia->setGeometry(kDireita, 40, 70, 44);
    m_mes = makeLabel(this, QString(), QStringLiteral("lmes"));
    m_mes->setGeometry(kDireita + 76, 42, 150, 20);
    m_ano = makeLabel(this, QString(), QStringLiteral("lano"));
    m_ano->setGeometry(kDireita + 76, 62, 150, 20);
    m_semana = makeLabel(this, QString(), QStringLiteral("lsemana"));
    m_semana->setGeometry(kDireita, 88, 228, 20);

    // The day buttons' names and captions are crossed; each acts as its caption says.
    QPushButton* ontem = makeButton(this, QStringLiteral("Amanha"), QStringLiteral("&Ontem"));
    ontem->setGeometry(kDireita, 114, 74, 30);
    connect(ontem, &QPushButton::clicked, this, [this] { moveDia(-1); });
    QPushButton* hoje = makeButton(this, QStringLiteral("Hoje"), QStringLiteral("&Hoje"));
    hoje->setGeometry(kDireita + 77, 114, 74, 30);
    connect(hoje, &QPushButton::clicked, this, &Form1::vaiParaHoje);
    QPushButton* amanha = makeButton(this, QStringLiteral("Ontem"), QStringLiteral("&Amanha"));
    amanha->setGeometry(kDireita + 154, 114, 74, 30);
    connect(amanha, &QPushButton::clicked, this, [this] { moveDia(1); });

    m_mostraCalendario = makeButton(this, QStringLiteral("Command3"), QStringLiteral("&Mostrar Calendario"));
    m_mostraCalendario->setGeometry(kDireita, 150, 228, 28);
    connect(m_mostraCalendario, &QPushButton::clicked, this, &Form1::alternaCalendario);

    m_relogio = makeBox(this, QStringLiteral("Text1"));
    m_relogio->setReadOnly(true);
    // Keeps the clock out of the tab order and away from clicks.
    m_relogio->setFocusPolicy(Qt::NoFocus);
    m_relogio->setGeometry(kDireita, 186, 130, 26);
    m_marcador = new QFrame(this);
    m_marcador->setObjectName(QStringLiteral("Shape7"));
    m_marcador->setGeometry(kDireita + 140, 190, 18, 18);
    pintaFundo(m_marcador, true, QColor(255, 255, 0));
    // Hidden at the start; MontaAgenda shows it and m_timer3 hides it again, which makes it flash
    // at a repaint.
    m_marcador->hide();

    QPushButton* pacote = makeButton(this, QStringLiteral("Command1"), QStringLiteral("[F10] - &CRIAR PACOTE"));
    pacote->setGeometry(kDireita, 222, 228, 32);
    connect(pacote, &QPushButton::clicked, this, &Form1::criaPacote);
    makeLabel(this, QStringLiteral("[F11] - PRECOS    [ESC] - FECHAR"), QStringLiteral("Label3"))
        ->setGeometry(kDireita, 262, 228, 20);

    // Offered by no rule of the screen.
    QPushButton* bloquear = makeButton(this, QStringLiteral("CMD_BLOQUEAR"), QStringLiteral("&BLOQUEAR"));
    bloquear->setGeometry(kDireita, 290, 110, 28);
    connect(bloquear, &QPushButton::clicked, this, &Form1::bloqueiaAgora);
    bloquear->hide();
    QPushButton* escala = makeButton(this, QStringLiteral("CMD_ESCALA"), QStringLiteral("&ESCALA"));
    escala->setGeometry(kDireita + 118, 290, 110, 28);
    escala->hide();
    // The day closing's own button, under the hidden pair and clear of the calendar and the unlock button.
    QPushButton* fecha = makeButton(this, QStringLiteral("CMD_Fecha"), QStringLiteral("Fechamento do Dia"));
    fecha->setGeometry(kDireita, 326, 228, 32);
    connect(fecha, &QPushButton::clicked, this, [this] {
        imprimeFechamento(this, lojaSelecionada, m_calendario->selectedDate(), m_lojas->currentText());
    });

    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setGeometry(twips(11520), twips(6480), 236, 170);
    m_calendario->setSelectedDate(Hoje());
    m_calendario->hide();
    // Any change of the calendar's day (mouse or keys) moves the grid with it, so the day the
    // dialogs take from the calendar is always the day shown.
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, [this] {
        // Selecting the day already shown needs no second reading of the book.
        if (m_calendario->selectedDate() != diaMostrado())
            MudaDia();
    });

    m_desbloqueio = makeButton(this, QStringLiteral("CMD_BLOQUEIO"), QStringLiteral("CLIQUE PARA LIBERAR AGENDA"));
    m_desbloqueio->setGeometry(kDireita + 36, 626, 192, 64);
    setButtonColour(m_desbloqueio, QColor(255, 255, 192));
    connect(m_desbloqueio, &QPushButton::clicked, this, &Form1::desbloqueia);
}

void Form1::buildStatusFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Status"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setGeometry(4, 604, 800, 90);
    QLabel* legenda = makeLabel(
        frame, QStringLiteral("AGENDADO         CHEGOU         ANDAMENTO        PRONTO       AVISADO      FOI EMBORA"),
        QStringLiteral("Label2"));
    legenda->setGeometry(8, 16, 640, 18);
    // Each counter stands under its word of the legend; the total closes the row.
    const QFontMetrics medida(legenda->font());
    // Splitting at two spaces keeps "FOI EMBORA" in one piece; an odd gap leaves a leading space,
    // which is trimmed below.
    const QStringList palavras = legenda->text().split(QStringLiteral("  "), Qt::SkipEmptyParts);
    // Status codes in the order of the legend's words: the fourth word, PRONTO, stands over status
    // 3 and the fifth, AVISADO, over status 6. Rows of status 4 and 5 get no counter of their own
    // but are in the total. A new word needs its code at the same position here.
    const int colunas[] = {0, 1, 2, 3, 6, 7};
    for (int i = 0; i < 6; ++i) {
        const QString palavra = palavras.value(i).trimmed();
        // The width of the text before the word, measured in the legend's own font, is the word's
        // horizontal position.
        const int inicio = medida.horizontalAdvance(legenda->text().left(legenda->text().indexOf(palavra)));
        QLabel* contador = makeLabel(frame, QStringLiteral("00"), indexado("lbl_Contador", colunas[i]));
        contador->setGeometry(8 + inicio, 36, medida.horizontalAdvance(palavra), 18);
        contador->setAlignment(Qt::AlignCenter);
        m_contadores.insert(colunas[i], contador);
    }
    QLabel* total = makeLabel(frame, QStringLiteral("00"), indexado("lbl_Contador", 8));
    total->setGeometry(700, 36, 60, 18);
    QFont negrito = total->font();
    negrito.setBold(true);
    total->setFont(negrito);
    m_contadores.insert(8, total);
    makeLabel(frame, QStringLiteral("BUSCAR             AGUARDE          LEVAR          ENTREGUE"),
              QStringLiteral("Label4"))
        ->setGeometry(8, 60, 640, 18);
}

void Form1::buildTimers()
{
    auto timer = [this](const char* nome, int ms, bool umaVez) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(nome));
        t->setInterval(ms);
        t->setSingleShot(umaVez);
        return t;
    };
    // Not started here: the minute begins when desbloqueia releases the book.
    m_timerBloqueio = timer("Timer_Bloqueio", 60000, false);
    connect(m_timerBloqueio, &QTimer::timeout, this, &Form1::bloqueiaLoja);
    m_timer1 = timer("Timer1", 10000, false);
    connect(m_timer1, &QTimer::timeout, this, &Form1::tickRelogio);
    m_timer1->start();
    m_timer2 = timer("Timer2", 20000, false);
    onTick(m_timer2, this, QStringLiteral("Agenda de banho e tosa: atualização"), [this] { MontaAgenda(); });
    m_timer2->start();
    // Single shot, so each start gives one hiding 200 ms later.
    m_timer3 = timer("Timer3", 200, true);
    connect(m_timer3, &QTimer::timeout, m_marcador, &QWidget::hide);
}

void Form1::carregaLojas()
{
    m_lojas->clear();
    const LojasDoCombo lojas = lojasDoCombo(Command());
    // Without a store from the command line, lojaSelecionada keeps the value it had.
    if (lojas.loja)
        lojaSelecionada = short(*lojas.loja);
    m_lojas->addItems(lojas.entradas);
    const QString entrada = entradaDaLoja(lojaSelecionada);
    // Comes after addItems, which would otherwise leave the first store's name in the box. A store
    // without an entry gets a placeholder text.
    m_lojas->setEditText(entrada.isEmpty() ? QStringLiteral("Combo1") : entrada);
}

// With an offset of 0 this is today, with -1 yesterday.
QDate Form1::diaMostrado() const
{
    return Hoje().addDays(m_deslocamentoDia);
}

bool Form1::eventFilter(QObject* watched, QEvent* e)
{
    // Widgets without the key property fall through to QDialog, so other filtered widgets are not
    // taken for slots.
    if (e->type() == QEvent::MouseButtonDblClick && watched->property("chave").isValid()) {
        duploClique(watched->property("chave").toInt());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

bool Form1::event(QEvent* e)
{
    // Coming back from another window repaints at once, without waiting for the 20 seconds of
    // m_timer2.
    if (e->type() == QEvent::WindowActivate)
        MontaAgenda();
    return QDialog::event(e);
}

// Reads the day again and repaints everything. The model must be filled before render, which
// copies it without touching the database.
void Form1::MontaAgenda()
{
    montaGrade(m_grade, lojaSelecionada, diaMostrado());
    MarcaHoraAtual();
    m_marcador->show();
    // Starting a timer that is already running begins its 200 ms again, so repaints in quick
    // succession keep the marker visible.
    m_timer3->start();
    MostraData();
    render();
}

void Form1::LimpaAgenda()
{
    // Written with the namespace because this method's own name hides the free function.
    faunora::LimpaAgenda(m_grade);
    render();
}

void Form1::CarregaColunas()
{
    faunora::CarregaColunas(m_grade, lojaSelecionada);
    render();
}

void Form1::PintaLinhasBloqueadas()
{
    faunora::PintaLinhasBloqueadas(m_grade, lojaSelecionada, diaMostrado());
    render();
}

void Form1::MarcaHoraAtual()
{
    for (auto it = m_horas.cbegin(); it != m_horas.cend(); ++it) {
        // Labels under 80 belong to the extra slots and are no times of day.
        if (it.key() >= 80)
            it.value()->setAutoFillBackground(false);
    }
    // An index without a label gives null, and then no row is lit.
    if (QLabel* marcada = m_horas.value(horaMarcada(Agora().time())))
        marcada->setAutoFillBackground(true);
}

void Form1::MostraData()
{
    const QDate dia = diaMostrado();
    const QString texto = textoDia(dia);
    // Day, month and year are cut by position (0, 3 and 6), so this relies on textoDia writing two
    // digits, a separator, two digits, a separator and four digits.
    m_dia->setText(texto.left(2));
    m_mes->setText(nomeDoMes(texto.mid(3, 2).toInt()));
    m_ano->setText(texto.mid(6, 4));
    m_semana->setText(nomeDoDiaDaSemana(dia));
}

// Sets the calendar for a caller that repaints by itself.
void Form1::poeNoCalendario(const QDate& dia)
{
    // Otherwise the calendar's own handler would run MudaDia, and callers that do so themselves
    // would read the book twice.
    const QSignalBlocker semAviso(m_calendario);
    m_calendario->setSelectedDate(dia);
}

void Form1::MudaDia()
{
    // Tomorrow in the calendar gives 1, yesterday -1. The offset must be set before MontaAgenda,
    // which takes the day from it.
    m_deslocamentoDia = int(Hoje().daysTo(m_calendario->selectedDate()));
    MontaAgenda();
}

void Form1::render()
{
    for (int chave : chavesDosSlots())
        renderCell(chave);
    for (int c = 1; c <= kColunasAgenda; ++c)
        m_titulos[c]->setText(m_grade.titulos[size_t(c)]);
    // The labels' keys are the status codes, with 8 for the total; one-digit counts get a leading
    // zero, so 7 shows as "07".
    for (auto it = m_contadores.cbegin(); it != m_contadores.cend(); ++it)
        it.value()->setText(QStringLiteral("%1").arg(m_grade.contadores[size_t(it.key())], 2, 10, QLatin1Char('0')));
}

void Form1::renderCell(int chave)
{
    const CelulaAgenda& celula = m_grade.celulas[chave];
    QLabel* rotulo = m_celulas[chave];
    rotulo->setText(celula.legenda);
    QPalette p = rotulo->palette();
    // A cell without a colour of its own takes the system's button text colour at the time of
    // painting, and so follows a changed palette.
    p.setColor(QPalette::WindowText, celula.corTexto.value_or(QApplication::palette().color(QPalette::ButtonText)));
    rotulo->setPalette(p);
    pintaFundo(rotulo, celula.opaca, celula.corFundo);
    QLabel* carro = m_carros[chave];
    // With no figure set, the label keeps the picture it already has; its visibility is decided
    // separately below.
    if (!celula.carroFigura.isEmpty())
        carro->setPixmap(carPicture(celula.carroFigura));
    carro->setVisible(celula.carroVisivel);
}

// Reads a picture at its first use and then takes it from m_figuras, since render asks for the
// same few icons cell after cell. A file changed on disk later is not read again.
QPixmap Form1::carPicture(const QString& path)
{
    auto it = m_figuras.find(path);
    if (it == m_figuras.end())
        it = m_figuras.insert(path, QPixmap::fromImage(ImageHelpers::ReadPictureFile(path, QSize(kCarSide, kCarSide))));
    return *it;
}

// Shows today's page of the chosen store. The offset is set by hand because poeNoCalendario keeps
// the calendar silent.
void Form1::escolheLoja()
{
    lojaSelecionada = short(lojaDaEntrada(m_lojas->currentText()));
    poeNoCalendario(Hoje());
    m_deslocamentoDia = 0;
    // Needed before MontaAgenda, whose own clearing spares the lunch marks and would carry them
    // from the old store to the new one.
    limpaGradeToda(m_grade);
    for (QPushButton* botao : std::as_const(m_botoesSlot))
        botao->show();
    MontaAgenda();
}

// The lock of the store with two agendas: a "B5" run stops offering the other agenda a minute after
// the last navigation.
void Form1::bloqueiaLoja()
{
    if (Command().left(2) == QLatin1String("B5"))
        bloqueiaAgora();
    // The timer repeats by design, so it is stopped here to act once, also in runs that are not
    // "B5".
    m_timerBloqueio->stop();
}

void Form1::bloqueiaAgora()
{
    m_timerBloqueio->stop();
    m_desbloqueio->show();
    m_desbloqueio->setFocus();
    // With the box disabled the store can change again through desbloqueia.
    m_lojas->setEnabled(false);
}

void Form1::desbloqueia()
{
    // In runs whose command does not start with "B" the button does nothing.
    if (Command().left(1) != QLatin1String("B"))
        return;
    if (!VerificaAcesso(0, this)) {
        showAccessRefusal();
        return;
    }
    // The choices depend on Acesso[3], so the access check has to come first.
    const QList<EscolhaDesbloqueio> escolhas = escolhasDoUsuario(Acesso[3].toString());
    if (escolhas.isEmpty()) {
        // A user without choices leaves the book locked: the button stays visible and no minute is
        // running.
        m_timerBloqueio->stop();
        return;
    }
    // The choices are applied in turn, so the last one is the store that stays on screen, while
    // one choice that enables the box is enough to keep it enabled.
    for (const EscolhaDesbloqueio& escolha : escolhas) {
        m_lojas->setEditText(escolha.textoCombo);
        escolheLoja();
        if (escolha.habilitaCombo)
            m_lojas->setEnabled(true);
        m_desbloqueio->hide();
        // Begins the minute again, after which bloqueiaLoja may lock the book.
        m_timerBloqueio->start();
    }
}

// Holds the lock timer while the action runs, so that the minute cannot run out under a modal
// screen the action opens.
void Form1::comTimerParado(const std::function<void()>& acao)
{
    const PausedTimer parado(m_timerBloqueio);
    acao();
}

void Form1::moveDia(int dias)
{
    comTimerParado([this, dias] {
        // Steps from the calendar's day, then lets MudaDia derive the offset from it, so both move
        // together.
        poeNoCalendario(m_calendario->selectedDate().addDays(dias));
        MudaDia();
    });
}

void Form1::vaiParaHoje()
{
    comTimerParado([this] {
        poeNoCalendario(Hoje());
        MudaDia();
    });
}

void Form1::alternaCalendario()
{
    comTimerParado([this] {
        // isHidden tells whether the calendar itself was hidden, whatever the state of the window
        // around it.
        const bool mostrar = m_calendario->isHidden();
        m_calendario->setVisible(mostrar);
        m_mostraCalendario->setText(mostrar ? QStringLiteral("Esconder Calendario") : QStringLiteral("Mostrar Calendario"));
    });
}

void Form1::abreBloqueio(int chave)
{
    comTimerParado([this, chave] {
        // Hands the screen the slot key, the day and the action; the action comes from the cell as
        // last painted, so a blocked cell offers "DESBLOQUEAR".
        Parametro[20] = chave;
        Parametro[19] = diaMostrado();
        Parametro[17] = m_grade.celulas[chave].bloqueada() ? QStringLiteral("DESBLOQUEAR") : QStringLiteral("BLOQUEAR");
        openScreenModal(QStringLiteral("frm_BloqueioAgenda"), this);
    });
    // Repaints whether or not the screen changed something, after the lock timer has been
    // released.
    MontaAgenda();
}

void Form1::tickRelogio()
{
    // The first tick comes after the 10 seconds set in buildTimers, the later ones 5 seconds
    // apart.
    m_timer1->setInterval(5000);
    const QTime agora = Agora().time();
    m_relogio->setText(agora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("hrs"));
    if (agora.second() == 0) {
        const int y1 = agora.hour() * 60 + agora.minute() - 5280 + 1320;
        m_linhaHora->setGeometry(m_linhaHora->x(), qMax(0, twips(y1)), m_linhaHora->width(),
                                 kTopoGrade + kSlotsPorColuna * kAlturaLinha - qMax(0, twips(y1)));
    }
}

bool Form1::teclas(QKeyEvent* key)
{
    const int k = key->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F6) {
        // F3 gives 3 x 100 = 300, the topmost block button of column 3.
        m_botoesSlot[(k - Qt::Key_F1 + 1) * 100]->setFocus();
        return true;
    }
    switch (k) {
    case Qt::Key_F7:
        m_lojas->setFocus();
        return true;
    case Qt::Key_F10:
        criaPacote();
        return true;
    case Qt::Key_F11:
        openScreenModal(QStringLiteral("TABELA_TOSA"), this);
        return true;
    case Qt::Key_F12:
        openScreenModal(QStringLiteral("Form8"), this);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The box is editable, so the focus usually sits in its inner line edit; both cases have
        // to be tested. Elsewhere Enter is passed on.
        if (m_lojas->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == m_lojas) {
            m_botoesSlot[100]->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Gives -1 for a past day, 0 for today and 1 for a future one; the booking and status rules test
// this sign.
int Form1::SinalDoDia() const
{
    return m_deslocamentoDia < 0 ? -1 : (m_deslocamentoDia > 0 ? 1 : 0);
}

// Reads the label and not the model. The key must be one of the grid's slots, since the label
// found is used without a check.
QString Form1::legendaDe(int chave) const
{
    return m_celulas.value(chave)->text();
}

void Form1::duploClique(int chave)
{
    comTimerParado([this, chave] {
        const QString legenda = legendaDe(chave);
        if (!legenda.isEmpty()) {
            // A lunch mark fills the slot: it neither opens as an appointment nor lets a new one
            // be booked.
            if (legenda != kTextoAlmoco)
                AbreAgendamento(chave);
            return;
        }
        // Integer division takes the column out of the key: 304 / 100 = 3.
        const QString tosador = m_titulos[chave / 100]->text();
        // Has to be set before NovoAgendamento, which passes it on to criaAgendamento.
        Parametro[18] = tosador;
        // A column with an empty title takes no bookings, even when its cells are not blocked.
        if (m_grade.celulas[chave].bloqueada() || tosador.isEmpty())
            return;
        NovoAgendamento(chave);
    });
}

void Form1::NovoAgendamento(int indice)
{
    if (SinalDoDia() == -1) {
        MsgBox(QStringLiteral("Não é possivel Agendar em dias anteriores!"));
        return;
    }
    statusEscolhido = 0;
    buscarPet = 0;
    // Comes before the booking is written, which stores Acesso[3] with it.
    if (!VerificaAcesso(7, this)) {
        showAccessRefusal();
        return;
    }
    // The book repaints again on every way out, a write that failed too.
    const PausedTimer parado(m_timer2);
    const QString dia = textoDia(diaMostrado());
    // The row is created before its screen opens, which holds the slot against other computers
    // while the clerk fills in the details.
    const std::optional<Agendamento> linha =
        criaAgendamento({lojaSelecionada, dia, indice, Acesso[3].toString(), Parametro[18].toString()});
    if (!linha) {
        // Another computer booked the slot after this grid was painted: the clerk sees who and the book as it is.
        MsgBox(avisoHorarioOcupado(lojaSelecionada, dia, indice), vbExclamation, QStringLiteral("Atenção"));
        MontaAgenda();
        return;
    }
    // The globals tell Form2 which row to edit; it answers through the same ones, so
    // statusEscolhido is cleared once more before opening.
    linhaAgendamento = *linha;
    indiceAgendamento = indice;
    statusEscolhido = 0;
    openScreenModal(QStringLiteral("Form2"), this);
    // An emptied linhaAgendamento means there is no row left to show, so the book is read again.
    if (!linhaAgendamento) {
        MontaAgenda();
        return;
    }
    if (statusEscolhido == -1)
        return;
    // The screen asks for another appointment, named by dataAgendamento and indiceAgendamento. The
    // day must change first, because AbreAgendamento searches the shown day and reads the caption
    // from the grid.
    if (statusEscolhido == -2) {
        poeNoCalendario(parseDateBR(dataAgendamento).date());
        MudaDia();
        AbreAgendamento(indiceAgendamento);
        return;
    }
    m_grade.celulas[indice].legenda = textoAgenda;
    renderCell(indice);
    AtualizaStatus(indice);
}

void Form1::AbreAgendamento(int indice)
{
    statusEscolhido = 0;
    // Preset with the present caption, so that a detail screen that leaves textoAgenda alone gives
    // the same text back.
    textoAgenda = legendaDe(indice);
    // Looked up again by store, day and slot, because the grid may be older than the book.
    const std::optional<Agendamento> linha = acharAgendamento(lojaSelecionada, textoDia(diaMostrado()), indice);
    if (!linha) {
        MsgBox(QStringLiteral("ERRO AO ACHAR ARQUIVO **ABRIR_INFO**"));
        return;
    }
    const PausedTimer parado(m_timer2);
    const QVariantMap valores = lerAgendamento(*linha, {QStringLiteral("STATUS"), QStringLiteral("BUSCAR")});
    // A null status is none of the codes: the detail screen then offers its buttons as designed.
    const QVariant status = valores.value(QStringLiteral("STATUS"));
    // Tells the detail screen the stored status; the code after the screen reads the answer from
    // the same variable.
    statusEscolhido = status.isNull() ? 99 : status.toInt();
    buscarPet = valores.value(QStringLiteral("BUSCAR"));
    indiceAgendamento = indice;
    dataAgendamento = textoDia(m_calendario->selectedDate());
    linhaAgendamento = *linha;
    // The appointment screen belongs to a later part of the book: until it exists, nothing is written.
    if (openScreenModal(QStringLiteral("Form3"), this) < 0)
        return;
    // The detail screen stored its notes as it closed. It may have moved or renamed the appointment
    // (linhaAgendamento follows), or found it gone.
    if (!linhaAgendamento) {
        MontaAgenda();
        return;
    }
    // The new caption belongs in this cell only if the appointment is still here; a moved one is
    // left to the repaint in AtualizaStatus.
    if (continuaNoSlot(indice)) {
        m_grade.celulas[indice].legenda = textoAgenda;
        renderCell(indice);
    }
    // For a past day any status other than 0 stops here, before AtualizaStatus can write it.
    if (SinalDoDia() == -1 && statusEscolhido != 0) {
        MsgBox(QStringLiteral("Não eh permitido alterar STATUS de dias anteriores"));
        return;
    }
    // On a future day 0 and Apagar go through: an appointment for tomorrow can be deleted, but not
    // set to status 3.
    if (SinalDoDia() == 1 && statusEscolhido != 0 && statusEscolhido != Apagar) {
        MsgBox(QStringLiteral("Planejando o Futuro? Hoje é dia %1 ainda...").arg(textoDia(Hoje())), vbOKOnly,
               QStringLiteral("Atenção!!!"));
        return;
    }
    AtualizaStatus(indice);
}

void Form1::AbreHorario(int indice)
{
    if (!legendaDe(indice).isEmpty()) {
        AbreAgendamento(indice);
        return;
    }
    // An odd slot whose predecessor is empty books the predecessor: 105 becomes 104 while 104 is
    // free, and stays 105 once 104 has a caption.
    if (indice % 2 == 1 && legendaDe(indice - 1).isEmpty())
        NovoAgendamento(indice - 1);
    else
        NovoAgendamento(indice);
}

void Form1::AtualizaStatus(int indice)
{
    const PausedTimer parado(m_timer2);
    // Writes the status and reports what changed in the cell. The value screen is passed in as a
    // callback, which keeps windows out of the write-back code.
    const MudancaNaCelula mudanca = faunora::AtualizaStatus(
        linhaAgendamento, [this] { openScreenModal(QStringLiteral("frm_Valor"), this); });
    if (mudanca.perdida) {
        MontaAgenda();
        return;
    }
    // Deletion is tested first, since a deleted appointment has no place to compare and is cleared
    // in its own cell below.
    if (!mudanca.apagada && !continuaNoSlot(indice)) {
        // Moved to another day or slot (date transfer): the old place and the new one repaint at once.
        MontaAgenda();
        return;
    }
    CelulaAgenda& celula = m_grade.celulas[indice];
    // Fields the write-back left empty change nothing in the cell.
    if (mudanca.cor)
        celula.corTexto = mudanca.cor;
    // Comes after the colour, so a deleted appointment does not keep one.
    if (mudanca.apagada) {
        celula.legenda.clear();
        celula.corTexto.reset();
    }
    if (mudanca.mostraCarro)
        celula.carroVisivel = true;
    if (!mudanca.figura.isEmpty())
        celula.carroFigura = caminhoDoCarro(mudanca.figura);
    // Repaints this cell alone; the status counters follow at the next full repaint.
    renderCell(indice);
}

// Whether the open appointment still lies in that slot of the shown day: the detail screen may have
// moved it.
bool Form1::continuaNoSlot(int indice) const
{
    // Tests with contains, so a stored date text holding more than the day still matches.
    return linhaAgendamento && linhaAgendamento.data.toString().contains(textoDia(diaMostrado()))
           && linhaAgendamento.indice.toInt() == indice;
}

void Form1::criaPacote()
{
    comTimerParado([this] {
        if (!VerificaAcesso(36, this)) {
            showAccessRefusal();
            return;
        }
        // Stops the 20-second repaint as well while the package screen is open; comTimerParado
        // holds just the lock timer.
        const PausedTimer parado(m_timer2);
        openScreenModal(QStringLiteral("Form2_Pacote"), this);
    });
}

} // namespace faunora
