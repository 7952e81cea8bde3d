// Registers this group's screens by window name: the store menus and the store chooser.
#include "core/startup/COLETOR_MENU_LOJA.h"
#include "core/startup/COLETOR_MENU_LOJA_ESCOLHE.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerStartupScreens()
{
    registerScreen<COLETOR_MENU_LOJA>("COLETOR_MENU_LOJA");
    registerScreen<COLETOR_MENU_LOJA_ESCOLHE>("COLETOR_MENU_LOJA_ESCOLHE");
}

} // namespace faunora
