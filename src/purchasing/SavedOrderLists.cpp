/*
 * Reads saved orders from TelaPedido as rows of text, either a model's latest or those awaiting
 * approval, and words the notice for an order's status. Both lists build their SQL in pieces,
 * adding each value as its placeholder is added. The rows are copied out before the local
 * connection goes away.
 */
#include "purchasing/SavedOrderLists.h"

#include "core/ProcessContext.h"

#include <QSqlQuery>

namespace faunora {

namespace {

QList<QStringList> rowsOf(QSqlQuery q)
{
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        // Both statements select five columns; the last is ChaveURL in one and Modelo in the
        // other.
        for (int c = 0; c < 5; ++c)
            row << q.value(c).toString();
        rows << row;
    }
    return rows;
}

} // namespace

QList<QStringList> lastOrders(const QString& modelo, const ManagerStore& loja)
{
    QString sql = QStringLiteral("SELECT idTelaPedido, TempoProjetado, Loja, status, ChaveURL FROM TelaPedido WHERE Modelo = ?");
    QVariantList params{modelo};
    // The centre sees the orders of every store.
    if (!loja.isCD()) {
        sql += QStringLiteral(" AND Loja LIKE ?");
        params << likeContains(loja.nome);
    }
    // The grouping folds an order's rows into one, so the limit counts orders.
    sql += QStringLiteral(" GROUP BY idTelaPedido, TempoProjetado, Loja, ChaveURL ORDER BY idTelaPedido DESC LIMIT 50");
    CentralDb db = dbProdutos();
    return rowsOf(db.query(sql, params));
}

QList<QStringList> pendingApprovals(const ManagerStore& loja, bool porData)
{
    // A store that is not reviewing gets an empty list without a query.
    if (!loja.reviewing())
        return {};
    QString sql = QStringLiteral("SELECT idTelaPedido, TempoProjetado, Loja, status, Modelo FROM TelaPedido WHERE status = 'APROVAR'");
    QVariantList params;
    if (loja.isCD()) {
        sql += QStringLiteral(" AND Loja NOT IN (SELECT nomeLive FROM nomeLoja WHERE preInaugura > 0)");
    } else {
        sql += QStringLiteral(" AND Loja = ?");
        params << loja.nome;
    }
    sql += QStringLiteral(" GROUP BY idTelaPedido, Modelo, TempoProjetado, Loja ORDER BY ");
    // By date means by descending key, not by TempoProjetado.
    sql += porData ? QStringLiteral("idTelaPedido DESC") : loja.isCD() ? QStringLiteral("Modelo, Loja ASC") : QStringLiteral("Modelo, Loja DESC");
    CentralDb db = dbProdutos();
    return rowsOf(db.query(sql, params));
}

QString savedOrderNotice(const QString& status, const QString& chave)
{
    static const struct {
        const char* status;
        const char* primeira;
        const char* segunda;
    } avisos[] = {
        {"ENVIADO", "VISUALIZAÇÃO-BLOQUEADO P/ EDIÇÃO", "DATA DO PEDIDO: "},
        {"RASCUNHO", "RASCUNHO-AGUARDANDO CONCLUSÃO", "DATA DO RASCUNHO: "},
        {"APROVAR", "AGUARDANDO APROVAÇÃO", "DATA DO PEDIDO: "},
        {"CANCELADO", "PEDIDO CANCELADO - NÃO É POSSIVEL EDITAR", "DATA DO PEDIDO: "},
    };
    for (const auto& a : avisos)
        if (status == QLatin1String(a.status))
            return QString::fromUtf8(a.primeira) + QStringLiteral("\r\n") + QString::fromUtf8(a.segunda) + QStringLiteral("\r\n") + chave;
    // A status outside the table, or in other letter case, gives an empty notice.
    return QString();
}

} // namespace faunora
