#pragma once
#include "counter/RequestQuantity.h"

namespace faunora {

// "Alterar Quantidade": the new quantity of a request line. Shows Parametro(18) and (19); Enter on a
// whole number answers it, as typed, in Parametro(19).
class Pedido_Altera_Quantidade : public QuantityDialog {
    Q_OBJECT
public:
    explicit Pedido_Altera_Quantidade(QWidget* parent = nullptr);

private:
    void confirm();
};

} // namespace faunora
