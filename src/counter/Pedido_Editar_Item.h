#pragma once
#include <QDialog>

class QLabel;

namespace faunora {

// "Alterar Item": the action chooser of a request line. Shows Parametro(18) and (19); answers the
// action number 0 to 4 in Parametro(20).
class Pedido_Editar_Item : public QDialog {
    Q_OBJECT
public:
    enum Acao { AlterarQuantidade = 0, ExcluirItem = 1, DefinirUrgencia = 2, CancelarUrgencia = 3, Voltar = 4 };
    explicit Pedido_Editar_Item(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(int acao);
    bool m_answered = false;
};

} // namespace faunora
