/*
 * Sells a grooming package: the clerk enters the pet and its owner, picks the visits one by one,
 * and closing the form bills them. Enter walks the fields of m_passos; once all pass,
 * TravaDadosPet locks them and the choosers for day, hour, service and column take over, up to
 * REGISTRA_PET, which writes each visit to the book at once under the key m_chave. m_visitas
 * mirrors the written visits row for row with the grid and feeds the totals and the message. Esc
 * and the window's close both go through fechaPacote, and until it has billed, the visits can be
 * taken back by that key.
 */
#include "packages/Form2_Pacote.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/Checks.h"
#include "core/routines/GroomingSlots.h"
#include "core/routines/RunMarks.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "core/screens/WindowCapture.h"
#include "packages/PackageBill.h"
#include "platform/Clock.h"
#include "platform/EndingWork.h"
#include "platform/FileWrite.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableWidget>

namespace faunora {

namespace {

constexpr int kLinha = 28;           // height of a row of boxes
constexpr int kDireita = 360;        // left of the choosers and the grid
constexpr int kLarguraDireita = 630;
const QRect kLugarDaGrade(kDireita, 300, kLarguraDireita, 250);
// The four choosers share this place and mostraEscolha shows at most one of them. They end at 44 +
// 250 = 294, just above the grid at 300.
const QRect kLugarDasEscolhas(kDireita, 44, kLarguraDireita, 250);
// The day's text is also read back with this format, in escolheServico, visitaDosCampos and
// avisaCliente, so writing and reading must stay the same.
const QString kFormatoDoDia = QStringLiteral("dd/MM/yyyy");
const QString kSimNao = QStringLiteral("Prencher com [S]im ou [N]ão.");

const char* const kContrato[] = {
    "ATENÇÃO",
    "- Ao término dos serviços, o pacote não será renovado automaticamente.",
    "- Caso ocorra alterações nos serviços e datas previstas, as diferenças de",
    "   valores deverão ser acertadas no mesmo dia do serviço.",
    "- O transporte está sujeito a atrasos devido à transito ou eventualidades",
    "  mecanicas.",
    "- Taxa de desembaraço será cobrada a parte, no dia do serviço.",
};

// "Ind" holds the visit's slot key, out of sight.
const FlexColumn kColunasDaGrade[] = {{"Ind", 0},      {"Seq", 500},      {"Data", 1400}, {"Hora", 1000},
                                      {"Serviço", 1400}, {"Tosador", 1800}, {"Valor", 1000}};

// Gives "cmd_HORA(3)" for 3. The hour buttons, the bold contract label and the titles of the
// grooming book are found again by names built here.
QString indexado(const char* nome, int n) { return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(n); }

QLineEdit* caixa(QWidget* parent, const QString& nome, int limite, const QRect& onde)
{
    QLineEdit* box = makeBox(parent, nome, limite);
    box->setGeometry(onde);
    return box;
}

void rotulo(QWidget* parent, const QString& texto, const QRect& onde) { makeLabel(parent, texto)->setGeometry(onde); }

QGroupBox* quadro(QWidget* parent, const QString& nome, const QString& titulo, const QRect& onde)
{
    auto* frame = new QGroupBox(titulo, parent);
    frame->setObjectName(nome);
    frame->setGeometry(onde);
    // The button that has the focus shows in green.
    frame->setStyleSheet(QStringLiteral("QPushButton:focus { background-color: rgb(0, 255, 0); }"));
    return frame;
}

QPushButton* botao(QWidget* parent, const QString& nome, const QString& legenda, const QRect& onde)
{
    QPushButton* b = makeButton(parent, nome, legenda);
    b->setGeometry(onde);
    return b;
}


// Blanks alone count as empty.
bool naoVazio(const QLineEdit* box) { return !box->text().trimmed().isEmpty(); }

// The breed list's placeholder: never a breed, in any letter case.
const QString kMarcadorDaRaca = QStringLiteral("Selecione");

// Takes the user back to a refused field with its text selected, so that typing replaces it.
void selecionaComFoco(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
}

// The area code a store's customers mostly have.
QString dddDaLoja() { return lojaSelecionada == 7 ? QStringLiteral("11") : QStringLiteral("19"); }

// The names of the grooming book's six columns, as its title labels show them.
QStringList colunasDaAgenda()
{
    QStringList nomes;
    // With Form1 closed or a label missing the names are empty, but there are still six of them,
    // which load() counts on.
    QWidget* agenda = findOpenScreen(QStringLiteral("Form1"));
    for (int c = 1; c <= 6; ++c) {
        QLabel* titulo = agenda ? agenda->findChild<QLabel*>(indexado("lbl_TOSADOR", c)) : nullptr;
        nomes << (titulo ? titulo->text() : QString());
    }
    return nomes;
}

} // namespace

// The order of the calls matters: definePassos keeps pointers to fields that buildControls makes,
// and load() fills those fields and sets m_chave, the key under which the visits are written and
// deleted.
Form2_Pacote::Form2_Pacote(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2_Pacote"));
    setWindowTitle(QStringLiteral("DADOS DO PET"));
    buildControls();
    definePassos();
    load();
    // The visits carry this run's mark while the package is on the form: no clean-up takes them.
    m_aberto = marcaDestaExecucao();
    // A run ended by a signal (a logout, a shutdown) takes the visits of a package not yet billed
    // back, as "CANCELAR PACOTE" does: none is left in the book paid without a bill.
    endWithTheRun(this, [this] {
        // m_faturado turns true only after fatura has returned, so a billed package keeps its
        // visits here.
        if (!m_faturado)
            apagaVisitasDoPacote(m_chave);
    });
}

// Siblings made later lie on top in Qt, so m_fundo is made before the other controls. Made after
// them, it would cover them in the contract view.
void Form2_Pacote::buildControls()
{
    setFixedSize(1000, 700);
    // The contract view's white ground, beneath every control.
    m_fundo = new QWidget(this);
    m_fundo->setObjectName(QStringLiteral("Fundo_Contrato"));
    m_fundo->setGeometry(rect());
    QPalette branco = m_fundo->palette();
    branco.setColor(QPalette::Window, Qt::white);
    m_fundo->setPalette(branco);
    m_fundo->setAutoFillBackground(true);
    m_fundo->hide();
    QLabel* titulo = makeLabel(this, QStringLiteral("PACOTE DE SERVIÇOS - BANHO & TOSA"), QStringLiteral("Label_Titulo"));
    QFont grande = titulo->font();
    grande.setPointSize(14);
    grande.setBold(true);
    titulo->setFont(grande);
    titulo->setGeometry(10, 6, 980, 32);
    buildPetFields();
    buildVisitFields();
    buildChoosers();
    m_grade = makeFlexGrid(this, QStringLiteral("Grid1"), kColunasDaGrade, kLugarDaGrade);
    buildTotals();
    buildContractTexts();
    m_figura = makeLabel(this, QString(), QStringLiteral("Picture1"));
    m_figura->setGeometry(840, 620, 150, 70);
    m_figura->setScaledContents(true);
    m_figura->hide();
    installKeyPreview(this, [this](QKeyEvent* key) { return aoTeclar(key); });
}

void Form2_Pacote::buildPetFields()
{
    // Row n starts at 44 + 28n: the freight, row 8, lies at 268 and ends at 292, just above the
    // "Dados" box at 300.
    const auto linha = [](int n) { return 44 + n * kLinha; };
    rotulo(this, QStringLiteral("Nome:"), QRect(10, linha(0), 70, 24));
    m_nome = caixa(this, QStringLiteral("txt_nome"), 30, QRect(85, linha(0), 260, 24));
    rotulo(this, QStringLiteral("Raça:"), QRect(10, linha(1), 70, 24));
    m_raca = new QComboBox(this);
    m_raca->setObjectName(QStringLiteral("txt_raca"));
    // A breed can be typed as well as picked; NoInsert keeps Enter from adding the typed text to
    // the list.
    m_raca->setEditable(true);
    m_raca->setInsertPolicy(QComboBox::NoInsert);
    m_raca->setGeometry(85, linha(1), 260, 24);
    rotulo(this, QStringLiteral("Fone:"), QRect(10, linha(2), 70, 24));
    m_dddFone = caixa(this, QStringLiteral("txt_DDD_Fone"), 2, QRect(85, linha(2), 40, 24));
    m_fone = caixa(this, QStringLiteral("txt_fone"), 10, QRect(130, linha(2), 215, 24));
    rotulo(this, QStringLiteral("Celular:"), QRect(10, linha(3), 70, 24));
    m_dddCelular = caixa(this, QStringLiteral("txt_DDD_Celular"), 2, QRect(85, linha(3), 40, 24));
    m_celular = caixa(this, QStringLiteral("txt_celular"), 11, QRect(130, linha(3), 215, 24));
    rotulo(this, QStringLiteral("Cliente:"), QRect(10, linha(4), 70, 24));
    m_cliente = caixa(this, QStringLiteral("txt_cliente"), 40, QRect(85, linha(4), 260, 24));
    rotulo(this, QStringLiteral("OBS:"), QRect(10, linha(5), 70, 24));
    m_obs = caixa(this, QStringLiteral("txt_obs"), 60, QRect(85, linha(5), 260, 24));
    rotulo(this, QStringLiteral("SMS:"), QRect(10, linha(6), 70, 24));
    m_sms = caixa(this, QStringLiteral("txt_SMS"), 1, QRect(85, linha(6), 30, 24));
    rotulo(this, QStringLiteral("Buscar"), QRect(130, linha(6), 55, 24));
    m_busca = caixa(this, QStringLiteral("txt_Busca"), 1, QRect(190, linha(6), 30, 24));
    rotulo(this, QStringLiteral("Ender:"), QRect(10, linha(7), 70, 24));
    m_endereco = caixa(this, QStringLiteral("txt_Endereco"), 60, QRect(85, linha(7), 260, 24));
    rotulo(this, QStringLiteral("Frete:"), QRect(10, linha(8), 70, 24));
    m_frete = caixa(this, QStringLiteral("TXT_FRETE"), 8, QRect(85, linha(8), 100, 24));

    for (QLineEdit* box : {m_nome, m_dddFone, m_fone, m_dddCelular, m_celular, m_cliente, m_sms, m_busca, m_frete})
        selectAllOnFocus(box);
    selectAllOnFocus(m_raca->lineEdit());
    upperCaseTyping(m_sms);
    upperCaseTyping(m_busca);
    // Leaving the breed or the mobile number checks it at once, whichever way the focus goes.
    m_raca->installEventFilter(this);
    m_celular->installEventFilter(this);
    // textEdited reports typing and not setText, so the "S" from load() and the "N" from
    // enterNaBusca do not move the focus.
    connect(m_sms, &QLineEdit::textEdited, this, &Form2_Pacote::smsDigitado);
}

void Form2_Pacote::buildVisitFields()
{
    m_dados = new QGroupBox(QStringLiteral("Dados"), this);
    m_dados->setObjectName(QStringLiteral("Frame_Dados"));
    m_dados->setGeometry(10, 300, 340, 200);
    const auto linha = [](int n) { return 22 + n * kLinha; };
    // Each box of the visit gets the event filter: through it, a box that takes the focus opens
    // its chooser (campoDaVisitaComFoco).
    const auto campo = [this, &linha](const QString& texto, const QString& nome, int n, int limite, int largura) {
        rotulo(m_dados, texto, QRect(10, linha(n), 70, 24));
        QLineEdit* box = caixa(m_dados, nome, limite, QRect(85, linha(n), largura, 24));
        box->installEventFilter(this);
        return box;
    };
    m_data = campo(QStringLiteral("Data:"), QStringLiteral("txt_data"), 0, 10, 110);
    m_hora = campo(QStringLiteral("Hora:"), QStringLiteral("txt_hora"), 1, 5, 70);
    m_indice = campo(QStringLiteral("Índice:"), QStringLiteral("txt_indice"), 2, 2, 40);
    m_servico = campo(QStringLiteral("Serviço:"), QStringLiteral("txt_servico"), 3, 5, 90);
    m_tosador = campo(QStringLiteral("Tosador:"), QStringLiteral("txt_TOSADOR"), 4, 0, 240);
    m_valor = campo(QStringLiteral("Valor:"), QStringLiteral("txt_valor"), 5, 8, 100);
    // The day, slot, service and column come from their choosers only.
    for (QLineEdit* box : {m_data, m_hora, m_indice, m_servico, m_tosador})
        box->setReadOnly(true);
    selectAllOnFocus(m_valor);
    // TravaDadosPet shows the frame, so a visit cannot be filled in before the pet's data have
    // passed their checks.
    m_dados->hide();
}

void Form2_Pacote::buildChoosers()
{
    m_quadroData = quadro(this, QStringLiteral("Frame_Data"), QStringLiteral("Data"), kLugarDasEscolhas);
    m_calendario = new QCalendarWidget(m_quadroData);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setGeometry(10, 22, 420, 220);
    // The day box follows the calendar whichever way its day moves (a click, arrows, PageUp/PageDown).
    const auto poeDia = [this](QDate dia) { m_data->setText(dia.toString(kFormatoDoDia)); };
    // Needed beside selectionChanged: clicking the day already selected changes no selection, yet
    // it must fill the box, as when today is wanted on a fresh form or the same day again after
    // limpaVisita.
    connect(m_calendario, &QCalendarWidget::clicked, this, poeDia);
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, [this, poeDia] { poeDia(m_calendario->selectedDate()); });
    // Enter or a double click on a day confirms it and moves on to the hours; a plain change of
    // day just fills the box.
    connect(m_calendario, &QCalendarWidget::activated, this, &Form2_Pacote::escolheDia);

