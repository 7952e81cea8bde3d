#include "counter/PriceLookup.h"

#include "core/LoyaltyFactors.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kAgendaNova = QStringLiteral("AGENDA NOVA");

// One round trip serves the barcode product, its promotion of the day for the store and the loyalty
// rule that BuscaFidelidade would pick (same keys, same order), so the clerk waits for one query.
// The promotion's product code is text: compared as text it keeps the index.
const QString kBarcodeSql = QStringLiteral(
    "SELECT p.codigo, p.descr, p.cod_alt, p.preco, p.CONFIG4, pr.Tipo, pr.ARG1, pr.ARG2, pr.ARG3,"
    " f.fatorDesconto, f.FORCA_FATOR, f.idtabelaFidelidade"
    " FROM produtos p"
    " LEFT JOIN promocoes pr ON pr.idPromocoes = ("
    "   SELECT x.idPromocoes FROM promocoes x WHERE x.CodigoProduto = CAST(p.codigo AS CHAR)"
    "   AND x.DataInicio <= ? AND x.DataFinal >= ? AND x.loja LIKE ? LIMIT 1)"
    " LEFT JOIN tabelaFidelidade f ON f.idtabelaFidelidade = ("
    "   SELECT t.idtabelaFidelidade FROM tabelaFidelidade t"
    "   WHERE t.classificador IN (CAST(p.codigo AS CHAR), p.config3, REPLACE(p.CONFIG4, '-', ''),"
    "     IF(CHAR_LENGTH(p.CONFIG4) > 5, LEFT(p.CONFIG4, CHAR_LENGTH(p.CONFIG4) - 5), '0'))"
    "   AND (t.numLoja = ? OR t.numLoja = 99) ORDER BY t.fatorDesconto DESC LIMIT 1)"
    " WHERE p.cod_alt LIKE ? LIMIT 1");

const QString kDescriptionSql = QStringLiteral(
    "SELECT codigo, cod_alt, descr, preco FROM produtos"
    " WHERE inativo = 0 AND unidade <> 'IN' AND descr LIKE ? ORDER BY descr LIMIT 1");

// The loyalty factor as BuscaFidelidade gives it to the counter (its text read back through the first
// ten characters), from the rule the query found: 0 means no loyalty price.
double loyaltyFactor(const QString& classe, const QSqlQuery& row)
{
    if (classe.size() <= 1)
        return 0;
    double fator = FatorFidelidade(classe);
    const bool hasRule = !row.value(11).isNull();
    if (hasRule && !row.value(10).isNull() && row.value(10).toInt() == 1)
        fator = row.value(9).toDouble() + 0.002;
    return fatorDaFidelidade(CStr(fator) + QString(34, u' '));
}

QVariant orEmpty(const QVariant& value) { return value.isNull() ? QVariant(QString()) : value; }

void clearSlots()
{
    for (int i = 0; i <= 10; ++i)
        Parametro[i] = QString();
}

bool findByBarcode(CentralDb& db, const QString& code)
{
    const QString today = Hoje().toString(QStringLiteral("yyyy-MM-dd"));
    QSqlQuery q = db.query(kBarcodeSql, {today, today, QStringLiteral("%") + promotionStoreCode(lojaSelecionada) + u'%',
                                         int(numLoja), likeEscape(code)});
    if (!q.next())
        return false;
    Parametro[0] = q.value(0);
    Parametro[1] = q.value(1);
    Parametro[2] = q.value(2);
    Parametro[3] = q.value(3).toDouble();
    const QString classe = q.value(4).toString();
    const double fator = classe.isEmpty() ? 0 : loyaltyFactor(classe, q);
    Parametro[8] = fator != 0 ? QVariant(fator * q.value(3).toDouble()) : QVariant(QString());
    if (!q.value(5).isNull()) {
        Parametro[4] = orEmpty(q.value(5));
        Parametro[5] = orEmpty(q.value(6));
        Parametro[6] = orEmpty(q.value(7));
        Parametro[7] = orEmpty(q.value(8));
    }
    return true;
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

QString promotionStoreCode(int store) { return Format(store, QStringLiteral("00")); }

PriceLookupOutcome ConsultaPrecoProduto(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return PriceLookupOutcome::Nothing;
    if (typed == kAgendaNova)
        return PriceLookupOutcome::AgendaNova;
    clearSlots();
    CentralDb db = dbProdutos();
    if (!findByBarcode(db, typed.trimmed()))
        findByDescription(db, typed);
    return Parametro[0].toString().isEmpty() ? PriceLookupOutcome::NotFound : PriceLookupOutcome::Found;
}

} // namespace faunora
