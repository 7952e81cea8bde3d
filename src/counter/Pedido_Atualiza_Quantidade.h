#pragma once
#include "counter/RequestQuantity.h"

class QLineEdit;

namespace faunora {

// "Alterar Quantidade" as a sum: the units of the open line (Parametro(19)) plus the units being added
// (Parametro(17)); Enter on a whole number answers the total in Parametro(19).
class Pedido_Atualiza_Quantidade : public QuantityDialog {
    Q_OBJECT
public:
    explicit Pedido_Atualiza_Quantidade(QWidget* parent = nullptr);

private:
    void updateTotal();
    void confirm();

    QLineEdit* m_pendente;
    QLineEdit* m_acrescimo;
    QLineEdit* m_total;
};

} // namespace faunora