    m_quadroHora = quadro(this, QStringLiteral("Frame_Hora"), QStringLiteral("Hora"), kLugarDasEscolhas);
    buildHourButtons(m_quadroHora);
    m_quadroServico = quadro(this, QStringLiteral("Frame_Servico"), QStringLiteral("Serviço"), kLugarDasEscolhas);
    buildServiceButtons(m_quadroServico);
    m_quadroColuna = quadro(this, QStringLiteral("Frame_Coluna"), QStringLiteral("Coluna"), kLugarDasEscolhas);
    buildColumnButtons(m_quadroColuna);
    mostraEscolha(Escolha::Nenhuma);
}

// A button's name carries its slot number, not its place in the frame, because the hour chooser
// finds the button to focus by m_slotEscolhido. That field must therefore hold one of the slots of
// slotsDoPacote().
void Form2_Pacote::buildHourButtons(QGroupBox* frame)
{
    const QList<int> vagas = slotsDoPacote();
    for (int i = 0; i < vagas.size(); ++i) {
        const int slot = vagas[i];
        // Six buttons a row: the eighth, i = 7, is second in the second row, at x 10 + 102 = 112
        // and y 22 + 56 = 78.
        QPushButton* b = botao(frame, indexado("cmd_HORA", slot), horaDoSlot(slot),
                               QRect(10 + (i % 6) * 102, 22 + (i / 6) * 56, 98, 50));
        connect(b, &QPushButton::clicked, this, [this, slot] { escolheHora(slot); });
        m_horas << b;
    }
}

