/*
 * Runs the performance report's window and its automatic mailing. CMD_Processar_Click works out
 * the dates, loads the rows, totals each period and colours the grid. In an automatic run,
 * ativacao processes the current entry and starts Timer2, whose tick captures the window, mails
 * the picture and moves to the next entry, which goes through ativacao again until the last one
 * closes the window. Since ativacao is also called whenever the window is activated, a set of
 * flags and the running timer keep an entry from being processed twice.
 */
#include "reports/TelaQuadrante.h"

#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "core/screens/WindowCapture.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileDialog.h"
#include "platform/FileWrite.h"
#include "platform/FontFaces.h"
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/ProgramPaths.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "reports/CorreioRelatorios.h"
#include "reports/DesempenhoQuadrante.h"
#include "reports/EntradaLoja.h"
#include "reports/GradeQuadrante.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace faunora {

namespace {

// Shared by all windows of this class, so setEsperasParaTestes changes the waits for each of them.
TelaQuadrante::Esperas g_esperas;

const QString kTituloDasMensagens = QStringLiteral("Relatório Quadrante");
const QString kArquivoDoEmail = QStringLiteral("AnaliseQuadrante.BMP");
const QString kTextoDoEmail = QStringLiteral(" Segue Anexo Acompanhamento Quadrante SEMANAL");
// In twips; montaGrade uses the same kGradeX to line the period captions up with the columns.
constexpr int kGradeX = 105, kGradeY = 1080;
constexpr int kEsperaDaAtivacao = 300; // ms, where no window manager activates the window

// The default colour is invalid and leaves the label without a background. With a real colour,
// autoFillBackground is needed as well, or the palette's colour would not be painted.
QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& onde, const QColor& fundo = QColor())
{
    auto* label = new QLabel(texto, pai);
    label->setObjectName(nome);
    label->setFont(boldCourier(12));
    label->setGeometry(onde);
    if (fundo.isValid()) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, fundo);
        label->setPalette(p);
    }
    return label;
}

// The mail button's picture: an envelope.
QIcon envelope()
{
    QPixmap desenho(24, 18);
    desenho.fill(Qt::transparent);
    QPainter p(&desenho);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(255, 250, 225));
    p.drawRect(QRectF(1.5, 1.5, 21, 15));
    p.drawPolyline(QPolygonF({QPointF(1.5, 1.5), QPointF(12, 10), QPointF(22.5, 1.5)}));
    return QIcon(desenho);
}

QPushButton* botaoDeIcone(QWidget* pai, const QString& nome, const QIcon& icone, const QString& dica, const QRect& onde)
{
    QPushButton* botao = makeButton(pai, nome, QString());
    botao->setIcon(icone);
    botao->setIconSize(QSize(24, 18));
    botao->setToolTip(dica);
    botao->setGeometry(onde);
    return botao;
}

// The grid's left edge in pixels for a column, inside the grid's frame.
int inicioDaColuna(int coluna)
{
    // Each width is converted to pixels on its own, just as montaGrade does when it sets the
    // columns, so rounding adds up the same way and the captions stay aligned.
    int x = 0;
    for (int c = 0; c < coluna; ++c)
        x += twips(GradeQuadrante::largura(c));
    return x;
}

} // namespace

void TelaQuadrante::setEsperasParaTestes(const Esperas& esperas) { g_esperas = esperas; }

TelaQuadrante::TelaQuadrante(QWidget* parent, const QString& nome, const QString& titulo)
    : QWidget(parent, Qt::Window), m_grade(new GradeQuadrante(this)), m_titulo(titulo)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setFixedSize(twips(18225), twips(11385));
    setAutoFillBackground(true);
    montaFiltros();
    montaBotoes();
    montaGrade();
    montaLegenda();

    // Hidden holder of the last captured picture, filled by capturaPara.
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->hide();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, &TelaQuadrante::Timer1_Timer);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    // Single shot, so one start leads to one mail at most, and isActive() in ativacao is true only
    // between the start and its tick.
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &TelaQuadrante::Timer2_Timer);

    // An automatic run processes with whatever date this field holds, so it is filled before the
    // activation is hooked up.
    m_dataDigitada->setText(Hoje().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    aoAtivar(this, kEsperaDaAtivacao, [this] { ativacao(); });
    // The automatic run mails every entry, or ends itself on a failure that stays.
    keepOpenWhile(this, [this] { return m_automaticoEmCurso; }, QStringLiteral("Envio automático do relatório"));
}

