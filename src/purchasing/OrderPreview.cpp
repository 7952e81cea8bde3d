/*
 * Opens an order in the preview and runs the loading routines in the sequence its state needs.
 * abre copies the hand-over slots into members and branches on estado: a new order is built from
 * the manager's choices, an approval is rebuilt or read back as saved, and the other saved states
 * are read back. The routines share the cells of m_rows and members such as loja and origem, so
 * their calls cannot be reordered freely. During abre the row changes are held in one batch, which
 * ends before carregado turns true.
 */
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"

#include <QSet>

namespace faunora {

double orderCellNumber(const QString& text)
{
    double value = 0;
    return parseNumberBR(text, &value) ? value : 0;
}

QString orderCellText(double value) { return CStr(value); }

OrderPreview::OrderPreview(QObject* parent) : QObject(parent), m_rows(new OrderRows(this)) { preparaGrades(); }

void OrderPreview::preparaGrades()
{
    const QDate hoje = Hoje();
    for (Grid g : {Grid::Flex1, Grid::FLEX2, Grid::Flex_Giro, Grid::Flex_Classificadores}) {
        const QList<GridColumnSpec> columns = gridColumns(g, hoje);
        for (int c = 0; c < columns.size(); ++c)
            m_rows->setText(g, 0, c, columns[c].header);
    }
    // Drops the product lines but keeps row 0, so the headers just written survive.
    m_rows->clearLines();
}

QStringList OrderPreview::codigosDasLinhas() const
{
    QStringList codigos;
    QSet<QString> vistos;
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const QString c = m_rows->text(Grid::Flex1, r, kCodLive);
        if (!vistos.contains(c)) {
            vistos.insert(c);
            codigos << c;
        }
    }
    return codigos;
}

void OrderPreview::abre()
{
    historicoCarregado = false;
    carregado = false;
    estado = Parametro[0].toString();
    filtroSalvo = Parametro[1].toString();
    mensagemStatus = Parametro[2].toString();
    chaveSalva = Parametro[3].toString();
    origem = Parametro[4].toString();
    // Needs filtroSalvo from slot 1, so it follows that assignment.
    pedidoSalvo = readSavedOrderCondition(filtroSalvo);
    {
        OrderRows::Batch lote(*m_rows);
        preparaGrades();
        // A state that matches no branch leaves the grids with their headers alone.
        if (estado == QLatin1String("PEDIDO")) {
            abrePedidoNovo(currentOrderManagerChoices());
        } else if (estado == QLatin1String("RASCUNHO") || estado == QLatin1String("APROVAR") ||
                   estado == QLatin1String("ENVIADO") || estado == QLatin1String("CANCELADO")) {
            aviso = mensagemStatus;
            avisoVisivel = true;
            CarregaParametrosFornecedor();
            if (estado == QLatin1String("APROVAR")) {
                abreAprovacao();
            } else {
                CarregaPedidoSalvo();
                if (estado == QLatin1String("RASCUNHO"))
                    CarregaEstoqueCD();
            }
            CalculaTotais();
            MarcaLinhas();
            if (estado == QLatin1String("ENVIADO") || estado == QLatin1String("CANCELADO"))
                HabilitaEdicao(false);
        }
        MarcaItensCD();
    }
    carregado = true;
    emit changed();
}

void OrderPreview::abrePedidoNovo(const OrderManagerChoices& gerente)
{
    CarregaParametrosFornecedor();
    CarregaProdutos();
    if (!gerente.apenasLista) {
        CarregaEstoqueCD();
        CalculaGiro();
    }
    // This origin gets no store stock at all, neither from the table nor from a count file.
    if (origem != kOrigemTemCDNaoTemLoja) {
        if (gerente.estoquePelaTabela)
            CarregaEstoqueLoja();
        else
            CarregaArquivoContagem();
    }
    // Stock days that are no number get a message and no suggestion; the order still opens.
    if (const std::optional<int> dias = diasDoPeriodo())
        CalculaSugestao(*dias);
    // Runs outside the condition above, so the totals are computed even when no suggestion was
    // made.
    CalculaTotais();
    MarcaLinhas();
}

void OrderPreview::abreAprovacao()
{
    // No is the default button, so a plain Enter keeps the saved lines.
    if (MsgBox(QStringLiteral("Atualiza os produtos da lista?"), vbYesNo | vbQuestion | vbDefaultButton2,
               QStringLiteral("Lista de Produtos")) == vbYes) {
        // Rebuilt for the store whose order it is, not for the computer that opened it.
        if (pedidoSalvo)
            loja = pedidoSalvo->loja;
        // The product list comes first because the stock routines look up only codes already in
        // the rows; the saved quantities go on last, over the rebuilt lines.
        CarregaProdutos();
        CarregaEstoqueCD();
        CarregaEstoqueLoja();
        CalculaGiro();
        AplicaPedidoSalvo();
    } else {
        CarregaPedidoSalvo();
        if (MsgBox(QStringLiteral("Deseja atualizar o estoque do CD para o estoque ATUAL?"), vbYesNo | vbDefaultButton2,
                   QStringLiteral("EstoqueCD")) == vbYes)
            CarregaEstoqueCD();
    }
    recusaVisivel = true;
}

void OrderPreview::HabilitaEdicao(bool habilita)
{
    edicaoHabilitada = habilita;
    emit changed();
}

} // namespace faunora
