#pragma once
// What a payment pays for, when two counters could pay it at once (a grooming appointment open in
// two books): the screen that opens the payment dialog hands it this claim, and the dialog claims
// in one step, after its own checks and before it records any money. The dialog knows only this
// interface, never the opener's screen class.
#include <QObject>

class QWidget;

namespace faunora {

class PaymentClaim : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Takes the payment of `total` (in reais); false when another counter paid it first: the dialog
    // then records nothing and closes, and the opener tells its clerk.
    virtual bool claim(double total) = 0;
    // The money of a claimed payment was not recorded after all (a coupon lost meanwhile, a failed
    // write): the claim is undone.
    virtual void giveBack(double total) = 0;
};

// Hands `claim` to `screen` (which then owns it) before the screen is shown; nothing handed: nullptr.
void handPaymentClaim(QWidget* screen, PaymentClaim* claim);
PaymentClaim* handedPaymentClaim(const QWidget* screen);

} // namespace faunora