void Form2_Pacote::buildServiceButtons(QGroupBox* frame)
{
    const auto& servicos = servicosDoPacote();
    for (int n = 0; n < int(servicos.size()); ++n) {
        // Names count from 1 and the service list from 0, so "cmd_SERVICO(1)" calls
        // escolheServico(0).
        QPushButton* b = botao(frame, indexado("cmd_SERVICO", n + 1), QString::fromUtf8(servicos[size_t(n)].legenda),
                               QRect(10 + (n % 3) * 205, 30 + (n / 3) * 100, 200, 90));
        connect(b, &QPushButton::clicked, this, [this, n] { escolheServico(n); });
        m_servicos << b;
    }
}

// Columns count from 1, as in the book, and m_colunas from 0. The buttons get their captions in
// load() and stay disabled until escolheServico finds which columns offer the chosen service.
void Form2_Pacote::buildColumnButtons(QGroupBox* frame)
{
    for (int c = 1; c <= 6; ++c) {
        QPushButton* b = botao(frame, indexado("cmd_TOSADOR", c), QString(),
                               QRect(10 + ((c - 1) % 3) * 205, 30 + ((c - 1) / 3) * 100, 200, 90));
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, c] { escolheColuna(c); });
        m_colunas << b;
    }
}

// The total box is more than a display: fatura and avisaCliente take the amount from its text.
// mostraTotais must therefore run after each change of m_visitas.
void Form2_Pacote::buildTotals()
{
    const auto total = [this](int n, const QString& texto, const QString& nome) {
        const int y = 556 + n * kLinha;
        rotulo(this, texto, QRect(590, y, 120, 24));
        QLineEdit* box = caixa(this, nome, 0, QRect(715, y, 110, 24));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    m_totalServicos = total(0, QStringLiteral("Total Serviços:"), QStringLiteral("txt_total_servicos"));
    m_totalFrete = total(1, QStringLiteral("Total Frete:"), QStringLiteral("txt_total_frete"));
    m_desconto = total(2, QStringLiteral("Desconto:"), QStringLiteral("txt_desconto"));
    m_total = total(3, QStringLiteral("Total:"), QStringLiteral("txt_total"));
    QPushButton* cancela =
        botao(this, QStringLiteral("cmd_CancelaPacote"), QStringLiteral("CANCELAR PACOTE"), QRect(840, 556, 150, 52));
    connect(cancela, &QPushButton::clicked, this, &Form2_Pacote::cancelaPacote);
}

void Form2_Pacote::buildContractTexts()
{
    // Seven lines of 19 pixels from 556 end at 689, inside the form's height of 700; an eighth
    // would run past it.
    int y = 556;
    int n = 1;
    for (const char* linha : kContrato) {
        QLabel* texto = makeLabel(this, QString::fromUtf8(linha), indexado("lbl_Contrato", n++));
        texto->setGeometry(10, y, 570, 19);
        y += 19;
    }
    QLabel* atencao = findChild<QLabel*>(indexado("lbl_Contrato", 1));
    QFont negrito = atencao->font();
    negrito.setBold(true);
    atencao->setFont(negrito);
}

// The customer's fields in the order Enter walks them, each with what it needs before moving on.
void Form2_Pacote::definePassos()
{
    // Where the next field is nullptr, enterNoPet calls TravaDadosPet. The one of m_busca is not
    // used, since enterNaBusca chooses between the address and the locking. TravaDadosPet runs the
    // checks again in this order, so the first failing field here is the one that gets the focus.
    m_passos = {
        {m_nome, [this] { return naoVazio(m_nome); }, m_raca},
        {m_raca, [this] { return confereRaca(); }, m_dddFone},
        {m_dddFone, [this] { return confereDdd(m_dddFone); }, m_fone},
        {m_fone, [this] { return naoVazio(m_fone); }, m_dddCelular},
        {m_dddCelular, [this] { return confereDdd(m_dddCelular); }, m_celular},
        {m_celular, [this] { return confereCelular(); }, m_cliente},
        {m_cliente, [this] { return naoVazio(m_cliente); }, m_obs},
        {m_obs, [] { return true; }, m_sms},
        {m_sms, [this] { return confereSimNao(m_sms, QStringLiteral("Avisar Cliente com SMS?")); }, m_busca},
        {m_busca, [this] { return confereSimNao(m_busca, QStringLiteral("Buscar?")); }, nullptr},
        {m_endereco, [] { return true; }, m_frete},
        {m_frete, [this] { return confereFrete(); }, nullptr},
    };
}

void Form2_Pacote::load()
{
    // Made once for the form's whole life: visits, bill and cancelling all go by this key.
    m_chave = ChavePacote(Agora(), sorteioDaChave(), lojaSelecionada);
    {
        // Opening on today picks no day yet.
        const QSignalBlocker semDia(m_calendario);
        m_calendario->setSelectedDate(Hoje());
    }
    const QStringList colunas = colunasDaAgenda();
    for (int c = 0; c < 6; ++c)
        m_colunas[c]->setText(colunas[c]);
    m_dddFone->setText(dddDaLoja());
    m_dddCelular->setText(dddDaLoja());
    showPlaceholder(m_raca, kMarcadorDaRaca);
    m_sms->setText(QStringLiteral("S"));
    m_busca->setText(QStringLiteral("N"));
    m_frete->setText(QStringLiteral("0"));
    mostraTotais();
    const QStringList racas = racasDeCaesEGatos();
    // An empty list is reported and no more; the form stays open and a breed can still be typed.
    if (racas.isEmpty())
        MsgBox(QStringLiteral("Não Encontrado"), vbQuestion, QStringLiteral("Busca Raça"));
    m_raca->addItems(racas);
    // Qt makes the first entry added to an empty combo box the current one, so the placeholder is
    // put back once the list is filled.
    showPlaceholder(m_raca, kMarcadorDaRaca);
    m_nome->setFocus();
}

// Returns true for a key it has dealt with. Enter outside the value box and the pet's fields gives
// false and is left to the control that has the focus, as the calendar needs to confirm a day.
bool Form2_Pacote::aoTeclar(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        fechaPacote();
        return true;
    }
    if (key->key() == Qt::Key_F11) {
        openScreenModal(QStringLiteral("TABELA_TOSA"), this);
        return true;
    }
    if (!isEnterKey(key))
        return false;
    QWidget* foco = focusWidget();
    if (foco == m_valor) {
        registraComEnter();
        return true;
    }
    for (const PassoDoPet& passo : std::as_const(m_passos)) {
        // The breed needs two tests because the focus may be reported on the combo box or on the
        // line edit inside it.
        if (foco == passo.campo || (passo.campo == m_raca && foco == m_raca->lineEdit())) {
            enterNoPet(passo);
            return true;
        }
    }
    return false;
}

