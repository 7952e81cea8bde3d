// What the order preview does with keys and the mouse over its grids: the window's function keys,
// the main grid's keys and typing, the double-click rules, the clicks and scrolling that keep the four
// grids on one line, the live searches and the store label.
#include "purchasing/Pedido_Valida_Grid.h"

#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/GridRowSource.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"
#include "purchasing/GridEditing.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderGridModel.h"
#include "purchasing/OrderPreview.h"
#include "purchasing/ProductCorrections.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace faunora {

namespace {

const QString kTituloCopia = QStringLiteral("Copiado para área de transferencia");

// The main grid as the product record screen steps through it and paints the line it inactivates.
class OrderRowSource : public GridRowSource {
public:
    OrderRowSource(OrderRows* rows, QTableView* grade) : m_rows(rows), m_grade(grade) {}
    // Lines are counted from 1 and view rows from 0. With no current cell the index row is -1, so
    // this gives 0, meaning no line. linhaAtual() differs here: it answers 1 as soon as the order
    // has lines.
    int currentRow() const override { return m_grade ? m_grade->currentIndex().row() + 1 : 0; }
    int rowCount() const override { return m_grade && m_rows ? m_rows->rowCount() : 0; }
    void setCurrentRow(int row) override
    {
        if (!m_grade || !m_rows || row < 1 || row > m_rows->lastRow())
            return;
        // A grid with no current cell reports column -1, which would make an invalid index, so the
        // move falls back to the first column.
        m_grade->setCurrentIndex(m_grade->model()->index(row - 1, std::max(0, m_grade->currentIndex().column())));
    }
    QString cellText(int row, int column) const override
    {
        // Unlike setCurrentRow and paintRow, reading also accepts row 0. Anything outside the grid
        // reads as an empty text.
        if (!m_rows || row < 0 || row > m_rows->lastRow() || column < 0 || column >= gridColumnCount(Grid::Flex1))
            return QString();
        return m_rows->text(Grid::Flex1, row, column);
    }
    void paintRow(int row, int first, int last, const QColor& back, const QColor& fore) override
    {
        // The last column is cut to the grid's own, so a caller may ask for more columns than
        // there are.
        if (m_rows && row >= 1 && row <= m_rows->lastRow())
            m_rows->paint(Grid::Flex1, row, first, std::min(last, gridColumnCount(Grid::Flex1) - 1), tokenOf(back, true), tokenOf(fore, false));
    }

private:
    // Both pointers are guarded: they turn null if the order's rows or the grid are destroyed
    // while the product screen still holds this object, which is why each method tests them first.
    QPointer<OrderRows> m_rows;
    QPointer<QTableView> m_grade;
};

// The grids a grid's click and scrolling bring along, as the screen always had them.
QList<Grid> seguidoras(Grid origem, bool rolagem)
{
    // The lists are not symmetric. FLEX2 and Flex_Giro leave out Flex_Classificadores, but
    // scrolling still gets there through Flex1, whose own scroll signal passes the value on. A
    // click has no such second step, because acompanha moves the followers without a clicked
    // signal.
    switch (origem) {
    case Grid::Flex1:
        return {Grid::FLEX2, Grid::Flex_Giro, Grid::Flex_Classificadores};
    case Grid::FLEX2:
        return {Grid::Flex1, Grid::Flex_Giro};
    case Grid::Flex_Giro:
        return {Grid::Flex1, Grid::FLEX2};
    case Grid::Flex_Classificadores:
        return {Grid::Flex1, rolagem ? Grid::FLEX2 : Grid::Flex_Giro};
    }
    return {};
}

// The first and last selected rows of a grid (view rows), and its last selected column.
struct Selecao {
    int top = -1;
    int bottom = -1;
    int right = -1;
};

// Joins all the selected ranges into one span, so gaps are lost: rows 2 to 3 and row 6 give top 2
// and bottom 6. With nothing selected the three values stay at -1, which callers test through top.
Selecao selecaoDe(const QTableView* grade)
{
    Selecao s;
    for (const QItemSelectionRange& r : grade->selectionModel()->selection()) {
        s.top = s.top < 0 ? r.top() : std::min(s.top, r.top());
        s.bottom = std::max(s.bottom, r.bottom());
        s.right = std::max(s.right, r.right());
    }
    return s;
}

constexpr int kMaxNomeLojaTroca = 40;

// Keys that move a grid's current line, as a click would.
bool teclaMoveLinha(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

// Connects the window's keys, the grids, the labels and the search boxes to their handlers. The
// grids must already have their models: setModel gives a view a new selection model, and the
// currentChanged connection made here would stay with the old one.
void Pedido_Valida_Grid::ligaEdicao()
{
    installKeyPreview(this, [this](QKeyEvent* e) { return Form_KeyDown(e->key()); });
    QTableView* principal = grade(Grid::Flex1);
    aoEvento(principal, QEvent::KeyPress, [this](QEvent* e) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        return Flex1_Tecla(tecla->key(), tecla->text());
    });
    connect(principal->selectionModel(), &QItemSelectionModel::currentChanged, this, &Pedido_Valida_Grid::Flex1_EnterCell);
    connect(principal, &QTableView::doubleClicked, this, &Pedido_Valida_Grid::Flex1_DblClick);
    connect(grade(Grid::Flex_Classificadores), &QTableView::doubleClicked, this, &Pedido_Valida_Grid::Flex_Classificadores_DblClick);
    for (Grid g : {Grid::Flex1, Grid::FLEX2, Grid::Flex_Giro, Grid::Flex_Classificadores}) {
        QTableView* v = grade(g);
        // One step of the scroll bar is one line, so the grids can share their first line shown.
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // A loop variable is captured by value because the handler runs long after this loop has
        // ended.
        connect(v, &QTableView::clicked, this, [this, g] { acompanha(g); });
        // Moved by the keys, the other grids follow as they do a click; on release, when the view
        // has also settled the selection's end.
        aoEvento(v, QEvent::KeyRelease, [this, g](QEvent* e) {
            if (teclaMoveLinha(static_cast<QKeyEvent*>(e)->key()))
                acompanha(g);
            return false;
        });
        // Each grid that is moved emits its own valueChanged and passes the value on. This ends by
        // itself because a scroll bar emits nothing when set to the value it already has: FLEX2 at
        // 12 sets Flex1 to 12, and Flex1 setting FLEX2 to 12 again is silent.
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, g](int primeira) {
            for (Grid s : seguidoras(g, true))
                grade(s)->verticalScrollBar()->setValue(primeira);
        });
    }
    aoClique(findChild<QLabel*>(QStringLiteral("Label4")), [this] { Label4_Click(); });
    aoEvento(findChild<QLabel*>(QStringLiteral("Label9")), QEvent::MouseButtonDblClick, [this] { Label9_DblClick(); });
    aoClique(m_loja, [this] { lbl_NomeLoja_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("cmd_classificadores")), &QPushButton::clicked, this,
            [this] { alternaPainel(grade(Grid::Flex_Classificadores)); });
    const std::tuple<const char*, int, bool> buscas[] = {{"TXT_BUSCA", kDescricao, true},
                                                         {"txt_BUSCA_COD_FORNECEDOR", kCodFornecedor, true},
                                                         {"TXT_BUSCA_COD_LIVE", kCodLive, false},
                                                         {"TXT_BUSCA_COD_BARRA", kCodBarra, false}};
    for (const auto& [nome, coluna, maiusculas] : buscas) {
        QLineEdit* caixa = caixaDeTexto(nome);
        connect(caixa, &QLineEdit::textChanged, this, [this, coluna, maiusculas](const QString& t) { busca(coluna, t, maiusculas); });
        connect(caixa, &QLineEdit::returnPressed, this, [this] {
            // Only the column changes: the line found stays the first shown, for the buyer to click.
            QTableView* principal = grade(Grid::Flex1);
            // A search leaves the current cell on the last line, so making a cell current there
            // can scroll the found line out of sight. The position is read before the focus and
            // the cell change, and put back after both.
            const int primeira = principal->verticalScrollBar()->value();
            principal->setFocus();
            vaiPara(std::max(linhaAtual(), 1), kPedido);
            principal->verticalScrollBar()->setValue(primeira);
        });
    }
}

