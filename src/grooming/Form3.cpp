/*
 * Shows the appointment linhaAgendamento points at and lets the clerk edit it, take payment, warn
 * the customer, move it or end it. The constructor builds boxes and buttons from the tables below,
 * then carrega fills them from the row. Results leave through globals: fecha stores the
 * observations, sets statusEscolhido and textoAgenda, and accepts. Reads through linhaAinda and
 * writes through gravou lead to perde when the appointment can no longer be used; perde closes the
 * screen, so their callers return at once. The Parametro slots carry values to and from the
 * payment, breed and phone dialogs.
 */
#include "grooming/Form3.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/screens/PaymentClaim.h"
#include "core/screens/ScreenParts.h"
#include "core/staff/GravaLog.h"
#include "core/staff/VerificaAcesso.h"
#include "grooming/AgendaRepository.h"
#include "grooming/AppointmentDetail.h"
#include "grooming/GroomingBook.h"
#include "grooming/GroomingGlobals.h"
#include "grooming/StatusWriteBack.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

namespace faunora {

namespace {

const QString kTitulo = QStringLiteral("HISTORICO DO ANIMAL");

// A box of the screen: its name, its label, the column it shows, and how a null shows.
enum class Nulo { Vazio, Desenho };
// One row describes a box completely: buildBoxes takes its name, label, starting text and band
// from here, and mostraLinha its column and null rule. A faixa of -1 makes a hidden box with no
// label, which is still filled from the row.
struct Caixa {
    const char* nome;
    const char* rotulo;
    const char* coluna; // null: filled by a rule of its own
    // For a null column, Desenho leaves the box with the text it already has, which on the first
    // fill is desenho; Vazio sends the null through textoDaColuna like any other value.
    Nulo nulo;
    const char* desenho;
    int faixa; // 0 pet and customer, 1 INFORMAÇÕES, 2 VALORES, 3 RELATORIO DO TOSADOR
};

// Row order is screen order: each band counts its own boxes, so a row inserted in the middle
// pushes down those after it in the same band. The rows with a null column (both phones, the
// booking day and the total) are filled by name at the end of mostraLinha.
const Caixa kCaixas[] = {
    {"txt_NOME", "NOME:", "NOME", Nulo::Vazio, "", 0},
    {"txt_RACA", "RAÇA: ", "RACA", Nulo::Vazio, "", 0},
    {"txt_SERVICO", "SERVIÇO:", "TIPO", Nulo::Vazio, "", 0},
    {"txt_FONE", "FONE:", nullptr, Nulo::Vazio, "", 0},
    {"txt_CEL", "CEL:", nullptr, Nulo::Vazio, "", 0},
    {"txt_CLIENTE", "CLIENTE:", "CLIENTE", Nulo::Desenho, "", 0},
    {"Text9", "AGENDOU AS:", "H_MARCADO", Nulo::Vazio, "", 1},
    {"Text17", "AGENDOU NO DIA:", nullptr, Nulo::Vazio, "", 1},
    {"txt_buscar", "BUSCAR:", "BUSCAR", Nulo::Desenho, "", 1},
    {"txt_PACOTE", "PACOTE:", "PACOTE", Nulo::Desenho, "", 1},
    {"Text2", "HORA CHEGADA:", "H_CHEGADA", Nulo::Vazio, "", 1},
    {"Text3", "HORA INICIO:", "H_INICIO", Nulo::Vazio, "", 1},
    {"Text4", "HORA FIM:", "H_FIM", Nulo::Vazio, "", 1},
    {"Text5", "ID1:", "IDENT", Nulo::Desenho, "", 1},
    {"Text6", "ID2:", "IDENT2", Nulo::Desenho, "", 1},
    {"Text7", "LIGOU AS:", "LIGOU", Nulo::Vazio, "", 1},
    {"Text12", "EMBORA AS:", "H_EMBORA", Nulo::Vazio, "", 1},
    {"txt_USUARIOpago", "PAGO:", "USUARIO_PAGO", Nulo::Desenho, "", 1},
    {"txt_SMS", "SMS:", "AVISO_SMS", Nulo::Desenho, "N", 1},
    {"txt_USUARIO", "AGENDADO POR:", "USUARIO", Nulo::Desenho, "", 1},
    {"txt_VALORservico", "VALOR SERVICO:", "VALOR", Nulo::Desenho, "0", 2},
    {"txt_VALORno", "TAXA DE NÓ: ", "VALOR_NO", Nulo::Desenho, "0", 2},
    {"txt_VALORhidratacao", "ADCIONAL HIDRATAÇAO:", "VALOR_HIDR", Nulo::Desenho, "0", 2},
    {"txt_VALORoutros", "OUTROS ADCIONAIS:", "VALOR_OUTROS", Nulo::Desenho, "0", 2},
    {"Text8", "FRETE:", "BUSCAR_VALOR", Nulo::Vazio, "", 2},
    {"txt_PAGOvalor", "R$ PAGO:", "PAGO_VALOR", Nulo::Desenho, "0", 2},
    {"Text13", "VALOR TOTAL:", nullptr, Nulo::Vazio, "", 2},
    {"TXT_PULGAS", "PULGAS", "AV_PULGA", Nulo::Desenho, "", 3},
    {"TXT_CARRAPATOS", "CARRAPATOS", "AV_CARRAPATO", Nulo::Desenho, "", 3},
    {"TXT_PELE", "IRRITACAO PELE", "AV_PELE", Nulo::Desenho, "", 3},
    {"TXT_OUVIDO", "SECRECAO OUVIDO", "AV_OUVIDO", Nulo::Desenho, "", 3},
    {"TXT_VETERINARIO", "RECOMENDA ATENDIMENTO VETERINARIO ", "AV_VETERINARIO", Nulo::Desenho, "", 3},
    {"txt_CodigoPacote", "", "BUSCAR_ENDERECO", Nulo::Desenho, "", -1},
};

// Labels other screens and keys name.
const QMap<QString, QString> kNomesDosRotulos = {{QStringLiteral("txt_USUARIO"), QStringLiteral("LBL_USUARIO")},
                                                 {QStringLiteral("txt_FONE"), QStringLiteral("Label23")},
                                                 {QStringLiteral("txt_CEL"), QStringLiteral("Label24")}};

// habilitado is only the state before aplicaStatus; a button the status rule does not mention
// keeps it.
struct Botao {
    const char* nome;
    const char* legenda;
    QColor cor;
    bool habilitado;
};

// The position in this table decides the place on screen. buildButtons relies on fixed positions:
// 0 to 6 form the first row, 7 to 12 the second, and 13 onwards the edit buttons beside the pet's
// boxes, with 11 being the wide one.
const Botao kBotoes[] = {
    {"Command1", "&CHEGOU", QColor(255, 255, 0), true},
    {"Command2", "&ANDAMENTO", QColor(0, 255, 0), true},
    {"Command3", "&PRONTO", QColor(255, 0, 0), true},
    {"Command8", "&FOI EMBORA", QColor(0, 0, 255), false},
    {"Command12", "&NOVO CUPOM", QColor(128, 128, 255), false},
    {"Command5", "&VOLTAR", QColor(255, 255, 255), true},
    {"Command9", "BUSCAR", QColor(255, 255, 255), false},
    {"Command11", "LEVA E TRAZ", QColor(255, 255, 255), false},
    {"Command10", "PAG&O   R$", QColor(192, 192, 192), true},
    {"Command6", "&LIGAR ☎", QColor(255, 0, 255), true},
    {"Command4", "APA&GAR", QColor(255, 128, 0), true},
    {"Command7", "&Trocar Horario e/ou Tosador", QColor(0, 255, 255), true},
    {"cmd_SMS", "SMS", QColor(255, 255, 0), true},
    {"cmd_AltNome", "ALTERAR NOME", QColor(128, 128, 255), true},
    {"cmd_AltRaca", "ALTERAR RAÇA", QColor(128, 128, 255), true},
    {"cmd_ALTservico", "ALTERAR SERVIÇO", QColor(128, 128, 255), true},
    {"cmd_AltFone", "ALTERAR FONE", QColor(128, 128, 255), true},
    {"cmd_AltCelular", "ALTERAR CELULAR", QColor(128, 128, 255), true},
    {"cmd_AltCliente", "ALTERAR CLIENTE", QColor(128, 128, 255), true},
};

// Caption and the code written to TIPO. The index is what mudaServico receives, and entry 7 must
// stay the cancel button, because both buildButtons and mudaServico test for 7; its null code
// means there is no new service.
const char* const kServicos[][2] = {{"&BANHO", "BANHO"},           {"BANHO + &HIGIENICA", "B+HIG"},
                                    {"BANHO + &TOTAL", "B+TOT"},   {"BANHO + TE&SOURA", "B+TES"},
                                    {"BANHO + &RAÇA", "B+RAC"},    {"BANHO + &BABY", "B+BAB"},
                                    {"CORTE UNHA", "UNHA"},        {"&CANCELAR", nullptr}};

// The amounts (the VALORES band) in the one money form ("49,50"); the other numbers as VB writes them.
QString textoDaColuna(const Caixa& c, const QVariant& valor)
{
    // mostraLinha reads these texts back to work out the balance in Text13, so the form given here
    // is also what saldoDoAgendamento has to understand.
    if (c.faixa == 2)
        return shownPrice(valor);
    if (valor.typeId() == QMetaType::Double)
        return CStr(valor.toDouble());
    return valor.toString();
}

} // namespace

// The globals linhaAgendamento, statusEscolhido, lojaSelecionada and buscarPet must be set before
// the screen is created, since carrega reads them right here. It runs last because it looks up
// boxes and buttons by name, and both must exist by then.
Form3::Form3(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(kTitulo);
    setFixedSize(980, 660);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 64));
    p.setColor(QPalette::WindowText, QColor(255, 255, 0));
    setPalette(p);
    setAutoFillBackground(true);
    buildBoxes();
    buildButtons();
    installKeyPreview(this, [this](QKeyEvent* key) { return teclas(key); });
    carrega();
}

