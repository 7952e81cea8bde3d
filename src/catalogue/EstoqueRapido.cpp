/*
 * Shows a product's stock and pending requests by store, and lets permitted users change a request
 * from the grid. carrega fills the store rows, then the request column, then the totals.
 * alteraPedido takes the current cell through permission, input and saving, and touches the grid
 * only once the save has succeeded.
 */
#include "catalogue/EstoqueRapido.h"

#include "catalogue/StoreFigures.h"
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/ManualRequestLine.h"
#include "core/screens/RefusedInput.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QKeyEvent>
#include <QTableWidget>

#include <cmath>

namespace faunora {

namespace {
constexpr int kPedido = 2;
}

bool podeAlterarPedido()
{
    // mid counts from 0, so this is the third character of the command line: "01p" gives "P" and
    // allows the change, while a shorter text gives an empty string and does not.
    return lojaSelecionada == 99 || Command().mid(2, 1).toUpper() == u"P";
}

EstoqueRapido::EstoqueRapido(QWidget* parent)
    : VistaLojas(parent, QStringLiteral("EstoqueRapido"), QStringLiteral("Estoque Rapido"), {2500, 1200, 1200})
{
    installKeyPreview(this, [this](QKeyEvent* k) {
        // Keys count only while the grid has the focus; elsewhere Enter and F4 keep their usual
        // effect.
        if (focusWidget() != grade())
            return false;
        if (k->key() == Qt::Key_F4) {
            openScreenModal(QStringLiteral("GiroRapido"), this);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            alteraPedido();
            return true;
        }
        return false;
    });
}

void EstoqueRapido::carrega()
{
    carregaLojas();
    poeCelula(0, kPedido, QStringLiteral("Pedido"));
    for (const ValorDaLoja& p : pedidosPendentes(codigo()))
        for (int r : linhasDaLoja(p.loja))
            poeCelula(r, kPedido, CStr(p.valor.toDouble())); // the regional form the totals read
    somaColuna(1);
    somaColuna(kPedido);
}

void EstoqueRapido::alteraPedido()
{
    const int linha = grade()->currentRow();
    // The totals row names no store: nothing to change there.
    if (grade()->currentColumn() != kPedido || linha < 1 || linha > numLojas() || !podeAlterarPedido()
        || codigo().isNull())
        return;
    const QString atual = celula(linha, kPedido);
    const QString resposta = InputBox(QStringLiteral("Nova Quantidade de Pedido"), QStringLiteral("Incluir no F9"), atual);
    if (resposta == atual)
        return;
    double quantidade = 0;
    // Requests are in whole units.
    if (!parseNumberBR(resposta, &quantidade) || quantidade != std::floor(quantidade)) {
        MsgBox(QStringLiteral("Valor Invalido"), vbOKOnly + vbCritical, QStringLiteral("Atenção"));
        return;
    }
    try {
        if (!GravaPedidoManual(resposta.trimmed(), codigo(), celula(linha, 0)))
            return;
    } catch (const RefusedInput& e) {
        MsgBox(e.text(), vbOKOnly + vbExclamation, QStringLiteral("Incluir no F9"));
        return;
    }
    // Reached only after a successful save, so a refused request leaves the old figure and total
    // on screen.
    poeCelula(linha, kPedido, resposta);
    somaColuna(kPedido);
}

} // namespace faunora
