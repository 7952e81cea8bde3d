/*
 * Reads the central table relacaoLojaServico in two ways: the whole list of stores by name, and
 * one store's number from its name. Both queries carry the same conditions on Tosa and Ativo and
 * must change together.
 */
#include "grooming/GroomingStores.h"
#include "core/ProcessContext.h"

#include <QSqlQuery>

namespace faunora {

void listaLojasDeTosa(const std::function<void(const LojaDeTosa&)>& recebe)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT Tosa, NomeLoja FROM relacaoLojaServico WHERE Tosa >= 0 AND Ativo >= 1 "
                                          "ORDER BY NomeLoja"));
    while (q.next())
        recebe(LojaDeTosa{q.value(0).toInt(), q.value(1).toString()});
}

std::optional<int> tosaDaLoja(const QString& nomeLoja)
{
    CentralDb db = dbClientes();
    const QVariant tosa = db.scalar(QStringLiteral("SELECT Tosa FROM relacaoLojaServico WHERE NomeLoja = ? AND Tosa >= 0 "
                                                   "AND Ativo >= 1"),
                                    {nomeLoja});
    // 0 is a valid grooming number, so absence needs nullopt.
    if (!tosa.isValid() || tosa.isNull())
        return std::nullopt;
    return tosa.toInt();
}

} // namespace faunora
