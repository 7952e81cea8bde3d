/*
 * Drives a geocoding loop that runs on a timer and that a person can steer from the same window.
 * Each tick runs busca(), which stops the timer, reads the interval and the limit, fills txt_loja
 * with the next customer and hands over to coordenadas(); that one reads the boxes back, shows the
 * answers and stores the result. The boxes are the only channel between the two halves, so typed
 * addresses take the same path. The click handlers raise m_acaoDaPessoa around these steps, and it
 * decides whether the focus moves and how warnings are given. The map export shares only the timer
 * and that flag with the loop.
 */
#include "reports/MAPEAMENTO_CLIENTE.h"

#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/Settings.h"
#include "reports/CustomerGeocoding.h"
#include "reports/CustomerMapKml.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

namespace faunora {

namespace {

const QString kTitulo = QStringLiteral("LONGITUDE LATITUDE");

// One colour in its four uses: object name of the radio button, its tooltip and accessible name,
// the painted icon, and the pin handed to the export. The position in kOpcoesDeCor is also the
// index in opcoesDeCor, so a seventh colour needs a larger array in the header and both loops that
// count to 6.
struct OpcaoDeCor {
    const char* nome;
    const char* rotulo;
    QColor cor;
    CorDoPino pino;
};
// Side by side in this order; the first is chosen when the screen opens.
const OpcaoDeCor kOpcoesDeCor[] = {
    {"opt_Amarelo", "Amarelo", QColor(255, 255, 0), CorDoPino::Amarelo},
    {"opt_Azul", "Azul", QColor(0, 0, 255), CorDoPino::Azul},
    {"opt_Vermelho", "Vermelho", QColor(255, 0, 0), CorDoPino::Vermelho},
    {"opt_Rosa", "Rosa", QColor(255, 0, 255), CorDoPino::Rosa},
    {"opt_Verde", "Verde", QColor(128, 255, 128), CorDoPino::Verde},
    {"opt_Cyan", "Cyan", QColor(0, 255, 255), CorDoPino::Cyan},
};

// A square of the colour on white, the pin colour an option stands for.
QIcon quadradoDaCor(const QColor& cor)
{
    QPixmap quadro(20, 20);
    quadro.fill(Qt::white);
    QPainter pintor(&quadro);
    pintor.fillRect(QRect(3, 3, 14, 14), cor);
    pintor.setPen(Qt::darkGray);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 13 here
    // outlines pixels 3 to 16, exactly the edge of the 14-pixel fill above.
    pintor.drawRect(QRect(3, 3, 13, 13));
    return QIcon(quadro);
}

QLineEdit* caixaComRotulo(QWidget* tela, const QString& nome, const QString& rotulo, const QRect& lugarDoRotulo,
                          const QRect& lugar, const QString& nomeDoRotulo = QString())
{
    makeLabel(tela, rotulo, nomeDoRotulo)->setGeometry(lugarDoRotulo);
    QLineEdit* caixa = makeBox(tela, nome);
    caixa->setGeometry(lugar);
    return caixa;
}

} // namespace

MAPEAMENTO_CLIENTE::MAPEAMENTO_CLIENTE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MAPEAMENTO_CLIENTE"));
    setWindowTitle(kTitulo);
    setFixedSize(940, 560);
    montaCliente();
    montaBusca();
    montaRespostas();
    montaExportacao();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The same 3000 that montaBusca() writes into txt_interval, so the box is right about the
    // first wait too; from the first step on leIntervalo() carries the box's value over.
    Timer1->setInterval(3000);
    onTick(Timer1, this, QStringLiteral("Mapeamento de clientes"), [this] { busca(); });
    Timer1->start();
    keepOpenWhile(this, [this] { return Timer1->isActive(); }, QStringLiteral("Mapeamento"),
                  QStringLiteral("clique em PAUSE para parar; depois a janela pode ser fechada"));
}

