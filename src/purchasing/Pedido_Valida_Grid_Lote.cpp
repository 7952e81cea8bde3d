/*
 * Puts a matrix of order quantities on screen and lets the keyboard change it in place. The
 * constructor loads the matrix from Parametro[4], builds the table over it and hooks the window's
 * keys to teclaNaGrade. That method writes straight into the matrix and then tells the model which
 * row to redraw, because the model holds no data of its own. The loading has to come first: the
 * title, the column widths and the hidden columns are all taken from the matrix once, during
 * construction. The export reads the same matrix, so it works on what the keys have left there.
 */
#include "purchasing/Pedido_Valida_Grid_Lote.h"

#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"
#include "core/screens/PlacedControls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace faunora {

namespace {

const QColor kAmarelo(255, 255, 0);      // &HFFFF: a quantity the distribution centre supplies
const QColor kMagenta(255, 0, 255);      // &HFF00FF
const QColor kBranco(255, 255, 255);
const QColor kTintaEstoque(192, 255, 255); // &HFFFFC0
const QColor kTintaGiro(192, 192, 255);    // &HFFC0C0

// The matrix in the grid: view row r is matrix row r + 1; the titles are the header.
class LoteModel : public QAbstractTableModel {
public:
    // The model keeps the bare pointer and copies nothing, so the matrix must outlive it.
    LoteModel(const LoteMatriz* matriz, QObject* parent) : QAbstractTableModel(parent), m_matriz(matriz) {}

    // Matrix row 0 is the title row, so 5 matrix rows give 4 view rows. A valid parent gets 0
    // because the cells of a table have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_matriz->linhas() - 1; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_matriz->colunas(); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        // A store's stock and rate stand right of its quantity: their headers need not repeat its name.
        const LoteMatriz::Coluna tipo = m_matriz->tipo(section);
        // For these two column types the header shows just the text before the first space, so a
        // title "A B C" appears as "A". The tooltip still gives the full title.
        const bool daLoja = tipo == LoteMatriz::Coluna::Estoque || tipo == LoteMatriz::Coluna::Giro;
        if (role == Qt::DisplayRole)
            return daLoja ? m_matriz->titulo(section).section(u' ', 0, 0) : m_matriz->titulo(section);
        if (role == Qt::ToolTipRole)
            return m_matriz->titulo(section);
        return QVariant();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int linha = index.row() + 1;
        const int coluna = index.column();
        if (role == Qt::DisplayRole)
            return m_matriz->texto(linha, coluna);
        if (role == Qt::BackgroundRole)
            return fundo(linha, coluna);
        if (role == Qt::ForegroundRole)
            return letra(linha, coluna);
        return QVariant();
    }
    // Takes a matrix row, so 3 announces view row 2. The whole row is announced, from the first
    // column to the last, so a caller need not know which of its cells a key has affected.
    void linhaMudou(int linha) { emit dataChanged(index(linha - 1, 0), index(linha - 1, columnCount() - 1)); }

private:
    // Stock and rate columns have a fixed tint, while a quantity takes its colour from its mark.
    // The invalid value for the rest has a second use: CorDaCelulaVisivel reads it as "no colour
    // of its own" and leaves the normal highlight on.
    QVariant fundo(int linha, int coluna) const
    {
        switch (m_matriz->tipo(coluna)) {
        case LoteMatriz::Coluna::Estoque:
            return kTintaEstoque;
        case LoteMatriz::Coluna::Giro:
            return kTintaGiro;
        case LoteMatriz::Coluna::Quantidade:
            return m_matriz->marca(linha, coluna) == MarcaLote::CD           ? QVariant(kAmarelo)
                   : m_matriz->marca(linha, coluna) == MarcaLote::Fornecedor ? QVariant(kBranco)
                                                                              : QVariant();
        default:
            return QVariant();
        }
    }
    // Unlike the background, the text colour follows the mark alone, whatever the type of the
    // column. An unmarked cell returns an invalid value and the view uses its default text colour.
    QVariant letra(int linha, int coluna) const
    {
        switch (m_matriz->marca(linha, coluna)) {
        case MarcaLote::CD:
            return kMagenta;
        case MarcaLote::Fornecedor:
            return QApplication::palette().color(QPalette::WindowText);
        default:
            return QVariant();
        }
    }

    const LoteMatriz* m_matriz;
};

// A cell with colours of its own keeps them when it is the current one, and the cursor is a frame
// around it: the highlight would hide the centre's mark that T has just set or taken away.
class CorDaCelulaVisivel : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(option.state & QStyle::State_Selected) || !index.data(Qt::BackgroundRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The option is const, so the selected state is removed from a copy; the base class then
        // paints the cell with its own background.
        QStyleOptionViewItem semRealce(option);
        semRealce.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, semRealce, index);
        // The view uses one painter for many cells, so the pen set here must be undone before the
        // next cell is drawn.
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        // A pen 2 wide lies half on each side of its line. Moving the frame in by 1 keeps it
        // inside the cell, where the cell's next repaint covers it.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// Keys that teclaNaGrade leaves to the table, so that the cursor moves in the usual way. Tab is
