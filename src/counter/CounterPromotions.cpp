#include "counter/CounterPromotions.h"

#include "core/ProcessContext.h"
#include "counter/PriceLookup.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal FROM promocoes"
    " WHERE Exibe = 1 AND ");
const QString kStoreAndOrder = QStringLiteral(" AND loja LIKE ? ORDER BY DescricaoProduto ASC");

struct TypeText {
    const char* tipo;
    const char* text;
};

const TypeText kTypeTexts[] = {
    {"PAGLEV", "PAGUE X LEVE Y"},
    {"BRINDE", "BRINDE"},
    {"PARTIR_P", "A PARTIR DE X un, PAGUE Y REAIS"},
    {"PARTIR_D", "A PARTIR DE X un, TENHA Y% DE DESCONTO"},
    {"OUTRA_D", "X% DESCONTO NA Y unidade"},
    {"OUTRA_P", "COMPRANDO X un, PAGUE $Y NA Z unidade"},
    {"DE_POR", "DE X POR Y"},
    {"FIDELIDADE", "PREÇO EXCLUSIVO FIDELIDADE"},
};

const PromotionListLook kLooks[3] = {
    {"Flex1", "Label14", "Promoções Vigentes", 0, 0, 255},
    {"Flex2", "Label15", "Ativas Hoje", 0, 255, 0},
    {"Flex3", "Label16", "Encerram Hoje", 255, 0, 0},
};

QString dateText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QDate date = value.toDate();
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : value.toString();
}

QString cell(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The date test of a list: list 1 in force today; lists 2 and 3 first or last day today (or Sunday,
// on a Monday).
QString dateCondition(PromotionList list, bool monday, QVariantList& params, const QString& today,
                      const QString& yesterday)
{
    if (list == PromotionList::InForce) {
        params << today << today;
        return QStringLiteral("DataInicio <= ? AND DataFinal >= ?");
    }
    const QString column = list == PromotionList::Starting ? QStringLiteral("DataInicio") : QStringLiteral("DataFinal");
    if (!monday) {
        params << today;
        return column + QStringLiteral(" = ?");
    }
    params << today << yesterday;
    return QStringLiteral("(%1 = ? OR %1 = ?)").arg(column);
}

PromotionRows loadList(CentralDb& db, PromotionList list, const QDate& today, const QString& storePattern)
{
    QVariantList params;
    const bool monday = today.dayOfWeek() == Qt::Monday;
    const QString where = dateCondition(list, monday, params, today.toString(QStringLiteral("yyyy-MM-dd")),
                                        today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
    params << storePattern;
    QSqlQuery q = db.query(kSelect + where + kStoreAndOrder, params);
    PromotionRows rows;
    while (q.next()) {
        rows << QStringList{cell(q.value(0)), cell(q.value(1)), promotionTypeText(cell(q.value(2)), list),
                            cell(q.value(3)), cell(q.value(4)), cell(q.value(5)),
                            dateText(q.value(6)), dateText(q.value(7))};
    }
    return rows;
}

} // namespace

const std::array<PromotionColumn, 8> kPromotionColumns = {{
    {"COD", 700}, {"DESCRICAO", 4000}, {"TIPO", 3100}, {"'X'", 800},
    {"'Y'", 800}, {"'Z'", 1300}, {"Inicio", 1000}, {"Final", 1000},
}};

QString promotionTypeText(const QString& tipo, PromotionList list)
{
    if (tipo == QLatin1String("OUTRA_D") && list != PromotionList::InForce)
        return QStringLiteral("A CADA X un, Y% DESCONTO NA Z unidade");
    for (const TypeText& t : kTypeTexts) {
        if (tipo == QLatin1String(t.tipo))
            return QString::fromUtf8(t.text);
    }
    return QString();
}

const PromotionListLook& promotionListLook(PromotionList list) { return kLooks[int(list)]; }

std::array<PromotionRows, 3> loadPromotionLists(const QDate& today, int store)
{
    // The store's two-digit number anywhere in the promotion's store list.
    const QString storePattern = QStringLiteral("%") + promotionStoreCode(store) + u'%';
    CentralDb db = dbProdutos();
    std::array<PromotionRows, 3> lists;
    for (int i = 0; i < 3; ++i)
        lists[i] = loadList(db, PromotionList(i), today, storePattern);
    return lists;
}

} // namespace faunora
