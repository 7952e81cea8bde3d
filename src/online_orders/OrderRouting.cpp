/*
 * Chooses the store that delivers an order. The stores with a positive radius are read into a
 * list, which is then compared with each address without further queries.
 */
#include "online_orders/OrderRouting.h"

#include "core/messaging/Geocoding.h"
#include "platform/SqlSession.h"

#include <QSqlQuery>
#include <limits>

namespace faunora {

QList<LojaEcommerce> lojasEcommerce(SqlSession& db)
{
    // The order matters: a later store at an equal distance does not replace an earlier one.
    QSqlQuery q = db.query(QStringLiteral("SELECT idServico, NomeLive, Latitude, Longitude, RaioEcommerce"
                                          " FROM relacaoLojaServico WHERE RaioEcommerce > 0 ORDER BY idServico"));
    QList<LojaEcommerce> lojas;
    while (q.next())
        lojas << LojaEcommerce{q.value(0).toString(), q.value(1).toString(), readDegrees(q.value(2)),
                               readDegrees(q.value(3)), q.value(4).toDouble()};
    return lojas;
}

LojaResponsavel DefineLojaResponsavel(const QList<LojaEcommerce>& lojas, const QString& latitude,
                                      const QString& longitude)
{
    LojaResponsavel escolha;
    double melhor = std::numeric_limits<double>::infinity();
    const std::optional<double> lat = readDegrees(latitude), lon = readDegrees(longitude);
    for (const LojaEcommerce& loja : lojas) {
        const double distancia = distanciaKm(loja.latitude, loja.longitude, lat, lon);
        // Both tests are needed: a store 3 km away with a radius of 2 loses to one 5 km away with
        // a radius of 10. When none passes, escolha keeps its default, store 17.
        if (distancia < melhor && distancia < loja.raio) {
            melhor = distancia;
            escolha = {loja.idServico, loja.nomeLive};
        }
    }
    return escolha;
}

} // namespace faunora
