/*
 * Reads one coupon row, derives its status and composes the text shown to the counter. checkCoupon
 * does this without any window and takes the day as an argument, while ConsultaCupom supplies
 * today's date and puts the result in a box. The validity travels as text throughout, because the
 * status compares it as text and the display has to cope with values that are not real dates.
 */
#include "counter/CouponCheck.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kTitle = QStringLiteral("Status Cupom");
const QString kNotFound = QStringLiteral("CUPOM NÃO ENCONTRADO");
const QString kCrLf = QStringLiteral("\r\n");

// Dates as the regional settings write them; a zero date as the server gives it.
QString validadeText(const QVariant& validade)
{
    if (validade.isNull())
        return QString();
    // "2024-03-05" is shown as 05/03/2024, while "0000-00-00" does not parse as a date and is
    // shown as stored.
    const QDate date = QDate::fromString(validade.toString(), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : validade.toString();
}

QString valorText(const QVariant& valor) { return valor.isNull() ? QString() : CStr(valor.toDouble()); }

} // namespace

QString couponStatus(bool utilizado, const QVariant& validade, const QDate& today)
{
    // Use is tested before expiry, so a used coupon that is also past its date reports as used.
    if (utilizado)
        return QStringLiteral("CUPOM JÁ FOI UTILIZADO");
    // ISO texts compare as dates; "0000-00-00" and other zero dates sort before any real day.
    if (!validade.isNull() && validade.toString() < today.toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("CUPOM VENCIDO - SEM VALOR");
    // Also reached with a null validity, and on the last day itself: the comparison above is
    // strict, so a coupon valid until today is still ready.
    return QStringLiteral("CUPOM LIBERADO - PRONTO PARA USO");
}

CouponCheckResult checkCoupon(const QString& code, const QDate& today)
{
    CouponCheckResult result;
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT utilizado, CAST(Validade AS CHAR), VALOR, TIPO FROM cupons"
                                          " WHERE cupom = ? LIMIT 1"),
                           {code});
    if (!q.next()) {
        result.message = kNotFound;
        return result;
    }
    result.found = true;
    result.status = couponStatus(q.value(0).toInt() == 1, q.value(1), today);
    result.message = QStringLiteral("Status do Cupom") + kCrLf + result.status + kCrLf + QStringLiteral("VALOR: ")
                     + valorText(q.value(2)) + kCrLf + QStringLiteral("TIPO: ") + q.value(3).toString() + kCrLf
                     + QStringLiteral("VALIDADE: ") + validadeText(q.value(1));
    return result;
}

void ConsultaCupom(const QString& code)
{
    const CouponCheckResult result = checkCoupon(code, Hoje());
    MsgBox(result.message, result.found ? vbInformation : vbExclamation, kTitle);
}

} // namespace faunora
