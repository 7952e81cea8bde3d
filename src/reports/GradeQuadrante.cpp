/*
 * The table model behind the performance grid: a title row, a reference row and then one row per
 * employee, with the leading data columns followed by a block of five columns per period. Cells
 * store finished texts, colours and weight, and data() hands them to the view by role. The writers
 * turn query values into texts and go through setters that notify the view, while hiding or
 * showing the reference figures changes only their text colour. Other code reads figures back from
 * the texts, so a blank and a zero carry different meanings.
 */
#include "reports/GradeQuadrante.h"

#include "platform/VbFormat.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

namespace faunora {

namespace {

// Each value is both the column's offset inside a period block and its index in kMedidas, so the
// two must be kept in the same order.
enum Medida { TicketMedio, ItensPorCliente, Clientes, Faturamento, Corte };

// Titles and widths (twips) of a period's five columns. The widths hold the figures a store shows at
// the grid's font: a ticket up to 999,99, takings up to 9.999.999.
struct ColunaDaMedida {
    const char* titulo;
    int largura;
};
constexpr ColunaDaMedida kMedidas[] = {{"T/M", 915}, {"P/A", 645}, {"Cli", 780}, {"Fat", 1200}, {"A", 300}};

const QColor kAmarelo(255, 255, 192);
const QColor kLaranja(255, 224, 192);

// The "Cli" and "Fat" cells of the reference row, in the order they are hidden.
constexpr int kFigurasEscondidas[] = {14, 19, 24, 29, 13, 18, 23, 28};

// Valid only from the first block on. With that block at column 11, column 18 gives 7 % 5 = 2, the
// customers.
Medida medidaDa(int coluna) { return Medida((coluna - GradeQuadrante::bloco(1)) % 5); }

QString tituloDa(int coluna)
{
    if (coluna == 0)
        return QStringLiteral("Funcionario");
    if (coluna == 1)
        return QStringLiteral("DataAdmissao");
    if (coluna == 2)
        return QStringLiteral("DataNascimento");
    // Columns 3 to 6 carry the newcomer flags of periods 1 to 4.
    if (coluna <= 6)
        return QStringLiteral("Novato%1").arg(coluna - 2);
    if (coluna < GradeQuadrante::bloco(1))
        return QString();
    return QString::fromLatin1(kMedidas[medidaDa(coluna)].titulo);
}

// The average as text: 250 over 4 customers with two decimals gives "62,50". A NULL sum, or
// customers that are NULL or 0, give a blank, which also avoids dividing by zero; the colouring
// skips blanks, whereas a written zero would be compared.
QString media(const QVariant& soma, const QVariant& clientes, const QString& mascara)
{
    const double n = clientes.toDouble();
    if (soma.isNull() || n == 0)
        return QString();
    return Format(soma.toDouble() / n, mascara);
}

} // namespace

int GradeQuadrante::largura(int coluna)
{
    if (coluna == 0)
        return 2500;
    // One twip keeps these columns practically out of sight while their texts stay readable by
    // code, such as the newcomer flags used for colouring.
    if (coluna < bloco(1))
        return 1;
    return kMedidas[medidaDa(coluna)].largura;
}

QColor GradeQuadrante::fundoDosTitulos(int coluna)
{
    if (coluna == 0)
        return QApplication::palette().color(QPalette::Button);
    if (coluna < bloco(1))
        return QColor();
    // Neighbouring periods alternate: the first and third are yellow, the second and fourth
    // orange.
    return ((coluna - bloco(1)) / 5) % 2 == 0 ? kAmarelo : kLaranja;
}

GradeQuadrante::GradeQuadrante(QObject* parent) : QAbstractTableModel(parent)
{
    // The two fixed rows must exist before the loop and the styling below reach into their cells.
    m_celulas = {Linha(kColunas), Linha(kColunas)};
    for (int c = 0; c < kColunas; ++c)
        celula(kLinhaTitulos, c).texto = tituloDa(c);
    estiloDosTitulos(kLinhaTitulos);
    estiloDosTitulos(kLinhaReferencia);
}

// Makes a whole row bold on the title colours. It writes the cells directly, without notifying
// views, and is called only from the constructor.
void GradeQuadrante::estiloDosTitulos(int linha)
{
    for (int c = 0; c < kColunas; ++c) {
        celula(linha, c).negrito = true;
        celula(linha, c).fundo = fundoDosTitulos(c);
    }
}

int GradeQuadrante::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : linhas(); }
int GradeQuadrante::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColunas; }

