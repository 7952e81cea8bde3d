/*
 * Joins the configured web host, or a built-in default, and an order's key into one address.
 */
#include "purchasing/OrderPageLink.h"

#include "platform/Settings.h"

namespace faunora {

QString orderPageUrl(const QString& chaveUrl)
{
    return QStringLiteral("http://") + setting(QStringLiteral("WEB_HOST"), QStringLiteral("web.faunora.local")) +
           QStringLiteral("/pedido.php?id=") + chaveUrl;
}

} // namespace faunora
