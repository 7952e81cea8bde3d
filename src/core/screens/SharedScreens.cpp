// Registers the screens every subsystem opens by name: the printer chooser.
#include "core/screens/Impressora.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerSharedScreens()
{
    registerScreen<Impressora>("Impressora");
}

} // namespace faunora