void MAPEAMENTO_CLIENTE::montaCliente()
{
    static const char* const rotulos[] = {"IDLOJA", "Endereco", "Cidade", "UF", "CEP"};
    static const int larguras[] = {110, 330, 230, 90, 110};
    for (int i = 0; i < 5; ++i) {
        // The index is the field's meaning from here on: busca() fills and coordenadas() reads the
        // five boxes by position, 0 the customer's code and 4 the CEP.
        txt_loja[i] = caixaComRotulo(this, QStringLiteral("txt_loja(%1)").arg(i), QLatin1String(rotulos[i]),
                                     QRect(10, 12 + 30 * i, 80, 24), QRect(95, 10 + 30 * i, larguras[i], 26));
        // Enter goes on to "Coordenadas" (and Enter there geocodes what the boxes hold).
        connect(txt_loja[i], &QLineEdit::returnPressed, this, [this] { moveFocusAfterKey(CMD_CORDENADAS); });
    }
    CMD_BUSCA = makeButton(this, QStringLiteral("CMD_BUSCA"), QStringLiteral("Lojas"));
    CMD_BUSCA->setGeometry(450, 10, 130, 32);
    connect(CMD_BUSCA, &QPushButton::clicked, this, &MAPEAMENTO_CLIENTE::CMD_BUSCA_Click);
    CMD_CORDENADAS = makeButton(this, QStringLiteral("CMD_CORDENADAS"), QStringLiteral("Coordenadas"));
    CMD_CORDENADAS->setGeometry(450, 50, 130, 32);
    connect(CMD_CORDENADAS, &QPushButton::clicked, this, &MAPEAMENTO_CLIENTE::CMD_CORDENADAS_Click);
    cmd_pause = makeButton(this, QStringLiteral("cmd_pause"), QStringLiteral("PAUSE"));
    cmd_pause->setGeometry(450, 90, 130, 32);
    // Stops the ticks but not a later step: "Lojas" pressed after a pause runs busca(), which
    // starts the timer again, while "Coordenadas" leaves the pause in force.
    connect(cmd_pause, &QPushButton::clicked, this, [this] { Timer1->stop(); });
}

void MAPEAMENTO_CLIENTE::montaBusca()
{
    txt_serie = caixaComRotulo(this, QStringLiteral("txt_serie"), QStringLiteral("ID abaixo de"),
                               QRect(600, 12, 110, 24), QRect(715, 10, 110, 26));
    // Equal to the initial m_serie, the value leSerie() puts back when the very first entry is
    // unreadable.
    txt_serie->setText(QStringLiteral("9999999"));
    txt_serie->setToolTip(QStringLiteral("Só clientes com código abaixo deste número, do maior para o menor"));
    txt_interval = caixaComRotulo(this, QStringLiteral("txt_interval"), QStringLiteral("Intervalo (ms)"),
                                  QRect(600, 42, 110, 24), QRect(715, 40, 110, 26));
    txt_interval->setText(QStringLiteral("3000"));
    txt_cidadeFiltro = caixaComRotulo(this, QStringLiteral("txt_cidadeFiltro"), QStringLiteral("Cidade"),
                                      QRect(600, 72, 110, 24), QRect(715, 70, 110, 26));
    txt_cidadeFiltro->setText(QStringLiteral("%"));
    txt_cidadeFiltro->setToolTip(QStringLiteral("Início do nome da cidade (% e _ valem como curingas)"));
}

void MAPEAMENTO_CLIENTE::montaRespostas()
{
    static const char* const rotulos[] = {"Status", "Endereco", "Numero", "Bairro", "Cidade", "Estado", "Pais",
                                          "CEP", "Endereco Completo", "Longitude", "Latitude"};
    for (int i = 0; i < 11; ++i) {
        // The order of the captions must stay that of GeocodeEntries, since mostraRespostas()
        // copies by index. Box 8, the full address, is the wide one: 155 + 380 ends at 535, short
        // of the export column at 560.
        txt_google[i] = caixaComRotulo(this, QStringLiteral("txt_google(%1)").arg(i), QLatin1String(rotulos[i]),
                                       QRect(10, 172 + 34 * i, 140, 24), QRect(155, 170 + 34 * i, i == 8 ? 380 : 250, 26),
                                       QStringLiteral("Label1(%1)").arg(i));
    }
}

void MAPEAMENTO_CLIENTE::montaExportacao()
{
    makeLabel(this, QStringLiteral("Mapa de clientes (KML): cor dos pinos e consulta"))->setGeometry(560, 142, 360, 24);
    for (int i = 0; i < 6; ++i) {
        const OpcaoDeCor& opcao = kOpcoesDeCor[i];
        opcoesDeCor[i] = new QRadioButton(this);
        opcoesDeCor[i]->setObjectName(QLatin1String(opcao.nome));
        opcoesDeCor[i]->setIcon(quadradoDaCor(opcao.cor));
        opcoesDeCor[i]->setToolTip(QStringLiteral("Pinos em ") + QLatin1String(opcao.rotulo));
        opcoesDeCor[i]->setAccessibleName(QLatin1String(opcao.rotulo));
        opcoesDeCor[i]->setGeometry(560 + 60 * i, 170, 50, 28);
    }
    // Radio buttons under one parent exclude each other and a click cannot clear the chosen one,
    // so with this first choice made there is one for corEscolhida() to find.
    opcoesDeCor[0]->setChecked(true);
    TXT_SQL = new QPlainTextEdit(this);
    TXT_SQL->setObjectName(QStringLiteral("TXT_SQL"));
    TXT_SQL->setPlainText(consultaPadraoDoMapa());
    TXT_SQL->setGeometry(560, 206, 360, 260);
    cmd_KML = makeButton(this, QStringLiteral("cmd_KML"), QStringLiteral("EXPORTA KML"));
    cmd_KML->setGeometry(560, 476, 170, 36);
    connect(cmd_KML, &QPushButton::clicked, this, &MAPEAMENTO_CLIENTE::cmd_KML_Click);
}

