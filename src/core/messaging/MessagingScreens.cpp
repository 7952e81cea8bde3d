// Registers this group's screens by window name.
#include "core/ProcessContext.h"
#include "core/messaging/EnviaEmailChamada.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerMessagingScreens()
{
    registerScreen(QStringLiteral("EnviaEmailChamada"),
                   [](QWidget* parent) -> QWidget* { return new EnviaEmailChamada(parent); });
    // The mail window sends what its caller hands it: in the screen gallery, a store's notice to a
    // supplier.
    registerDemoHandOver(QStringLiteral("EnviaEmailChamada"), [] {
        const char* const mail[] = {"pedidos@premierpet.example", "Pedido LJ01 CENTRO",
                                    "Segue o pedido da loja LJ01 CENTRO.", "", "LJ01 CENTRO"};
        for (int i = 0; i < 5; ++i)
            Parametro[i] = QString::fromUtf8(mail[i]);
        return nullptr;
    });
}

} // namespace faunora
