#include "clinic/RECEBIMENTO_VET.h"

#include "clinic/ClinicWidgets.h"
#include "core/ProcessContext.h"
#include "core/routines/BillsInPayment.h"
#include "core/routines/GroomingPackages.h"
#include "core/screens/PaymentClaim.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "platform/Clock.h"
#include "platform/EndingWork.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QCloseEvent>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <functional>

namespace faunora {

namespace {

const QRect kPagina(10, 10, 880, 470);
const FlexColumn kColunasDoResumo[] = {
    {"NOME", 4500}, {"CPF", 1800}, {"VET/ MOTORISTA", 2600}, {"TELEFONE", 1800}, {"VALOR", 1600}};
const FlexColumn kColunasDosDetalhes[] = {{"COD", 900}, {"DATA", 1500}, {"DESCRICAO", 6500}, {"QTD", 900}, {"TOTAL", 1600}};

QString moeda(double valor) { return QStringLiteral("R$ ") + FormatNumberBR(valor, 2); }

qint64 emCentavos(double valor) { return std::llround(valor * 100); }

// The details take every unpaid row of the customer, so the amount charged can be more than the
// summary line showed: the page says the total and what the other rows add to the line.
QString textoDoTotal(double total) { return QStringLiteral("TOTAL A RECEBER: ") + moeda(total); }
QString textoDasOutras(double total, double daLinha)
{
    const qint64 outras = emCentavos(total) - emCentavos(daLinha);
    if (outras <= 0)
        return QString();
    return QStringLiteral("INCLUI ") + moeda(double(outras) / 100) + QStringLiteral(" DE OUTRAS COBRANÇAS EM ABERTO DESTE CLIENTE");
}

void preencheLinha(QTableWidget* grade, int linha, const QStringList& textos)
{
    for (int c = 0; c < textos.size(); ++c)
        grade->setItem(linha, c, new QTableWidgetItem(textos[c]));
}

const QString kCobrancasMudaram = QStringLiteral("ESTAS COBRANÇAS FORAM PAGAS, ALTERADAS OU APAGADAS EM OUTRO COMPUTADOR "
                                                 "ENQUANTO ESTAVAM NA TELA. NADA FOI COBRADO: CONFIRA A LISTA ATUALIZADA.");

// The rows taken, as the payment dialog claims and settles them. Its confirmation adds the receipt's
// key to their mark just before any money is sent, so that a run ending before the money is known
// leaves them to the next reader to settle by what was recorded under that key; the money recorded,
// they are received at this store. Lost when they were settled meanwhile (this run was taken for
// ended), and another counter may be taking them now.
class CobrancasTomadas : public PaymentClaim {
public:
    CobrancasTomadas(QList<CobrancaAReceber> cobrancas, MarcaDeRecebimento& marca, std::function<void()> recebidas)
        : m_cobrancas(std::move(cobrancas)), m_marca(marca), m_recebidas(std::move(recebidas))
    {
    }
    bool claim(double, const QString& chave) override
    {
        const MarcaDeRecebimento comChave = m_marca.comChave(chave, QString::number(numLoja));
        m_perdidas = !remarcaCobrancas(m_cobrancas, m_marca.texto(), comChave.texto());
        if (!m_perdidas)
            m_marca = comChave;
        return !m_perdidas;
    }
    void giveBack(double) override
    {
        if (remarcaCobrancas(m_cobrancas, m_marca.texto(), m_marca.semChave().texto()))
            m_marca = m_marca.semChave();
    }
    void settle(double) override
    {
        registraLojaDoRecebimento(m_cobrancas, numLoja, m_marca.texto());
        m_recebidas();
    }
    bool perdidas() const { return m_perdidas; }

private:
    QList<CobrancaAReceber> m_cobrancas;
    MarcaDeRecebimento& m_marca;
    std::function<void()> m_recebidas;
    bool m_perdidas = false;
};

} // namespace

RECEBIMENTO_VET::RECEBIMENTO_VET(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RECEBIMENTO_VET"));
    setWindowTitle(QStringLiteral("A Receber - Veterinaria"));
    // No close box: Esc is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
    carregaResumo();
    endWithTheRun(this, [this] { encerraComAExecucao(); });
}

void RECEBIMENTO_VET::buildControls()
{
    setFixedSize(900, 490);
    m_resumo = new QGroupBox(QStringLiteral("A RECEBER"), this);
    m_resumo->setObjectName(QStringLiteral("Frame_AReceber"));
    m_resumo->setGeometry(kPagina);
    m_gradeResumo = makeFlexGrid(m_resumo, QStringLiteral("DataGrid1"), kColunasDoResumo, QRect(10, 24, 860, 400));
    makeLabel(m_resumo, QStringLiteral("CLIQUE DUAS VEZES PARA EFETIVAR O PAGAMENTO"), QStringLiteral("Label1"))
        ->setGeometry(10, 432, 860, 28);
    connect(m_gradeResumo, &QTableWidget::cellDoubleClicked, this, [this](int linha) { mostraDetalhes(linha); });

    m_detalhes = new QGroupBox(QStringLiteral("Detalhes da Cobranca"), this);
    m_detalhes->setObjectName(QStringLiteral("Frame_Detalhes"));
    m_detalhes->setGeometry(kPagina);
    m_detalhes->setAutoFillBackground(true);
    m_gradeDetalhes = makeFlexGrid(m_detalhes, QStringLiteral("DataGrid2"), kColunasDosDetalhes, QRect(10, 24, 860, 336));
    m_total = makeLabel(m_detalhes, QString(), QStringLiteral("lbl_Total"));
    m_total->setGeometry(10, 366, 860, 24);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = m_total->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    m_total->setFont(negrito);
    m_outras = makeLabel(m_detalhes, QString(), QStringLiteral("lbl_Outras"));
    m_outras->setGeometry(10, 392, 860, 22);
    m_outras->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPushButton* voltar = makeButton(m_detalhes, QStringLiteral("cmd_Voltar"), QStringLiteral("VOLTAR"));
    voltar->setGeometry(10, 422, 200, 38);
    connect(voltar, &QPushButton::clicked, this, [this] {
        terminaOuDevolve();
        m_detalhes->hide();
    });
    QPushButton* receber = makeButton(m_detalhes, QStringLiteral("cmd_Receber"), QStringLiteral("RECEBER"));
    receber->setGeometry(670, 422, 200, 38);
    connect(receber, &QPushButton::clicked, this, &RECEBIMENTO_VET::recebe);
    m_detalhes->hide();

    onEscape(this, [this] {
        terminaOuDevolve();
        done(QDialog::Rejected);
    });
}

void RECEBIMENTO_VET::closeEvent(QCloseEvent* event) { event->ignore(); }

void RECEBIMENTO_VET::carregaResumo()
{
    int esperando = 0;
    {
        const WaitCursor espera; // the settling of ended runs' receipts may wait once for the server
        m_linhas = contasAReceber(Hoje(), &esperando);
    }
    m_gradeResumo->setRowCount(0);
    m_gradeResumo->setRowCount(int(m_linhas.size()));
    for (int r = 0; r < m_linhas.size(); ++r) {
        const LinhaAReceber& l = m_linhas[r];
        preencheLinha(m_gradeResumo, r, {l.nome, l.cpf, l.usuario, l.telefone, moeda(l.total)});
    }
    if (esperando > 0 && !m_avisouEspera) {
        m_avisouEspera = true;
        MsgBox(QStringLiteral("O SERVIDOR CENTRAL NÃO RESPONDEU: %1 RECEBIMENTO(S) INICIADO(S) EM CAIXAS QUE SE ENCERRARAM "
                              "AGUARDAM O SERVIDOR PARA SE SABER SE FORAM PAGOS. AS COBRANÇAS DELES FICAM FORA DA LISTA, "
                              "COMO ESTÃO, E VOLTAM OU SAEM PAGAS QUANDO O SERVIDOR RESPONDER.")
                   .arg(esperando),
               vbExclamation, QStringLiteral("A RECEBER"));
    }
}

void RECEBIMENTO_VET::mostraDetalhes(int linha)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    m_cobrancas = cobrancasDoCliente(m_linhas[linha].nome, m_linhas[linha].cpf);
    m_gradeDetalhes->setRowCount(0);
    m_gradeDetalhes->setRowCount(int(m_cobrancas.size()));
    for (int r = 0; r < m_cobrancas.size(); ++r) {
        const CobrancaAReceber& c = m_cobrancas[r];
        preencheLinha(m_gradeDetalhes, r,
                      {QString::number(c.linha.key), QDate::fromString(c.data.left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
                       c.descricao, CStr(c.qtd), moeda(c.total)});
    }
    const double total = valorDoRecebimento(m_cobrancas);
    m_total->setText(textoDoTotal(total));
    m_outras->setText(textoDasOutras(total, m_linhas[linha].total));
    m_detalhes->show();
    m_detalhes->raise();
}

// The amount asked is what the rows shown add up to, and exactly those rows are marked paid: taken
// before the payment dialog, so that two counters on one customer, or the clean-up in between, never
// charge one bill twice, and a row deleted meanwhile and its key given to another item is never paid.
// A receipt left part-way by a failure goes on from where it stood.
void RECEBIMENTO_VET::recebe()
{
    if (m_cobrancas.isEmpty())
        return;
    if (m_etapa == Etapa::Nenhuma) {
        m_marca = marcaDoRecebimento();
        const std::optional<QStringList> pacotes = recebeCobrancas(m_cobrancas, m_marca.texto());
        if (!pacotes) {
            recomecaDoResumo();
            MsgBox(kCobrancasMudaram, vbExclamation, QStringLiteral("PAGAMENTO VET"));
            return;
        }
        m_pacotes = *pacotes;
        m_etapa = Etapa::Tomadas;
    }
    if (m_etapa == Etapa::Tomadas) {
        switch (cobraPagamento()) {
        case Pagamento::Cancelado:
            MsgBox(QStringLiteral("RECEBIMENTO CANCELADO"), vbCritical, QStringLiteral("ATENCAO"));
            return;
        case Pagamento::Perdido:
            recomecaDoResumo();
            MsgBox(kCobrancasMudaram, vbExclamation, QStringLiteral("PAGAMENTO VET"));
            return;
        case Pagamento::Feito:
            break;
        }
    }
    concluiRecebimento();
}

// The payment dialog for the rows taken, which claims them at its confirmation and, its money
// recorded, settles them as received at this store; a payment not made gives them back.
RECEBIMENTO_VET::Pagamento RECEBIMENTO_VET::cobraPagamento()
{
    Parametro[1] = notaDoRecebimento(m_cobrancas);
    Parametro[2] = valorDoRecebimento(m_cobrancas);
    Parametro[3] = tipoDoRecebimento(m_cobrancas);
    Parametro[0] = 0;
    QPointer<QWidget> recebimento = createScreen(QStringLiteral("RECEBIMENTO"), this);
    if (!recebimento) {
        devolve();
        return Pagamento::Cancelado;
    }
    QPointer<CobrancasTomadas> tomadas =
        new CobrancasTomadas(m_cobrancas, m_marca, [this] { m_etapa = Etapa::LojaRegistrada; });
    handPaymentClaim(recebimento, tomadas);
    try {
        showModal(recebimento);
    } catch (...) {
        delete recebimento.data();
        devolve();
        throw;
    }
    const bool perdidas = tomadas && tomadas->perdidas();
    delete recebimento.data();
    if (perdidas) {
        m_etapa = Etapa::Nenhuma;
        return Pagamento::Perdido;
    }
    if (m_etapa == Etapa::LojaRegistrada)
        return Pagamento::Feito;
    devolve();
    return Pagamento::Cancelado;
}

// The rows this receipt took and whose money it did not record are unpaid again; until the file took
// that, they stay this receipt's. Rows whose money was sent under the receipt's key are never given
// back here: they are settled by what was recorded.
void RECEBIMENTO_VET::devolve()
{
    if (!m_marca.chave.isEmpty())
        return;
    devolveCobrancas(m_cobrancas, m_marca.texto());
    m_etapa = Etapa::Nenhuma;
}

// The payment was recorded and the rows received: each step after it once, then the receipt is done.
void RECEBIMENTO_VET::concluiRecebimento()
{
    if (m_etapa == Etapa::LojaRegistrada) {
        openScreenModal(QStringLiteral("Recebimento_Codigo"), this);
        m_etapa = Etapa::CodigoMostrado;
    }
    marcaVisitasPagas();
    recomecaDoResumo();
    MsgBox(QStringLiteral("PAGAMENTO REGISTRADO COM SUCESSO"), vbOKOnly, QStringLiteral("PAGAMENTO VET"));
}

void RECEBIMENTO_VET::marcaVisitasPagas()
{
    for (const QString& chave : std::as_const(m_pacotes))
        marcaVisitasDoPacotePagas(chave);
    m_etapa = Etapa::Nenhuma;
}

// The run ends by a signal with this window open: rows taken for a payment that did not come go back,
// a receipt whose money was recorded has its visits written, with no code shown and nothing asked,
// and rows whose money may have gone stay under the receipt's key for the next reader to settle once
// this run has ended. (The payment dialog, ended first, settles a payment whose money was recorded.)
void RECEBIMENTO_VET::encerraComAExecucao()
{
    if (m_etapa == Etapa::Tomadas)
        devolve();
    else if (m_etapa != Etapa::Nenhuma)
        marcaVisitasPagas();
}

// "VOLTAR" and Esc leave no receipt part-way: a paid one is finished, rows taken for a payment that did
// not come are given back; what the file refuses leaves the details as they are.
void RECEBIMENTO_VET::terminaOuDevolve()
{
    if (m_etapa == Etapa::Tomadas)
        devolve();
    else if (m_etapa != Etapa::Nenhuma)
        concluiRecebimento();
}

void RECEBIMENTO_VET::recomecaDoResumo()
{
    m_cobrancas.clear();
    m_detalhes->hide();
    carregaResumo();
}

} // namespace faunora
