#pragma once
// "Detalhes do Pedido": one online-shop order (slot 0, its code) with its customer, address, coupon,
// sub-total, instalments and items, and the store's answer back in slot 0: "ACEITAR", "ENVIADO",
// "RECUSAR", or the empty text for "Voltar" (the close box leaves the slot as it is). "Etiqueta"
// prints the delivery labels and leaves the dialog open; F3 on an item shows its stock. An order to
// be collected in a store shows a blinking banner and cannot be refused.
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace faunora {

struct PedidoDetalhado;

class EcommercePedidoAceitaRecusa : public QDialog {
    Q_OBJECT
public:
    explicit EcommercePedidoAceitaRecusa(QWidget* parent = nullptr);

    void Timer1_Timer(); // the pick-up banner's blinking
    void cmd_Etiqueta_Click();

private:
    void buildLabels();
    void buildItemsGrid();
    void buildButtons();
    QLabel* label(const char* name, const char* design, const QRect& twips);
    QPushButton* button(const char* name, const char* caption, const QRect& twips, const QColor& colour);
    void mostra(const PedidoDetalhado& pedido);
    void responde(const QString& resposta);
    void estoqueDoItem(); // F3 in the items grid
    QString texto(const char* label) const;

    QTableWidget* Flex1 = nullptr;
    QLabel* LBL_RETIRA = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace faunora