// missing on purpose here: that method handles it like Enter.
bool ehNavegacao(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

Pedido_Valida_Grid_Lote::Pedido_Valida_Grid_Lote(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pedido_Valida_Grid_Lote"));
    setWindowTitle(QStringLiteral("Aprovação de Pedidos em Lote"));
    setFixedSize(twips(15120), twips(9480));
    // Must precede the title label and mostraGrade, which both read the loaded matrix.
    m_matriz.carrega(Parametro[4].toString());

    QLabel* titulo = placedLabel(this, "LBL_TITULO", QStringLiteral("APROVAÇÃO DE PEDIDOS EM LOTES - ") + m_matriz.modelo(),
                                 twipsRect(120, 90, 14880, 405));
    paintControl(titulo, QColor(255, 128, 0), kBranco);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(12);
    titulo->setFont(negrito);
    titulo->setAlignment(Qt::AlignCenter);

    Flex1 = new QTableView(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setGeometry(twipsRect(120, 600, 14880, 8100));
    mostraGrade();

    QPushButton* exporta = placedButton(this, "cmd_exporta", QStringLiteral("&EXPORTA CSV"), twipsRect(12600, 8820, 2400, 495));
    connect(exporta, &QPushButton::clicked, this, &Pedido_Valida_Grid_Lote::cmd_exporta_Click);
    onEscape(this, [this] { close(); });
    installKeyPreview(this, [this](QKeyEvent* key) { return teclaNaGrade(key); });
    Flex1->setFocus();
}

Pedido_Valida_Grid_Lote::~Pedido_Valida_Grid_Lote()
{
    // The grid's model reads the matrix, which goes before the window's children do.
    QAbstractItemModel* modelo = Flex1->model();
    // The view is detached before the model is deleted. setModel does not delete the previous
    // model, which is why its pointer was fetched first.
    Flex1->setModel(nullptr);
    delete modelo;
}

void Pedido_Valida_Grid_Lote::mostraGrade()
{
    Flex1->setModel(new LoteModel(&m_matriz, Flex1));
    Flex1->setItemDelegate(new CorDaCelulaVisivel(Flex1));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab would otherwise move the cursor by the table's own rule; teclaNaGrade gives it the same
    // step as Enter.
    Flex1->setTabKeyNavigation(false);
    Flex1->verticalHeader()->hide();
    Flex1->verticalHeader()->setDefaultSectionSize(QFontMetrics(Flex1->font()).height() + 4);
    for (int c = 0; c < m_matriz.colunas(); ++c) {
        Flex1->setColumnWidth(c, twips(m_matriz.largura(c)));
        // A width of 1 or less in the matrix means a column that is not shown: 1 hides it, 2 does
        // not.
        Flex1->setColumnHidden(c, m_matriz.largura(c) <= 1);
    }
    fitColumnsToTitles(Flex1);
    // Setting a model gives the view a new selection model, so this connection has to come after
    // setModel or it would listen to the old one.
    connect(Flex1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { m_primeiraTecla = true; });
}

// Returns true for a key it has dealt with and false for one it leaves alone. Navigation keys and
// Esc are left alone, as is everything typed while the table lacks the focus or has no current
// cell.
bool Pedido_Valida_Grid_Lote::teclaNaGrade(QKeyEvent* key)
{
    const QModelIndex atual = Flex1->currentIndex();
    if (!Flex1->hasFocus() || !atual.isValid() || ehNavegacao(key->key()) || key->key() == Qt::Key_Escape)
        return false;
    const int linha = atual.row() + 1;
    const int coluna = atual.column();
    const bool enter = isEnterKey(key) || key->key() == Qt::Key_Tab;
    if (m_matriz.tipo(coluna) != LoteMatriz::Coluna::Quantidade)
        return enter || key->key() == Qt::Key_Backspace || !key->text().isEmpty(); // only quantities take keys
    if (enter) {
        // Moving the current cell also fires currentChanged, which sets m_primeiraTecla for the
        // cell entered.
        Flex1->setCurrentIndex(atual.siblingAtColumn(coluna + 1));
    } else if (key->key() == Qt::Key_T) {
        // Tested before the typing branch, so the letter T never reaches digita.
        m_matriz.AlternaCD(linha, coluna);
    } else {
        // Backspace is passed as character 8. A key without text, such as Shift alone, is passed
        // as a null character.
        const QChar tecla = key->key() == Qt::Key_Backspace ? QChar(8) : (key->text().isEmpty() ? QChar() : key->text().at(0));
        m_matriz.digita(linha, coluna, tecla, m_primeiraTecla);
    }
    // The cast holds because mostraGrade installs a LoteModel and nothing else replaces it while
    // the window lives.
    static_cast<LoteModel*>(Flex1->model())->linhaMudou(linha);
    return true;
}

void Pedido_Valida_Grid_Lote::cmd_exporta_Click()
{
    FileDialogCall chamada;
    chamada.save = true;
    chamada.title = QStringLiteral("Exportar");
    chamada.folder = programFolder();
    chamada.proposedName = QStringLiteral("BASE_VENDA.CSV");
    chamada.filter = QStringLiteral("*.CSV");
    const QString arquivo = chooseSaveFile(this, chamada, QStringLiteral("CSV"));
    if (arquivo.isEmpty())
        return; // cancelled: nothing is written
    QString erro;
    // A failed write is reported with its reason and the window stays open, so the export can be
    // tried again.
    if (!writeTextFile(arquivo, m_matriz.linhasExportadas(), &erro))
        MsgBox(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, erro), vbExclamation, QStringLiteral("Exportar"));
}

} // namespace faunora
