#include "counter/PriceLookup.h"

#include "core/routines/LoyaltyFactors.h"
#include "core/routines/ProductPromotion.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kAgendaNova = QStringLiteral("AGENDA NOVA");

// One round trip serves the barcode product and its promotion of the day for the store (the first
// product row, with the one promotion every screen chooses for it). Both codes are numbers, so the
// choice walks the promotion's product index.
const QString kBarcodeSql = QStringLiteral(
    "SELECT p.codigo, p.descr, p.cod_alt, p.preco, p.CONFIG4, p.config3, pr.Tipo, pr.ARG1, pr.ARG2, pr.ARG3"
    " FROM produtos p"
    " LEFT JOIN promocoes pr ON pr.idPromocoes = %1"
    " WHERE p.cod_alt LIKE ? LIMIT 1").arg(chosenPromotionId(QStringLiteral("p.codigo")));

const QString kDescriptionSql = QStringLiteral(
    "SELECT codigo, cod_alt, descr, preco FROM produtos"
    " WHERE inativo = 0 AND unidade <> 'IN' AND descr LIKE ? ORDER BY descr LIMIT 1");

QVariant orEmpty(const QVariant& value) { return value.isNull() ? QVariant(QString()) : value; }

void clearSlots()
{
    for (int i = 0; i <= 10; ++i)
        Parametro[i] = QString();
}

// Fills slots 0 to 7 from the barcode product and its promotion; the product's loyalty keys (code,
// class, model) come back in `loyaltyKeys` for the loyalty routine.
bool findByBarcode(CentralDb& db, const QString& code, QVariantList* loyaltyKeys)
{
    QSqlQuery q = db.query(kBarcodeSql, chosenPromotionValues(Hoje(), lojaSelecionada) + QVariantList{likeEscape(code)});
    if (!q.next())
        return false;
    Parametro[0] = q.value(0);
    Parametro[1] = q.value(1);
    Parametro[2] = q.value(2);
    Parametro[3] = q.value(3).toDouble();
    if (!q.value(6).isNull()) {
        Parametro[4] = orEmpty(q.value(6));
        Parametro[5] = orEmpty(q.value(7));
        Parametro[6] = orEmpty(q.value(8));
        Parametro[7] = orEmpty(q.value(9));
    }
    *loyaltyKeys = {q.value(0), q.value(4), q.value(5)};
    return true;
}

// Slot 8: the loyalty price, when the product's class gives one. A class of one character or none has
// no loyalty price whatever the rules say, so the rules are not asked.
void fillLoyaltyPrice(const QVariantList& keys, const RegrasFidelidade* regras)
{
    const QString classe = keys.at(1).toString();
    double fator = 0;
    if (classe.size() > 1) {
        const QString codigo = keys.at(0).toString(), modelo = keys.at(2).toString();
        fator = fatorDaFidelidade(fidelidadeDaRegra(
            classe, regras ? regras->regraPara(codigo, modelo, classe) : regraDoProduto(numLoja, codigo, modelo, classe)));
    }
    Parametro[8] = fator != 0 ? QVariant(fator * Parametro[3].toDouble()) : QVariant(QString());
}

bool findByDescription(CentralDb& db, const QString& typed)
{
    QSqlQuery q = db.query(kDescriptionSql, {likeStartsWith(typed)});
    if (!q.next())
        return false;
    Parametro[10] = typed.trimmed();
    Parametro[0] = q.value(0);
    Parametro[1] = q.value(2);
    Parametro[2] = q.value(1);
    Parametro[3] = q.value(3).toDouble();
    return true;
}

} // namespace

PriceLookupOutcome ConsultaPrecoProduto(const QString& typed, const RegrasFidelidade* regras)
{
    if (typed.trimmed().isEmpty())
        return PriceLookupOutcome::Nothing;
    if (typed == kAgendaNova)
        return PriceLookupOutcome::AgendaNova;
    clearSlots();
    QVariantList loyaltyKeys;
    bool byBarcode = false;
    {
        CentralDb db = dbProdutos();
        byBarcode = findByBarcode(db, typed.trimmed(), &loyaltyKeys);
        if (!byBarcode)
            findByDescription(db, typed);
    }
    // After the search's own session: the loyalty routine takes the same pooled connection.
    if (byBarcode)
        fillLoyaltyPrice(loyaltyKeys, regras);
    return Parametro[0].toString().isEmpty() ? PriceLookupOutcome::NotFound : PriceLookupOutcome::Found;
}

} // namespace faunora