void TelaQuadrante::montaFiltros()
{
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    m_combo1->setFont(boldCourier(12));
    m_combo1->setGeometry(twipsRect(120, 120, 3885, 405));

    rotulo(this, QStringLiteral("Label6"), QStringLiteral("Corte N.Vendas "), twipsRect(4100, 165, 2250, 330))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_corte = makeBox(this, QStringLiteral("txt_corte"), 5);
    m_corte->setText(QStringLiteral("10"));
    m_corte->setAlignment(Qt::AlignCenter);
    m_corte->setFont(boldCourier(12));
    m_corte->setGeometry(twipsRect(6400, 120, 900, 405));
    selectAllOnFocus(m_corte);

    // The two buttons share a parent, so Qt keeps them exclusive, and CMD_Processar_Click needs to
    // ask m_mes alone.
    m_semana = new QRadioButton(QStringLiteral("Semanal"), this);
    m_semana->setObjectName(QStringLiteral("opt_Semana"));
    m_semana->setChecked(true);
    m_mes = new QRadioButton(QStringLiteral("Mensal"), this);
    m_mes->setObjectName(QStringLiteral("opt_Mes"));
    for (QRadioButton* opcao : {m_semana, m_mes})
        opcao->setFont(boldCourier(12));
    m_semana->setGeometry(twipsRect(7450, 150, 1550, 345));
    m_mes->setGeometry(twipsRect(9050, 150, 1450, 345));

    rotulo(this, QStringLiteral("Label5"), QStringLiteral("Data Final"), twipsRect(10500, 165, 1550, 330))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dataDigitada = makeBox(this, QStringLiteral("txt_DataFinal"));
    // With the mask an empty field still yields its slashes, so the processing checks for a valid
    // date and not for an empty text.
    m_dataDigitada->setInputMask(QStringLiteral("99/99/9999;_"));
    m_dataDigitada->setFont(boldCourier(12));
    m_dataDigitada->setGeometry(twipsRect(12100, 120, 1800, 405));
    selectAllOnFocus(m_dataDigitada);

}

void TelaQuadrante::montaBotoes()
{
    QPushButton* processar = makeButton(this, QStringLiteral("CMD_Processar"), QStringLiteral("Processar"));
    processar->setFont(boldCourier(14.25));
    processar->setGeometry(twipsRect(14050, 90, 1900, 465));
    connect(processar, &QPushButton::clicked, this, &TelaQuadrante::CMD_Processar_Click);
    QPushButton* salvar = botaoDeIcone(this, QStringLiteral("cmd_Salvar"), style()->standardIcon(QStyle::SP_DialogSaveButton),
                                       QStringLiteral("Salvar a imagem do relatório"), twipsRect(16080, 90, 570, 465));
    connect(salvar, &QPushButton::clicked, this, &TelaQuadrante::cmd_Salvar_Click);
    QPushButton* email = botaoDeIcone(this, QStringLiteral("cmd_email"), envelope(),
                                      QStringLiteral("Enviar a imagem do relatório por e-mail"), twipsRect(16710, 90, 570, 465));
    connect(email, &QPushButton::clicked, this, &TelaQuadrante::cmd_email_Click);

    auto* linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("Line1"));
    linha->setFrameShape(QFrame::HLine);
    linha->setGeometry(twipsRect(0, 630, 18225, 30));
}

