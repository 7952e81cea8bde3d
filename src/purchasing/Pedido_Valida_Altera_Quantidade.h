#pragma once
// "Alterar Quantidade Sugerida": the new quantity of one order line with its justification. In: slot 1
// the description, slot 2 the suggested quantity (also proposed as the new one). "Confirmar" hands
// back the quantity in slot 0 and the justification in slot 3 and accepts; "Cancelar" puts -1 in
// slot 0. It has no close box and Esc does nothing. Only an accepted dialog changes the line.
#include <QDialog>

class QLineEdit;

namespace faunora {

class Pedido_Valida_Altera_Quantidade : public QDialog {
    Q_OBJECT
public:
    explicit Pedido_Valida_Altera_Quantidade(QWidget* parent = nullptr);

    void confirmar();
    void cancelar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_quantidade;
    QLineEdit* m_justificativa;
};

} // namespace faunora
