/*
 * Applies the buyer's manual edits to the order's rows, with the cells' colours as the state: a
 * yellow row goes to the centre, a white one to the supplier, and an orange quantity was changed
 * by hand. The mark toggles ask pedidoEnviado first, and some also the unlock or the store, before
 * pintaLinha recolours anything. The quantity dialog runs from quantidadeSugerida through the
 * shared Parametro slots to aplicaQuantidade. Row 0 holds the titles, so loops start at 1 and a
 * search can return 0 for "none".
 */
#include "purchasing/GridEditing.h"

#include "core/ProcessContext.h"
#include "platform/Like.h"
#include "platform/PasswordHash.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"
#include "purchasing/QuantityTyping.h"

#include <QDialog>

namespace faunora {

namespace {

const QString kEnviado = QStringLiteral("ENVIADO");

// Marked lines whose mark came from the order's figures, not from the buyer.
bool marcaDoPedido(CellColour back)
{
    return back == CellColour::Red || back == CellColour::Orange || back == CellColour::LightYellow;
}

void pintaLinha(OrderRows& rows, int row, bool paraCD)
{
    if (paraCD)
        rows.paint(Grid::Flex1, row, 0, kUltimaColunaMarcada, CellColour::Yellow, CellColour::Magenta);
    else
        rows.paint(Grid::Flex1, row, 0, kUltimaColunaMarcada, CellColour::White, CellColour::WindowText);
}

void pintaTodas(OrderRows& rows, bool paraCD)
{
    // Cell by cell, not as one reset, so the grid keeps its current cell.
    for (int r = 1; r <= rows.lastRow(); ++r)
        pintaLinha(rows, r, paraCD);
}

// A typed number in the regional form; nothing for a text that is none.
std::optional<double> numero(const QString& texto)
{
    // An optional keeps a typed "0" apart from a text that is no number; the sort and the quantity
    // check both depend on that.
    double valor = 0;
    if (!parseNumberBR(texto.trimmed(), &valor))
        return std::nullopt;
    return valor;
}

} // namespace

bool pedidoEnviado(const OrderPreview& p) { return p.estado == kEnviado; }

bool digitaQuantidade(OrderRows& rows, int row, QChar key, bool& celulaNova)
{
    const std::optional<TypedQuantity> typed = typeQuantityKey(rows.text(Grid::Flex1, row, kPedido), key, celulaNova);
    if (!typed)
        return false;
    // Backspace changes the text but leaves the colour, and a digit recolours this cell alone, so
    // a yellow line can hold one orange cell.
    if (typed->digit)
        rows.setBack(Grid::Flex1, row, kPedido, CellColour::Orange);
    rows.setText(Grid::Flex1, row, kPedido, typed->text);
    return true;
}

bool alternaLinha(OrderPreview& p, int row, int column, bool liberado)
{
    OrderRows& rows = p.rows();
    if (pedidoEnviado(p) || row < 1 || row > rows.lastRow())
        return false;
    // The cell in `column` decides for the whole line. With the unlock, an orange cell first turns
    // yellow and a second toggle turns it white: the orange is not restored.
    const CellColour atual = rows.back(Grid::Flex1, row, column);
    if (marcaDoPedido(atual) && p.loja != kLojaVerdalia && !liberado)
        return false;
    pintaLinha(rows, row, atual != CellColour::Yellow);
    return true;
}

bool marcaTodasParaFornecedor(OrderPreview& p, bool liberado)
{
    // Permission is asked once for the whole order, because painting every line white also wipes
    // the red, orange and light yellow marks.
    if (pedidoEnviado(p) || (p.loja != kLojaVerdalia && !liberado))
        return false;
    pintaTodas(p.rows(), false);
    return true;
}

bool marcaTodasParaCD(OrderPreview& p)
{
    if (pedidoEnviado(p))
        return false;
    pintaTodas(p.rows(), true);
    return true;
}

void pintaLinhaInativa(OrderRows& rows, int row)
{
    rows.paint(Grid::Flex1, row, 0, kUltimaColunaMarcada, CellColour::ButtonText, CellColour::Window);
}

double somaQuantidades(const OrderRows& rows)
{
    double soma = 0;
    for (int r = 1; r <= rows.lastRow(); ++r)
        soma += orderCellNumber(rows.text(Grid::Flex1, r, kPedido));
    return soma;
}

double somaColuna(const OrderRows& rows, int column)
{
    double soma = 0;
    for (int r = 1; r <= rows.lastRow(); ++r)
        soma += numero(rows.text(Grid::Flex1, r, column)).value_or(0);
    return soma;
}

QString mensagemSomaQuantidades(const OrderRows& rows)
{
    return QStringLiteral("Soma da Coluna = ") + CStr(somaQuantidades(rows));
}

QString mensagemSomaColuna(const OrderRows& rows, int column)
{
    return QStringLiteral("Soma da Coluna ") + rows.text(Grid::Flex1, 0, column) + QStringLiteral(" = ") + CStr(somaColuna(rows, column));
}

void ordenaLinhas(OrderPreview& p, int first, int last, int firstColumn, int lastColumn, const QString& textoAtual)
{
    QList<int> chaves;
    for (int c = firstColumn; c <= lastColumn; ++c)
        chaves << c;
    // One cell picks the sort kind for all key columns. The test is for presence, not value, so a
    // current cell of "0" still sorts numerically.
    const auto tipo = numero(textoAtual) ? OrderRows::SortKind::NumberDescending : OrderRows::SortKind::TextAscending;
    p.rows().sortRows(first, last, chaves, tipo);
    p.historicoCarregado = false;
}

QString quantidadeSugerida(const OrderPreview& p, int row)
{
    const QString sugestao = p.rows().text(Grid::Flex1, row, kSugestaoOriginal);
    const double porCaixa = orderCellNumber(p.rows().text(Grid::Flex1, row, kCX));
    // A line without units per box is proposed in units, as the box switch keeps it.
    if (!p.modoCaixa || porCaixa <= 0)
        return sugestao;
    // In box mode a suggestion of 24 units at 12 per box is proposed as 2; the test above also
    // keeps the divisor above zero.
    return orderCellText(orderCellNumber(sugestao) / porCaixa);
}

bool aplicaQuantidade(OrderPreview& p, int row, const QString& quantidade, const QString& justificativa)
{
    const std::optional<double> valor = numero(quantidade);
    // Both limits are accepted, 0 included, and the check precedes every write, so a refused
    // answer leaves the line untouched.
    if (!valor || *valor < 0 || *valor > kMaiorQuantidadePedido)
        return false;
    OrderRows& rows = p.rows();
    rows.setText(Grid::Flex1, row, kPedido, quantidade.trimmed());
    rows.setText(Grid::Flex1, row, kJustificativa, justificativa);
    rows.setBack(Grid::Flex1, row, kPedido, CellColour::Orange);
    p.CalculaTotais();
    return true;
}

bool alteraQuantidade(OrderPreview& p, int row)
{
    // Slots 1 and 2 go to the dialog; 0 and 3 bring back the quantity and the justification, so
    // they are reset before it opens.
    Parametro[0] = 0;
    Parametro[1] = p.rows().text(Grid::Flex1, row, kDescricao);
    Parametro[2] = quantidadeSugerida(p, row);
    // No justification left over from an earlier hand-over.
    Parametro[3] = QString();
    // Only "Confirmar" accepts the dialog: its Cancel and its close box leave the line alone.
    if (openScreenModal(QStringLiteral("Pedido_Valida_Altera_Quantidade")) != QDialog::Accepted)
        return false;
    return aplicaQuantidade(p, row, Parametro[0].toString(), Parametro[3].toString());
}

int buscaLinhas(OrderRows& rows, int column, const QString& texto, bool maiusculas)
{
    // A search for "azul%10" becomes "*azul*10*", found anywhere in the cell.
    QString padrao = QLatin1Char('*') + QString(texto).replace(QLatin1Char('%'), QLatin1Char('*')) + QLatin1Char('*');
    if (maiusculas)
        padrao = padrao.toUpper();
    int primeira = 0;
    for (int r = 1; r <= rows.lastRow(); ++r) {
        const QString celula = rows.text(Grid::Flex1, r, column);
        // An empty text would give the pattern "**", which fits every cell, hence the separate
        // test.
        const bool acha = !texto.isEmpty() && Like(maiusculas ? celula.toUpper() : celula, padrao);
        // Set on misses too, which clears the marks of the previous search.
        rows.setFont(Grid::Flex1, r, kDescricao, acha ? CellFont::Match : CellFont::Miss);
        if (acha && !primeira)
            primeira = r;
    }
    return primeira;
}

QString codigoLiberacao() { return setting(QStringLiteral("CODIGO_LIBERACAO_PEDIDO"), QStringLiteral("1795")); }

bool codigoLiberacaoConfere(const QString& digitado)
{
    const QString codigo = codigoLiberacao();
    return !digitado.isEmpty() && !codigo.isEmpty() && sameSecret(digitado, codigo);
}

} // namespace faunora
