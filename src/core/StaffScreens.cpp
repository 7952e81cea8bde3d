// Registers this group's screens by window name.
#include "core/ListaTelefonica.h"
#include "core/Senha.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerStaffScreens()
{
    registerScreen(QStringLiteral("Senha"), [](QWidget* parent) { return new Senha(parent); });
    registerScreen(QStringLiteral("ListaTelefonica"), [](QWidget* parent) { return new ListaTelefonica(parent); });
}

} // namespace faunora
