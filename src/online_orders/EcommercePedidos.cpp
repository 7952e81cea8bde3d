/*
 * Lists the store's online orders and keeps a badge with the number of open ones. carregaLista
 * reads the rows, fills and colours the grid and counts again, while the one-second timer only
 * counts, and only when a ten-minute mark is due. A double-click sends the order code to the
 * detail dialog through Parametro[0], gives the answer to respondePedido and reloads the list if
 * that returns true. The window stays above others, so it leaves that band before a dialog opens.
 * The constructor does not load the list: that waits for "Atualizar" or a click on the counter.
 */
#include "online_orders/EcommercePedidos.h"

#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "core/startup/SempreVisivel.h"
#include "online_orders/ImportaPedidosEcommerce.h"
#include "online_orders/OrderList.h"
#include "platform/Clock.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Outage.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace faunora {

namespace {

const FlexColumn kColunas[] = {{"Id", 700},    {"Cod", 700},     {"Qtd", 700},       {"Descr", 5000},
                               {"Retira", 600}, {"Cidade", 1000}, {"Endereco", 3500}, {"Data", 1000},
                               {"Loja", 1400},  {"Situacao", 1200}};
// Positions within kColunas, which must change with it. The order code is column 0 and is written
// as a plain 0 in the code below.
constexpr int kData = 7, kSituacao = 9;
const QColor kCinza(224, 224, 224), kBranco(255, 255, 255), kVermelho(255, 0, 0), kVerde(0, 255, 0);

// The generic ascending order of the grid: numbers by value, texts alphabetically.
bool vemAntes(const QString& a, const QString& b)
{
    double x = 0, y = 0;
    // Values are compared as numbers only when both texts parse: 9 comes before 10, although as
    // text "10" would come first.
    if (parseNumberBR(a, &x) && parseNumberBR(b, &y))
        return x < y;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// A store tells its orders apart by code and date: those columns grow to show them whole (never below
// their design width), the others keep theirs.
void mostraCodigosEDatas(QTableWidget* grade)
{
    for (const int c : {0, kData}) {
        // resizeColumnToContents can also narrow a column, so the design width is noted first and
        // the larger one kept: a column designed at 40 stays at 40 for contents of 25 and grows to
        // 60 for contents of 60.
        const int desenho = grade->columnWidth(c);
        grade->resizeColumnToContents(c);
        grade->setColumnWidth(c, std::max(desenho, grade->columnWidth(c)));
    }
}

QString textoDaCelula(const QTableWidget* grade, int linha, int coluna)
{
    const QTableWidgetItem* item = grade->item(linha, coluna);
    // A cell of a QTableWidget may have no item; it reads as empty text, so callers need no null
    // test.
    return item ? item->text() : QString();
}

QStringList textosDaLinha(const QTableWidget* grade, int linha)
{
    QStringList textos;
    for (int c = 0; c < grade->columnCount(); ++c)
        textos << textoDaCelula(grade, linha, c);
    return textos;
}

} // namespace

EcommercePedidos::EcommercePedidos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EcommercePedidos"));
    setWindowTitle(QStringLiteral("Pedidos Disponiveis"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    buildControls();
    setGeometry(0, twips(3150), twips(16500), twips(7755));
    // Must exist before the timer starts, since each tick uses it without a test.
    m_marcas = std::make_unique<MarcasDeDezMinutos>(Agora());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    onTick(Timer1, this, QStringLiteral("Pedidos Disponiveis: contagem dos pedidos"), [this] { Timer1_Timer(); });
    Timer1->start();
    installKeyPreview(this, [this](QKeyEvent* k) { return teclaDaJanela(k->key()); });
    SempreVisivel(true, this);
}

// Defined here and not in the header, where MarcasDeDezMinutos is only declared: unique_ptr needs
// the complete type to delete it.
EcommercePedidos::~EcommercePedidos() = default;

QPushButton* EcommercePedidos::button(const char* name, const char* caption, const QRect& where)
{
    QPushButton* b = makeButton(this, QString::fromLatin1(name), QString::fromUtf8(caption));
    b->setGeometry(where);
    return b;
}

void EcommercePedidos::buildControls()
{
    lbl_Pedidos = makeLabel(this, QStringLiteral("00"), QStringLiteral("lbl_Pedidos"));
    // At 555 by 375 twips in the corner, the counter covers the whole window once reduz has shrunk
    // it to 500 by 350. It stays readable there, and its double-click is the way back to full
    // size.
    lbl_Pedidos->setGeometry(twipsRect(0, 0, 555, 375));
    lbl_Pedidos->setAlignment(Qt::AlignCenter);
    lbl_Pedidos->setAutoFillBackground(true);
    lbl_Pedidos->setStyleSheet(QStringLiteral("background-color: white; color: black; font-weight: bold;"));
    aoClique(lbl_Pedidos, [this] { carregaLista(); });
    aoEvento(lbl_Pedidos, QEvent::MouseButtonDblClick, [this] { restaura(); });

    QPushButton* importar = button("cmd_Importar", "Importar", twipsRect(8010, 90, 1725, 645));
    // Decided once, while the window is built; a later change of numLoja would not show or hide
    // the button.
    importar->setVisible(numLoja == 99 || numLoja == 17);
    connect(importar, &QPushButton::clicked, this, &EcommercePedidos::importa);
    connect(button("CMD_ATUALIZAR", "Atualizar", twipsRect(10530, 90, 1725, 645)), &QPushButton::clicked, this,
            &EcommercePedidos::carregaLista);
    connect(button("cmd_Reduzir", "Reduzir", twipsRect(13230, 90, 1365, 645)), &QPushButton::clicked, this,
            &EcommercePedidos::reduz);
    connect(button("CMD_Sair", "Sair", twipsRect(15570, 90, 825, 645)), &QPushButton::clicked, this, &QWidget::close);
    buildGrid();
}

void EcommercePedidos::buildGrid()
{
    auto* frame = new QGroupBox(QStringLiteral("Pedidos Disponiveis"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(0, 810, 16395, 6855));
    Flex_Pedidos = makeFlexGrid(frame, QStringLiteral("Flex_Pedidos"), kColunas, twipsRect(90, 270, 16215, 6405));
    // Cells, not whole rows: F6 sorts by the columns chosen.
    Flex_Pedidos->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A contiguous selection is a single rectangle, so ordenaSelecao can work with the first range
    // alone.
    Flex_Pedidos->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flex_Pedidos->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(224,224,224); }"));
    Flex_Pedidos->setStyleSheet(QStringLiteral("QTableWidget { background-color: white; }"));
    // The grid's small face of the old forms: the order codes and dates fit their narrow columns.
    QFont miuda = Flex_Pedidos->font();
    miuda.setPointSizeF(8);
    Flex_Pedidos->setFont(miuda);
    Flex_Pedidos->setWordWrap(false);
    // Mouse events of an item view arrive at its viewport, while key events go to the view itself;
    // hence the two different targets here and below.
    aoEvento(Flex_Pedidos->viewport(), QEvent::MouseButtonDblClick, [this] { Flex_Pedidos_DblClick(); }, true);
    aoEvento(Flex_Pedidos, QEvent::KeyPress, [this](QEvent* e) {
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_F6)
            return false;
        ordenaSelecao();
        return true;
    });
}

bool EcommercePedidos::teclaDaJanela(int key)
{
    if (key == Qt::Key_F12) {
        // F12 counts as handled whichever way the question is answered. After a yes the window is
        // closed inside the call, and semSobrepor then leaves it alone.
        semSobrepor([this] {
            if (MsgBox(QStringLiteral("Conforma fechar o Controle de Entregas?"), vbYesNo + vbQuestion,
                       QStringLiteral("Sair"))
                == vbYes)
                close();
        });
        return true;
    }
    return false;
}

void EcommercePedidos::semSobrepor(const std::function<void()>& work)
{
    SempreVisivel(false, this);
    work();
    // The work may have closed the window, as the F12 question does; only one still on screen goes
    // back above the others.
    if (isVisible())
        SempreVisivel(true, this);
}

void EcommercePedidos::carregaLista()
{
    // The rows are read before the grid is touched, so if the reading throws, the old list stays
    // on screen.
    const QList<QStringList> linhas = pedidosDaLoja(filtroLoja(numLoja));
    Flex_Pedidos->clearSelection();
    fillGridRows(Flex_Pedidos, linhas);
    // Widths and colours depend on the texts of the cells, so both steps follow the filling.
    mostraCodigosEDatas(Flex_Pedidos);
    ColorePedidos();
    ContaPedidos();
}

void EcommercePedidos::ColorePedidos()
{
    QStringList codigos;
    for (int r = 0; r < Flex_Pedidos->rowCount(); ++r)
        codigos << textoDaCelula(Flex_Pedidos, r, 0);
    // One flag is needed for each row, in row order, because the loop reads cinzas at every row
    // index.
    const QList<bool> cinzas = linhasCinzas(codigos);
    for (int r = 0; r < Flex_Pedidos->rowCount(); ++r) {
        // The shade covers the whole row first and the state cell is coloured over it; the other
        // way round the red or green would be lost. A grey row with "NOVO" ends with nine grey
        // cells and a red one, and a state other than the two tested keeps the row's shade.
        for (int c = 0; c < Flex_Pedidos->columnCount(); ++c)
            if (QTableWidgetItem* item = Flex_Pedidos->item(r, c))
                item->setBackground(cinzas.at(r) ? kCinza : kBranco);
        QTableWidgetItem* situacao = Flex_Pedidos->item(r, kSituacao);
        if (situacao && situacao->text() == QLatin1String("NOVO"))
            situacao->setBackground(kVermelho);
        else if (situacao && situacao->text() == QLatin1String("ACEITO"))
            situacao->setBackground(kVerde);
    }
}

void EcommercePedidos::ContaPedidos()
{
    // The number comes from a count of its own under the same store filter, not from the rows of
    // the grid, so it can be refreshed without reloading the list.
    const int abertos = contaPedidos(filtroLoja(numLoja));
    lbl_Pedidos->setText(QString::number(abertos));
    lbl_Pedidos->setStyleSheet(abertos > 0 ? QStringLiteral("background-color: rgb(255,0,0); color: rgb(255,255,255);"
                                                            " font-weight: bold;")
                                           : QStringLiteral("background-color: rgb(255,255,255); color: rgb(0,0,0);"
                                                            " font-weight: bold;"));
}

// At each mark; a count that fails leaves the mark due for the next tick.
void EcommercePedidos::Timer1_Timer()
{
    // The time is taken once, so the mark recorded as done is the one that was tested, however
    // long the count takes.
    const QDateTime agora = Agora();
    if (!m_marcas->devida(agora))
        return;
    ContaPedidos();
    m_marcas->feita(agora);
}

void EcommercePedidos::Flex_Pedidos_DblClick()
{
    SempreVisivel(false, this);
    // The modal dialog runs an event loop of its own in which the timer would go on ticking;
    // stopped, it starts no count while an order is being answered.
    Timer1->stop();
    // The timer and the top-most band come back on every way out, a failed write too.
    const QScopeGuard retoma([this] {
        Timer1->start();
        SempreVisivel(true, this);
    });
    if (Flex_Pedidos->rowCount() == 0)
        return;
    // Called twice: before the dialog to fill slot 0, and after it, when the slot holds the answer
    // and no longer the code. Without a current row the first one is taken.
    const auto codigoAtual = [this] { return textoDaCelula(Flex_Pedidos, std::max(Flex_Pedidos->currentRow(), 0), 0); };
    Parametro[0] = codigoAtual();
    openScreenModal(QStringLiteral("EcommercePedidoAceitaRecusa"), this);
    if (respondePedido(Parametro[0].toString(), codigoAtual()))
        carregaLista();
}

// Sorts rows by the selected columns, either within the selected rows or over the whole grid. The
// texts are copied out, sorted in memory and written back into the same cells.
void EcommercePedidos::ordenaSelecao()
{
    const QList<QTableWidgetSelectionRange> faixas = Flex_Pedidos->selectedRanges();
    const int coluna = std::max(Flex_Pedidos->currentColumn(), 0);
    QTableWidgetSelectionRange faixa = faixas.isEmpty() ? QTableWidgetSelectionRange(0, coluna, 0, coluna) : faixas.first();
    int primeira = faixa.topRow(), ultima = faixa.bottomRow();
    // A selection inside one row only chooses the columns, and the whole grid is sorted; with rows
    // 3 to 7 selected, just those five change places. In an empty grid the last row becomes -1 and
    // the loops below do nothing.
    if (primeira == ultima) {
        primeira = 0;
        ultima = Flex_Pedidos->rowCount() - 1;
    }
    QList<QStringList> linhas;
    for (int r = primeira; r <= ultima; ++r)
        linhas << textosDaLinha(Flex_Pedidos, r);
    // The leftmost selected column decides and the next ones break ties: with Cidade and Endereco
    // selected, orders of one city are sorted by address. Rows equal in all selected columns keep
    // their order, as the sort is stable.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const QStringList& a, const QStringList& b) {
        for (int c = faixa.leftColumn(); c <= faixa.rightColumn(); ++c) {
            if (vemAntes(a.value(c), b.value(c)))
                return true;
            if (vemAntes(b.value(c), a.value(c)))
                return false;
        }
        return false;
    });
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < Flex_Pedidos->columnCount(); ++c)
            Flex_Pedidos->item(primeira + r, c)->setText(linhas[r].value(c));
    // Only the texts have moved; the backgrounds stayed with their cells and no longer match the
    // rows.
    ColorePedidos();
}

void EcommercePedidos::importa()
{
    // Neither the list nor the badge is refreshed after an import: new orders show at the next
    // carregaLista, and the badge changes then or at its next mark.
    semSobrepor([this] { ImportaPedidosEcommerce(this); });
}

// Only the size changes; the controls keep their places and are cut off by the smaller window,
// which leaves the counter in view.
void EcommercePedidos::reduz() { resize(twips(500), twips(350)); }

void EcommercePedidos::restaura() { resize(twips(16560), twips(8085)); }

void AbrePedidosEcommerce(QWidget* host) { openScreenModal(QStringLiteral("EcommercePedidos"), host); }

} // namespace faunora