// Lays out the kCaixas rows band by band and registers each box in m_caixas under its object name,
// which is how the rest of the class reaches it.
void Form3::buildBoxes()
{
    const char* faixas[] = {"INFORMAÇÕES", "VALORES", "RELATORIO DO TOSADOR"};
    const QRect lugares[] = {QRect(8, 236, 440, 250), QRect(456, 236, 270, 250), QRect(734, 236, 238, 250)};
    // Slot 0 is the dialog itself, so a row's faixa indexes its parent directly: 0 sits on the
    // window, 1 to 3 in the group boxes made below.
    QWidget* paineis[4] = {this, nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        auto* faixa = new QGroupBox(QString::fromUtf8(faixas[i]), this);
        faixa->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        faixa->setGeometry(lugares[i]);
        paineis[i + 1] = faixa;
    }
    int posicao[4] = {0, 0, 0, 0};
    for (const Caixa& c : kCaixas) {
        auto* caixa = makeBox(c.faixa < 0 ? this : paineis[c.faixa], QLatin1String(c.nome));
        // The clerk never types into these boxes; values change through edita, mudaServico and
        // trocaAviso, which write the row first and show the result afterwards.
        caixa->setReadOnly(true);
        caixa->setText(QLatin1String(c.desenho));
        m_caixas.insert(caixa->objectName(), caixa);
        // Leaves before the position counter moves, so a hidden box takes no place in a band. It
        // has no entry in m_rotulos either, so its label must not be looked up.
        if (c.faixa < 0) {
            caixa->hide();
            continue;
        }
        const int n = posicao[c.faixa]++;
        QWidget* painel = paineis[c.faixa];
        QRect rotulo, lugar;
        if (c.faixa == 0) {
            rotulo = QRect(8, 8 + n * 30, 80, 24);
            lugar = QRect(90, 8 + n * 30, 300, 26);
            QPalette pc = caixa->palette();
            pc.setColor(QPalette::Base, QColor(0, 0, 128));
            pc.setColor(QPalette::Text, QColor(255, 255, 0));
            caixa->setPalette(pc);
        } else if (c.faixa == 1) {
            // Seven boxes to a column, filled downwards. The tenth box of the band (n = 9) has n /
            // 7 = 1 and n % 7 = 2, so its label starts at x 226, y 84 and its box at x 342, y 84.
            rotulo = QRect(8 + (n / 7) * 218, 20 + (n % 7) * 32, 120, 24);
            lugar = QRect(124 + (n / 7) * 218, 20 + (n % 7) * 32, 90, 26);
        } else {
            rotulo = QRect(8, 16 + n * 32, c.faixa == 2 ? 168 : 160, c.faixa == 2 ? 30 : 44);
            lugar = QRect(c.faixa == 2 ? 176 : 170, 20 + n * 32, c.faixa == 2 ? 86 : 60, 26);
        }
        // A box missing from kNomesDosRotulos gives an empty label name here; its label is then
        // reached through m_rotulos, under the box's name.
        QLabel* texto = makeLabel(painel, QString::fromUtf8(c.rotulo), kNomesDosRotulos.value(caixa->objectName()));
        texto->setGeometry(rotulo);
        texto->setWordWrap(c.faixa == 3);
        m_rotulos.insert(caixa->objectName(), texto);
        caixa->setGeometry(lugar);
    }
    QPalette vermelho = caixa(QStringLiteral("Text13"))->palette();
    vermelho.setColor(QPalette::Base, QColor(255, 128, 128));
    caixa(QStringLiteral("Text13"))->setPalette(vermelho);
    // The booking user stays out of sight, though filled, until Shift+F2 shows it in teclas.
    for (const char* oculto : {"txt_USUARIO"}) {
        caixa(QLatin1String(oculto))->hide();
        m_rotulos.value(QLatin1String(oculto))->hide();
    }
    makeLabel(this, QStringLiteral("OBS:"), QStringLiteral("Label1"))->setGeometry(8, 188, 80, 24);
    m_obs = new QPlainTextEdit(this);
    m_obs->setObjectName(QStringLiteral("Text1"));
    // Tab moves on to the next control instead of putting a tab character into the observations.
    m_obs->setTabChangesFocus(true);
    m_obs->setGeometry(90, 188, 450, 44);
    // These two read-only boxes answer a double click in eventFilter. The filter goes on after the
    // loop because both must already be in m_caixas.
    caixa(QStringLiteral("txt_SMS"))->installEventFilter(this);
    caixa(QStringLiteral("txt_PACOTE"))->installEventFilter(this);
}