int Pedido_Valida_Grid::linhaAtual() const
{
    // The grid starts on its first line before any is entered.
    if (m_pedido->rows().lastRow() < 1)
        return 0;
    const QModelIndex atual = grade(Grid::Flex1)->currentIndex();
    return atual.isValid() ? atual.row() + 1 : 1;
}

int Pedido_Valida_Grid::colunaAtual() const { return std::max(0, grade(Grid::Flex1)->currentIndex().column()); }

// Takes a line counted from 1 and does nothing when it is outside the order, so callers can pass 0
// or a stale line. A real change of cell also runs Flex1_EnterCell through currentChanged, which
// marks the cell as newly entered.
void Pedido_Valida_Grid::vaiPara(int linha, int coluna)
{
    if (linha >= 1 && linha <= m_pedido->rows().lastRow())
        grade(Grid::Flex1)->setCurrentIndex(m_modelos[int(Grid::Flex1)]->index(linha - 1, coluna));
}

// Returns true for a key that is dealt with here. F6 and F7 return true even when the store and
// the lock do not allow them, so a refused key is still used up.
bool Pedido_Valida_Grid::Form_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_F10:
        pedeLiberacao();
        return true;
    case Qt::Key_F9:
        MsgBox(mensagemSomaQuantidades(m_pedido->rows()), vbOKOnly, QStringLiteral("Pedido"));
        return true;
    case Qt::Key_F8:
        MsgBox(mensagemSomaColuna(m_pedido->rows(), colunaAtual()), vbOKOnly, QStringLiteral("Pedido"));
        return true;
    case Qt::Key_F7:
        if (m_pedido->lojaEhCD() || m_liberado)
            abreCadastro();
        return true;
    case Qt::Key_F6:
        if (m_pedido->lojaEhCD() || m_liberado)
            ordena();
        return true;
    case Qt::Key_Escape:
        // No is the default button, so an Enter pressed by habit keeps the order open. Escape
        // counts as handled after either answer, which leaves the decision to close with this
        // question.
        if (MsgBox(QStringLiteral("CONFIRMA CANCELAMENTO DO PEDIDO?"), vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("SAIR")) == vbYes)
            reject();
        return true;
    default:
        return false;
    }
}

