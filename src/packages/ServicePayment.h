#pragma once
// The logic of the service payment dialog: amounts in whole cents, the change and the total, the
// service coupon, the payment rows and their central write (kept in contingency when the central
// database does not take it).
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace faunora {

using Cents = qint64;

// A payment box's text as a number of 0 or more, read as every typed amount is (readNumberBR:
// "1.234,5", "12.5" is twelve and a half), in cents; nothing for a text that is no number or is negative.
std::optional<Cents> parseAmount(const QString& text);
// "1234,50": two decimals, no thousands points.
QString formatAmount(Cents amount);

struct PaymentAmounts {
    Cents due = 0;
    Cents credit = 0;
    Cents debit = 0;
    Cents cash = 0;
    Cents cheque = 0;
    Cents voucher = 0;
};

struct PaymentTotals {
    Cents total = 0;
    Cents change = 0;
    // The change fell below zero and became 0, which the box shows as "0".
    bool changeShownWhole = false;
};

// Change comes out of cash only and never exceeds it: an overpayment by card or coupon stays in the
// total.
PaymentTotals RecalculaTotal(const PaymentAmounts& amounts);

// A service coupon as the payment dialog reads it.
struct ServiceCoupon {
    QString code;  // as stored: the claim and the write-off name this
    QString texto;
    double valor = 0;
};

enum class CouponVerdict { Accepted, Unknown, Expired, Used, NotForServices };

struct CouponLookup {
    CouponVerdict verdict = CouponVerdict::Unknown;
    ServiceCoupon coupon;
};

// Looks the typed code up in cupons and says whether a service payment may take it on `today`.
CouponLookup lookUpServiceCoupon(const QString& typed, const QDate& today);

// A coupon of 1 or more is that amount; below 1 it is that fraction of the amount due.
Cents voucherAmount(double valor, Cents due);

// `Unreachable`: the server surely did not mark it (no connection, refused before it ran);
// `Unconfirmed`: the mark was sent and its answer never came, so the coupon may be used by it.
enum class CouponClaim { Claimed, AlreadyUsed, Expired, Unreachable, Unconfirmed };

// Marks the coupon used for this payment in one statement that only an unused coupon still valid
// `today` passes, so of two counters confirming one coupon exactly one gets it, and a coupon that
// expired between its typing and the confirmation is not taken. The mark carries `paymentKey`, made
// before the first try: the same payment claiming again finds its own mark (Claimed), so a claim
// whose answer was lost is never taken for another counter's use.
CouponClaim claimServiceCoupon(const QString& storedCode, const QString& cpf, int loja, const QDate& today,
                               const QString& paymentKey = QString());
// Undoes the payment's own mark of the coupon (a payment cancelled after a claim whose answer was
// lost); a coupon another payment used is left as it is.
void releaseServiceCoupon(const QString& storedCode, const QString& paymentKey);

// One row of recebimentoAntigo.
struct PaymentRow {
    int loja = 0;
    QString funcionario;
    Cents valor = 0;
    QString tipo;
    QString obs;
    QString codigoFinal;
    QString autorizacao = QStringLiteral(" ");
    QString tipoServico;
    // Made before the row's first try (the payment's key and the row's type): the row is written
    // once under it, whether by a second write or by the replay of its contingency copy.
    QString chave;
};

// The rows of one payment, in the order they are written: credit, debit, cheque, cash (less the
// change), coupon; each type only with an amount above 0, cash whenever cash was handed over.
struct PaymentSplit {
    PaymentAmounts amounts;
    PaymentTotals totals;
    QString creditAuthorization;
    QString debitAuthorization;
};
QList<PaymentRow> paymentRows(const PaymentSplit& split, int loja, const QString& funcionario, const QString& obs,
                              const QString& tipoServico, const QString& paymentKey = QString());

// A payment's key, made once per payment before anything of it is written.
QString newPaymentKey();

bool isCardPayment(const QString& tipo);

// Writes one payment row, once under its key. A card or cheque row first gets its control code, which
// goes with its amount and type into Parametro(8) and (9). A row the central database did not take,
// or whose answer never came (it may be there), is kept in contingency under the same key, and the
// payment goes on: what the user is to be told of it is returned (empty when the server took the row).
// When the contingency cannot be kept either, the local failure rises, marked as may-have-run when the
// central write may have landed.
QString GravaRecebimento(PaymentRow row);

} // namespace faunora
