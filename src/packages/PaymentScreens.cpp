// Registers this group's screens by window name.
#include "packages/RECEBIMENTO.h"
#include "packages/RECEBIMENTO_CAIXA.h"
#include "packages/Recebimento_Codigo.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPaymentScreens()
{
    registerScreen(QStringLiteral("RECEBIMENTO"), [](QWidget* parent) { return new RECEBIMENTO(parent); });
    registerScreen(QStringLiteral("Recebimento_Codigo"), [](QWidget* parent) { return new Recebimento_Codigo(parent); });
    registerScreen(QStringLiteral("RECEBIMENTO_CAIXA"), [](QWidget* parent) { return new RECEBIMENTO_CAIXA(parent); });
}

} // namespace faunora
