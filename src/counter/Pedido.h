#pragma once
#include <QDialog>

class QTableWidget;

namespace faunora {

// "Formulario de Pedido": the store's request lines to the distribution centre that are not
// delivered, in their status colours; add, edit, urgency, delete and clear.
class Pedido : public QDialog {
    Q_OBJECT
public:
    explicit Pedido(QWidget* parent = nullptr);

    void CarregaPedidos();
    QTableWidget* grid() const { return m_grid; }

private:
    void incluir();
    void editarLinha();
    void limparPendentes();
    void applyAction(int acao, qint64 id);

    QTableWidget* m_grid;
};

} // namespace faunora
