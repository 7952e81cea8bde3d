// Registers the screens of goods receiving and invoice checks by window name.
#include "core/ProcessContext.h"
#include "platform/ProgramPaths.h"
#include "platform/ScreenRegistry.h"
#include "receiving/ValidaBaixaManual.h"
#include "receiving/ValidaBematech.h"
#include "receiving/ValidaBematech_EnviaEmail.h"
#include "receiving/ValidaXML.h"
#include "receiving/Valida_Arquivo.h"
#include "receiving/Valida_DUN.h"
#include "receiving/Valida_Grid.h"

namespace faunora {

namespace {

// The preview is the count of the collector check it is opened on; on no such window it opens nothing.
QWidget* previaDoColetor(QWidget* parent)
{
    auto* coletor = dynamic_cast<Valida_Arquivo*>(parent);
    return coletor ? coletor->novaPrevia() : nullptr;
}

// What the screens' callers hand them, as the demo chain would (the screen gallery pictures them so):
// the centre's transfer to LJ02 JARDIM of the demo's count file, and the manual write-off of one of
// its products that the store had not asked for, against the store's pending requests.
void registerDemoHandOvers()
{
    registerDemoHandOver(QStringLiteral("Valida_Grid"), [] {
        auto* coletor = new Valida_Arquivo;
        coletor->poeEscolhas({programPath(QStringLiteral("COLETOR\\TRANSFERENCIA_CD_LJ02.csv")), QStringLiteral("CD"),
                              QStringLiteral("LJ02 JARDIM"), TipoOperacao::Transferencia, CountFileLayout::CodeQuantity,
                              QString()});
        return coletor;
    });
    registerDemoHandOver(QStringLiteral("ValidaBaixaManual"), [] {
        Parametro[0] = QStringLiteral("7892000000417");
        Parametro[1] = QStringLiteral("Petisco Caes Classic 12 Kg");
        Parametro[2] = QString();
        Parametro[3] = QStringLiteral("0");
        Parametro[4] = 2;
        return nullptr;
    });
}

} // namespace

void registerScreens_receiving()
{
    registerScreen<ValidaXML>("ValidaXML");
    registerScreen<Valida_Arquivo>("Valida_Arquivo");
    registerScreen(QStringLiteral("Valida_Grid"), previaDoColetor);
    registerScreen<Valida_DUN>("Valida_DUN");
    registerScreen<ValidaBaixaManual>("ValidaBaixaManual");
    registerScreen<ValidaBematech>("ValidaBematech");
    registerScreen<ValidaBematech_EnviaEmail>("ValidaBematech_EnviaEmail");
    registerDemoHandOvers();
}

} // namespace faunora
