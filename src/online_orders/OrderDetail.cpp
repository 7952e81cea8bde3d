/*
 * Reads one order for display with two separate queries: the order's own row by its code, and the
 * product lines reached through the receipt whose Numero is that code. Both turn the values into
 * display text, with a null shown as empty and amounts passed through duasCasas.
 */
#include "online_orders/OrderDetail.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// A null stays empty, so a missing amount can be told from a zero, which shows its two decimals.
QString duasCasas(const QVariant& valor) { return valor.isNull() ? QString() : Format(valor.toDouble(), QStringLiteral("0.00")); }

} // namespace

std::optional<PedidoDetalhado> lePedido(const QString& codigo)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, Nome, cpf, dddTelefone, telefone, endereco, numeroEndereco,"
                                          " bairro, cidade, cep, codigoCupom, parcelas, retiradaLoja, subtotal"
                                          " FROM eCommercePedido WHERE codigo = ?"),
                           {codigo});
    if (!q.next())
        return std::nullopt;
    // Reads by position: the SELECT must keep the field order of PedidoDetalhado, with subtotal
    // last because it alone needs formatting.
    const auto t = [&q](int c) { return q.value(c).toString(); };
    return PedidoDetalhado{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12), duasCasas(q.value(13))};
}

QList<QStringList> itensDoPedido(const QString& codigo)
{
    CentralDb db = dbClientes();
    // The LEFT JOIN keeps a line whose product is not in produtos; its description is then empty.
    // Ordering by the line's id gives a stable sequence.
    QSqlQuery q = db.query(QStringLiteral("SELECT i.CodigoProduto, i.Quantidade, p.DESCR, i.ValorUnitarioBruto,"
                                          " i.ValorUnitarioLiquido, i.ValorTotalLiquido FROM cupomFiscal c"
                                          " JOIN cupomFiscalItens i ON i.idcupomFiscal = c.idcupomFiscal"
                                          " LEFT JOIN produtos p ON p.CODIGO = i.CodigoProduto"
                                          " WHERE c.Numero = ? AND i.DescricaoTipoOperacao = 'ECOMMERCE'"
                                          " ORDER BY i.idcupomFiscalItens"),
                           {codigo});
    QList<QStringList> linhas;
    while (q.next()) {
        const QVariant quantidade = q.value(1);
        // The quantity goes through CStr rather than two fixed decimals, so 2 shows as "2".
        linhas << QStringList{q.value(0).toString(), quantidade.isNull() ? QString() : CStr(quantidade.toDouble()),
                              q.value(2).toString(),  duasCasas(q.value(3)),
                              duasCasas(q.value(4)),  duasCasas(q.value(5)),
                              QString()};
    }
    return linhas;
}

} // namespace faunora
