// Registers this group's screens by window name.
#include "core/ProcessContext.h"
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
    registerScreen<Senha>("Senha");
    registerScreen<Func_Cadastro>("Func_Cadastro");
    registerScreen(QStringLiteral("Func_Acessos"), openAccessFlagsOf);
    // The access flags open from the staff register's member: in the screen gallery, its first one.
    registerDemoHandOver(QStringLiteral("Func_Acessos"), [] { return new Func_Cadastro; });
    registerScreen<Func_Senha>("Func_Senha");
    registerScreen<Func_Ocorrencias>("Func_Ocorrencias");
    // The incidents open for the staff register's member, handed over by code and name.
    registerDemoHandOver(QStringLiteral("Func_Ocorrencias"), [] {
        auto* staffRegister = new Func_Cadastro;
        Parametro[0] = QString::number(staffRegister->shownCode());
        Parametro[1] = staffRegister->shownName();
        return staffRegister;
    });
    registerScreen<ListaTelefonica>("ListaTelefonica");
}

} // namespace faunora
