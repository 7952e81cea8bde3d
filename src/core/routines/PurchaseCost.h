#pragma once
// The one way a new purchase cost and sale price of a product enter the central database: the cost
// components go into produtos, PRCOMPRA takes the cost the database computes from them
// (custo_componentes), and a purchase row (today) and a sale row (its start day) are appended to
// Precos, pending for the ERP connector.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

class SqlSession;

// `produto`: ERP code or barcode (spaces and dots are removed). Every price and component may be a
// number (used as it is) or a pt-BR text ("1.234,56"; see readNumberBR). `inicioVenda`: the first day of the sale price when it is
// today or later (a QDate, or a text "dd/mm/yyyy"); an earlier day asks for the automatic day.
// All writes go in one transaction. Throws RefusedInput, before anything is written, when the key
// finds no product or two different products, when the product has no registration date, or when a
// price or component is no number or does not fit its column, or the cost the components give does
// not fit PRCOMPRA ("custo final: valor acima do limite"); database failures rise as DbError.
void AtualizaCustoCompra(const QVariant& produto, const QVariant& precoVenda, const QVariant& base,
                         const QVariant& desconto, const QVariant& ipi, const QVariant& mva, const QVariant& frete,
                         const QVariant& inicioVenda);
// The same inside the caller's session and transaction, so that its other writes land with these or
// not at all.
void AtualizaCustoCompra(SqlSession& db, const QVariant& produto, const QVariant& precoVenda, const QVariant& base,
                         const QVariant& desconto, const QVariant& ipi, const QVariant& mva, const QVariant& frete,
                         const QVariant& inicioVenda);

// The arguments of one AtualizaCustoCompra call.
struct PedidoCustoCompra {
    QVariant produto, precoVenda, base, desconto, ipi, mva, frete, inicioVenda;
};

// AtualizaCustoCompra for many products inside the caller's session and transaction, in a handful of
// statements for up to a few hundred pedidos: the same rows as calling it for each pedido in turn,
// except that a pedido it would refuse writes nothing while the others are written. Returns, at each
// pedido's index, the refusal's text, or an empty text for a pedido written.
QStringList AtualizaCustoCompraLote(SqlSession& db, const QList<PedidoCustoCompra>& pedidos);

// What AtualizaCustoCompra would refuse in these prices and components, before anything is asked or
// written (a screen checks them first); empty when they would be taken.
QString precosRecusados(SqlSession& db, const QVariant& precoVenda, const QVariant& base, const QVariant& desconto,
                        const QVariant& ipi, const QVariant& mva, const QVariant& frete);

// Gives every product with a code above 0 the final cost (PRCOMPRA) its components give, in one
// statement that visits only the products whose cost differs (custo_pendente, indexed).
void RecalculaCustoCompra(SqlSession& db);

// Gives these products (by code) the final cost their stored components give (PRCOMPRA takes
// custo_componentes), in the caller's session and transaction. Returns the codes among them whose
// cost PRCOMPRA cannot hold: their PRCOMPRA stays as it was.
QList<qint64> RecalculaCustoDosProdutos(SqlSession& db, const QList<qint64>& codigos);

} // namespace faunora
