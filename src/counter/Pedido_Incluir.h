#pragma once
#include "counter/StoreRequests.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace faunora {

// "Incluir Item": searches the catalogue and adds the picked product to the store's request list,
// or adds its units to the store's open line of the product.
class Pedido_Incluir : public QDialog {
    Q_OBJECT
public:
    // `requestGrid`: the request list's grid, which shows an interim row for each product added.
    explicit Pedido_Incluir(QWidget* parent = nullptr, QTableWidget* requestGrid = nullptr);

    void Pesquisa();
    void IncluiItemPedido();

private:
    void AdicionaLinhaPedido(const RequestProduct& product);
    void addToOpenLine(const RequestProduct& product, const OpenLine& open, int quantidade);
    void quantityEntered();

    QLineEdit* m_produto;
    QCheckBox* m_inativo;
    QTableWidget* m_flex;
    QLineEdit* m_quantidade;
    QTableWidget* m_requestGrid;
    QList<RequestProduct> m_found;
};

} // namespace faunora