void Pedido_Valida_Grid::pedeLiberacao()
{
    // Without a configured code the user is told why and is not asked for one, and m_liberado
    // stays as it was.
    if (codigoLiberacao().isEmpty()) {
        MsgBox(QStringLiteral("O código de liberação não está configurado (FAUNORA_CODIGO_LIBERACAO_PEDIDO vazio): a tela "
                              "continua bloqueada."),
               vbExclamation, QStringLiteral("Acesso"));
        return;
    }
    if (codigoLiberacaoConfere(InputBoxMasked(QStringLiteral("Acesso"), QStringLiteral("Acesso"))))
        desbloqueia();
}

void Pedido_Valida_Grid::desbloqueia()
{
    m_liberado = true;
    for (const char* nome : {"Shape_Liberado", "cmd_formula_giro"})
        findChild<QWidget*>(QLatin1String(nome))->show();
    findChild<QWidget*>(QStringLiteral("CMD_FECHA_PEDIDO"))->setEnabled(true);
}

void Pedido_Valida_Grid::abreCadastro()
{
    const int linha = linhaAtual();
    // The parameters are filled before the screen is created, so they are ready however early it
    // reads them. An order without lines hands over an empty product code.
    Parametro[0] = linha >= 1 ? m_pedido->rows().text(Grid::Flex1, linha, kCodLive) : QString();
    Parametro[1] = QStringLiteral("PEDIDOS");
    // The guarded pointer covers a screen that is destroyed while it is shown: the pointer is then
    // null, and the delete at the end does nothing.
    QPointer<QWidget> cadastro = createScreen(QStringLiteral("CadastroProduto"), this);
    if (!cadastro)
        return;
    handRowSource(cadastro, new OrderRowSource(&m_pedido->rows(), grade(Grid::Flex1)));
    showModal(cadastro);
    delete cadastro.data();
}

void Pedido_Valida_Grid::ordena()
{
    QTableView* principal = grade(Grid::Flex1);
    const int linha = linhaAtual();
    const int coluna = colunaAtual();
    if (linha < 1)
        return;
    const Selecao s = selecaoDe(principal);
    // One selected row sorts the whole order.
    const bool todas = s.top < 0 || s.top == s.bottom;
    const int primeira = todas ? 1 : s.top + 1;
    const int ultima = todas ? m_pedido->rows().lastRow() : s.bottom + 1;
    ordenaLinhas(*m_pedido, primeira, ultima, coluna, std::max(coluna, s.right), m_pedido->rows().text(Grid::Flex1, linha, coluna));
    // The cursor goes back to the same line number, which may hold another product after the sort.
    vaiPara(linha, coluna);
}

