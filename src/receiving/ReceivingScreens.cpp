// Registers the screens of goods receiving and invoice checks by window name.
#include "platform/ScreenRegistry.h"
#include "receiving/ValidaBaixaManual.h"
#include "receiving/ValidaBematech.h"
#include "receiving/ValidaBematech_EnviaEmail.h"
#include "receiving/ValidaXML.h"
#include "receiving/Valida_Arquivo.h"
#include "receiving/Valida_DUN.h"

namespace faunora {

void registerScreens_receiving()
{
    registerScreen<ValidaXML>("ValidaXML");
    registerScreen<Valida_Arquivo>("Valida_Arquivo");
    registerScreen<Valida_DUN>("Valida_DUN");
    registerScreen<ValidaBaixaManual>("ValidaBaixaManual");
    registerScreen<ValidaBematech>("ValidaBematech");
    registerScreen<ValidaBematech_EnviaEmail>("ValidaBematech_EnviaEmail");
}

} // namespace faunora
