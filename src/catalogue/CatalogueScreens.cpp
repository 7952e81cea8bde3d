// Registers the screens of the product catalogue by window name.
#include "catalogue/CadastroProduto.h"
#include "catalogue/Pesquisa_Produto.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_catalogue()
{
    registerScreen(QStringLiteral("CadastroProduto"), [](QWidget* p) { return new CadastroProduto(p); });
    registerScreen(QStringLiteral("Pesquisa_Produto"), [](QWidget* p) { return new Pesquisa_Produto(p); });
}

} // namespace faunora
