#pragma once
// One online-shop order as the order dialog shows it: the customer, the delivery address, the coupon,
// the sub-total and instalments, and the lines of its receipt.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

struct PedidoDetalhado {
    QString codigo, nome, cpf, ddd, telefone, endereco, numero, bairro, cidade, cep, cupom, parcelas, retirada;
    QString subtotal; // with two decimals ("149,90"); empty when there is none

    // Collected in a store: some text other than blanks in retiradaLoja.
    bool retiraNaLoja() const { return !retirada.trimmed().isEmpty(); }
};

// The order by its code, whatever its store; nothing when there is no such order (any longer).
std::optional<PedidoDetalhado> lePedido(const QString& codigo);

// The lines of type "ECOMMERCE" of the order's receipt, seven texts each: product code, quantity,
// description, unit price before and after discounts and line total with two decimals ("149,90"),
// and the empty "Disp." cell. A missing value shows empty.
QList<QStringList> itensDoPedido(const QString& codigo);

} // namespace faunora
