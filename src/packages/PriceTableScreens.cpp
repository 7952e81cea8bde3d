// Registers this group's screens by window name.
#include "packages/Form8.h"
#include "packages/TABELA_TOSA.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPriceTableScreens()
{
    registerScreen<TABELA_TOSA>("TABELA_TOSA");
    registerScreen<Form8>("Form8");
}

} // namespace faunora
