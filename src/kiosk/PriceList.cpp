/*
 * Answers a description search with rows of text ready for display. The product's code, model and
 * class pick a loyalty rule, the rule yields a factor, and the factor times the price becomes the
 * loyalty price.
 */
#include "kiosk/PriceList.h"

#include "core/ProcessContext.h"
#include "core/routines/LoyaltyFactors.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kList = QStringLiteral(
    "SELECT codigo, cod_alt, descr, preco, config3, config4 FROM produtos"
    " WHERE INATIVO = 0 AND UNIDADE <> 'IN' AND descr LIKE ? ORDER BY descr");

QString amount(double value) { return Format(value, QStringLiteral("0.00")); }

} // namespace

QList<QStringList> listaDescricao(const QString& typed)
{
    // The store's loyalty rules are read once for the whole list, not once a row.
    const RegrasFidelidade regras = RegrasFidelidade::daLoja(numLoja);
    QList<QStringList> rows;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kList, {likeStartsWith(typed)});
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        const QString modelo = q.value(4).toString();
        const QString classe = q.value(5).toString();
        const double preco = q.value(3).toDouble();
        const double fator = fatorDaFidelidade(fidelidadeDaRegra(classe, regras.regraPara(codigo, modelo, classe)));
        // A factor of 0 means no loyalty price and leaves the last column empty; 0.9 on a price of
        // 10 gives 9 with two decimals. The values follow the order of PriceListColumn, not that
        // of the SELECT.
        rows << QStringList{q.value(1).toString(), q.value(2).toString(), amount(preco), modelo, codigo,
                            fator != 0 ? amount(fator * preco) : QString()};
    }
    return rows;
}

} // namespace faunora
