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
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerCatalogueTools(); // the workbook tools, by name

namespace {
template <class Screen>
void registra(const char* name)
{
    registerScreen(QString::fromLatin1(name), [](QWidget* p) { return new Screen(p); });
}
} // namespace

void registerScreens_catalogue()
{
    registra<CadastroProduto>("CadastroProduto");
    registra<Pesquisa_Produto>("Pesquisa_Produto");
    registra<EstoqueRapido>("EstoqueRapido");
    registra<GiroRapido>("GiroRapido");
    registra<CadastroProdutoFoto>("CadastroProdutoFoto");
    registra<CadastroProduto_Promo_Ecommerce>("CadastroProduto_Promo_Ecommerce");
    registra<SobeFotos>("SobeFotos");
    registra<Valida_Arquivo_Produtos>("Valida_Arquivo_Produtos");
    registra<Valida_Arquivo_Sub>("Valida_Arquivo_Sub");
    registra<PrecoSNC>("PrecoSNC");
    registra<AlteracaoPreco>("AlteracaoPreco");
    registra<PrecosEspeciais>("PrecosEspeciais");
    registra<DescontosEspeciais>("DescontosEspeciais");
    registra<DescontosEspeciaisCodigo>("DescontosEspeciaisCodigo");
    registerCatalogueTools();
}

} // namespace faunora