// A failed check leaves the focus where it is or brings it back. Most checks show their own
// message; an empty required text field is simply not left.
void Form2_Pacote::enterNoPet(const PassoDoPet& passo)
{
    if (passo.campo == m_busca) {
        enterNaBusca();
        return;
    }
    if (!passo.confere())
        return;
    if (passo.proximo)
        moveFocusAfterKey(passo.proximo);
    else
        TravaDadosPet();
}

void Form2_Pacote::enterNaBusca()
{
    // confereSimNao accepts capitals only, so the answer is put in capitals before it is checked.
    m_busca->setText(m_busca->text().toUpper());
    if (!confereSimNao(m_busca, QStringLiteral("Buscar?")))
        return;
    if (m_busca->text() == QLatin1String("S")) {
        // The store brings the pet: the customer is told by the driver, not by text message.
        m_sms->setText(QStringLiteral("N"));
        moveFocusAfterKey(m_endereco);
        return;
    }
    // With "N" the address and the freight are not walked. TravaDadosPet still checks the freight,
    // which passes with the "0" that load() put there.
    TravaDadosPet();
}

bool Form2_Pacote::confereDdd(QLineEdit* ddd)
{
    // An emptied area code takes the store's own and passes. After that the length alone is
    // tested: "1" is refused.
    if (ddd->text().isEmpty())
        ddd->setText(dddDaLoja());
    if (ddd->text().size() == 2)
        return true;
    MsgBox(QStringLiteral("DDD INVALIDO"), vbOKOnly, QStringLiteral("DDD Invalido"));
    selecionaComFoco(ddd);
    return false;
}

// A breed of the list; when the list cannot be asked any typed breed passes, but never the placeholder.
bool Form2_Pacote::confereRaca()
{
    const QString raca = m_raca->currentText().trimmed();
    if (raca.isEmpty() || !ValidaRaca(m_raca->currentText()))
        return false;
    // Reached by the placeholder when ValidaRaca lets it through, which is why it is refused here
    // separately.
    if (raca.compare(kMarcadorDaRaca, Qt::CaseInsensitive) != 0)
        return true;
    MsgBox(QStringLiteral("FALTA RACA DO PET"), vbExclamation, QStringLiteral("Busca Raça"));
    m_raca->setFocus();
    return false;
}

// Enter asks for a number to be there. Leaving the field another way runs only the second check,
// which an empty field passes, so the clerk is not held in it.
bool Form2_Pacote::confereCelular() { return naoVazio(m_celular) && confereInicioDoCelular(); }

