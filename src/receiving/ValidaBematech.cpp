/*
 * Runs the price comparison as a chain of window events: activation loads the till's products and
 * the store label and arms a timer, whose tick compares, shows, logs and mails the differences and
 * then ends the run. Two flags keep the chain from repeating, one for the loading and one for the
 * check. The hidden text box is the hand-over point to the mail windows, which take their body
 * from it.
 */
#include "receiving/ValidaBematech.h"

#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/ErpTables.h"
#include "core/screens/EventHook.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
#include "receiving/ValidaBematech_EnviaEmail.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include <stdexcept>

namespace faunora {

namespace {

const QString kLegendaConferencia = QStringLiteral("Conferencia de Preço PDV");

QLabel* rotuloCourier(QWidget* pai, const QString& nome, const QString& texto, const QRect& onde)
{
    QLabel* rotulo = makeLabel(pai, texto, nome);
    rotulo->setFont(boldCourier(11.25));
    rotulo->setGeometry(onde);
    return rotulo;
}

// The rows of differences; the columns keep their designed widths, so each cell shows its value
// whole on hover.
void mostraDivergencias(QTableWidget* grade, const QList<QStringList>& linhas)
{
    fillTitledRows(grade, linhas);
    const QSignalBlocker quieto(grade->model()); // a hint repaints nothing
    for (int r = 1; r < grade->rowCount(); ++r)
        for (int c = 0; c < grade->columnCount(); ++c)
            grade->item(r, c)->setToolTip(grade->item(r, c)->text());
}

} // namespace

// Only builds the window and wires its events; the till's table and the store's name are read at
// activation.
ValidaBematech::ValidaBematech(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ValidaBematech"));
    setWindowTitle(kLegendaConferencia);
    setFixedSize(twips(6585), twips(6795));
    lbl_LOJA = rotuloCourier(this, QStringLiteral("lbl_LOJA"), QStringLiteral("Nome e Numero da Loja"), twipsRect(120, 120, 6345, 375));
    Label1 = rotuloCourier(this, QStringLiteral("Label1"), QStringLiteral("Analisando"), twipsRect(120, 600, 6345, 375));
    lbl_produto = rotuloCourier(this, QStringLiteral("lbl_produto"), QStringLiteral("Produto"), twipsRect(120, 1020, 6345, 375));
    Flex1 = makeTitledGrid(this, {{"Codigo", 1000}, {"Descr", 3000}, {"PDV", 1000}, {"Live", 1000}, {"Tipo", 1000}},
                           twipsRect(120, 1560, 6345, 5040));
    Text1 = new QPlainTextEdit(QStringLiteral("Resultado Analise\r\n"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVisible(false); // the report the mail takes as its body
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &ValidaBematech::Timer1_Timer);
    aoAtivar(this, 500, [this] { ativa(); });
    // Esc and the close box would drop the run before its check.
    keepOpen(this, QStringLiteral("Conferência de preços do PDV"));
}

void ValidaBematech::ativa()
{
    if (!m_preparada) {
        m_produtos = leProdutosDoPdv(tabelaDoPdv(QStringLiteral("Produto")));
        preparaRotuloDaLoja();
        // Set after both reads, so a load that throws does not count as done.
        m_preparada = true;
    }
    // start() on a running timer begins the wait anew, so the check comes three seconds after the
    // latest activation.
    if (!m_conferida) // each mail window that closes activates the screen again
        Timer1->start();
}

// Character 1 of the command line selects the store and character 3 names the till: "A-2" looks up
// the letter "A" and ends the label in " - PDV: 2".
void ValidaBematech::preparaRotuloDaLoja()
{
    const QString comando = Command();
    CentralDb db = dbProdutos();
    const QVariant loja = db.scalar(QStringLiteral("SELECT nomeLive FROM nomeLoja WHERE letraLoja = ? LIMIT 1"), {comando.left(1)});
    // A letter without a store row throws, which also leaves ativa() before it arms the timer, so
    // no check runs for an unknown store.
    if (!loja.isValid())
        throw std::runtime_error(QStringLiteral("A loja \"%1\" não está cadastrada").arg(comando.left(1)).toStdString());
    lbl_LOJA->setText(loja.toString() + QStringLiteral(" - PDV: ") + comando.mid(2, 1));
}

void ValidaBematech::Timer1_Timer()
{
    Timer1->stop();
    if (m_conferida)
        return;
    // Raised before the check, not after it: a mail window that closes activates this screen while
    // ConferePrecosPDV() is still running, and that activation must find the flag up or it would
    // arm the timer again.
    m_conferida = true;
    ConferePrecosPDV();
    EndRun();
}

// `indice` must lie within m_produtos; the caller rules out the empty list.
void ValidaBematech::mostraProduto(int indice)
{
    const ProdutoDoPdv& p = m_produtos[indice];
    lbl_produto->setText(p.codigo + QStringLiteral(" - ") + p.descr);
    setWindowTitle(kLegendaConferencia + QStringLiteral(" - ") + p.codigo);
}

void ValidaBematech::ConferePrecosPDV()
{
    CentralDb db = dbProdutos();
    const QList<QStringList> linhas = divergenciasDoPdv(m_produtos, precosDoCatalogo(db, m_produtos));
    // The whole list is compared in one go, so the labels show just its last product: index 119 of
    // 120.
    if (!m_produtos.isEmpty())
        mostraProduto(int(m_produtos.size()) - 1);
    mostraDivergencias(Flex1, linhas);
    // Logged even with no differences, so a run that mails nothing still leaves its counts.
    writeRunLog(QStringLiteral("Conferência de preços do PDV (%1): %2 produtos, %3 divergências")
                    .arg(lbl_LOJA->text()).arg(m_produtos.size()).arg(linhas.size()));
    if (!linhas.isEmpty()) {
        // The text must be in place before enviaRelatorio(), because each mail window copies it
        // while being constructed. The column titles go in as the first line, ahead of the
        // differences.
        Text1->setPlainText(relatorioDivergencias(lbl_LOJA->text(), QList<QStringList>{cabecalhoDivergencias()} + linhas));
        enviaRelatorio();
    }
    if (Command().mid(2, 1) == QLatin1String("P")) {
        const AskPersonScope pessoa; // the till "P" waits for someone to read it
        MsgBox(QStringLiteral("Finalizado"), vbOKOnly);
    }
}

// Opens one mail window per recipient, in turn. A mail that fails is logged and the loop goes on
// to the next address.
void ValidaBematech::enviaRelatorio()
{
    for (const QString& para : destinatariosDivergencias()) {
        // Must precede the window's construction, which reads the address from this slot.
        Parametro[0] = para;
        ValidaBematech_EnviaEmail janela(this);
        if (const SendResult enviado = showMailWindow(janela); !enviado)
            writeRunLog(QStringLiteral("E-mail das divergências de preço do PDV %1 para \"%2\": %3")
                            .arg(mailNotSentWords(enviado), para, enviado.reason));
    }
}

} // namespace faunora
