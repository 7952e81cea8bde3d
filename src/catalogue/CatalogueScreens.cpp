// Registers the screens of the product catalogue by window name.
#include "catalogue/AlteracaoPreco.h"
#include "catalogue/CadastroProduto.h"
#include "catalogue/CadastroProdutoFoto.h"
#include "catalogue/CadastroProduto_Promo_Ecommerce.h"
#include "catalogue/DescontosEspeciais.h"
#include "catalogue/EstoqueRapido.h"
#include "catalogue/GiroRapido.h"
#include "catalogue/Pesquisa_Produto.h"
#include "catalogue/PrecoSNC.h"
#include "catalogue/PrecosEspeciais.h"
#include "catalogue/SobeFotos.h"
#include "catalogue/Valida_Arquivo_Produtos.h"
#include "catalogue/Valida_Arquivo_Sub.h"
#include "core/ProcessContext.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerCatalogueTools(); // the workbook tools, by name

namespace {

// What the screens' callers hand them, as the demo chain would (the screen gallery pictures them so):
// the demo's first product, whose photo the demo program folder holds, and a discount coupon.
void registerDemoHandOvers()
{
    const auto product = [] {
        Parametro[0] = QStringLiteral("1001");
        Parametro[1] = QStringLiteral("RACAO PREMIUM CAES ADULTOS 15KG");
        return nullptr;
    };
    for (const char* screen : {"CadastroProduto", "CadastroProduto_Promo_Ecommerce", "EstoqueRapido", "GiroRapido"})
        registerDemoHandOver(QString::fromLatin1(screen), product);
    registerDemoHandOver(QStringLiteral("CadastroProdutoFoto"), [] {
        Parametro[20] = QStringLiteral("7891000100103");
        return nullptr;
    });
    registerDemoHandOver(QStringLiteral("DescontosEspeciaisCodigo"), [] {
        Parametro[0] = QStringLiteral("DESC10A01");
        return nullptr;
    });
}

} // namespace

void registerScreens_catalogue()
{
    registerScreen<CadastroProduto>("CadastroProduto");
    registerScreen<Pesquisa_Produto>("Pesquisa_Produto");
    registerScreen<EstoqueRapido>("EstoqueRapido");
    registerScreen<GiroRapido>("GiroRapido");
    registerScreen<CadastroProdutoFoto>("CadastroProdutoFoto");
    registerScreen<CadastroProduto_Promo_Ecommerce>("CadastroProduto_Promo_Ecommerce");
    registerScreen<SobeFotos>("SobeFotos");
    registerScreen<Valida_Arquivo_Produtos>("Valida_Arquivo_Produtos");
    registerScreen<Valida_Arquivo_Sub>("Valida_Arquivo_Sub");
    registerScreen<PrecoSNC>("PrecoSNC");
    registerScreen<AlteracaoPreco>("AlteracaoPreco");
    registerScreen<PrecosEspeciais>("PrecosEspeciais");
    registerScreen<DescontosEspeciais>("DescontosEspeciais");
    registerScreen<DescontosEspeciaisCodigo>("DescontosEspeciaisCodigo");
    registerCatalogueTools();
    registerDemoHandOvers();
}

} // namespace faunora
