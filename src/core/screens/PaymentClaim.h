#pragma once
// What a payment pays for, when two counters could pay it at once (a grooming appointment open in
// two books, a clinic customer's bills): the screen that opens the payment dialog hands it this
// claim, and the dialog claims in one step, after its own checks and before it records any money,
// and settles the claim by what it recorded: never final before the money is known. The dialog knows
// only this interface, never the opener's screen class.
#include <QObject>

class QWidget;

namespace faunora {

class PaymentClaim : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Takes the payment of `total` (in reais) for the receipt `receiptKey`, the key every money row
    // of the payment carries: until the claim is settled, a run that ends leaves it for the next
    // reader to settle by what was recorded under that key. Taken again by the same receipt after a
    // failure that may have recorded money, it holds while it is still this receipt's. False when
    // another counter paid it first: the dialog then records nothing and closes, and the opener tells
    // its clerk.
    virtual bool claim(double total, const QString& receiptKey) = 0;
    // No money of the receipt was recorded (a coupon lost meanwhile, a write that surely failed, a
    // cancel that found none): the claim is undone.
    virtual void giveBack(double total) = 0;
    // Money of the receipt was recorded: the claim is paid, with what the payment writes after it.
    virtual void settle(double total) = 0;
};

// Hands `claim` to `screen` (which then owns it) before the screen is shown; nothing handed: nullptr.
void handPaymentClaim(QWidget* screen, PaymentClaim* claim);
PaymentClaim* handedPaymentClaim(const QWidget* screen);

} // namespace faunora
