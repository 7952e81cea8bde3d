// Registers the store request screens by window name.
#include "counter/Pedido.h"
#include "counter/Pedido_Altera_Quantidade.h"
#include "counter/Pedido_Atualiza_Quantidade.h"
#include "counter/Pedido_Editar_Item.h"
#include "counter/Pedido_Incluir.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerRequestScreens()
{
    registerScreen(QStringLiteral("Pedido"), [](QWidget* parent) { return new Pedido(parent); });
    registerScreen(QStringLiteral("Pedido_Incluir"), [](QWidget* parent) { return new Pedido_Incluir(parent); });
    registerScreen(QStringLiteral("Pedido_Editar_Item"), [](QWidget* parent) { return new Pedido_Editar_Item(parent); });
    registerScreen(QStringLiteral("Pedido_Altera_Quantidade"),
                   [](QWidget* parent) { return new Pedido_Altera_Quantidade(parent); });
    registerScreen(QStringLiteral("Pedido_Atualiza_Quantidade"),
                   [](QWidget* parent) { return new Pedido_Atualiza_Quantidade(parent); });
}

} // namespace faunora
