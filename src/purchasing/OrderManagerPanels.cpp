// The order manager's two panels: the last orders of a model and the orders waiting for approval,
// each reopened in the preview by its status, the order link and the batch approval of a model.
#include "purchasing/Pedido_Valida_Arquivo.h"

#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/OrderPageLink.h"
#include "core/screens/PlacedControls.h"
#include "purchasing/SavedOrderKey.h"
#include "purchasing/SavedOrderLists.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace faunora {

namespace {

// Both panels open in one place, over the filters.
const QRect kLugarDoPainel = twipsRect(4140, 2070, 5970, 4920);

// The column order of both grids, which the rows from lastOrders and pendingApprovals must follow.
// The fifth column differs: the last orders hold the ChaveURL there, the pending ones the model.
enum ColunaPainel { cChave, cTempo, cLoja, cStatus, cQuinta };

// A cell of a panel's grid; empty outside its rows.
QString textoDaCelula(const QTableWidget* g, int linha, int coluna)
{
    const QTableWidgetItem* item = g->item(linha, coluna);
    return item ? item->text() : QString();
}

// A panel's grid filled anew, its first row current as staff expect of a list just filled, so that
// "Visualizar Selecionado" and "Lote" act on it without a click.
void encheGrade(QTableWidget* g, const QList<QStringList>& linhas)
{
    fillGridRows(g, linhas);
    if (g->rowCount() > 0)
        g->setCurrentCell(0, 0);
}

// The frame starts hidden and is shown by the Carrega method that fills its grid. Both frames
// share one place, so the one shown last has to be on top or be the only one visible.
QGroupBox* painel(QWidget* parent, const char* nome, const QString& titulo, const QColor& cor)
{
    QGroupBox* p = placedFrame(parent, nome, titulo, kLugarDoPainel);
    paintControl(p, cor);
    p->hide();
    return p;
}

// Closing only hides the frame, so its grid and current row stay as they were until the next load.
QPushButton* fecha(QGroupBox* p, const char* nome)
{
    QPushButton* x = placedButton(p, nome, QStringLiteral("X"), twipsRect(5460, 180, 420, 345));
    setButtonColour(x, QColor(255, 128, 128));
    QObject::connect(x, &QPushButton::clicked, p, &QWidget::hide);
    return x;
}

// The parameter is a reference to an array of exactly five columns, so a table of another length
// does not compile; ColunaPainel relies on that count.
QTableWidget* grade(QGroupBox* p, const char* nome, const FlexColumn (&colunas)[5], const QColor& fundo)
{
    QTableWidget* g = makeFlexGrid(p, QLatin1String(nome), colunas, twipsRect(90, 660, 5790, 3540));
    g->setWordWrap(false);
    QPalette cores = g->palette();
    cores.setColor(QPalette::Base, fundo);
    g->setPalette(cores);
    return g;
}

// The header row is the blank fixed row of the original grid. The pending list keeps the status
// out of sight.
const FlexColumn kColunasPedidos[5] = {{"", 2100}, {"", 450}, {"", 1650}, {"", 1200}, {"", 1500}};
// Width 0 hides the status but keeps its column, because visualiza reads it by cStatus from either
// grid.
const FlexColumn kColunasAprovar[5] = {{"", 2100}, {"", 450}, {"", 1650}, {"", 0}, {"", 1400}};

} // namespace

// The object names given here are the keys by which ligaPaineis finds the buttons; renaming one
// means changing both places.
void Pedido_Valida_Arquivo::criaPainelUltimos()
{
    frm_UltimosPedidos = painel(this, "frm_UltimosPedidos", QStringLiteral("Ultimos Pedidos"), QColor(192, 192, 255));
    fecha(frm_UltimosPedidos, "cmd_fecha_visualizar");
    FlexPedidos = grade(frm_UltimosPedidos, "FlexPedidos", kColunasPedidos, QColor(192, 192, 255));
    placedButton(frm_UltimosPedidos, "cmd_visualizar", QStringLiteral("Visualizar Selecionado"), twipsRect(90, 4320, 2800, 450));
}

void Pedido_Valida_Arquivo::criaPainelAprovar()
{
    frm_Aprovar = painel(this, "frm_Aprovar", QStringLiteral("Pedidos Pendentes de Aprovação"), QColor(255, 128, 0));
    fecha(frm_Aprovar, "cmd_fecha_aprovar");
    QRadioButton* porFornecedor =
        placedOption(frm_Aprovar, "opt_OrderFornecedor", QStringLiteral("Fornecedor"), twipsRect(120, 240, 1500, 300));
    opt_OrderData = placedOption(frm_Aprovar, "opt_OrderData", QStringLiteral("Data"), twipsRect(1680, 240, 1000, 300));
    for (QRadioButton* o : {porFornecedor, opt_OrderData})
        paintControl(o, QColor(255, 128, 0), QColor(255, 255, 255));
    // The first load is thus asked for with the date option off. FlexAprovar does not exist yet at
    // this point; the reload on toggling is connected later, by ligaPaineis, which needs the
    // finished panel.
    porFornecedor->setChecked(true);
    placedButton(frm_Aprovar, "cmd_Lote", QStringLiteral("Lote"), twipsRect(2880, 195, 1100, 390));
    FlexAprovar = grade(frm_Aprovar, "FlexAprovar", kColunasAprovar, QColor(255, 192, 128));
    placedButton(frm_Aprovar, "cmd_visualizar_aprovar", QStringLiteral("Visualizar Selecionado"), twipsRect(90, 4320, 2800, 450));
}

