// The suggested quantities, the over-stock marks and the supplier total of an order.
#include "purchasing/OrderPreview.h"

#include "platform/MsgBox.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"

namespace faunora {

namespace {

// The switch's state is put back however the computation in units leaves.
class UnidadesDuranteCalculo {
public:
    explicit UnidadesDuranteCalculo(OrderPreview& p) : m_p(p), m_caixa(p.modoCaixa) { m_p.setModoCaixa(false); }
    ~UnidadesDuranteCalculo() { m_p.setModoCaixa(m_caixa); }
    // A copy would put the switch back a second time, at the end of its own life.
    UnidadesDuranteCalculo(const UnidadesDuranteCalculo&) = delete;
    UnidadesDuranteCalculo& operator=(const UnidadesDuranteCalculo&) = delete;

private:
    OrderPreview& m_p;
    bool m_caixa;
};

} // namespace

// A stock time that CInt refuses is told to the user here and comes back as nothing, so callers
// need no message of their own.
std::optional<int> OrderPreview::diasDoPeriodo() const
{
    try {
        return CInt(periodo);
    } catch (const VbError&) {
        MsgBox(QStringLiteral("Tempo Estoque inválido: \"%1\".\nInforme os dias de estoque como um número entre -32768 e 32767.")
                   .arg(periodo),
               vbExclamation, QStringLiteral("Tempo Estoque"));
        return std::nullopt;
    }
}

// With invalid days the quantities and totals stay as they were, and false tells the caller so.
bool OrderPreview::Recalcular()
{
    const std::optional<int> dias = diasDoPeriodo();
    if (dias)
        CalculaSugestao(*dias);
    return dias.has_value();
}

void OrderPreview::CalculaSugestao(int dias)
{
    {
        OrderRows::Batch lote(*m_rows);
        // Declared after the batch, so it is destroyed first and the switch goes back while the
        // batch is still open.
        UnidadesDuranteCalculo unidades(*this);
        for (int r = 1; r <= m_rows->lastRow(); ++r) {
            const double giro = orderCellNumber(m_rows->text(Grid::Flex1, r, kGiro1Mes));
            double estoque = orderCellNumber(m_rows->text(Grid::Flex1, r, kEstoq));
            // At the distribution centre the stock in the centre's column counts as well as that
            // of the store column.
            if (lojaEhCD())
                estoque += orderCellNumber(m_rows->text(Grid::Flex1, r, kCD));
            // Turnover of a month scaled to the wanted days, less the stock: 45 a month for 20
            // days with 10 in stock gives 30 - 10 = 20. Without the cast, 20 / 30 would be an
            // integer division and give 0. A negative result means there is enough stock and
            // becomes "0" below.
            const qint32 sugestao = CLng(giro * (double(dias) / 30) - estoque);
            const QString texto = sugestao < 0 ? QStringLiteral("0") : QString::number(sugestao);
            m_rows->setText(Grid::Flex1, r, kPedido, texto);
            m_rows->setText(Grid::Flex1, r, kSugestaoOriginal, texto);
            // A hand-edited quantity loses its colour, except on the lines the centre supplies.
            if (m_rows->back(Grid::Flex1, r, kGiro1Mes) == CellColour::Window)
                m_rows->setBack(Grid::Flex1, r, kPedido, CellColour::Window);
            m_rows->setText(Grid::Flex1, r, kJustificativa, QString());
        }
    }
    // Called after the block has closed, because CalculaTotais reads modoCaixa and needs the
    // user's own setting back.
    CalculaTotais();
}

// Paints the over-stocked lines red. It only adds the mark: a line within the limit keeps whatever
// colour it has.
void OrderPreview::MarcaLinhas()
{
    OrderRows::Batch lote(*m_rows);
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const double giro = orderCellNumber(m_rows->text(Grid::Flex1, r, kGiro1Mes));
        if (lojaEhCD() && m_rows->text(Grid::Flex1, r, kCD).isEmpty())
            m_rows->setText(Grid::Flex1, r, kCD, QStringLiteral("0"));
        // The centre is judged by its own column, yet the red goes on the same two cells for every
        // store.
        const double estoque = orderCellNumber(m_rows->text(Grid::Flex1, r, lojaEhCD() ? kCD : kEstoq));
        // Over three months of turnover is too much: at 10 a month, 31 in stock is marked and 30
        // is not. Without turnover two units suffice, and testing giro first keeps zero out of the
        // division.
        if ((giro > 0 && estoque / giro > 3) || (giro <= 0 && estoque >= 2)) {
            m_rows->setColours(Grid::Flex1, r, kDescricao, CellColour::Red, CellColour::WhiteText);
            m_rows->setColours(Grid::Flex1, r, kEstoq, CellColour::Red, CellColour::WhiteText);
        }
    }
}

void OrderPreview::CalculaTotais()
{
    // An order without lines keeps its former total and sends no signal.
    if (m_rows->lastRow() < 1)
        return;
    double valor = 0;
    double peso = 0;
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        // Lines with a yellow barcode cell count neither in the value nor in the weight.
        if (m_rows->back(Grid::Flex1, r, kCodBarra) == CellColour::Yellow)
            continue;
        const double pedido = orderCellNumber(m_rows->text(Grid::Flex1, r, kPedido));
        // In box mode the cell holds boxes: 5 boxes of 12 count as 60 units for both cost and
        // weight.
        const double unidades = modoCaixa ? pedido * orderCellNumber(m_rows->text(Grid::Flex1, r, kCX)) : pedido;
        valor += unidades * orderCellNumber(m_rows->text(Grid::Flex1, r, kCusto));
        peso += unidades * orderCellNumber(m_rows->text(Grid::Flex1, r, kPeso));
    }
    // Skips the five characters of "MinR$", which minimoDoPedido puts before the amount; a change
    // of that prefix must be made here too. A value equal to the minimum is not below it.
    totalAbaixoDoMinimo = orderCellNumber(pedidoMinimo.mid(5)) > valor;
    total = QStringLiteral("Previsão R$") + Format(valor, QStringLiteral("0.00")) + QStringLiteral(" (") + CStr(peso) +
            QStringLiteral("kg)");
    emit changed();
}

} // namespace faunora