void MAPEAMENTO_CLIENTE::CMD_BUSCA_Click()
{
    const QScopedValueRollback pessoa(m_acaoDaPessoa, true);
    busca();
}

// The timer is left alone here: in a run that is not paused, a later tick replaces the typed
// address with the next customer.
void MAPEAMENTO_CLIENTE::CMD_CORDENADAS_Click()
{
    const QScopedValueRollback pessoa(m_acaoDaPessoa, true);
    coordenadas();
}

void MAPEAMENTO_CLIENTE::busca()
{
    Timer1->stop();
    // Off for the whole step and on again after it, a step that a failure interrupts too; only the end
    // of the run leaves it off.
    auto retoma = qScopeGuard([this] { Timer1->start(); });
    // Setting the interval of a stopped timer only records it; the guard's start() then counts it
    // from the end of this step. It is therefore a pause between steps, not a period: with 3000, a
    // step of 2 seconds gives one search about every 5.
    leIntervalo();
    qint64 serie = 0;
    if (!leSerie(serie))
        return;
    // Should the lookup below fail, no earlier customer is left in the boxes to be stored again:
    // gravaSeHouverCliente() trims the space and finds no code.
    for (QLineEdit* caixa : txt_loja)
        caixa->setText(QStringLiteral(" "));
    for (QLineEdit* caixa : txt_google)
        caixa->clear();
    // The limit is not lowered from one step to the next; the run moves on because the customer
    // just stored no longer counts as lacking coordinates.
    const std::optional<ClienteDoMapa> cliente = proximoClienteSemCoordenadas(serie, txt_cidadeFiltro->text());
    if (!cliente) {
        // Must come before the return, where the guard would start the timer and the next tick
        // would search again. A click on "Lojas" that finds nobody ends the run just as a tick
        // does.
        retoma.dismiss();
        writeRunLog(QStringLiteral("Mapa de clientes: nenhum cliente sem coordenadas; fim"));
        EndRun();
        return;
    }
    const QString partes[] = {cliente->id, cliente->endereco, cliente->cidade, cliente->uf, cliente->cep};
    for (int i = 0; i < 5; ++i)
        txt_loja[i]->setText(partes[i]);
    // Only in force while the geocoding runs: coordenadas() moves the focus on to "Lojas" at its
    // end, so it stays on "Coordenadas" if that step is interrupted.
    focoNaPessoa(CMD_CORDENADAS);
    coordenadas();
}

// Accepts what fits an int and is above 0: "5000" passes, while "0", "-5", "2.5" and an empty box
// are refused.
void MAPEAMENTO_CLIENTE::leIntervalo()
{
    bool ok = false;
    const int intervalo = txt_interval->text().trimmed().toInt(&ok);
    if (ok && intervalo > 0) {
        Timer1->setInterval(intervalo);
        return;
    }
    // The box is corrected before the warning, so the next step reads a good value and one bad
    // entry is reported once, not at each tick.
    txt_interval->setText(QString::number(Timer1->interval()));
    aviso(QStringLiteral("O intervalo deve ser um número inteiro de milissegundos maior que zero: continua %1.")
              .arg(Timer1->interval()));
}

// Unlike the interval, zero and negative numbers pass. On failure serie is left as it was, so the
// caller may not use it.
bool MAPEAMENTO_CLIENTE::leSerie(qint64& serie)
{
    bool ok = false;
    const qint64 lido = txt_serie->text().trimmed().toLongLong(&ok);
    if (!ok) {
        txt_serie->setText(QString::number(m_serie));
        aviso(QStringLiteral("O limite de clientes deve ser um número inteiro: nenhuma busca feita; volta a %1.")
                  .arg(m_serie));
        return false;
    }
    // Remembered here as the value to fall back on: after 5000 is accepted, an entry of "abc"
    // brings 5000 back.
    serie = m_serie = lido;
    return true;
}

