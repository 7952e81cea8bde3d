/*
 * Reads the active grooming prices with their breed and service names, and turns a price into
 * display text. The inner joins leave out a price whose breed or service row does not exist.
 */
#include "packages/GroomingPrices.h"
#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QList<PrecoDeTosa> precosDeTosa(const QString& trechoRaca)
{
    QString sql = QStringLiteral("SELECT r.tipo, r.raca, s.servico, p.PRECO, p.preco_promo "
                                 "FROM tabelaPreco p JOIN pet_racas r ON r.idraca = p.idraca "
                                 "JOIN servicosDisponiveis s ON s.idServico = p.idservico WHERE p.ativo = 1");
    QVariantList valores;
    // The filter has to be added before ORDER BY, and its text is bound as a parameter and not
    // pasted into the SQL.
    if (!trechoRaca.isEmpty()) {
        sql += QStringLiteral(" AND r.raca LIKE ?");
        valores << likeContains(trechoRaca.toUpper());
    }
    sql += QStringLiteral(" ORDER BY r.tipo, r.raca, s.servico");
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(sql, valores);
    QList<PrecoDeTosa> precos;
    while (q.next())
        precos << PrecoDeTosa{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3),
                              q.value(4)};
    return precos;
}

QString textoDoPreco(const QVariant& preco)
{
    // A missing price stays blank, so it can be told apart from a price of zero, which is
    // formatted.
    if (preco.isNull() || !preco.isValid())
        return QString();
    return Format(preco.toDouble(), QStringLiteral("0.00"));
}

} // namespace faunora
