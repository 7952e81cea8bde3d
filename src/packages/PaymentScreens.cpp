// Registers this group's screens by window name.
#include "packages/RECEBIMENTO.h"
#include "packages/RECEBIMENTO_CAIXA.h"
#include "packages/Recebimento_Codigo.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPaymentScreens()
{
    registerScreen<RECEBIMENTO>("RECEBIMENTO");
    registerScreen<Recebimento_Codigo>("Recebimento_Codigo");
    registerScreen<RECEBIMENTO_CAIXA>("RECEBIMENTO_CAIXA");
}

} // namespace faunora
