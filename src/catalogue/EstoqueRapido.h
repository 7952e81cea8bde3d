#pragma once
#include "catalogue/VistaLojas.h"

namespace faunora {

// "Estoque Rapido": one product's stock and pending request quantity in every store. At the head
// office (or with the option "P") Enter on a "Pedido" cell rewrites that store's request line.
// Slot 0 the product code, slot 1 its description; nothing is handed back.
class EstoqueRapido : public VistaLojas {
    Q_OBJECT
public:
    explicit EstoqueRapido(QWidget* parent = nullptr);
    void alteraPedido(); // Enter in the grid

private:
    void carrega() override;
};

// Whether this run may change pending quantities: the head office, or the option "P".
bool podeAlterarPedido();

} // namespace faunora
