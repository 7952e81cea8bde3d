// Registers this group's screens by window name.
#include "packages/Form2_Pacote.h"
#include "packages/Form_LimpaPacotes.h"
#include "packages/Form_VerificaPgto.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPackageScreens()
{
    registerScreen<Form2_Pacote>("Form2_Pacote");
    registerScreen<Form_VerificaPgto>("Form_VerificaPgto");
    registerScreen<Form_LimpaPacotes>("Form_LimpaPacotes");
}

} // namespace faunora