// A mobile number of 9 digits begins with 9, one of 8 with 7; other lengths pass.
bool Form2_Pacote::confereInicioDoCelular()
{
    const QString numero = m_celular->text();
    const bool invalido = (numero.size() == 9 && !numero.startsWith(u'9')) || (numero.size() == 8 && !numero.startsWith(u'7'));
    if (!invalido)
        return true;
    MsgBox(QStringLiteral("Celular Inválido"), vbCritical, QStringLiteral("Erro"));
    selecionaComFoco(m_celular);
    return false;
}

bool Form2_Pacote::confereSimNao(QLineEdit* box, const QString& titulo)
{
    if (box->text() == QLatin1String("S") || box->text() == QLatin1String("N"))
        return true;
    MsgBox(kSimNao, vbInformation, titulo);
    selecionaComFoco(box);
    return false;
}

// Once this has passed and the field is locked, the value_or(0) in dadosDoPet and mostraTotais has
// no unreadable freight to turn into zero.
bool Form2_Pacote::confereFrete()
{
    if (parseAmount(m_frete->text()))
        return true;
    MsgBox(QStringLiteral("Frete inválido: digite o valor do frete por serviço."), vbExclamation, QStringLiteral("Frete"));
    selecionaComFoco(m_frete);
    return false;
}

// Typing in the SMS field moves on as soon as it holds an answer.
void Form2_Pacote::smsDigitado()
{
    // Clearing the field is no answer yet and brings up no message.
    if (m_sms->text().isEmpty())
        return;
    // TravaDadosPet locks m_busca but leaves the SMS answer open. A change made after the locking
    // stays in the field without moving the focus, and the next visit is written with it.
    if (confereSimNao(m_sms, QStringLiteral("Avisar Cliente com SMS?")) && m_busca->isEnabled())
        moveFocusAfterKey(m_busca);
}

// Checks all the steps again, because a field may have been passed by mouse without Enter; the
// first that fails gets the focus and nothing is locked. Locking then keeps the name, the breed,
// the numbers and the freight the same for all visits of the package. The two area codes and the
// SMS answer are not locked.
void Form2_Pacote::TravaDadosPet()
{
    for (const PassoDoPet& passo : std::as_const(m_passos)) {
        if (!passo.confere()) {
            passo.campo->setFocus();
            return;
        }
    }
    for (QLineEdit* box : {m_nome, m_fone, m_celular, m_cliente, m_obs, m_busca, m_endereco, m_frete}) {
        box->setText(box->text().toUpper());
        box->setEnabled(false);
    }
    m_raca->setEditText(m_raca->currentText().toUpper());
    m_raca->setEnabled(false);
    m_dados->show();
    mostraEscolha(Escolha::Data);
    m_calendario->setFocus();
}

ClienteDoPacote Form2_Pacote::dadosDoPet() const
{
    ClienteDoPacote pet;
    pet.nome = m_nome->text();
    pet.raca = m_raca->currentText();
    pet.dddFone = m_dddFone->text();
    pet.fone = m_fone->text();
    pet.dddCelular = m_dddCelular->text();
    pet.celular = m_celular->text();
    pet.cliente = m_cliente->text();
    pet.obs = m_obs->text();
    pet.sms = m_sms->text().toUpper();
    pet.buscar = m_busca->text();
    // parseAmount counts in cents and the visit takes the amount in whole units: "12,50" is 1250
    // and becomes 12.5.
    pet.fretePorVisita = double(parseAmount(m_frete->text()).value_or(0)) / 100;
    return pet;
}

// Shows one chooser and hides the rest; Escolha::Nenhuma matches none of them and hides all four.
void Form2_Pacote::mostraEscolha(Escolha escolha)
{
    m_quadroData->setVisible(escolha == Escolha::Data);
    m_quadroHora->setVisible(escolha == Escolha::Hora);
    m_quadroServico->setVisible(escolha == Escolha::Servico);
    m_quadroColuna->setVisible(escolha == Escolha::Coluna);
}

// Watches the focus and passes the event on in every case. m_fechado silences both checks while
// the form closes, when the contract view moves the focus by itself.
bool Form2_Pacote::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && !m_fechado)
        campoDaVisitaComFoco(watched);
    // A box or list that opens over the form (the breed box's own list too) takes the focus for a
    // moment: that is no leaving.
    if (event->type() == QEvent::FocusOut && !m_fechado
        && saiuDoCampo(qobject_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)))
        saiuDoCampoDoPet(watched);
    return QDialog::eventFilter(watched, event);
}

void Form2_Pacote::saiuDoCampoDoPet(QObject* campo)
{
    // The checks below open message boxes and set the focus, which raises further focus events.
    // The flag drops those, so that one leaving gives one check; the rollback clears it on the way
    // out.
    if (m_conferindoSaida)
        return;
    const QScopedValueRollback conferindo(m_conferindoSaida, true);
    if (campo == m_raca && !ValidaRaca(m_raca->currentText()))
        m_raca->setFocus();
    else if (campo == m_celular)
        confereInicioDoCelular();
}

// A visit field that gets the focus shows its chooser.
void Form2_Pacote::campoDaVisitaComFoco(QObject* campo)
{
    // The index box has no branch: it is filled together with the hour.
    if (campo == m_data) {
        mostraEscolha(Escolha::Data);
        m_calendario->setFocus();
    } else if (campo == m_hora) {
        mostraEscolha(Escolha::Hora);
        // The slot chosen last gets the focus, so a row of visits at the same hour is quick to
        // enter.
        findChild<QPushButton*>(indexado("cmd_HORA", m_slotEscolhido))->setFocus();
    } else if (campo == m_servico) {
        mostraEscolha(Escolha::Servico);
        m_servicos.first()->setFocus();
    } else if (campo == m_tosador) {
        // No button gets the focus here, because which ones are enabled depends on the service
        // chosen last.
        mostraEscolha(Escolha::Coluna);
    } else if (campo == m_valor) {
        mostraEscolha(Escolha::Nenhuma);
    }
}

void Form2_Pacote::escolheDia(const QDate& dia)
{
    m_data->setText(dia.toString(kFormatoDoDia));
    mostraEscolha(Escolha::Hora);
    findChild<QPushButton*>(indexado("cmd_HORA", m_slotEscolhido))->setFocus();
}