bool Pedido_Valida_Grid::Flex1_Tecla(int key, const QString& texto)
{
    const int linha = linhaAtual();
    if (linha < 1)
        return false;
    OrderRows& rows = m_pedido->rows();
    const int coluna = colunaAtual();
    const QString letra = texto.toUpper();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (letra == QLatin1String("T"))
        alternaLinha(*m_pedido, linha, coluna, m_liberado);
    else if (enter)
        Flex1_DblClick();
    else if (key == Qt::Key_F4)
        abreComProduto("GiroRapido");
    else if (letra == QLatin1String("I") && m_liberado)
        inativaLinha(rows, linha);
    mostraDetalhe();
    // Typing acts on the quantity column alone.
    if (colunaAtual() == kPedido && linhaAtual() >= 1) {
        if (enter || key == Qt::Key_Tab) {
            // Enter and Tab leave the quantity for the supplier code on the same line. With Enter
            // this comes after the double-click action has finished.
            vaiPara(linhaAtual(), kCodFornecedor);
            return true;
        }
        // Backspace is passed as character 8 whatever text the event carries. A key without
        // exactly one character, such as an arrow, is passed as a null character.
        const QChar c = key == Qt::Key_Backspace ? QChar(8) : (texto.size() == 1 ? texto.at(0) : QChar());
        digitaQuantidade(rows, linhaAtual(), c, m_celulaNova);
    }
    // A typed character never reaches the grid's own search by first letter.
    return enter || key == Qt::Key_Tab || key == Qt::Key_F4 || key == Qt::Key_Backspace || (!texto.isEmpty() && texto.at(0).isPrint());
}

void Pedido_Valida_Grid::abreComProduto(const char* tela)
{
    const int linha = linhaAtual();
    if (linha < 1)
        return;
    Parametro[0] = m_pedido->rows().text(Grid::Flex1, linha, kCodLive);
    Parametro[1] = m_pedido->rows().text(Grid::Flex1, linha, kDescricao);
    openScreenModal(QLatin1String(tela), this);
}

// Chooses the action by column and lock state, and also serves Enter. A case that does not return
// falls through to the copy at the end: the quantity of an order already sent, or the rate while
// the screen is locked, is only copied.
void Pedido_Valida_Grid::Flex1_DblClick()
{
    const int linha = linhaAtual();
    if (linha < 1)
        return;
    OrderRows& rows = m_pedido->rows();
    const int coluna = colunaAtual();
    if (coluna == kPedido && !pedidoEnviado(*m_pedido)) {
        if (alteraQuantidade(*m_pedido, linha))
            vaiPara(linha, kPedido);
        return;
    }
    if (coluna == kGiro1Mes && m_liberado) {
        // False means the answer was refused, and nothing is copied. After a change or a Cancel
        // the code goes on and copies the rate the cell now shows.
        if (!alteraGiro(linha))
            return;
    } else if (coluna == kCD) {
        abreComProduto("EstoqueRapido");
        return;
    } else if (m_liberado && (coluna == kDescricao || coluna == kCX || coluna == kPeso)) {
        if (coluna == kDescricao)
            corrigeDescricao(rows, linha);
        else if (coluna == kCX)
            corrigeQtdCaixa(rows, linha);
        else
            corrigePeso(rows, linha);
        mostraDetalhe();
        return;
    }
    // With the photo shown, the description's line gives its barcode.
    if (coluna == kDescricao && !m_quadroFoto->isHidden())
        vaiPara(linha, kCodBarra);
    // The column is read again on purpose: the move to kCodBarra just above makes this copy the
    // barcode instead of the description.
    copia(rows.text(Grid::Flex1, linha, colunaAtual()));
}

bool Pedido_Valida_Grid::alteraGiro(int linha)
{
    OrderRows& rows = m_pedido->rows();
    const QString resposta = InputBox(QStringLiteral("Novo Giro"), QStringLiteral("Alterar Giro"), rows.text(Grid::Flex1, linha, kGiro1Mes)).trimmed();
    // Cancel keeps the rate; a rate must be a number for the suggestion to use it.
    if (resposta.isEmpty())
        return true;
    double valor = 0;
    if (!parseNumberBR(resposta, &valor)) {
        MsgBox(QStringLiteral("Giro inválido: digite um número."), vbExclamation, QStringLiteral("Alterar Giro"));
        return false;
    }
    // The text is stored as typed; the parsed number only served to check it.
    rows.setText(Grid::Flex1, linha, kGiro1Mes, resposta);
    return true;
}

void Pedido_Valida_Grid::copia(const QString& texto)
{
    QApplication::clipboard()->setText(texto);
    MsgBox(texto, vbOKOnly, kTituloCopia);
}

void Pedido_Valida_Grid::Flex_Classificadores_DblClick()
{
    // There is no fallback to the first line here, unlike linhaAtual(): without a current cell
    // nothing is copied.
    const QModelIndex atual = grade(Grid::Flex_Classificadores)->currentIndex();
    if (atual.isValid())
        copia(m_pedido->rows().text(Grid::Flex_Classificadores, atual.row() + 1, atual.column()));
}

