/*
 * Finds one product for a typed text and passes it on through the shared Parametro slots. An exact
 * code is tried first, then the beginning of a description, and a hit is completed with the day's
 * promotion. The slots are emptied before each search, so one that stays empty means that the step
 * which fills it did not apply; a later look-up overwrites them all.
 */
#include "kiosk/KioskPriceLookup.h"

#include "core/ProcessContext.h"
#include "core/routines/LoyaltyFactors.h"
#include "core/routines/ProductPromotion.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <limits>
#include <QSqlQuery>

namespace faunora {

namespace {

const QString kByBarcode =
    QStringLiteral("SELECT codigo, descr, cod_alt, preco, CONFIG4 FROM produtos WHERE cod_alt = ? LIMIT 1");
const QString kByBarcodeOrCode = QStringLiteral(
    "SELECT codigo, descr, cod_alt, preco, CONFIG4 FROM produtos WHERE cod_alt = ? OR codigo = ? LIMIT 1");
// Of several matches the first by description wins. CONFIG4 is not selected, so no loyalty price
// is worked out on this route.
const QString kByDescription = QStringLiteral(
    "SELECT codigo, descr, cod_alt, preco FROM produtos WHERE INATIVO = 0 AND descr LIKE ? ORDER BY descr LIMIT 1");

QVariant textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// An ERP code as the server writes it: digits only, no leading zero, within the column's range.
bool isErpCode(const QString& text, qint64* code)
{
    // At most ten digits fit a qint64 without overflow; the range check below then turns away
    // 2147483648, one past the limit. "007" and a 13-digit barcode fail the pattern.
    static const QRegularExpression digits(QStringLiteral("^(0|[1-9][0-9]{0,9})$"));
    bool ok = false;
    *code = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    return ok && *code <= std::numeric_limits<qint32>::max();
}

// Needs q on a row, with the same first four columns in all three statements. A null price becomes
// 0.
void takeProduct(const QSqlQuery& q)
{
    Parametro[0] = q.value(0);
    Parametro[1] = textOf(q.value(1));
    Parametro[2] = textOf(q.value(2));
    Parametro[3] = q.value(3).toDouble();
}

bool findByCode(CentralDb& db, const QString& code, LookupSource source)
{
    qint64 erpCode = 0;
    QSqlQuery q = source == LookupSource::PriceCheck && isErpCode(code, &erpCode)
                      ? db.query(kByBarcodeOrCode, {code, erpCode})
                      : db.query(kByBarcode, {code});
    if (!q.next())
        return false;
    takeProduct(q);
    // A product without a loyalty class has no loyalty price.
    const double fator = q.value(4).isNull() ? 1.0 : FatorFidelidade(q.value(4).toString());
    // Slot 8 is filled only when the factor changes the price: 20.00 with a factor of 0.9 gives
    // 18.00. Otherwise it stays empty.
    if (fator != 1.0)
        Parametro[8] = Parametro[3].toDouble() * fator;
    return true;
}

bool findByDescription(CentralDb& db, const QString& typed)
{
    QSqlQuery q = db.query(kByDescription, {likeStartsWith(typed)});
    if (!q.next())
        return false;
    takeProduct(q);
    // Slot 10 is set on this route only, so it also tells that the product was found by
    // description.
    Parametro[10] = typed.trimmed();
    return true;
}

} // namespace

bool promocaoDoDia(const QVariant& codigo)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(chosenPromotionStatement(QStringLiteral("Tipo, ARG1, ARG2, ARG3")),
                           chosenPromotionStatementValues(codigo.toString(), Hoje(), lojaSelecionada));
    if (!q.next())
        return false;
    // The order of the selected columns decides the slots: Tipo goes to 4 and ARG1 to ARG3 go to 5
    // to 7.
    for (int i = 0; i < 4; ++i)
        Parametro[4 + i] = textOf(q.value(i));
    return true;
}

bool ConsultaPrecoTotem(const QString& typed, LookupSource source)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return false;
    for (int i = 0; i <= 10; ++i)
        Parametro[i] = QString();
    {
        CentralDb db = dbProdutos();
        // The description is searched only when no code matched; if both fail, the slots stay
        // empty.
        if (!findByCode(db, code, source) && !findByDescription(db, typed))
            return false;
    }
    // The result is ignored because a product without a promotion still counts as found.
    promocaoDoDia(Parametro[0]);
    return true;
}

void lookUpAndShow(QLineEdit* box, LookupSource source, QWidget* owner)
{
    const QString typed = box->text();
    if (typed.trimmed().isEmpty())
        return;
    const bool found = ConsultaPrecoTotem(typed, source);
    // Emptied whether or not a product was found, and before the display opens, so the box is
    // ready for the next scan.
    box->clear();
    if (found)
        openScreenModal(QStringLiteral("TOTEM_PRECO"), owner);
}

} // namespace faunora
