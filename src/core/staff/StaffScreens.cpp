// Registers this group's screens by window name.
#include "core/staff/Func_Acessos.h"
#include "core/staff/Func_Cadastro.h"
#include "core/staff/Func_Ocorrencias.h"
#include "core/staff/Func_Senha.h"
#include "core/staff/ListaTelefonica.h"
#include "core/staff/Senha.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {
// The flags screen works on the member the staff register shows; without one it does not open.
QWidget* openAccessFlagsOf(QWidget* parent)
{
    auto* staffRegister = qobject_cast<Func_Cadastro*>(parent);
    if (!staffRegister || staffRegister->shownCode() < 0)
        return nullptr;
    return new Func_Acessos(staffRegister->shownCode(), staffRegister->shownName(), parent);
}
} // namespace

void registerStaffScreens()
{
    registerScreen(QStringLiteral("Senha"), [](QWidget* parent) { return new Senha(parent); });
    registerScreen(QStringLiteral("Func_Cadastro"), [](QWidget* parent) { return new Func_Cadastro(parent); });
    registerScreen(QStringLiteral("Func_Acessos"), openAccessFlagsOf);
    registerScreen(QStringLiteral("Func_Senha"), [](QWidget* parent) { return new Func_Senha(parent); });
    registerScreen(QStringLiteral("Func_Ocorrencias"), [](QWidget* parent) { return new Func_Ocorrencias(parent); });
    registerScreen(QStringLiteral("ListaTelefonica"), [](QWidget* parent) { return new ListaTelefonica(parent); });
}

} // namespace faunora
