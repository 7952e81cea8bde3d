#pragma once
#include <QDialog>

namespace faunora {

// "Alterar Quantidade": the new quantity of a request line. Shows Parametro(18) and (19); Enter on a
// whole number answers it, as typed, in Parametro(19).
class Pedido_Altera_Quantidade : public QDialog {
    Q_OBJECT
public:
    explicit Pedido_Altera_Quantidade(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm();
};

} // namespace faunora
