// Registers this group's screens by window name: the store menus and the store chooser.
#include "core/startup/COLETOR_MENU_LOJA.h"
#include "core/startup/COLETOR_MENU_LOJA_ESCOLHE.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerStartupScreens()
{
    registerScreen(QStringLiteral("COLETOR_MENU_LOJA"), [](QWidget* parent) { return new COLETOR_MENU_LOJA(parent); });
    registerScreen(QStringLiteral("COLETOR_MENU_LOJA_ESCOLHE"),
                   [](QWidget* parent) { return new COLETOR_MENU_LOJA_ESCOLHE(parent); });
}

} // namespace faunora