void TelaQuadrante::montaGrade()
{
    m_flex1 = new QTableView(this);
    m_flex1->setObjectName(QStringLiteral("Flex1"));
    m_flex1->setModel(m_grade);
    m_flex1->setFont(windowsFont(QStringLiteral("Courier New"), 11.25));
    m_flex1->horizontalHeader()->hide();
    m_flex1->horizontalHeader()->setMinimumSectionSize(0); // the columns out of sight take no room
    m_flex1->verticalHeader()->hide();
    m_flex1->setSelectionMode(QAbstractItemView::NoSelection);
    m_flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flex1->setFocusPolicy(Qt::NoFocus); // no focus frame in the picture
    m_flex1->setWordWrap(false);
    // The row height is taken from the view's font, so the font has to be set before this.
    m_flex1->verticalHeader()->setDefaultSectionSize(m_flex1->fontMetrics().height() + 6);
    m_flex1->setGeometry(twipsRect(kGradeX, kGradeY, 18015, 9825));
    for (int c = 0; c < GradeQuadrante::kColunas; ++c)
        m_flex1->setColumnWidth(c, twips(GradeQuadrante::largura(c)));

    const int frame = m_flex1->frameWidth();
    for (int k = 1; k <= GradeQuadrante::kPeriodos; ++k) {
        // The caption starts at the grid's left edge plus its frame plus the widths of the columns
        // before the block, and spans the block's five columns.
        const int x = twips(kGradeX) + frame + inicioDaColuna(GradeQuadrante::bloco(k));
        const int largura = inicioDaColuna(GradeQuadrante::bloco(k) + 5) - inicioDaColuna(GradeQuadrante::bloco(k));
        QLabel* periodo = rotulo(this, QStringLiteral("lbl_periodo(%1)").arg(k), QString(),
                                 QRect(x, twips(720), largura, twips(330)), GradeQuadrante::fundoDosTitulos(GradeQuadrante::bloco(k)));
        periodo->setAlignment(Qt::AlignCenter);
        m_periodos << periodo;
    }
}

