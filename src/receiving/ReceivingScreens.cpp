// Registers the screens of goods receiving and invoice checks by window name.
#include "platform/ScreenRegistry.h"
#include "receiving/ValidaXML.h"

namespace faunora {

void registerScreens_receiving()
{
    registerScreen<ValidaXML>("ValidaXML");
}

} // namespace faunora
