/*
 * Attaches a payment claim to a screen as its named direct child, replacing an earlier one, so
 * that the screen owns it and can find it later.
 */
#include "core/screens/PaymentClaim.h"

#include <QWidget>

namespace faunora {

namespace {
const char* const kClaimName = "PaymentClaim";
}

void handPaymentClaim(QWidget* screen, PaymentClaim* claim)
{
    delete handedPaymentClaim(screen);
    claim->setParent(screen);
    claim->setObjectName(QString::fromLatin1(kClaimName));
}

PaymentClaim* handedPaymentClaim(const QWidget* screen)
{
    return screen ? screen->findChild<PaymentClaim*>(QString::fromLatin1(kClaimName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace faunora
