/*
 * Looks up the order manager among the open screens by name and asks it for its choices, or gives
 * the defaults.
 */
#include "purchasing/OrderManagerView.h"

#include "platform/ScreenRegistry.h"

#include <QWidget>

namespace faunora {

QString orderManagerName() { return QStringLiteral("Pedido_Valida_Arquivo"); }

OrderManagerChoices currentOrderManagerChoices()
{
    if (const auto* manager = dynamic_cast<const OrderManagerView*>(findOpenScreen(orderManagerName())))
        return manager->orderManagerChoices();
    return OrderManagerChoices();
}

} // namespace faunora
