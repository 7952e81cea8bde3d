// Registers the counter's own screens by window name.
#include "counter/CONSULTA.h"
#include "counter/Produtos.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerCounterScreens()
{
    registerScreen(QStringLiteral("CONSULTA"), [](QWidget* parent) { return new CONSULTA(parent); });
    registerScreen(QStringLiteral("Produtos"), [](QWidget* parent) { return new Produtos(parent); });
}

} // namespace faunora
