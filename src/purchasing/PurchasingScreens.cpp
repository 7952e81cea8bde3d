// Registers the screens of the purchase orders by window name.
#include "core/ProcessContext.h"
#include "purchasing/Pedido_Valida_Altera_Quantidade.h"
#include "purchasing/Pedido_Valida_Arquivo.h"
#include "purchasing/Pedido_Valida_Destaque.h"
#include "purchasing/Pedido_Valida_EnviaEmail.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "purchasing/Pedido_Valida_Grid_Lote.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {

// What the screens' callers hand them, as the demo chain would (the screen gallery pictures them so).
void registerDemoHandOvers()
{
    // The manager opens a new order of the demo's supplier PREMIERPET, and the batch approval of
    // MORDIDA, which stores A and B wait with.
    registerDemoHandOver(QStringLiteral("Pedido_Valida_Grid"), [] {
        Parametro[0] = QStringLiteral("PEDIDO");
        Parametro[4] = QStringLiteral("PREMIERPET");
        return nullptr;
    });
    registerDemoHandOver(QStringLiteral("Pedido_Valida_Grid_Lote"), [] {
        Parametro[4] = QStringLiteral("MORDIDA");
        return nullptr;
    });
    // The preview asks for a line's quantity, and mails a confirmed order of the centre.
    registerDemoHandOver(QStringLiteral("Pedido_Valida_Altera_Quantidade"), [] {
        Parametro[0] = 0;
        Parametro[1] = QStringLiteral("RACAO PREMIUM CAES ADULTOS 15KG");
        Parametro[2] = QStringLiteral("12");
        return nullptr;
    });
    registerDemoHandOver(QStringLiteral("Pedido_Valida_EnviaEmail"), [] {
        const QString pedido[] = {QStringLiteral("pedidos@premierpet.example"), QStringLiteral("CD"), QString(),
                                  QStringLiteral("20260315100000123"), QStringLiteral("PREMIERPET"), QString()};
        for (int i = 0; i < 6; ++i)
            Parametro[i] = pedido[i];
        return nullptr;
    });
}

} // namespace

void registerScreens_purchasing()
{
    registerScreen<Pedido_Valida_Arquivo>("Pedido_Valida_Arquivo");
    registerScreen(QStringLiteral("Pedido_Valida_Grid"), [](QWidget* p) { return new Pedido_Valida_Grid(p); });
    registerScreen<Pedido_Valida_Altera_Quantidade>("Pedido_Valida_Altera_Quantidade");
    registerScreen<Pedido_Valida_Grid_Lote>("Pedido_Valida_Grid_Lote");
    registerScreen<Pedido_Valida_Destaque>("Pedido_Valida_Destaque");
    registerScreen<Pedido_Valida_EnviaEmail>("Pedido_Valida_EnviaEmail");
    registerDemoHandOvers();
}

} // namespace faunora
