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
}

} // namespace faunora