// Places the kBotoes buttons by their index, connects them to their actions and adds the eight
// service buttons, hidden until edita shows them.
void Form3::buildButtons()
{
    int i = 0;
    for (const Botao& b : kBotoes) {
        QPushButton* botao = makeButton(this, QLatin1String(b.nome), QString::fromUtf8(b.legenda));
        setButtonColour(botao, b.cor);
        botao->setEnabled(b.habilitado);
        // Edit buttons run in two columns: index 16 gives (16 - 13) % 2 = 1 and (16 - 13) / 2 = 1,
        // so x 762, y 42. In the second row, index 11 starts at x 560 and is 228 wide, ending at
        // 788; the extra 96 moves index 12 to x 794, leaving the usual gap of 6.
        if (i >= 13)
            botao->setGeometry(550 + ((i - 13) % 2) * 212, 8 + ((i - 13) / 2) * 34, 206, 30);
        else if (i < 7)
            botao->setGeometry(8 + i * 138, 500, 132, 46);
        else // the second row has room for the long caption of the move
            botao->setGeometry(8 + (i - 7) * 138 + (i == 12 ? 96 : 0), 552, i == 11 ? 228 : 132, 46);
        m_botoes.insert(botao->objectName(), botao);
        ++i;
    }
    // Shown again by aplicaStatus when the status rule sets mostraNovoCupom.
    botao(QStringLiteral("Command12"))->hide();
    const std::pair<const char*, void (Form3::*)()> acoes[] = {
        {"Command3", &Form3::pronto},     {"Command4", &Form3::apaga},     {"Command6", &Form3::liga},
        {"Command7", &Form3::trocaHorario}, {"Command8", &Form3::foiEmbora}, {"Command10", &Form3::paga},
        {"cmd_SMS", &Form3::reenviaSms},
    };
    for (const auto& [nome, acao] : acoes)
        connect(botao(QLatin1String(nome)), &QPushButton::clicked, this, acao);
    // These three only close with a status; the appointment's new state travels in
    // statusEscolhido, and nothing but the return data is written here. Command5 uses Agendado,
    // the same way out as Esc and the close box.
    connect(botao(QStringLiteral("Command1")), &QPushButton::clicked, this, [this] { fecha(Chegou); });
    connect(botao(QStringLiteral("Command2")), &QPushButton::clicked, this, [this] { fecha(Andamento); });
    connect(botao(QStringLiteral("Command5")), &QPushButton::clicked, this, [this] { fecha(Agendado); });
    const std::pair<const char*, Edicao> edicoes[] = {
        {"cmd_AltNome", Edicao::Nome},       {"cmd_AltRaca", Edicao::Raca},       {"cmd_AltFone", Edicao::Fone},
        {"cmd_AltCelular", Edicao::Celular}, {"cmd_AltCliente", Edicao::Cliente}, {"cmd_ALTservico", Edicao::Servico},
    };
    // The init-capture copies qual because a structured binding cannot be captured by its plain
    // name in C++17.
    for (const auto& [nome, qual] : edicoes)
        connect(botao(QLatin1String(nome)), &QPushButton::clicked, this, [this, qual = qual] { edita(qual); });
    // Form9 may leave linhaAgendamento empty; with no appointment left to show, the screen closes
    // too.
    connect(botao(QStringLiteral("Command11")), &QPushButton::clicked, this, [this] {
        openScreenModal(QStringLiteral("Form9"), this);
        if (!linhaAgendamento)
            fecha(Agendado);
    });
    for (int s = 0; s < 8; ++s) {
        QPushButton* servico = makeButton(this, QStringLiteral("cmd_SERVICO(%1)").arg(s), QString::fromUtf8(kServicos[s][0]));
        // Two rows of four: 0 to 3 at y 552 and 4 to 7 at y 604. The upper one covers the second
        // row of action buttons while the service is being chosen, and since these are created
        // later they lie on top.
        servico->setGeometry(8 + (s % 4) * 240, 604 - (s < 4 ? 52 : 0), 234, 46);
        if (s == 7)
            setButtonColour(servico, QColor(255, 128, 128));
        servico->hide();
        connect(servico, &QPushButton::clicked, this, [this, s] { mudaServico(s); });
        m_servicos << servico;
    }
}

// statusEscolhido has two roles, so the order matters: on entry it holds the status aplicaStatus
// needs, and only afterwards is it cleared to carry the answer that fecha sets.
void Form3::carrega()
{
    mostraLinha();
    if (buscarPet.toString() == QLatin1String("S"))
        botao(QStringLiteral("Command9"))->hide();
    aplicaStatus();
    statusEscolhido = 0;
    // A "0" as the third character of the Command() text hides the phones on this computer; a
    // shorter text gives an empty string and leaves them visible.
    escondeTelefones(Command().mid(2, 1) == QLatin1String("0"));
}

