#pragma once
// What the quick stock and turnover views read of one product: every store of the service list,
// each store's stock, its pending request quantity and its sales per month.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

struct ValorDaLoja {
    QString loja;   // the store's ERP name (NomeLive)
    QVariant valor;
};

// The names of relacaoLojaServico in name order, active or not.
QStringList lojasDoServico();
// The product's stock per store name (a number that no store list matches is left out by the caller).
QList<ValorDaLoja> estoquePorLoja(const QVariant& codigo);
// The quantities of the product's pending request lines, per store name.
QList<ValorDaLoja> pedidosPendentes(const QVariant& codigo);

struct VendaDoMes {
    QDate mes; // its first day
    QString loja;
    double quantidade = 0;
};
// Units of the product sold on valid receipts ("A") from `desde` on, per month and store.
QList<VendaDoMes> vendasPorMes(const QVariant& codigo, const QDate& desde);

// The product code handed over in slot 0 ("123 " from the kiosk): the whole number, or NULL.
QVariant codigoDoSlot(const QVariant& slot);
// A stock as the views show it: the stock when above 0, otherwise "0".
QString textoEstoque(const QVariant& estoque);
// The sum of the cells that hold numbers (pt-BR), in the system's number form; "" when none does.
QString somaDosNumeros(const QStringList& celulas);

} // namespace faunora