// The slot is remembered here and not in mostraSlot, so an hour that slotLivre moved on does not
// become the one offered for the next visit.
void Form2_Pacote::escolheHora(int slot)
{
    m_slotEscolhido = slot;
    mostraSlot(slot);
    mostraEscolha(Escolha::Servico);
    m_servicos.first()->setFocus();
}

void Form2_Pacote::mostraSlot(int slot)
{
    m_hora->setText(horaDoSlot(slot));
    m_indice->setText(QString::number(slot));
}

void Form2_Pacote::escolheServico(int n)
{
    // The price is asked for a breed, a service and a day, so the service cannot be taken before
    // the day is set.
    const QDate dia = QDate::fromString(m_data->text(), kFormatoDoDia);
    if (!dia.isValid()) {
        MsgBox(QStringLiteral("Escolha o dia antes do serviço."), vbExclamation, QStringLiteral("Pacote"));
        mostraEscolha(Escolha::Data);
        m_calendario->setFocus();
        return;
    }
    const ServicoDoPacote& servico = servicosDoPacote()[size_t(n)];
    m_servico->setText(QString::fromLatin1(servico.codigo));
    QPushButton* primeira = nullptr;
    for (QPushButton* coluna : std::as_const(m_colunas)) {
        // A column is offered by its title: colunaOferece compares it with the service's pattern.
        // The columns are judged anew at each choice, so those enabled for an earlier service do
        // not stay enabled.
        coluna->setEnabled(colunaOferece(coluna->text(), servico.padrao));
        if (coluna->isEnabled() && !primeira)
            primeira = coluna;
    }
    // Rounded and not cut to cents, because 100 times a binary fraction can fall just short: 0.29
    // * 100 gives 28.999..., which llround makes 29.
    if (const std::optional<double> preco = precoDaVisita(m_raca->currentText(), servico.idservico, dia))
        m_valor->setText(formatAmount(std::llround(*preco * 100)));
    mostraEscolha(Escolha::Coluna);
    if (primeira)
        primeira->setFocus();
}

void Form2_Pacote::escolheColuna(int coluna)
{
    // The number stands first, as in "3-" and the title, because visitaDosCampos reads the column
    // back from the first character alone.
    m_tosador->setText(QString::number(coluna) + QStringLiteral("-") + m_colunas[coluna - 1]->text());
    mostraEscolha(Escolha::Nenhuma);
    m_valor->setFocus();
    m_valor->selectAll();
}

// The visit the fields describe; false (with a message) unless day, slot, service, column and value
// are all there.
bool Form2_Pacote::visitaDosCampos(VisitaDoPacote* visita)
{
    // toInt gives 0 for an empty text, and 0 is within the range accepted for a slot, so slotLido
    // is needed to tell "no slot" from slot 0. The column needs no such flag: it starts at 1, and
    // an empty text gives 0, which is refused.
    bool slotLido = false;
    const int slot = m_indice->text().toInt(&slotLido);
    const int coluna = m_tosador->text().left(1).toInt();
    const bool completa = QDate::fromString(m_data->text(), kFormatoDoDia).isValid() && slotLido && slot >= 0 &&
                          slot <= kUltimoSlot && !m_servico->text().isEmpty() && coluna >= 1 && coluna <= 6;
    if (!completa) {
        MsgBox(QStringLiteral("Escolha o dia, o horário, o serviço e a coluna antes de registrar."), vbExclamation,
               QStringLiteral("Pacote"));
        return false;
    }
    // Read after the choices, so a message about the value appears only once the rest is complete.
    const std::optional<Cents> valor = parseAmount(m_valor->text());
    if (!valor) {
        MsgBox(QStringLiteral("Valor inválido."), vbExclamation, QStringLiteral("Pacote"));
        selecionaComFoco(m_valor);
        return false;
    }
    *visita = {m_data->text(), coluna, slot, m_servico->text().toUpper(), double(*valor) / 100};
    return true;
}

// Walks the column's day from the chosen slot to the first free one, asking at each taken slot;
// false when the user stops or no slot is left. The fields show the last slot tried.
bool Form2_Pacote::slotLivre(VisitaDoPacote* visita)
{
    while (slotOcupado(lojaSelecionada, visita->dia, visita->indice())) {
        // The walk ends in three ways: a free slot is found, the clerk answers No, or proximoSlot
        // has nothing after this one.
        const std::optional<int> proximo = proximoSlot(visita->slot);
        if (!proximo) {
            MsgBox(QStringLiteral("HORÁRIO OCUPADO. Não há horário depois das 18:30 nessa coluna."), vbExclamation,
                   QStringLiteral("HORÁRIO OCUPADO."));
            return false;
        }
        if (MsgBox(QStringLiteral("HORÁRIO OCUPADO, TENTA O PRÓXIMO?"), vbYesNo | vbQuestion, QStringLiteral("HORÁRIO OCUPADO.")) !=
            vbYes)
            return false;
        // The boxes have to follow the visit, because REGISTRA_PET takes the hour for the grid
        // from m_hora.
        visita->slot = *proximo;
        mostraSlot(visita->slot);
    }
    return true;
}

// Reads the fields, walks to a free slot, writes the visit and only then adds it to m_visitas, so
// that list takes in no visit whose write failed. False leaves the fields as they are, for the
// clerk to correct or to give up.
bool Form2_Pacote::REGISTRA_PET()
{
    VisitaDoPacote visita;
    if (!visitaDosCampos(&visita))
        return false;
    const ClienteDoPacote pet = dadosDoPet();
    // When the write finds the slot taken, the next round starts at the same slot: slotLivre now
    // sees it as occupied and offers the one after it.
    for (;;) {
        if (!slotLivre(&visita))
            return false;
        if (gravaVisitaDoPacote(lojaSelecionada, pet, visita, m_chave, Acesso[3].toString(), m_aberto))
            break;
        // Free when looked at, taken by another computer before the write: the clerk is told by whom,
        // and the walk goes on from there.
        MsgBox(avisoHorarioOcupado(lojaSelecionada, visita.dia, visita.indice()), vbExclamation,
               QStringLiteral("HORÁRIO OCUPADO."));
    }
    // The value goes back to cents, 45.9 to 4590, so that the totals are added in whole numbers.
    acrescentaNaGrade({visita, m_hora->text(), m_tosador->text(), std::llround(visita.valor * 100)});
    return true;
}

