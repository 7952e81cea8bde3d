#pragma once
// The write-off of the destination store's requests (`pedidos`) that a transfer answers. After the
// transfer file, every counted row delivers the store's open lines (any status not beginning with
// "3") whose barcode ends with its code: "3-ENTREGUE", the counted quantity, the time. A row whose
// store had requests pending gets "OK" in "Pedido"; one with nothing pending gets a green "Baixa"
// cell, where the user picks an equivalent pending line by hand (`ValidaBaixaManual`). A transfer to
// anyone outside the chain writes nothing off, a row already written off ("OK", "OK_M") is not
// written off again, and an empty code never delivers anything.
#include "receiving/GradeContagem.h"

namespace faunora {

// The automatic write-off of the whole grid, in one transaction; marks the rows. A quantity that does
// not fit the request's column is refused (RefusedInput) before anything is written.
void BaixaPedidosTransferencia(GradeContagem& grade);

// The manual write-off of one row: the store's open lines whose barcode ends with `barraEscolhida`
// are delivered with the row's counted quantity, noting "Baixa Realizada Pelo Produto " and the
// counted code. Nothing for an empty barcode.
void baixaManualDePedidos(int loja, const LinhaContagem& linha, const QString& barraEscolhida);

// The rows whose manual write-off is still due (a green, empty "Baixa" cell).
int baixasManuaisPendentes(const GradeContagem& grade);

} // namespace faunora