void TelaQuadrante::montaLegenda()
{
    constexpr int y = 10980, altura = 330;
    rotulo(this, QStringLiteral("Label1"), QStringLiteral("Abaixo da Média"), twipsRect(120, y, 2500, altura), QColor(255, 192, 192));
    rotulo(this, QStringLiteral("Label2"), QStringLiteral("Acima da Média"), twipsRect(2760, y, 2500, altura), QColor(192, 192, 255));
    rotulo(this, QStringLiteral("Label3"), QStringLiteral("Novato"), twipsRect(5400, y, 1300, altura), QColor(192, 255, 192));
    rotulo(this, QStringLiteral("Label4"), QStringLiteral("Destaque"), twipsRect(6840, y, 1500, altura), QColor(255, 255, 128))->hide();
    rotulo(this, QStringLiteral("lbl_Email"), QStringLiteral("Email"), twipsRect(8480, y, 1000, altura))->hide();
    // The anchored pattern takes Label1 to Label3 only. Label5 and Label6 are the filter captions,
    // whose right alignment would be lost if it matched them.
    for (QLabel* legenda : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label[123]$"))))
        legenda->setAlignment(Qt::AlignCenter);
}

void TelaQuadrante::mostraLista(const QStringList& entradas, const QString& semEntradas)
{
    m_combo1->addItems(entradas);
    if (!entradas.isEmpty()) {
        m_combo1->setCurrentIndex(0);
        m_combo1->lineEdit()->setCursorPosition(0); // the store's number and name in sight
        return;
    }
    // Set before the message box, because closing the box gives the window back its activation and
    // ativacao would otherwise try to process with no entry.
    m_semLista = true;
    MsgBox(semEntradas, vbExclamation, kTituloDasMensagens);
    // Queued instead of called directly, so the window closes from the event loop and not in the
    // middle of the caller's work.
    QTimer::singleShot(0, this, &QWidget::close);
}

// The index counts from 0: with three entries, index 2 gives 3 >= 3. An empty list has index -1
// and 0 >= 0, so it counts as being at its end.
bool TelaQuadrante::ultimaEntrada() const { return m_combo1->currentIndex() + 1 >= m_combo1->count(); }

// Call it only when ultimaEntrada() is false. Moving the index does not activate the window, so
// the next processing is started by hand; outside an automatic run ativacao returns at once.
void TelaQuadrante::proximaEntrada()
{
    m_combo1->setCurrentIndex(m_combo1->currentIndex() + 1);
    ativacao();
}

void TelaQuadrante::proximaEntradaOuFecha()
{
    if (!ultimaEntrada()) {
        proximaEntrada();
        return;
    }
    if (m_automaticoEmCurso)
        writeRunLog(QStringLiteral("%1: envio automático concluído: %2.").arg(m_titulo, contagemDosEmails()));
    // Cleared before close(), since keepOpenWhile holds the window open while this is true.
    m_automaticoEmCurso = false;
    close();
}

void TelaQuadrante::abreSobreEsta(const QString& tela)
{
    // Stops a pending mail from capturing this window while the other report lies over it. It also
    // makes isActive() false, without which the ativacao below would return at once.
    m_timer2->stop();
    {
        // The inner braces matter: the flag has to be back to its former value before ativacao
        // runs, or that call would do nothing.
        const QScopedValueRollback outra(m_outraTelaAberta, true);
        openScreenModal(tela, this);
    }
    ativacao(); // processes again: the other report may have left the run on other servers
}

qint64 TelaQuadrante::corte() const
{
    // The fraction is dropped towards zero. The clamp comes before the cast because converting a
    // double outside the range of qint64 is undefined; infinity and NaN give 0.
    const double valor = std::trunc(Val(m_corte->text()));
    return std::isfinite(valor) ? qint64(std::clamp(valor, -1e15, 1e15)) : 0;
}

void TelaQuadrante::CMD_Processar_Click()
{
    const QDate digitada = parseDateBR(m_dataDigitada->text()).date();
    if (!digitada.isValid()) {
        MsgBox(QStringLiteral("Data Final inválida: digite dia, mês e ano (dd/mm/aaaa)."), vbExclamation, kTituloDasMensagens);
        return;
    }
    const WaitCursor ocupado;
    // m_dataFinal still holds the previous processing's final date here, which decides whether
    // this one ends a day earlier, so it is replaced only afterwards. A weekly span ending on 28
    // June starts on 1 June, with weeks 1-7, 8-14, 15-21 and 22-28.
    const SpanQuadrante span = periodosDoQuadrante(dataFinalDoProcessamento(digitada, m_dataFinal, Hoje()), m_mes->isChecked());
    m_dataFinal = span.final_;
    m_dataInicial = span.inicial;
    const qint64 corteDeVendas = corte();
    // The grid is cut back and the reference figures are cleared first, because a totals query
    // that returns no row writes nothing and figures of the former processing would stay.
    m_grade->cortaParaReferencia();
    m_grade->limpaFigurasDaReferencia();
    carregaLinhas(span, corteDeVendas);
    // The grid numbers its periods from 1, while the lists of periods and captions start at 0. The
    // rows must already be loaded, as the totals are written into them.
    for (int k = 1; k <= GradeQuadrante::kPeriodos; ++k) {
        const PeriodoQuadrante& periodo = span.periodos.at(k - 1);
        m_periodos.at(k - 1)->setText(textoDoPeriodo(periodo));
        totalizaPeriodo(periodo, k, corteDeVendas);
    }
    ColoreDesempenho(*m_grade);
}

void TelaQuadrante::ativacao()
{
    // An activation while a mail is on its way (the mail window closing gives the window back) has
    // nothing to add: the step already processed this entry. While another report is open over this
    // one, its run goes first. A run that a failure ended stays ended: closing the failure's notice
    // gives the window back too.
    if (m_semLista || m_enviando || m_outraTelaAberta || m_timer2->isActive() || m_automaticoInterrompido
        || !automatico())
        return;
    // The counters restart only with the first entry. The flag stays true from one entry to the
    // next, so the final count covers the whole run.
    if (!m_automaticoEmCurso)
        m_emailsEnviados = m_emailsNaoEnviados = m_emailsNaoConfirmados = 0;
    m_automaticoEmCurso = true;
    // Cleared before the attempt, so that after a success the tick mails the report;
    // falhaNoAutomatico sets it again if this attempt fails too.
    m_repeteEntrada = false;
    try {
        CMD_Processar_Click();
    } catch (...) {
        falhaNoAutomatico(std::current_exception());
        return;
    }
    // A success wipes the earlier failure, so each entry gets a second try of its own.
    m_falhouAntes = false;
    m_grade->escondeFigurasDaReferencia();
    // Mailing from a tick lets control return to the event loop first, where the window can
    // repaint with the new figures.
    m_timer2->start(g_esperas.envioAutomatico);
}

// Goes on from the entry where the run stopped, since the selected index was not moved. The mail
// counters start from zero, because interrompeAutomatico cleared m_automaticoEmCurso.
void TelaQuadrante::retomaAutomatico()
{
    m_automaticoInterrompido = false;
    m_falhouAntes = false;
    setWindowTitle(m_titulo);
    ativacao();
}

// The entry's processing is tried once more at the next tick (an outage may be a restart); the same
// again ends the run. In an unattended run any failure but an outage ends it at once, and then rises:
// there the run ends as every failure ends it (platform/Failure.h).
void TelaQuadrante::falhaNoAutomatico(const std::exception_ptr& falha)
{
    const bool semNovaTentativa = failuresEndRun() && !isServerOutage(falha);
    // std::exchange sets the flag and yields its former value, so the first failure enters this
    // branch and a second in a row falls through to the interruption.
    if (!semNovaTentativa && !std::exchange(m_falhouAntes, true)) {
        reportFailedTick(m_titulo + QStringLiteral(", envio automático"), falha); // one notice an outage
        // Makes the next tick process the entry again instead of mailing a report that was not
        // completed.
        m_repeteEntrada = true;
        m_timer2->start(g_esperas.envioAutomatico);
        return;
    }
    // The log and the title are written before the rethrow, as nothing after it would run.
    interrompeAutomatico(falha);
    if (failuresEndRun())
        std::rethrow_exception(falha);
}

void TelaQuadrante::interrompeAutomatico(const std::exception_ptr& falha)
{
    m_timer2->stop();
    m_automaticoEmCurso = false;
    // From here ativacao returns at once, however often the window is activated, until
    // retomaAutomatico clears this.
    m_automaticoInterrompido = true;
    // The zero-based index equals the number of entries already dealt with: a stop at index 2 of 5
    // reads "após 2 de 5".
    const QString ondeParou = QStringLiteral("envio automático interrompido após %1 de %2 entradas")
                                  .arg(m_combo1->currentIndex())
                                  .arg(m_combo1->count());
    // Line breaks in the cause become spaces, so it adds none to the log entry.
    writeRunLog(QStringLiteral("%1: %2: %3; causa: %4")
                    .arg(m_titulo, ondeParou, contagemDosEmails(), failureTextForStaff(falha).replace(u'\n', u' ')));
    setWindowTitle(m_titulo + QStringLiteral(" - ") + ondeParou);
}

QString TelaQuadrante::assunto() const { return QStringLiteral("Acompanhamento Quadrante - ") + m_dataDigitada->text(); }

// Reports its own failure to the user, so callers need only skip the step that wants the file. The
// picture is also kept in Picture1, even when the file could not be written.
bool TelaQuadrante::capturaPara(const QString& arquivo)
{
    const QImage imagem = CapturaForm(this);
    m_picture1->setPixmap(QPixmap::fromImage(imagem));
    QString causa;
    if (savePicture(imagem, arquivo, "BMP", &causa))
        return true;
    MsgBox(QStringLiteral("Não foi possível gravar a imagem do relatório em %1: %2").arg(arquivo, causa),
           vbExclamation, kTituloDasMensagens);
    return false;
}

// Blocks the window's own thread, so nothing is painted and no timer ticks meanwhile. The test for
// a positive wait also protects the cast to an unsigned type.
void TelaQuadrante::pausa() const
{
    if (g_esperas.antesDoEmail > 0)
        QThread::msleep(ulong(g_esperas.antesDoEmail));
}

// What the automatic run has mailed: a mail whose picture could not be written did not go either; one
// the server had whole without answering may have gone.
QString TelaQuadrante::contagemDosEmails() const
{
    // With 8 sent, 1 not sent and 1 unconfirmed, the text reads "8 de 10 e-mails enviados, 1 não
    // enviados", followed by the unconfirmed one.
    const QString contagem = QStringLiteral("%1 de %2 e-mails enviados, %3 não enviados")
                                 .arg(m_emailsEnviados)
                                 .arg(m_emailsEnviados + m_emailsNaoEnviados + m_emailsNaoConfirmados)
                                 .arg(m_emailsNaoEnviados);
    return m_emailsNaoConfirmados == 0
               ? contagem
               : contagem + QStringLiteral(", %1 não confirmados (podem ter sido entregues)").arg(m_emailsNaoConfirmados);
}

void TelaQuadrante::Timer2_Timer()
{
    if (m_repeteEntrada) {
        ativacao(); // the processing that failed, once more
        return;
    }
    // Starts out as a failure, so an entry whose picture could not be written counts as not sent.
    SendResult enviado = SendResult::failure(QString());
    {
        const QScopedValueRollback enviando(m_enviando, true); // off again on every way out, a failure too
        const QString arquivo = programPath(kArquivoDoEmail);
        if (capturaPara(arquivo)) {
            pausa();
            enviado = enviaEmailDoRelatorio(emailDaLoja(m_combo1->currentText()), assunto(), kTextoDoEmail, arquivo);
        }
    }
    ++(enviado ? m_emailsEnviados : enviado.uncertain ? m_emailsNaoConfirmados : m_emailsNaoEnviados);
    // A mail that failed does not stop the run. This call stands outside the braces above because
    // m_enviando must be off by now, or ativacao would return and the next entry would never be
    // processed.
    proximaEntradaOuFecha();
}

void TelaQuadrante::cmd_Salvar_Click()
{
    // The figures hidden here must come back on both ways out: on Cancel below, or after the
    // capture in Timer1_Timer.
    m_grade->escondeFigurasDaReferencia();
    FileDialogCall dialogo;
    dialogo.save = true;
    dialogo.title = QStringLiteral("Salvar");
    dialogo.folder = programFolder();
    // The date is turned to year-month-day, since the slashes of the typed form cannot stand in a
    // file name.
    dialogo.proposedName = QStringLiteral("AnaliseQuadrante_%1.BMP")
                               .arg(parseDateBR(m_dataDigitada->text()).date().toString(QStringLiteral("yyyy-MM-dd")));
    dialogo.filter = QStringLiteral("Imagens (*.BMP)");
    m_arquivoSalvo = chooseSaveFile(this, dialogo, QStringLiteral("BMP"));
    if (m_arquivoSalvo.isEmpty()) { // Cancel: nothing is written
        m_grade->mostraFigurasDaReferencia();
        return;
    }
    // The capture waits for a tick, which gives the closed dialog time to leave the screen and the
    // window time to repaint.
    m_timer1->start(g_esperas.salvar);
}

void TelaQuadrante::Timer1_Timer()
{
    if (capturaPara(m_arquivoSalvo))
        MsgBox(QStringLiteral("Arquivo salvo com sucesso!\r\n") + m_arquivoSalvo, vbOKOnly, QStringLiteral("Salvar"));
    // Shown again whether or not the file was written.
    m_grade->mostraFigurasDaReferencia();
}

void TelaQuadrante::cmd_email_Click()
{
    const QString arquivo = programPath(kArquivoDoEmail);
    // The window is captured before the address is asked for, so the input box is not yet open.
    // The file keeps one fixed name, and each mail writes it anew.
    if (!capturaPara(arquivo))
        return;
    pausa();
    const QString para = InputBox(QStringLiteral("Email para Envio:"), QStringLiteral("Email"), emailPadrao()).trimmed();
    if (para.isEmpty()) // Cancel: nothing is mailed
        return;
    (void)enviaEmailDoRelatorio(para, assunto(), kTextoDoEmail, arquivo);
    // Reached whether or not the mail went, as its result is dropped; a failed capture or an empty
    // address returns earlier.
    depoisDoEmail();
}

} // namespace faunora
