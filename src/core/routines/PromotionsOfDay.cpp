/*
 * Reads three lists of promotions for a store and a day with one SELECT whose date condition
 * changes, and turns each row into display texts. Values are bound by position: the store pattern
 * first, then the dates that dateCondition appends. The tables of types near the top drive the
 * wording and decide which arguments are shown as prices. The store pattern built here is also
 * what the single-promotion look-up binds.
 */
#include "core/routines/PromotionsOfDay.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// Column order matters: loadList reads the first nine by position and Cartaz as number 9. The text
// ends in AND, so a date condition has to follow.
const QString kSelect = QStringLiteral(
    "SELECT idpromocoes, CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Cartaz"
    " FROM promocoes WHERE Exibe = 1 AND loja LIKE ? AND ");

struct TypeDescription {
    const char* tipo;
    const char* text;
};

const TypeDescription kTypeDescriptions[] = {
    {"PAGLEV", "PAGUE X LEVE Y"},
    {"PARTIR_P", "A PARTIR DE X un, PAGUE Y REAIS"},
    {"PARTIR_D", "A PARTIR DE X un, TENHA Y% DE DESCONTO"},
    {"OUTRA_D", "X% DESCONTO NA Y unidade"},
    {"OUTRA_P", "COMPRANDO X un, PAGUE $Y NA Z unidade"},
    {"DE_POR", "DE X POR Y"},
    {"BRINDE", "BRINDE"},
    {"FIDELIDADE", "PREÇO EXCLUSIVO FIDELIDADE"},
};

// The arguments of each type that are prices; every other argument of every type is none.
const struct {
    const char* tipo;
    bool prices[3];
} kPriceArguments[] = {
    {"PARTIR_P", {false, true, false}}, {"F_PARTIR_P", {false, true, false}}, {"OUTRA_P", {true, false, false}},
    {"DE_POR", {true, true, false}},    {"FIDELIDADE", {true, true, false}},
};

// The date test of a list; the two days of a Monday form one condition.
QString dateCondition(PromotionList list, const QDate& today, QVariantList& params)
{
    // A promotion that starts and ends today meets all three conditions, so it appears in every
    // list.
    if (list == PromotionList::InForce) {
        params << today << today;
        return QStringLiteral("DataInicio <= ? AND DataFinal >= ?");
    }
    const QString column = list == PromotionList::Starting ? QStringLiteral("DataInicio") : QStringLiteral("DataFinal");
    if (today.dayOfWeek() != Qt::Monday) {
        params << today;
        return column + QStringLiteral(" = ?");
    }
    params << today << today.addDays(-1);
    // The parentheses are essential: AND binds tighter than OR, so without them the second day
    // would bring in hidden promotions and those of other stores.
    return QStringLiteral("(%1 = ? OR %1 = ?)").arg(column);
}

PromotionsOfDay loadList(CentralDb& db, PromotionList list, const QDate& today, const QString& storePattern)
{
    QVariantList params{storePattern};
    const QString where = dateCondition(list, today, params);
    QSqlQuery q = db.query(kSelect + where + QStringLiteral(" ORDER BY DescricaoProduto ASC"), params);
    PromotionsOfDay rows;
    while (q.next()) {
        PromotionOfDay p;
        // Same order as the columns of kSelect; a column added to one must be added to the other
        // at the same place.
        QString* cells[] = {&p.id, &p.codigo, &p.descricao, &p.tipo, &p.arg1, &p.arg2, &p.arg3, &p.inicio, &p.final};
        for (int c = 0; c < int(std::size(cells)); ++c)
            *cells[c] = promotionCellText(q.value(c));
        QString* args[] = {&p.arg1, &p.arg2, &p.arg3};
        // Runs after the loop above because it needs the row's type, which decides whether an
        // argument is a price.
        for (int a = 0; a < 3; ++a)
            *args[a] = shownPromotionArgument(p.tipo, a, *args[a]);
        p.cartaz = q.value(9).isNull() || q.value(9).toInt() != 0;
        rows << p;
    }
    return rows;
}

} // namespace

std::array<PromotionsOfDay, 3> loadPromotionsOfDay(const QDate& today, int store)
{
    const QString storePattern = promotionStorePattern(store);
    CentralDb db = dbProdutos();
    std::array<PromotionsOfDay, 3> lists;
    // The index doubles as the enum value, so lists[1] holds the starting promotions; the enum's
    // numbers must stay 0 to 2.
    for (int i = 0; i < 3; ++i)
        lists[i] = loadList(db, PromotionList(i), today, storePattern);
    return lists;
}

QString promotionStoreCode(int store) { return Format(store, QStringLiteral("00")); }

// Store 5 gives "%05%", which finds the code anywhere in the list; without the leading zero, "%5%"
// would also match store 15.
QString promotionStorePattern(int store) { return QStringLiteral("%") + promotionStoreCode(store) + u'%'; }

QString promotionTypeDescription(const QString& tipo)
{
    for (const TypeDescription& t : kTypeDescriptions) {
        // Types compare exactly, case included; the text is read as UTF-8 because of letters such
        // as the Ç of PREÇO.
        if (tipo == QLatin1String(t.tipo))
            return QString::fromUtf8(t.text);
    }
    return QString();
}

bool promotionArgumentIsPrice(const QString& tipo, int index)
{
    for (const auto& t : kPriceArguments) {
        // The first row of the type decides, and an index outside 0 to 2 answers false instead of
        // reading past the array.
        if (tipo == QLatin1String(t.tipo))
            return index >= 0 && index < 3 && t.prices[index];
    }
    return false;
}

QString shownPromotionArgument(const QString& tipo, int index, const QString& stored)
{
    // For PARTIR_P, index 0 (the units) comes back as stored and index 1 goes through shownPrice.
    return promotionArgumentIsPrice(tipo, index) ? shownPrice(stored) : stored;
}

QString promotionCellText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    // Only a pure date gets this format; any other type, a date with a time included, takes Qt's
    // own text.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

} // namespace faunora