// The fields are cleared only after a visit was registered; a refused one stays on the form with
// what the clerk entered.
void Form2_Pacote::registraComEnter()
{
    if (!REGISTRA_PET())
        return;
    mostraTotais();
    limpaVisita();
}

// List and grid grow together, because visitasAindaNaAgenda removes from both with one index: row
// i must be visit i. The texts follow kColunasDaGrade, and the sequence number is taken after the
// append, so the first visit is 1.
void Form2_Pacote::acrescentaNaGrade(const VisitaRegistrada& registrada)
{
    m_visitas << registrada;
    const int linha = m_grade->rowCount();
    m_grade->insertRow(linha);
    const QStringList textos = {QString::number(registrada.visita.indice()), QString::number(m_visitas.size()),
                                registrada.visita.dia,  registrada.hora,
                                registrada.visita.servico, registrada.tosador,
                                formatAmount(registrada.valor)};
    for (int c = 0; c < textos.size(); ++c)
        m_grade->setItem(linha, c, new QTableWidgetItem(textos[c]));
}

// Adds up the whole list each time, so a removed visit needs no subtraction. The freight in its
// field is per visit, which is why totaisDoPacote gets the number of visits too.
void Form2_Pacote::mostraTotais()
{
    Cents servicos = 0;
    for (const VisitaRegistrada& v : std::as_const(m_visitas))
        servicos += v.valor;
    if (m_visitas.isEmpty()) {
        for (QLineEdit* box : {m_totalServicos, m_totalFrete, m_desconto, m_total})
            box->setText(QStringLiteral("0"));
        return;
    }
    const TotaisDoPacote t = totaisDoPacote(servicos, int(m_visitas.size()), parseAmount(m_frete->text()).value_or(0));
    m_totalServicos->setText(formatAmount(t.servicos));
    m_totalFrete->setText(formatAmount(t.frete));
    m_desconto->setText(formatAmount(t.desconto));
    m_total->setText(formatAmount(t.total));
}

// Empties the visit's boxes and goes back to the calendar; the pet's data and m_slotEscolhido stay
// for the next visit.
void Form2_Pacote::limpaVisita()
{
    for (QLineEdit* box : {m_data, m_hora, m_indice, m_servico, m_tosador, m_valor})
        box->clear();
    mostraEscolha(Escolha::Data);
    m_calendario->setFocus();
}

// QDialog calls this for its own Esc handling, and its default would close the form without a
// bill. done() in fechaPacote does not come back through here.
void Form2_Pacote::reject() { fechaPacote(); }

// Closing the window any other way closes the package as Esc does, so no visit is left without a bill.
void Form2_Pacote::closeEvent(QCloseEvent* event)
{
    fechaPacote();
    // m_fechado is still false when fechaPacote stopped on the way, for instance at a No from the
    // clerk; ignoring the event then keeps the window open.
    if (!m_fechado)
        event->ignore();
}

// The package counts itself closed only once its bill is written: a bill the file refused leaves the
// form as it was, visits and all, and the next Esc or close tries again. The contract picture is named
// to the second and takes its name before the bill: a picture of that name another closing made (the
// same customer's package closed on another computer in the same second) stays, and this closing is
// refused before anything is billed or sent.
void Form2_Pacote::fechaPacote()
{
    // Once closed, a second call returns at once. A form without visits passes the agenda check
    // and closes with no question, picture, bill or message.
    if (m_fechado || !visitasAindaNaAgenda())
        return;
    const int visitas = int(m_visitas.size());
    // No is the default button, so a stray Enter does not close a package that gets no discount.
    if (visitas > 0 && visitas < kVisitasComDesconto &&
        MsgBox(QStringLiteral("Atenção - Esse pacote não irá gerar desconto. Minimo de 4 Serviços para gerar desconto\r\n"
                              "Continua mesmo assim?"),
               vbYesNo | vbDefaultButton2 | vbCritical, QStringLiteral("Atenção - DESCONTO PACOTE")) != vbYes)
        return;
    // Set before the contract view moves the focus, so no field is checked on the way out.
    QScopedValueRollback fechado(m_fechado, true);
    // One moment serves both the picture's name and the bill.
    const QDateTime fechamento = Agora();
    if (visitas > 0) {
        // The guard runs what mostraContrato returned on each exit before the dismiss, an
        // exception from fatura included, so a closing that fails gives the clerk the working form
        // back.
        auto volta = qScopeGuard(mostraContrato());
        // An empty name means the picture could not be saved, and billing goes on; no value at all
        // means the name was taken, and the closing stops.
        const std::optional<QString> contrato = guardaContrato(fechamento);
        if (!contrato)
            return;
        // A bill that fails takes its picture away again: the next close makes it anew.
        auto semFatura = qScopeGuard([&contrato] {
            if (!contrato->isEmpty())
                QFile::remove(*contrato);
        });
        // The call gives no result to test; an exception is what stops the closing here. The
        // guards then undo in reverse order: the picture is removed, the view put back and
        // m_fechado returned to false.
        fatura(fechamento);
        // From here on, the end of the run no longer deletes the visits.
        m_faturado = true;
        semFatura.dismiss();
        volta.dismiss();
    }
    // Keeps m_fechado true; without the commit, the rollback would reopen the package on return.
    fechado.commit();
    // Sent after the bill, so a message that fails is reported but undoes nothing.
    if (visitas > 0)
        avisaCliente();
    done(QDialog::Accepted);
}

