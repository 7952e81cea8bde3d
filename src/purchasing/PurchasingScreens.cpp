// Registers the screens of the purchase orders by window name.
#include "purchasing/Pedido_Valida_Altera_Quantidade.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_purchasing()
{
    registerScreen(QStringLiteral("Pedido_Valida_Grid"), [](QWidget* p) { return new Pedido_Valida_Grid(p); });
    registerScreen<Pedido_Valida_Altera_Quantidade>("Pedido_Valida_Altera_Quantidade");
}

} // namespace faunora
