// Registers this group's screens by window name.
#include "packages/Form8.h"
#include "packages/TABELA_TOSA.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPriceTableScreens()
{
    registerScreen(QStringLiteral("TABELA_TOSA"), [](QWidget* parent) { return new TABELA_TOSA(parent); });
    registerScreen(QStringLiteral("Form8"), [](QWidget* parent) { return new Form8(parent); });
}

} // namespace faunora