// The row's values in the boxes and the balance left open.
void Form3::mostraLinha()
{
    QStringList colunas{QStringLiteral("DDD_FONE"), QStringLiteral("FONE"), QStringLiteral("DDD_CELULAR"),
                        QStringLiteral("CELULAR"), QStringLiteral("DATA_MARCADO"), QStringLiteral("OBS")};
    for (const Caixa& c : kCaixas)
        if (c.coluna)
            colunas << QLatin1String(c.coluna);
    // The payment columns come in the same read as the boxes, so m_pagamentoVisto matches the
    // amounts on screen. A later payment is claimed against that snapshot, which a separate read
    // could make differ from what the clerk saw.
    colunas << colunasDoPagamento();
    colunas.removeDuplicates();
    // A payment a run that ended left reserved shows as what its money made of it.
    acertaPagamentoReservado(linhaAgendamento);
    const QVariantMap linha = lerAgendamento(linhaAgendamento, colunas);
    m_pagamentoVisto = pagamentoDaLinha(linha);
    for (const Caixa& c : kCaixas) {
        if (!c.coluna)
            continue;
        // If the row is gone, linha is empty and each column reads as null: the Desenho boxes keep
        // their text and the others go through the null path.
        const QVariant valor = linha.value(QLatin1String(c.coluna));
        if (valor.isNull() && c.nulo == Nulo::Desenho)
            continue;
        caixa(QLatin1String(c.nome))->setText(textoDaColuna(c, valor));
    }
    m_obs->setPlainText(linha.value(QStringLiteral("OBS")).toString());
    caixa(QStringLiteral("txt_FONE"))->setText(telefoneExibido(linha.value(QStringLiteral("DDD_FONE")), linha.value(QStringLiteral("FONE"))));
    caixa(QStringLiteral("txt_CEL"))->setText(telefoneExibido(linha.value(QStringLiteral("DDD_CELULAR")), linha.value(QStringLiteral("CELULAR"))));
    const QVariant marcado = linha.value(QStringLiteral("DATA_MARCADO"));
    caixa(QStringLiteral("Text17"))->setText(marcado.isNull() ? QString() : Format(marcado, QStringLiteral("dd/MM/yy")));
    // Calculated from the texts in the boxes, not from the row, so it must come after the loop
    // that fills them. Freight goes first and the amount already paid last.
    caixa(QStringLiteral("Text13"))->setText(priceText(saldoDoAgendamento(
        caixa(QStringLiteral("Text8"))->text(), caixa(QStringLiteral("txt_VALORservico"))->text(),
        caixa(QStringLiteral("txt_VALORno"))->text(), caixa(QStringLiteral("txt_VALORhidratacao"))->text(),
        caixa(QStringLiteral("txt_VALORoutros"))->text(), caixa(QStringLiteral("txt_PAGOvalor"))->text())));
}

// Disabling comes before enabling, so a name in both lists ends up enabled.
void Form3::aplicaStatus()
{
    const RegraDeStatus regra = regraDoStatus(statusEscolhido, lojaSelecionada);
    for (const QString& nome : regra.desabilita)
        botao(nome)->setEnabled(false);
    for (const QString& nome : regra.habilita)
        botao(nome)->setEnabled(true);
    if (regra.mostraNovoCupom)
        botao(QStringLiteral("Command12"))->show();
}

// Hides or shows the numbers together with their labels and edit buttons, so a hidden number
// cannot be opened for editing from its button either.
void Form3::escondeTelefones(bool esconde)
{
    for (const char* nome : {"txt_FONE", "txt_CEL"}) {
        caixa(QLatin1String(nome))->setHidden(esconde);
        m_rotulos.value(QLatin1String(nome))->setHidden(esconde);
    }
    botao(QStringLiteral("cmd_AltFone"))->setHidden(esconde);
    botao(QStringLiteral("cmd_AltCelular"))->setHidden(esconde);
}

bool Form3::teclas(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Escape) {
        fecha(Agendado);
        return true;
    }
    // Compared for equality, so Shift must be the only modifier: Ctrl+Shift+F2 does nothing here.
    // This also brings back phones that the command line had hidden.
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::ShiftModifier) {
        caixa(QStringLiteral("txt_USUARIO"))->show();
        m_rotulos.value(QStringLiteral("txt_USUARIO"))->show();
        escondeTelefones(false);
        return true;
    }
    return false;
}

bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the line edit does not go on to select a word as it
    // normally would on a double click.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == caixa(QStringLiteral("txt_SMS"))) {
            trocaAviso();
            return true;
        }
        if (watched == caixa(QStringLiteral("txt_PACOTE"))) {
            verificaPacote();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The window's close box and Esc close as "&VOLTAR" does, storing the observations first.
void Form3::reject()
{
    fecha(Agendado);
}

// Reports why the appointment was lost, then closes with no new status. fecha can come back here
// through gravou if its own write is refused; that circle ends when linhaAgendamento tests false,
// because fecha then skips the write, or when a write succeeds.
void Form3::perde(Gravacao motivo)
{
    agendamentoPerdido(motivo);
    fecha(Agendado);
}

// On false the screen has already been sent to close by perde, so a caller must return without
// logging, changing boxes or setting a status.
bool Form3::gravou(Gravacao feita)
{
    if (feita == Gravacao::Feita)
        return true;
    perde(feita);
    return false;
}

// Re-reads the row just before an action, since it may have changed since the screen opened. An
// empty map means no row was found: confereAgendamento supplies the reason, perde closes the
// screen and the caller gets nullopt and must stop.
std::optional<QVariantMap> Form3::linhaAinda(const QStringList& colunas)
{
    const QVariantMap linha = lerAgendamento(linhaAgendamento, colunas);
    if (!linha.isEmpty())
        return linha;
    perde(confereAgendamento(linhaAgendamento));
    return std::nullopt;
}

// The observations are stored here, before the window closes, so that a write the file refuses (another
// computer holding it) leaves the window open with them, as the failure's message says, and the same
// close stores them once the file is free.
void Form3::fecha(int status)
{
    // Empty observations are stored and handed back as a single space, never as an empty text.
    const QString obs = m_obs->toPlainText().isEmpty() ? QStringLiteral(" ") : m_obs->toPlainText();
    // With no appointment there is nothing to write and the screen simply closes. After a refused
    // write perde has called fecha again with Agendado, so returning here keeps the requested
    // status from replacing that one.
    if (linhaAgendamento && !gravou(gravaRetornoDoDetalhe(linhaAgendamento, buscarPet, obs)))
        return;
    // Set only after the write went through. The dialog ends as Accepted for each status, so
    // whoever opened it must look at statusEscolhido, not at the dialog result.
    statusEscolhido = status;
    textoAgenda = obs;
    accept();
}

QString Form3::memo(const QString& inicio, const QString& servico) const
{
    return inicio + QStringLiteral("NOME:") + fichaDoPet(servico);
}

// Common tail of the log lines, read from the boxes as they stand. With servico " SERVICO: BANHO"
// and index 12 it gives "REX RAÇA:POODLE FONE:", the phone, then " SERVICO: BANHO INDICE:12".
QString Form3::fichaDoPet(const QString& servico) const
{
    return caixa(QStringLiteral("txt_NOME"))->text() + QStringLiteral(" RAÇA:") + caixa(QStringLiteral("txt_RACA"))->text() +
           QStringLiteral(" FONE:") + caixa(QStringLiteral("txt_FONE"))->text() + servico + QStringLiteral(" INDICE:") +
           QString::number(indiceAgendamento);
}

// The second argument tells the log where the entry came from: "Form3 - HISTORICO DO ANIMAL".
void Form3::gravaLog(const QString& texto)
{
    GravaLog(texto, objectName() + QStringLiteral(" - ") + kTitulo);
}

// Marks the pet ready: access check, log, the Form4 report, the message to the customer if one is
// due, then closing. The log line sits between the check and the return so that refused attempts
// are recorded as well.
void Form3::pronto()
{
    const bool liberado = VerificaAcesso(10, this);
    if (!liberado)
        showAccessRefusal();
    gravaLog(memo(QStringLiteral("ANIMAL PRONTO DA AGENDA TOSA. "),
                  QStringLiteral(" SERVICO: ") + caixa(QStringLiteral("txt_SERVICO"))->text()));
    if (!liberado)
        return;
    // A report closed without being completed would hand on another pet's groomers and values.
    if (openScreenModal(QStringLiteral("Form4"), this) != QDialog::Accepted)
        return;
    const QString numero = numeroParaAviso(caixa(QStringLiteral("txt_FONE"))->text(), caixa(QStringLiteral("txt_CEL"))->text(),
                                           QStringLiteral("9876"));
    // Without a usable number the box drops to "N". Only the box changes; AVISO_SMS is not written
    // here.
    if (numero.isEmpty())
        caixa(QStringLiteral("txt_SMS"))->setText(QStringLiteral("N"));
    // Cleared first, so a message that was not due does not leave the failure flag of an earlier
    // pet. The message needs "S" for SMS and exactly "N" for the pick-up; an empty pick-up box
    // sends nothing.
    avisoProntoFalhou = false;
    if (caixa(QStringLiteral("txt_SMS"))->text() == QLatin1String("S") &&
        caixa(QStringLiteral("txt_buscar"))->text() == QLatin1String("N") && !numero.isEmpty())
        enviaPronto(numero);
    // Closes as Pronto whether or not the message went out. It has to follow enviaPronto, whose
    // line in the observations is stored by this close.
    fecha(Pronto);
}

void Form3::enviaPronto(const QString& numero)
{
    // The lambda limits the life of espera: the wait cursor is released before any of the message
    // boxes below opens.
    const ResultadoPronto r = [&] {
        // The gateway may take its whole time-out: the clerk sees the wait.
        const WaitCursor espera;
        return EnviaSmsPronto(numero, caixa(QStringLiteral("txt_CLIENTE"))->text(), caixa(QStringLiteral("txt_NOME"))->text(),
                              caixa(QStringLiteral("txt_RACA"))->text(), lojaSelecionada);
    }();
    // Follows enviado alone, so an unconfirmed message that does not count as sent also raises the
    // flag.
    avisoProntoFalhou = !r.enviado;
    // Tested before enviado because this case needs its own wording: the customer may already have
    // the message. It leaves a line in the observations, as a successful sending does, while a
    // plain failure leaves none.
    if (r.naoConfirmado) {
        MsgBox(QStringLiteral("A mensagem de animal pronto pode ter sido entregue, mas o gateway não confirmou (")
                   + r.motivo + QStringLiteral("). Ela não será enviada de novo: confirme com o cliente."),
               vbExclamation, QStringLiteral("Atenção"));
        m_obs->setPlainText(m_obs->toPlainText() + QStringLiteral("\r\nSMS NAO CONFIRMADO AS ") +
                            Agora().time().toString(QStringLiteral("HH:mm:ss")));
        return;
    }
    if (!r.enviado) {
        MsgBox(QStringLiteral("A mensagem de animal pronto não foi enviada: ") + r.motivo, vbExclamation,
               QStringLiteral("Atenção"));
        return;
    }
    m_obs->setPlainText(m_obs->toPlainText() + QStringLiteral("\r\nSMS ENVIADO COM SUCESSO AS ") +
                        Agora().time().toString(QStringLiteral("HH:mm:ss")));
}

// Asks for the confirmations and closes with Apagar; the row is not deleted here, the status
// carries the request out. A package visit ("A" or "S") needs access 36 and a yes on top of access
// 14.
void Form3::apaga()
{
    const QString pacote = caixa(QStringLiteral("txt_PACOTE"))->text();
    const QString servico = QStringLiteral(" SERVICO: ") + caixa(QStringLiteral("txt_SERVICO"))->text();
    if (!VerificaAcesso(14, this)) {
        showAccessRefusal();
        gravaLog(memo(QStringLiteral("APAGAR ANIMAL DA AGENDA TOSA. "), servico) + QStringLiteral(" PACOTE:") + pacote);
        return;
    }
    if (pacote == QLatin1String("A") || pacote == QLatin1String("S")) {
        if (!VerificaAcesso(36, this)) {
            showAccessRefusal();
            return;
        }
        if (MsgBox(QStringLiteral("Atenção, esse serviço é PACOTE. Tem certeza que deseja apagar?"), vbYesNo + vbCritical,
                   QStringLiteral("Atenção")) != vbYes) {
            // Answering no leaves the whole screen, not just the question, and the appointment
            // stays as it was.
            fecha(Agendado);
            return;
        }
    }
    gravaLog(memo(QStringLiteral("APAGAR ANIMAL DA AGENDA TOSA. STATUS_PACOTE = ") + pacote + QLatin1Char(' '), servico) +
             QStringLiteral(" PACOTE:") + pacote);
    // The pick-up goes with the row; a close the file refused keeps the one the screen had.
    QScopedValueRollback semBusca(buscarPet, QVariant(QStringLiteral("N")));
    // fecha writes buscarPet to the row, so the "N" must be in place before this call. If an
    // exception leaves fecha, commit is not reached and the rollback object restores the earlier
    // value.
    fecha(Apagar);
    semBusca.commit();
}

void Form3::liga()
{
    if (!VerificaAcesso(13, this)) {
        showAccessRefusal();
        return;
    }
    // Cleared so that a dialog closed without a choice, or an earlier call's result, does nothing
    // below.
    resultadoLigacao = 0;
    openScreenModal(QStringLiteral("Form_LIGAR"), this);
    // Indexed by resultadoLigacao. Entries 0 and 1 are only there to keep the numbering, since the
    // lookup happens for 2 to 4.
    static const char* const resultados[] = {"", "", " - TELEFONE OCUPADO - ", " - CAIXA POSTAL - ", " - NINGUEM ATENDEU - "};
    // Result 1 closes as Avisado. Results 2 to 4 keep the screen open and add a line: 3 at five
    // past two adds "14:05 - CAIXA POSTAL - " followed by Acesso[3]. The line reaches the row at
    // the next fecha.
    if (resultadoLigacao == 1) {
        fecha(Avisado);
    } else if (resultadoLigacao >= 2 && resultadoLigacao <= 4) {
        m_obs->setPlainText(m_obs->toPlainText() + QStringLiteral("\r\n") + Agora().time().toString(QStringLiteral("HH:mm")) +
                            QLatin1String(resultados[resultadoLigacao]) + Acesso[3].toString());
    }
}

void Form3::trocaHorario()
{
    if (!VerificaAcesso(15, this)) {
        showAccessRefusal();
        return;
    }
    // After a move the appointment is no longer where this screen found it: it closes, handing back
    // the observations and no status; so it does when the move found it gone.
    if (openScreenModal(QStringLiteral("Form7"), this) == QDialog::Accepted || !linhaAgendamento)
        fecha(Agendado);
}

// Money still open, or a package not yet paid, keeps the pet from being marked gone.
void Form3::foiEmbora()
{
    // Returns without a message. Only a balance above zero stops it, so zero or a credit passes;
    // the package test is separate because an "A" visit can show nothing open.
    if (numeroDaCaixa(caixa(QStringLiteral("Text13"))->text()) > 0 ||
        caixa(QStringLiteral("txt_PACOTE"))->text() == QLatin1String("A"))
        return;
    fecha(FoiEmbora);
}

void Form3::mudaServico(int i)
{
    if (i == 7) {
        for (QPushButton* s : std::as_const(m_servicos))
            s->hide();
    }
    // The previous service comes from the row, not the box, so the log names what was really
    // stored at that moment.
    const std::optional<QVariantMap> linha = linhaAinda({QStringLiteral("TIPO")});
    if (!linha)
        return;
    const QString anterior = linha->value(QStringLiteral("TIPO")).toString();
    // The cancel entry has no code, so atual falls back to the stored type and the service stays
    // the same.
    const QString atual = kServicos[i][1] ? QString::fromLatin1(kServicos[i][1]) : anterior;
    if (!gravou(gravaAgendamento(linhaAgendamento, {{QStringLiteral("TIPO"), atual}})))
        return;
    gravaLog(memo(QStringLiteral("ALTERAR SERVICO AGENDA TOSA. "),
                  QStringLiteral(" SERVICO ANTERIOR: ") + anterior + QStringLiteral(" SERVICO ATUAL: ") + atual));
    caixa(QStringLiteral("txt_SERVICO"))->setText(atual);
    for (QPushButton* s : std::as_const(m_servicos))
        s->hide();
}

namespace {

// The appointment's payment as the payment dialog claims it, before any money is recorded: only while
// the row is still the appointment this screen shows and its paid amount the one this screen saw, so
// of two books confirming one appointment at once exactly one records it, and a key given meanwhile
// to another booking pays nothing. The row is reserved until the money is known, and paid once it was
// recorded; a run that can take no mark pays it as it claims, as it always did.
class PagamentoDoAgendamento : public PaymentClaim {
public:
    // Both arguments are kept as copies, so the claim stays tied to the appointment and paid
    // amount seen when paga began, even if the globals or the screen change while the dialog is
    // open.
    PagamentoDoAgendamento(const Agendamento& linha, const PagamentoVisto& visto) : m_linha(linha), m_visto(visto) {}
    // Called with the total before the money is recorded; true lets the payment go on. The same
    // total <= 0 test stands in giveBack and settle, so a claim that touched nothing is neither
    // undone nor recorded.
    bool claim(double total, const QString& chave) override
    {
        // Nothing received: nothing to record, as before.
        if (total <= 0)
            return true;
        m_reserva = reservaDoPagamento(chave, total, usuario()).texto();
        // An empty mark means the payment is recorded at once; otherwise the row is only reserved
        // and settle records it later. m_reserva remembers which way was taken.
        m_feita = m_reserva.isEmpty() ? registraPagamento(m_linha, m_visto, total, usuario())
                                      : reservaPagamento(m_linha, m_visto, m_reserva);
        return m_feita == Gravacao::Feita;
    }
    void giveBack(double total) override
    {
        if (total <= 0)
            return;
        // Undoes exactly what claim did: without a mark the amount was already recorded and is
        // taken back, with one only the reservation is released.
        if (m_reserva.isEmpty())
            desfazPagamento(m_linha, m_visto, total);
        else
            liberaPagamento(m_linha, m_reserva);
    }
    // Turns the reservation into a recorded payment, passing the mark along. Without a mark claim
    // has already recorded it, and doing so again would count the money twice. The outcome
    // replaces the claim's, so paga sees the last step.
    void settle(double total) override
    {
        if (total > 0 && !m_reserva.isEmpty())
            m_feita = registraPagamento(m_linha, m_visto, total, usuario(), m_reserva);
    }
    Gravacao feita() const { return m_feita; }

private:
    static QString usuario() { return Acesso[3].toString(); }

    Agendamento m_linha;
    PagamentoVisto m_visto;
    QString m_reserva; // empty: no mark, the payment was recorded as claimed
    // Starts as Feita, so a dialog closed before any claim does not look like a refused write;
    // paga then recognises it by the total still being 0.
    Gravacao m_feita = Gravacao::Feita;
};

} // namespace

// Hands the balance to the RECEBIMENTO dialog together with a claim object, and judges the result
// in two steps: first what happened to the row, then how much was received.
void Form3::paga()
{
    if (!VerificaAcesso(12, this)) {
        showAccessRefusal();
        return;
    }
    const std::optional<QVariantMap> linha = linhaAinda(
        {QStringLiteral("LOJA"), QStringLiteral("DATA"), QStringLiteral("INDICE"), QStringLiteral("NOME")});
    if (!linha)
        return;
    if (!m_pagamentoVisto) { // the row was gone when the screen opened
        perde(Gravacao::Sumiu);
        return;
    }
    // Title of the receipt, in the order store, date, index and pet, taken from the fresh read
    // rather than from the boxes.
    Parametro[1] = linha->value(QStringLiteral("LOJA")).toString() + QStringLiteral(" - ") +
                   Format(linha->value(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                   linha->value(QStringLiteral("INDICE")).toString() + QStringLiteral(" - ") +
                   linha->value(QStringLiteral("NOME")).toString();
    Parametro[2] = caixa(QStringLiteral("Text13"))->text();
    Parametro[3] = QStringLiteral("TOSA AVULSO");
    // Only a confirmed payment answers a total: anything else leaves this 0.
    Parametro[0] = 0;
    QPointer<QWidget> recebimento = createScreen(QStringLiteral("RECEBIMENTO"), this);
    if (!recebimento)
        return;
    // The payment stands on what this screen shows as paid: another book's payment since then wins.
    QPointer<PagamentoDoAgendamento> pagamento = new PagamentoDoAgendamento(linhaAgendamento, *m_pagamentoVisto);
    // The claim must be attached before the dialog runs, since the dialog calls it while
    // confirming.
    handPaymentClaim(recebimento, pagamento);
    showModal(recebimento);
    // Read before the dialog is deleted, because the claim was handed to it. If the claim is
    // already gone the QPointer is null and Parametro[0] alone decides below.
    const Gravacao feita = pagamento ? pagamento->feita() : Gravacao::Feita;
    delete recebimento.data();
    // Another payment came first or is still pending: the appointment itself is still there, so
    // the screen stays open. mostraLinha takes a new snapshot, and the next attempt is measured
    // against the current paid amount. Other refusals close the screen through gravou.
    if (feita == Gravacao::JaPaga || feita == Gravacao::PagamentoPendente) {
        MsgBox(avisoDaGravacao(feita), vbExclamation, QStringLiteral("Atenção"));
        mostraLinha();
        return;
    }
    if (!gravou(feita))
        return;
    const double recebido = Parametro[0].typeId() == QMetaType::QString ? numeroDaCaixa(Parametro[0].toString())
                                                                        : Parametro[0].toDouble();
    if (recebido == 0)
        return;
    openScreenModal(QStringLiteral("Recebimento_Codigo"), this);
    fecha(Agendado);
}

// Sends the ready message again on request, without closing the screen; the line enviaPronto adds
// to the observations is stored at the next fecha.
void Form3::reenviaSms()
{
    if (!VerificaAcesso(0, this)) {
        showAccessRefusal();
        return;
    }
    if (MsgBox(QStringLiteral("Tem certeza que deseja enviar SMS de aviso novamente?"), vbYesNo + vbQuestion,
               QStringLiteral("Custo da MSG é de R$ 0,30")) != vbYes)
        return;
    // The store being worked on stays as it is.
    const QString numero = numeroParaAviso(caixa(QStringLiteral("txt_FONE"))->text(), caixa(QStringLiteral("txt_CEL"))->text(),
                                           QStringLiteral("987"));
    QLineEdit* sms = caixa(QStringLiteral("txt_SMS"));
    const bool busca = caixa(QStringLiteral("txt_buscar"))->text() == QLatin1String("S");
    // The box is corrected first and then read as the condition, so a missing number or a pick-up
    // stops the sending. A box that already said "N" also sends nothing, even after the clerk's
    // yes.
    if (numero.isEmpty() || busca)
        sms->setText(QStringLiteral("N"));
    if (sms->text() == QLatin1String("S") && !numero.isEmpty() && !busca)
        enviaPronto(numero);
}

void Form3::trocaAviso()
{
    const std::optional<QVariantMap> linha = linhaAinda({QStringLiteral("AVISO_SMS")});
    if (!linha)
        return;
    // Taken from the row because pronto and reenviaSms can set the box to "N" without storing it.
    // Null counts as a warning by phone, like "N"; any other value counts as SMS and is switched
    // to "N".
    const QVariant aviso = linha->value(QStringLiteral("AVISO_SMS"));
    const bool porTelefone = aviso.isNull() || aviso.toString() == QLatin1String("N");
    const QString pergunta = porTelefone ? QStringLiteral("DESEJA ALTERAR PARA AVISAR O CLIENTE COM SMS?")
                                         : QStringLiteral("DESEJA ALTERAR PARA AVISAR O CLIENTE POR TELEFONE (LIGANDO)?");
    if (MsgBox(pergunta, vbYesNo) != vbYes)
        return;
    const QString novo = porTelefone ? QStringLiteral("S") : QStringLiteral("N");
    if (!gravou(gravaAgendamento(linhaAgendamento, {{QStringLiteral("AVISO_SMS"), novo}})))
        return;
    caixa(QStringLiteral("txt_SMS"))->setText(novo);
}

// Only "A", which foiEmbora treats as a package still to be paid, opens the payment check; for
// other values the double click has no effect.
void Form3::verificaPacote()
{
    if (caixa(QStringLiteral("txt_PACOTE"))->text() == QLatin1String("A"))
        openScreenModal(QStringLiteral("Form_VerificaPgto"), this);
}

namespace {

// Drives edita. A non-null prompt means the value is typed in an input box and cut to limite
// characters; a null one means a dialog of its own or, for the service, the buttons. dddColuna is
// set only for the two phones, whose area code has its own column.
struct TextosDaEdicao {
    const char* recusado;   // title of the refused memo
    const char* prompt;     // input box, for the typed values
    const char* titulo;
    int limite;
    const char* coluna;     // the column a typed value goes to
    const char* caixa;      // the box that shows it
    const char* dddColuna;  // phones: the area code's column
};

const TextosDaEdicao& textosDe(int qual)
{
    // Picked by the number of the Edicao value, so the rows must stay in the order of that enum; a
    // new value needs its row at the same position.
    static const TextosDaEdicao textos[] = {
        {"ALTERAR NOME AGENDA TOSA. NOME:", "DIGITE O NOVO NOME:", "ALTERAR NOME", 11, "NOME", "txt_NOME", nullptr},
        {"ALTERAR RACA AGENDA TOSA. NOME:", nullptr, nullptr, 0, "RACA", "txt_RACA", nullptr},
        {"ALTERAR FONE AGENDA TOSA. NOME:", nullptr, nullptr, 0, "FONE", "txt_FONE", "DDD_FONE"},
        {"ALTERAR CELULAR AGENDA TOSA. NOME:", nullptr, nullptr, 0, "CELULAR", "txt_CEL", "DDD_CELULAR"},
        {"ALTERAR NOME CLIENTE AGENDA TOSA. NOME:", "DIGITE O NOVO NOME DO CLIENTE:", "ALTERAR CLIENTE", 30, "CLIENTE",
         "txt_CLIENTE", nullptr},
        {"ALTERAR SERVICO AGENDA TOSA ", nullptr, nullptr, 0, nullptr, nullptr, nullptr},
    };
    return textos[qual];
}

} // namespace

// Each path writes the row first, then logs, then updates the box. Refused access is logged as
// well, with the values as they stand.
void Form3::edita(Edicao qual)
{
    if (!VerificaAcesso(18, this)) {
        // Calls fichaDoPet directly, since most titles in the table already end in "NOME:" and
        // memo would add it again.
        gravaLog(QString::fromLatin1(textosDe(int(qual)).recusado) +
                 fichaDoPet(QStringLiteral(" SERVICO: ") + caixa(QStringLiteral("txt_SERVICO"))->text()));
        showAccessRefusal();
        return;
    }
    // Only reveals the service buttons; the write, the log and hiding them again belong to
    // mudaServico, so the row is not read here.
    if (qual == Edicao::Servico) {
        for (QPushButton* s : std::as_const(m_servicos))
            s->show();
        return;
    }
    const std::optional<QVariantMap> linha = linhaAinda(
        {QStringLiteral("DDD_FONE"), QStringLiteral("FONE"), QStringLiteral("DDD_CELULAR"), QStringLiteral("CELULAR")});
    if (!linha)
        return;
    const TextosDaEdicao& t = textosDe(int(qual));
    QString novo;
    QString ddd;
    Gravacao feita = Gravacao::Feita;
    if (t.prompt) {
        // An empty answer is also the box's cancel: it changes nothing.
        novo = InputBox(QString::fromUtf8(t.prompt), QString::fromUtf8(t.titulo)).toUpper().left(t.limite);
        if (novo.isEmpty())
            return;
        feita = gravaAgendamento(linhaAgendamento, {{QLatin1String(t.coluna), novo}});
    } else if (qual == Edicao::Raca) {
        // One slot goes both ways: the current breed goes in and the answer is read from the same
        // place. If the dialog leaves it alone, the same breed is written again.
        Parametro[0] = caixa(QStringLiteral("txt_RACA"))->text();
        openScreenModal(QStringLiteral("Form_AlteraRaca"), this);
        novo = Parametro[0].toString();
        feita = gravaAgendamento(linhaAgendamento, {{QStringLiteral("RACA"), novo}});
    } else {
        Parametro[0] = linha->value(QLatin1String(t.dddColuna));
        Parametro[1] = linha->value(QLatin1String(t.coluna));
        // Earlier dialogs leave their answers in these slots: only the editor's own answer counts.
        Parametro[2] = QVariant();
        Parametro[3] = QVariant();
        if (openScreenModal(QStringLiteral("Form_AlteraFone"), this) != QDialog::Accepted)
            return;
        ddd = Parametro[2].toString();
        novo = Parametro[3].toString();
        // Area code and number go in one write, so the row does not end up with one new and one
        // old half. They are joined only afterwards, for the log and the box: "11" and "1234" show
        // as "111234".
        feita = gravaAgendamento(linhaAgendamento, {{QLatin1String(t.dddColuna), ddd}, {QLatin1String(t.coluna), novo}});
        novo = ddd + novo;
    }
    // A write refused (the row no longer the appointment shown) logs nothing.
    if (!gravou(feita))
        return;
    // Must come before the box is updated: memoFeito reads the previous value from the boxes, and
    // after setText the old and the new one would be the same.
    gravaLog(memoFeito(qual, novo));
    caixa(QLatin1String(t.caixa))->setText(novo);
}

// Builds the log line of an accepted change, old value beside new: renaming REX to THOR starts
// with "ALTERAR NOME AGENDA TOSA. NOME ANTERIOR:REX NOVO_NOME:THOR". The service and index are
// added after the switch for each kind of change.
QString Form3::memoFeito(Edicao qual, const QString& novo) const
{
    const QString pet = caixa(QStringLiteral("txt_NOME"))->text();
    const QString raca = caixa(QStringLiteral("txt_RACA"))->text();
    const QString fone = caixa(QStringLiteral("txt_FONE"))->text();
    const QString cel = caixa(QStringLiteral("txt_CEL"))->text();
    QString inicio;
    switch (qual) {
    case Edicao::Nome:
        inicio = QStringLiteral("ALTERAR NOME AGENDA TOSA. NOME ANTERIOR:") + pet + QStringLiteral(" NOVO_NOME:") + novo +
                 QStringLiteral(" RAÇA:") + raca + QStringLiteral(" FONE:") + fone;
        break;
    case Edicao::Raca:
        inicio = QStringLiteral("ALTERAR RACA AGENDA TOSA. NOME:") + pet + QStringLiteral(" NOVA_RAÇA:") + novo +
                 QStringLiteral(" RAÇA ANTERIOR:") + raca + QStringLiteral(" FONE:") + fone;
        break;
    case Edicao::Fone:
        inicio = QStringLiteral("ALTERAR FONE AGENDA TOSA. NOME:") + pet + QStringLiteral(" RAÇA:") + raca +
                 QStringLiteral(" FONE:") + fone + QStringLiteral(" NOVO FONE:") + novo;
        break;
    case Edicao::Celular:
        inicio = QStringLiteral("ALTERAR CELULAR AGENDA TOSA. NOME:") + pet + QStringLiteral(" RAÇA:") + raca +
                 QStringLiteral(" CELULAR:") + cel + QStringLiteral(" NOVO CELULAR:") + novo;
        break;
    case Edicao::Cliente:
    case Edicao::Servico:
        inicio = QStringLiteral("ALTERAR NOME CLIENTE AGENDA TOSA. NOME:") + pet + QStringLiteral(" RAÇA:") + raca +
                 QStringLiteral(" CELULAR:") + cel + QStringLiteral(" NOVO CLIENTE:") + novo;
        break;
    }
    return inicio + QStringLiteral(" SERVICO: ") + caixa(QStringLiteral("txt_SERVICO"))->text() +
           QStringLiteral(" INDICE:") + QString::number(indiceAgendamento);
}

} // namespace faunora
