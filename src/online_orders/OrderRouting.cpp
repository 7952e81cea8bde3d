#include "online_orders/OrderRouting.h"

#include "core/messaging/Geocoding.h"
#include "platform/SqlSession.h"

#include <QSqlQuery>
#include <limits>

namespace faunora {

QList<LojaEcommerce> lojasEcommerce(SqlSession& db)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT idServico, NomeLive, Latitude, Longitude, RaioEcommerce"
                                          " FROM relacaoLojaServico WHERE RaioEcommerce > 0 ORDER BY idServico"));
    QList<LojaEcommerce> lojas;
    while (q.next())
        lojas << LojaEcommerce{q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3),
                               q.value(4).toDouble()};
    return lojas;
}

LojaResponsavel escolheLoja(const QList<LojaEcommerce>& lojas, const QString& latitude, const QString& longitude)
{
    LojaResponsavel escolha;
    double melhor = std::numeric_limits<double>::infinity();
    for (const LojaEcommerce& loja : lojas) {
        const double distancia = CalculaDistancia(loja.latitude, loja.longitude, latitude, longitude);
        if (distancia < melhor && distancia < loja.raio) {
            melhor = distancia;
            escolha = {loja.idServico, loja.nomeLive};
        }
    }
    return escolha;
}

LojaResponsavel DefineLojaResponsavel(SqlSession& db, const QString& codigo, const QString& latitude,
                                      const QString& longitude, const QList<LojaEcommerce>& lojas)
{
    const LojaResponsavel escolha = escolheLoja(lojas, latitude, longitude);
    db.execute(QStringLiteral("UPDATE eCommercePedido SET CodigoLojaResponsavel = ?, LojaResponsavel = ?"
                              " WHERE codigo = ?"),
               {escolha.codigo, escolha.nome, codigo});
    return escolha;
}

} // namespace faunora