// Runs after both panels are built, since it uses their frames, grids and option directly. Each
// button is looked up inside its own frame.
void Pedido_Valida_Arquivo::ligaPaineis()
{
    connect(frm_UltimosPedidos->findChild<QPushButton*>(QStringLiteral("cmd_visualizar")), &QPushButton::clicked, this,
            &Pedido_Valida_Arquivo::visualizaUltimo);
    connect(frm_Aprovar->findChild<QPushButton*>(QStringLiteral("cmd_visualizar_aprovar")), &QPushButton::clicked, this,
            &Pedido_Valida_Arquivo::visualizaPendente);
    connect(frm_Aprovar->findChild<QPushButton*>(QStringLiteral("cmd_Lote")), &QPushButton::clicked, this,
            &Pedido_Valida_Arquivo::abreLote);
    // Either option reloads the list in its order (the one just chosen).
    connect(opt_OrderData, &QRadioButton::toggled, this, &Pedido_Valida_Arquivo::CarregaPendentesAprovacao);
    // The signal also carries the column, which the lambda drops: a double click anywhere in the
    // row copies its link.
    connect(FlexPedidos, &QTableWidget::cellDoubleClicked, this, [this](int linha) { copiaLink(linha); });
}

void Pedido_Valida_Arquivo::CarregaUltimosPedidos()
{
    const QString entrada = entradaDaLista(listaEmUso());
    // The key is kept from the moment of loading, because these rows carry no model and the
    // selection in the manager's list may change while the panel is open. visualizaUltimo passes
    // this key on.
    m_modeloUltimos = modelEntryKey(entrada);
    frm_UltimosPedidos->setTitle(QStringLiteral("Ultimos Pedidos - ") + entrada);
    encheGrade(FlexPedidos, lastOrders(m_modeloUltimos, m_loja));
    frm_UltimosPedidos->show();
    frm_UltimosPedidos->raise();
}

// Serves the first load, the change of order and the refresh after a preview. A store that does
// not review orders leaves at once. An empty result hides the panel, so it closes by itself once
// the last pending order is dealt with.
void Pedido_Valida_Arquivo::CarregaPendentesAprovacao()
{
    if (!m_loja.reviewing())
        return;
    const QList<QStringList> pendentes = pendingApprovals(m_loja, opt_OrderData->isChecked());
    encheGrade(FlexAprovar, pendentes);
    frm_Aprovar->setVisible(!pendentes.isEmpty());
}

// Opens the preview for the grid's current row and tells whether it did: false means there was no
// current row and Parametro was left alone. The model comes from the caller because the two grids
// do not keep it in the same way.
bool Pedido_Valida_Arquivo::visualiza(QTableWidget* g, const QString& modelo)
{
    const int linha = g->currentRow();
    if (linha < 0 || linha >= g->rowCount())
        return false;
    auto celula = [g, linha](int c) { return textoDaCelula(g, linha, c); };
    const QString status = celula(cStatus);
    const QString chave = celula(cChave);
    // Parametro hands the order to the preview, so it is filled before the screen opens: 0 the
    // status, 1 the condition that finds the order, 2 a notice if there is one, 3 the key and 4
    // the model.
    Parametro[0] = status;
    Parametro[1] = savedOrderCondition({chave, modelo, celula(cLoja)});
    if (const QString aviso = savedOrderNotice(status, chave); !aviso.isEmpty())
        Parametro[2] = aviso;
    Parametro[3] = chave;
    Parametro[4] = modelo;
    openScreenModal(QStringLiteral("Pedido_Valida_Grid"), this);
    return true;
}

// The panel goes away only if a preview was opened; without a current row it stays for the person
// to choose one.
void Pedido_Valida_Arquivo::visualizaUltimo()
{
    if (visualiza(FlexPedidos, m_modeloUltimos))
        frm_UltimosPedidos->hide();
}

// Here the model is the row's own fifth column. Without a current row the row number is -1,
// textoDaCelula gives an empty text and visualiza refuses, so the list is not reloaded.
void Pedido_Valida_Arquivo::visualizaPendente()
{
    // An approved or refused order drops out of the list.
    if (visualiza(FlexAprovar, textoDaCelula(FlexAprovar, FlexAprovar->currentRow(), cQuinta)))
        CarregaPendentesAprovacao();
}

// The fifth column of this grid is the ChaveURL that orderPageUrl appends to the address. The
// message repeats the address so that the person sees what was copied.
void Pedido_Valida_Arquivo::copiaLink(int linha)
{
    const QString endereco = orderPageUrl(textoDaCelula(FlexPedidos, linha, cQuinta));
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(endereco);
    MsgBox(QStringLiteral("ChavelURL Copiada para Area de Transferencia\n\r") + endereco, vbOKOnly, QStringLiteral("ChaveURL"));
}

// The batch screen gets just the model of the current row, in the same slot 4 that visualiza uses;
// the row's key and status play no part.
void Pedido_Valida_Arquivo::abreLote()
{
    const int linha = FlexAprovar->currentRow();
    if (linha < 0)
        return;
    Parametro[4] = textoDaCelula(FlexAprovar, linha, cQuinta);
    openScreenModal(QStringLiteral("Pedido_Valida_Grid_Lote"), this);
}

} // namespace faunora