void MAPEAMENTO_CLIENTE::coordenadas()
{
    const ClienteDoMapa cliente{txt_loja[0]->text(), txt_loja[1]->text(), txt_loja[2]->text(), txt_loja[3]->text(),
                                txt_loja[4]->text()};
    // The step starts from empty answers: what an earlier step found (another customer's coordinates)
    // is never read as this address's.
    GeocodeEntries achado;
    // Two results come back: the returned pair is what gets stored, and achado is only for the
    // answer boxes.
    const CoordenadasDoCliente coordenadas = geocodificaCliente(cliente, achado);
    mostraRespostas(achado);
    gravaSeHouverCliente(coordenadas.longitude, coordenadas.latitude);
    focoNaPessoa(CMD_BUSCA);
}

// A tick leaves the focus where the person has it: taken from the query box in mid-typing, the rest
// of the text would go to "Lojas" and the query be cut short.
void MAPEAMENTO_CLIENTE::focoNaPessoa(QWidget* botao)
{
    if (m_acaoDaPessoa)
        botao->setFocus();
}

void MAPEAMENTO_CLIENTE::mostraRespostas(const GeocodeEntries& respostas)
{
    for (int i = 0; i < 11; ++i)
        txt_google[i]->setText(respostas[i]);
}

// An address typed with no customer in IDLOJA is only looked up.
void MAPEAMENTO_CLIENTE::gravaSeHouverCliente(const QString& longitude, const QString& latitude)
{
    // Trimmed because busca() blanks the boxes with a space, which must count as no customer.
    const QString id = txt_loja[0]->text().trimmed();
    if (id.isEmpty())
        return;
    bool ok = false;
    // The whole text has to be a number: "12a" and "1.234" are both refused, and nothing is
    // written.
    const qint64 idcliente = id.toLongLong(&ok);
    if (!ok) {
        aviso(QStringLiteral("IDLOJA deve ser o código (número inteiro) do cliente: as coordenadas não foram gravadas."));
        return;
    }
    gravaCoordenadas(idcliente, CoordenadasDoCliente{longitude, latitude});
    // Comes after the write, so a write that is interrupted by an exception leaves no line
    // claiming success.
    writeRunLog(QStringLiteral("Mapa de clientes: cliente %1 gravado com %2 %3").arg(idcliente).arg(longitude, latitude));
}

CorDoPino MAPEAMENTO_CLIENTE::corEscolhida() const
{
    for (int i = 0; i < 6; ++i)
        if (opcoesDeCor[i]->isChecked())
            return kOpcoesDeCor[i].pino;
    // Reached only with no button checked; it matches the option preselected in montaExportacao().
    return CorDoPino::Amarelo;
}

void MAPEAMENTO_CLIENTE::cmd_KML_Click()
{
    const QScopedValueRollback pessoa(m_acaoDaPessoa, true);
    // No tick may start a search while the person answers the export's boxes.
    const bool corria = Timer1->isActive();
    Timer1->stop();
    // Covers the cancelled, failed and finished export alike, and restarts only a timer that was
    // running, so a paused run stays paused. Being declared before the scope of the final message,
    // it fires once that box is closed.
    const auto retoma = qScopeGuard([this, corria] {
        if (corria)
            Timer1->start();
    });
    FileDialogCall dialogo;
    dialogo.title = QStringLiteral("Salvar o mapa de clientes");
    dialogo.folder = programFolder();
    dialogo.proposedName = QStringLiteral("MAPA_CLIENTES.KML");
    dialogo.filter = QStringLiteral("Mapas KML (*.kml *.KML)");
    QString arquivo;
    {
        // The inner block ends this scope with the dialog, so the export itself runs outside it.
        const AskPersonScope escolha;
        arquivo = chooseSaveFile(this, dialogo, QStringLiteral("KML"));
    }
    if (arquivo.isEmpty())
        return; // cancelled: nothing written, nothing replaced
    const ExportacaoDoMapa feita = exportaMapaKml(TXT_SQL->toPlainText(), referenciaDoEstilo(corEscolhida()), arquivo);
    if (!feita.ok) {
        aviso(feita.erro);
        return;
    }
    const AskPersonScope contagem;
    MsgBox(QStringLiteral("FORAM EXPORTADOS %1 REGISTROS").arg(feita.registros), vbOKOnly);
}

// Both branches make the same MsgBox call; the difference is AskPersonScope, which has to stay
// alive until the box is answered. Without it, a message met by a tick would not wait for anyone.
void MAPEAMENTO_CLIENTE::aviso(const QString& texto)
{
    if (!m_acaoDaPessoa) {
        MsgBox(texto, vbExclamation, kTitulo);
        return;
    }
    const AskPersonScope pessoa;
    MsgBox(texto, vbExclamation, kTitulo);
}

} // namespace faunora
