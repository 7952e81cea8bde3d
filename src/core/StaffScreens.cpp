// Registers this group's screens by window name.
#include "core/Func_Senha.h"
#include "core/ListaTelefonica.h"
#include "core/Senha.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

// Registering builds no screen: each name is paired with a lambda that makes a new one, with the
// given parent, every time it is called.
void registerStaffScreens()
{
    registerScreen(QStringLiteral("Senha"), [](QWidget* parent) { return new Senha(parent); });
    registerScreen(QStringLiteral("Func_Senha"), [](QWidget* parent) { return new Func_Senha(parent); });
    registerScreen(QStringLiteral("ListaTelefonica"), [](QWidget* parent) { return new ListaTelefonica(parent); });
}

} // namespace faunora
