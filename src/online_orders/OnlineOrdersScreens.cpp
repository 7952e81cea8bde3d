// Registers the online-shop orders by name: the store order list, the order dialog, and the import,
// which the collector-file screen's "Controles" frame runs with itself as the host.
#include "core/ProcessContext.h"
#include "online_orders/EcommercePedidoAceitaRecusa.h"
#include "online_orders/EcommercePedidos.h"
#include "online_orders/ImportaPedidosEcommerce.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_online_orders()
{
    registerScreen<EcommercePedidos>("EcommercePedidos");
    registerScreen<EcommercePedidoAceitaRecusa>("EcommercePedidoAceitaRecusa");
    // The store's order list opens the dialog on an order: the demo's order of the delivery label.
    registerDemoHandOver(QStringLiteral("EcommercePedidoAceitaRecusa"), [] {
        Parametro[0] = QStringLiteral("PED1001");
        return nullptr;
    });
    // A routine, not a window: run with the window that asked, it opens none.
    registerScreen(QStringLiteral("ImportaPedidosEcommerce"), [](QWidget* host) -> QWidget* {
        ImportaPedidosEcommerce(host);
        return nullptr;
    });
}

} // namespace faunora
