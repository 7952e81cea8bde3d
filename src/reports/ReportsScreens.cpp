// Registers the management reports by window name: start-up opens them for their modes, the batch
// robot and the store menus by name.
#include "platform/ScreenRegistry.h"
#include "reports/GiroFornecedor.h"
#include "reports/MAPEAMENTO_CLIENTE.h"
#include "reports/MetaAcompanhamento.h"
#include "reports/MetaAcompanhamentoLoja.h"
#include "reports/Metas.h"

namespace faunora {

void registerScreens_reports()
{
    registerScreen<GiroFornecedor>("GiroFornecedor");
    registerScreen<MetaAcompanhamento>("MetaAcompanhamento");
    registerScreen<MetaAcompanhamentoLoja>("MetaAcompanhamentoLoja");
    registerScreen<Metas>("Metas");
    registerScreen<MAPEAMENTO_CLIENTE>("MAPEAMENTO_CLIENTE");
}

} // namespace faunora
