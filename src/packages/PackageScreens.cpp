// Registers this group's screens by window name.
#include "packages/Form2_Pacote.h"
#include "packages/Form_LimpaPacotes.h"
#include "packages/Form_VerificaPgto.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerPackageScreens()
{
    registerScreen(QStringLiteral("Form2_Pacote"), [](QWidget* parent) { return new Form2_Pacote(parent); });
    registerScreen(QStringLiteral("Form_VerificaPgto"), [](QWidget* parent) { return new Form_VerificaPgto(parent); });
    registerScreen(QStringLiteral("Form_LimpaPacotes"), [](QWidget* parent) { return new Form_LimpaPacotes(parent); });
}

} // namespace faunora
