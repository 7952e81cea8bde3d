// Registers the management reports by window name: start-up opens them for their modes, the batch
// robot and the store menus by name.
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_reports()
{
}

} // namespace faunora
