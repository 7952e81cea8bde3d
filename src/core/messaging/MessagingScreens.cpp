// Registers this group's screens by window name.
#include "core/messaging/EnviaEmailChamada.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerMessagingScreens()
{
    registerScreen(QStringLiteral("EnviaEmailChamada"),
                   [](QWidget* parent) -> QWidget* { return new EnviaEmailChamada(parent); });
}

} // namespace faunora