void Pedido_Valida_Grid::Flex1_EnterCell()
{
    // Set before the test for an empty order, so each change of cell counts as new. Flex1_Tecla
    // hands the flag to digitaQuantidade with the next key typed.
    m_celulaNova = true;
    const int linha = linhaAtual();
    if (linha < 1)
        return;
    caixaDeTexto("txt_descr")->setText(m_pedido->rows().text(Grid::Flex1, linha, kDescricao));
    // While the order is not loaded only the description box follows the cursor; the other boxes
    // wait until carregado is set.
    if (!m_pedido->carregado)
        return;
    mostraDetalhe();
}

void Pedido_Valida_Grid::mostraDetalhe()
{
    const int linha = linhaAtual();
    if (linha < 1)
        return;
    const OrderRows& rows = m_pedido->rows();
    const std::pair<const char*, int> caixas[] = {{"txt_descr", kDescricao}, {"txt_qtd", kCX}, {"TXT_UN", kUN}, {"TXT_PESO", kPeso}};
    for (const auto& [nome, coluna] : caixas)
        caixaDeTexto(nome)->setText(rows.text(Grid::Flex1, linha, coluna));
    // The sale price is read from FLEX2 with the main grid's line number. This holds only while
    // the same line number means the same product in both grids.
    caixaDeTexto("TXT_VENDA_UNIT")->setText(rows.text(Grid::FLEX2, linha, kVenda));
}

// Brings the current line, and a selection of several rows, from one grid to its followers. Each
// follower keeps its own current column, or takes the first if it had none.
void Pedido_Valida_Grid::acompanha(Grid origem)
{
    QTableView* fonte = grade(origem);
    const QModelIndex atual = fonte->currentIndex();
    if (!atual.isValid())
        return;
    const Selecao s = selecaoDe(fonte);
    // The selection's other end, as the grids kept it.
    const int fim = s.top >= 0 && s.top != atual.row() ? s.top : std::max(s.bottom, atual.row());
    for (Grid g : seguidoras(origem, false)) {
        QTableView* alvo = grade(g);
        const int coluna = std::max(0, alvo->currentIndex().column());
        const bool ateFim = g != Grid::Flex_Classificadores;
        QAbstractItemModel* m = alvo->model();
        // The current cell is set first because setCurrentIndex changes the selection too; done
        // after the range, it would undo it. Flex_Classificadores gets only this step, never the
        // range.
        alvo->setCurrentIndex(m->index(atual.row(), coluna));
        if (ateFim && fim != atual.row())
            alvo->selectionModel()->select(QItemSelection(m->index(std::min(fim, atual.row()), coluna), m->index(std::max(fim, atual.row()), coluna)),
                                           QItemSelectionModel::ClearAndSelect);
    }
    // Clicking the cell that is already current sends no currentChanged, so the boxes are
    // refreshed here as well.
    if (origem == Grid::Flex1)
        mostraDetalhe();
}

void Pedido_Valida_Grid::Label4_Click() { marcaTodasParaFornecedor(*m_pedido, m_liberado); }

void Pedido_Valida_Grid::Label9_DblClick() { marcaTodasParaCD(*m_pedido); }

void Pedido_Valida_Grid::lbl_NomeLoja_Click()
{
    // Everything that reads the store from here on works for the typed one; it reaches the
    // database only as a bound value.
    const QString loja = InputBox(QStringLiteral("DIGITE O NOME DA LOJA"), QStringLiteral("TROCA LOJA"), QString());
    // No store's name is longer than the order lines' store column: such a name would only fail the save.
    if (loja.size() > kMaxNomeLojaTroca) {
        MsgBox(QStringLiteral("Nome de loja longo demais: use no máximo %1 caracteres.").arg(kMaxNomeLojaTroca), vbExclamation,
               QStringLiteral("TROCA LOJA"));
        return;
    }
    m_pedido->loja = loja;
    m_loja->setText(loja);
}

// Runs at each change of a search box. The photo frame is hidden during the search and then gets
// back the state it had, so a frame the user had closed stays closed.
void Pedido_Valida_Grid::busca(int coluna, const QString& texto, bool maiusculas)
{
    const bool fotoVisivel = !m_quadroFoto->isHidden();
    m_quadroFoto->hide();
    const int primeira = buscaLinhas(m_pedido->rows(), coluna, texto, maiusculas);
    vaiPara(m_pedido->rows().lastRow(), kDescricao);
    if (primeira)
        grade(Grid::Flex1)->verticalScrollBar()->setValue(primeira - 1);
    m_quadroFoto->setVisible(fotoVisivel);
}

} // namespace faunora
