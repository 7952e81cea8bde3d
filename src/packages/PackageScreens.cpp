// Registers this group's screens by window name.
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPackageScreens()
{
}

} // namespace faunora
