#pragma once
// The counter's check of a promotional coupon code: used, expired or ready, with its value, type and
// validity. Reads only; marks nothing.
#include <QDate>
#include <QString>

namespace faunora {

struct CouponCheckResult {
    bool found = false;
    QString status;   // "CUPOM JÁ FOI UTILIZADO", "CUPOM VENCIDO - SEM VALOR", "CUPOM LIBERADO - PRONTO PARA USO"
    QString message;  // the whole text of the box
};

// Looks the code up in cupons (faunoradb4) as typed. A code that is not there (an empty one too)
// comes back with found false and the message saying so.
CouponCheckResult checkCoupon(const QString& code, const QDate& today);

// Status of a coupon row: `validade` is the date text as stored ("yyyy-MM-dd", "0000-00-00" or null).
// A zero date counts as expired, as at redemption.
QString couponStatus(bool utilizado, const QVariant& validade, const QDate& today);

// Enter in the coupon box: the check and its box ("Status Cupom").
void ConsultaCupom(const QString& code);

} // namespace faunora
