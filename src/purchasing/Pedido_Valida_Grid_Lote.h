#pragma once
// "APROVAÇÃO DE PEDIDOS EM LOTES": the pending orders of one supplier model (Parametro(4)) of every
// store side by side. Quantities may be retyped and marked for the distribution centre (T), and the
// matrix exported as "BASE_VENDA.CSV"; nothing is written back. Esc closes it.
#include "purchasing/BatchApproval.h"

#include <QDialog>

class QKeyEvent;
class QTableView;

namespace faunora {

class Pedido_Valida_Grid_Lote : public QDialog {
    Q_OBJECT
public:
    explicit Pedido_Valida_Grid_Lote(QWidget* parent = nullptr);
    ~Pedido_Valida_Grid_Lote() override;

    const LoteMatriz& matriz() const { return m_matriz; }
    QTableView* grade() const { return Flex1; }
    // "&EXPORTA CSV".
    void cmd_exporta_Click();

private:
    bool teclaNaGrade(QKeyEvent* key);
    void mostraGrade();

    LoteMatriz m_matriz;
    QTableView* Flex1 = nullptr;
    bool m_primeiraTecla = true; // set whenever the cursor enters a cell
};

} // namespace faunora