// Visits the book no longer holds (cancelled on another computer, taken by a clean-up) leave the form
// and its totals, and the clerk is told: nothing is billed, pictured or sent for them. True when the
// book still holds every visit of the form.
bool Form2_Pacote::visitasAindaNaAgenda()
{
    const QStringList naAgenda = visitasNaAgenda(m_chave);
    QStringList sumidas;
    // Goes backwards, so that removing row i does not shift the rows still to be looked at;
    // prepend puts the missing visits back in the form's order for the message.
    for (int i = int(m_visitas.size()) - 1; i >= 0; --i) {
        const VisitaDoPacote& v = m_visitas[i].visita;
        // Compares the day and the slot key joined by "|", so visitasNaAgenda has to write its
        // entries in just this form.
        if (naAgenda.contains(v.dia + u'|' + QString::number(v.indice())))
            continue;
        sumidas.prepend(v.dia + u' ' + m_visitas[i].hora);
        m_visitas.removeAt(i);
        m_grade->removeRow(i);
    }
    if (sumidas.isEmpty())
        return true;
    // The totals are brought up to date before the message, so the clerk checks the right amount
    // before closing again.
    mostraTotais();
    MsgBox(QStringLiteral("Os horários %1 deste pacote não estão mais na agenda: foram apagados em outro computador ou "
                          "pela limpeza dos pacotes e saíram do pacote. Nada foi faturado nem enviado; confira o pacote e "
                          "feche de novo.")
               .arg(sumidas.join(QStringLiteral(", "))),
           vbExclamation, QStringLiteral("Pacote"));
    return false;
}

// Shows the contract view; returns what puts the form back as it was.
std::function<void()> Form2_Pacote::mostraContrato()
{
    // The state of these widgets is noted before anything changes, and the returned function holds
    // copies of it, because it runs after this method has ended. A widget changed below but not
    // noted here would stay changed after a failed closing.
    QWidget* const campos[] = {m_nome, m_raca, m_fone, m_celular, m_cliente, m_obs, m_busca, m_endereco, m_frete};
    QWidget* const escolhas[] = {m_quadroData, m_quadroHora, m_quadroServico, m_quadroColuna};
    QList<std::pair<QWidget*, bool>> habilitados, visiveis;
    for (QWidget* w : campos)
        habilitados.append({w, w->isEnabled()});
    // isHidden tells the frame's own state; isVisible would also be false if the form itself were
    // not on screen.
    for (QWidget* w : escolhas)
        visiveis.append({w, !w->isHidden()});
    // A QPointer turns null if the widget is destroyed in the meantime, so the restoring does not
    // touch a dead one.
    const QPointer<QWidget> foco = focusWidget();

    m_fundo->show();
    m_grade->setGeometry(kLugarDaGrade.x(), twips(2100), kLugarDaGrade.width(), twips(6100));
    mostraEscolha(Escolha::Nenhuma);
    // Enabled for the picture, so that the customer's data are not drawn greyed out.
    for (QWidget* w : campos)
        w->setEnabled(true);
    m_total->setFocus();
    // Painted now, so the picture taken next shows the contract view.
    repaint();
    return [this, habilitados, visiveis, foco] {
        m_fundo->hide();
        m_grade->setGeometry(kLugarDaGrade);
        for (const auto& [w, habilitado] : habilitados)
            w->setEnabled(habilitado);
        for (const auto& [w, visivel] : visiveis)
            w->setVisible(visivel);
        if (foco)
            foco->setFocus();
    };
}

// Bills the amount shown in the total box, under the same key and with the same Acesso[3] entry
// that the visits were written with.
void Form2_Pacote::fatura(const QDateTime& fechamento)
{
    const std::optional<Cents> total = parseAmount(m_total->text());
    FaturaPacote({m_chave, m_nome->text(), m_raca->currentText(), m_celular->text(), total.value_or(0),
                  Acesso[3].toString(), fechamento});
}

void Form2_Pacote::avisaCliente()
{
    QList<LinhaDoPacote> linhas;
    for (const VisitaRegistrada& v : std::as_const(m_visitas))
        linhas << LinhaDoPacote{QDate::fromString(v.visita.dia, kFormatoDoDia), v.hora, v.visita.servico};
    // The number is the area code and the mobile number run together, and the amount is the text
    // of the total box, so the customer reads the figure that was billed.
    const SendResult enviado = EnviaSMS(m_dddCelular->text() + m_celular->text(),
                                        mensagemDoPacote(linhas, m_total->text(), lojaSelecionada), envioImediato(),
                                        QStringLiteral("00:00:00"), QStringLiteral("AGENDAMENTO"), true);
    if (!enviado)
        MsgBox(QStringLiteral("A mensagem do pacote não foi enviada ao cliente: ") + enviado.reason, vbExclamation,
               QStringLiteral("SMS"));
}

// Has three results: the file's name when the picture was saved, an empty text when it could not
// be saved and the closing may go on, and no value when the name was already taken and the closing
// must stop.
std::optional<QString> Form2_Pacote::guardaContrato(const QDateTime& fechamento)
{
    const QImage contrato = CapturaForm(this);
    m_figura->setPixmap(QPixmap::fromImage(contrato));
    const QString arquivo = arquivoDoContrato(m_fone->text(), m_celular->text(), fechamento);
    // Stands for the case in which arquivoDoContrato gives no name: saveNewPicture is then not
    // called and sets no reason of its own.
    QString causa = QStringLiteral("a pasta não pôde ser criada");
    bool tomado = false;
    if (!arquivo.isEmpty() && saveNewPicture(contrato, arquivo, "BMP", &causa, &tomado))
        return arquivo;
    if (tomado) {
        MsgBox(QStringLiteral("A imagem do contrato %1 já existe: outro pacote deste cliente foi fechado neste mesmo segundo, e a "
                              "imagem dele fica como está.\nNada foi gravado nem enviado; feche o pacote de novo.")
                   .arg(QFileInfo(arquivo).fileName()),
               vbExclamation, QStringLiteral("Pacote"));
        return std::nullopt;
    }
    MsgBox(QStringLiteral("Não foi possível guardar a imagem do contrato na pasta pacote: %1.").arg(causa), vbExclamation,
           QStringLiteral("Pacote"));
    return QString();
}

// The book is cleared first, by the key, and the form after it. The form stays open with the pet's
// data and the same key: new visits can be entered, or it closes with nothing to bill.
void Form2_Pacote::cancelaPacote()
{
    apagaVisitasDoPacote(m_chave);
    MsgBox(QStringLiteral("Agendamentos Cancelados com SUCESSO!"), vbOKOnly);
    m_visitas.clear();
    m_grade->setRowCount(0);
    mostraTotais();
}

} // namespace faunora