QVariant GradeQuadrante::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Celula& c = celula(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.texto;
    case Qt::ForegroundRole:
        // An invalid colour means none was set; returning no value lets the view use its own
        // default.
        return c.frente.isValid() ? QVariant(QBrush(c.frente)) : QVariant();
    case Qt::BackgroundRole:
        return c.fundo.isValid() ? QVariant(QBrush(c.fundo)) : QVariant();
    case Qt::FontRole: {
        if (!c.negrito)
            return QVariant();
        QFont negrito;
        negrito.setBold(true); // only the weight: the rest comes from the grid's font
        return negrito;
    }
    case Qt::TextAlignmentRole:
        if (index.column() < bloco(1))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (index.row() == kLinhaTitulos || medidaDa(index.column()) == Corte)
            return int(Qt::AlignCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QString GradeQuadrante::texto(int linha, int coluna) const { return celula(linha, coluna).texto; }
QColor GradeQuadrante::frente(int linha, int coluna) const { return celula(linha, coluna).frente; }
QColor GradeQuadrante::fundo(int linha, int coluna) const { return celula(linha, coluna).fundo; }
bool GradeQuadrante::negrito(int linha, int coluna) const { return celula(linha, coluna).negrito; }

// Tells attached views to repaint one cell. The setters call it after the change, so a view that
// reads back at once gets the new value.
void GradeQuadrante::mudou(int linha, int coluna)
{
    const QModelIndex i = index(linha, coluna);
    emit dataChanged(i, i);
}

void GradeQuadrante::setTexto(int linha, int coluna, const QString& texto)
{
    celula(linha, coluna).texto = texto;
    mudou(linha, coluna);
}

void GradeQuadrante::setFrente(int linha, int coluna, const QColor& cor)
{
    celula(linha, coluna).frente = cor;
    mudou(linha, coluna);
}

void GradeQuadrante::setFundo(int linha, int coluna, const QColor& cor)
{
    celula(linha, coluna).fundo = cor;
    mudou(linha, coluna);
}

void GradeQuadrante::setNegrito(int linha, int coluna, bool negrito)
{
    celula(linha, coluna).negrito = negrito;
    mudou(linha, coluna);
}

// Appends an empty, unstyled row and returns its index for the writers to use. The change has to
// sit between the begin and end calls, or attached views lose track of the rows.
int GradeQuadrante::adicionaLinha()
{
    const int nova = linhas();
    beginInsertRows(QModelIndex(), nova, nova);
    m_celulas << Linha(kColunas);
    endInsertRows();
    return nova;
}

void GradeQuadrante::cortaParaReferencia()
{
    // With no employee rows the range to remove would end before it starts, which Qt does not
    // accept.
    if (linhas() <= kPrimeiraLinha)
        return;
    beginRemoveRows(QModelIndex(), kPrimeiraLinha, linhas() - 1);
    m_celulas.resize(kPrimeiraLinha);
    endRemoveRows();
}

// Blanks every period's figures in the reference row but keeps its colours, its weight and the
// columns before the first block. The texts are cleared directly so that one signal covers the
// whole range.
void GradeQuadrante::limpaFigurasDaReferencia()
{
    for (int c = bloco(1); c < kColunas; ++c)
        celula(kLinhaReferencia, c).texto.clear();
    emit dataChanged(index(kLinhaReferencia, bloco(1)), index(kLinhaReferencia, kColunas - 1));
}

// For 10 customers, 25 items and 1234.5 in sales this writes "123,45" and "2,5".
void GradeQuadrante::escreveMedias(int linha, int periodo, const QVariant& clientes, const QVariant& itens,
                                   const QVariant& venda)
{
    const int b = bloco(periodo);
    setTexto(linha, b + TicketMedio, media(venda, clientes, QStringLiteral("0.00")));
    setTexto(linha, b + ItensPorCliente, media(itens, clientes, QStringLiteral("0.0")));
}

void GradeQuadrante::escreveTotais(int linha, int periodo, const QVariant& clientes, const QVariant& venda)
{
    const int b = bloco(periodo);
    // NULL leaves the cell blank, while a real zero is written as "0".
    setTexto(linha, b + Clientes, clientes.isNull() ? QString() : QString::number(clientes.toLongLong()));
    setTexto(linha, b + Faturamento, venda.isNull() ? QString() : Format(venda.toDouble(), QStringLiteral("#,##0")));
}

void GradeQuadrante::marcaCorte(int linha, int periodo) { setTexto(linha, bloco(periodo) + Corte, QStringLiteral("+")); }

// Writes one employee's period into every row whose first column equals `nome` exactly, and
// returns those row indexes. An empty list tells the caller that the name has no row yet.
QList<int> GradeQuadrante::escrevePeriodo(const QString& nome, int periodo, const QVariant& clientes, const QVariant& itens,
                                          const QVariant& venda)
{
    QList<int> escritas;
    for (int linha = kPrimeiraLinha; linha < linhas(); ++linha) {
        if (texto(linha, 0) != nome)
            continue;
        escreveMedias(linha, periodo, clientes, itens, venda);
        escreveTotais(linha, periodo, clientes, venda);
        // The mark goes only to rows that received figures for this period; coloreCelula later
        // shows it in blue.
        marcaCorte(linha, periodo);
        escritas << linha;
    }
    return escritas;
}

void GradeQuadrante::escondeFigurasDaReferencia()
{
    // Text in the background's own colour disappears from view, yet texto() still returns the
    // figure.
    for (int c : kFigurasEscondidas)
        setFrente(kLinhaReferencia, c, fundoDosTitulos(c));
}

void GradeQuadrante::mostraFigurasDaReferencia()
{
    // An invalid colour removes the override, so the view's normal text colour returns.
    for (int c : kFigurasEscondidas)
        setFrente(kLinhaReferencia, c, QColor());
}

} // namespace faunora
