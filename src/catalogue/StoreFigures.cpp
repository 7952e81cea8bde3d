/*
 * Reads one product's stock, pending quantities and monthly sales per store, and turns numbers
 * into cell text. estoquePorLoja and pedidosPendentes supply only a query and share porLoja, which
 * runs it and pairs value with store; vendasPorMes builds its own rows. Nothing is kept between
 * calls. A NULL code gives these readers an empty list without running a query.
 */
#include "catalogue/StoreFigures.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// The query must have one placeholder and select the value first, the store second: column 1
// becomes `loja`, column 0 `valor`.
QList<ValorDaLoja> porLoja(SqlSession& db, const QString& sql, const QVariant& codigo)
{
    QList<ValorDaLoja> lista;
    if (codigo.isNull())
        return lista;
    QSqlQuery q = db.query(sql, {codigo});
    while (q.next())
        lista.append({q.value(1).toString(), q.value(0)});
    return lista;
}

} // namespace

QStringList lojasDoServico()
{
    return dbClientes().column(QStringLiteral("SELECT NomeLive FROM relacaoLojaServico ORDER BY NomeLive"));
}

QList<ValorDaLoja> estoquePorLoja(const QVariant& codigo)
{
    CentralDb db = dbProdutos();
    // The LEFT JOIN keeps stock whose store number has no name; such a row comes back with an
    // empty `loja`.
    return porLoja(db,
                   QStringLiteral("SELECT e.estoque, n.nomeLive FROM estoqueLojas e"
                                  " LEFT JOIN nomeLoja n ON e.nomeLoja = n.numeroLive WHERE e.codigo = ?"),
                   codigo);
}

QList<ValorDaLoja> pedidosPendentes(const QVariant& codigo)
{
    CentralDb db = dbProdutos();
    return porLoja(db,
                   QStringLiteral("SELECT quantidade, loja FROM pedidos WHERE status LIKE '%PENDENTE%' AND codigo = ?"),
                   codigo);
}

QList<VendaDoMes> vendasPorMes(const QVariant& codigo, const QDate& desde)
{
    QList<VendaDoMes> vendas;
    if (codigo.isNull())
        return vendas;
    CentralDb db = dbClientes();
    // From the product's lines (indexed by product) to their receipts and stores.
    QSqlQuery q = db.query(QStringLiteral(
                               "SELECT DATE_FORMAT(c.DataHora, '%Y-%m-01') AS mes, r.NomeLive, SUM(i.Quantidade)"
                               " FROM cupomFiscalItens i"
                               " JOIN cupomFiscal c ON c.idcupomFiscal = i.idcupomFiscal"
                               " JOIN relacaoLojaServico r ON r.IdLive = c.NumeroLoja"
                               " WHERE i.CodigoProduto = ? AND c.situacao = 'A' AND c.DataHora >= ?"
                               " GROUP BY mes, r.NomeLive ORDER BY mes, r.NomeLive"),
                           {codigo, desde.startOfDay()});
    // `mes` arrives as text such as 2024-03-01, so the ISO parse gives the month's first day.
    while (q.next())
        vendas.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toString(), q.value(2).toDouble()});
    return vendas;
}

QVariant codigoDoSlot(const QVariant& slot) { return digitsOrNull(slot.toString().trimmed()); }

QString textoEstoque(const QVariant& estoque)
{
    // NULL or text that is no number converts to 0, so it shows as "0" just like a negative stock.
    const double v = estoque.toDouble();
    return v > 0 ? CStr(v) : QStringLiteral("0");
}

QString somaDosNumeros(const QStringList& celulas)
{
    double soma = 0;
    // Tells a sum of zero from no numbers at all: "2" and "-2" give the text of 0, blank cells
    // alone give an empty text.
    bool algum = false;
    for (const QString& c : celulas) {
        double v = 0;
        if (!c.trimmed().isEmpty() && parseNumberBR(c, &v)) {
            soma += v;
            algum = true;
        }
    }
    return algum ? CStr(soma) : QString();
}

} // namespace faunora
