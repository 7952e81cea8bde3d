// Registers the store request screens by window name.
#include "core/ProcessContext.h"
#include "counter/Pedido.h"
#include "counter/Pedido_Altera_Quantidade.h"
#include "counter/Pedido_Atualiza_Quantidade.h"
#include "counter/Pedido_Editar_Item.h"
#include "counter/Pedido_Incluir.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerRequestScreens()
{
    registerScreen(QStringLiteral("Pedido"), [](QWidget* parent) { return new Pedido(parent); });
    registerScreen(QStringLiteral("Pedido_Incluir"), [](QWidget* parent) { return new Pedido_Incluir(parent); });
    registerScreen(QStringLiteral("Pedido_Editar_Item"), [](QWidget* parent) { return new Pedido_Editar_Item(parent); });
    registerScreen(QStringLiteral("Pedido_Altera_Quantidade"),
                   [](QWidget* parent) { return new Pedido_Altera_Quantidade(parent); });
    registerScreen(QStringLiteral("Pedido_Atualiza_Quantidade"),
                   [](QWidget* parent) { return new Pedido_Atualiza_Quantidade(parent); });
    // The dialogs show the line the request list hands them: in the screen gallery, a demo product's
    // line of 3 units, 2 more typed for the update.
    for (const char* dialog : {"Pedido_Editar_Item", "Pedido_Altera_Quantidade", "Pedido_Atualiza_Quantidade"})
        registerDemoHandOver(QString::fromLatin1(dialog), [] {
            Parametro[17] = QStringLiteral("2");
            Parametro[18] = QStringLiteral("RACAO PREMIUM CAES ADULTOS 15KG");
            Parametro[19] = QStringLiteral("3");
            return nullptr;
        });
}

} // namespace faunora
