// Registers the screens of the purchase orders by window name.
#include "core/ProcessContext.h"
#include "purchasing/Pedido_Valida_Altera_Quantidade.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_purchasing()
{
    registerScreen(QStringLiteral("Pedido_Valida_Grid"), [](QWidget* p) { return new Pedido_Valida_Grid(p); });
    registerScreen<Pedido_Valida_Altera_Quantidade>("Pedido_Valida_Altera_Quantidade");
    // The order manager hands the preview the order it opens: in the screen gallery, a new order of
    // the demo's supplier PREMIERPET.
    registerDemoHandOver(QStringLiteral("Pedido_Valida_Grid"), [] {
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = QStringLiteral("PREMIERPET");
        return nullptr;
    });
}

} // namespace faunora
