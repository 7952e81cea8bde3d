/*
 * Reads the open rows of recebimentoAntigo for a cash closing and later marks chosen ones as
 * closed. A row is open while baixado is 0. The reading returns ids with the rows, and the caller
 * passes back the ids it showed, so the closing does not depend on a second search.
 */
#include "packages/ServiceCashClosing.h"

#include "core/ProcessContext.h"
#include "packages/ServicePayment.h"
#include "platform/SqlSession.h"

#include <QSqlQuery>
#include <QStringList>

namespace faunora {

namespace {

// Ends in AND, so each query must append its own condition.
const QString kClosingColumns = QStringLiteral("SELECT idrecebimento, data, funcionario, valor, tipo, codigoFinal, Autorizacao"
                                        " FROM recebimentoAntigo WHERE baixado = 0 AND ");

// Reads by position, so the order here must follow the columns of kClosingColumns.
QList<OpenPayment> openPayments(QSqlQuery q)
{
    QList<OpenPayment> rows;
    while (q.next())
        rows << OpenPayment{q.value(0).toLongLong(), q.value(1).toDateTime(), q.value(2).toString(),
                            q.value(3).toDouble(),   q.value(4).toString(),   q.value(5).toString(),
                            q.value(6).toString()};
    return rows;
}

} // namespace

ServiceCash readServiceCash(const QString& funcionario, int loja)
{
    ServiceCash cash;
    const QString user = funcionario;
    CentralDb db = dbClientes();
    cash.own = openPayments(db.query(kClosingColumns + QStringLiteral("funcionario = ? ORDER BY data, idrecebimento"),
                                     {user}));
    // The "<>" keeps the employee's own rows out, so no payment appears in both lists.
    cash.others = openPayments(db.query(
        kClosingColumns + QStringLiteral("funcionario <> ? AND loja = ? ORDER BY data, idrecebimento"), {user, loja}));
    // Totalled from the listed rows themselves, so the totals are exactly what a closing closes.
    for (const OpenPayment& p : cash.own) {
        // operator[] inserts a zero entry the first time a type appears, so types without rows
        // have no entry.
        TypeTotal& t = cash.totals[p.tipo];
        t.total += p.valor;
        ++t.count;
    }
    return cash;
}

void closeServicePayments(const QList<qint64>& ids)
{
    // An empty list would produce "IN ()", which is not valid SQL.
    if (ids.isEmpty())
        return;
    QStringList marks;
    QVariantList params;
    for (qint64 id : ids) {
        // One placeholder for each id, in step with params: ids 5 and 9 give "IN (?,?)".
        marks << QStringLiteral("?");
        params << id;
    }
    CentralDb db = dbClientes();
    Transaction transaction(db);
    // The baixado = 0 condition passes over rows that were closed since the list was read.
    db.execute(QStringLiteral("UPDATE recebimentoAntigo SET baixado = 1 WHERE baixado = 0 AND idrecebimento IN (%1)")
                   .arg(marks.join(QLatin1Char(','))),
               params);
    transaction.commit();
}

} // namespace faunora
