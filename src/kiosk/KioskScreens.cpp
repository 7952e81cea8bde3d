// Registers the kiosk's screens by window name.
#include "kiosk/ConsultaPreco.h"
#include "kiosk/FIDELIDADE_PET_MSGBOX.h"
#include "kiosk/KioskThankYou.h"
#include "kiosk/KioskPriceLookup.h"
#include "kiosk/TOTEM.h"
#include "kiosk/TOTEM_CADASTRO.h"
#include "kiosk/SurveyScreen.h"
#include "kiosk/TOTEM_CADASTRO_PRE.h"
#include "kiosk/TOTEM_CELULAR.h"
#include "kiosk/TOTEM_LOJAS.h"
#include "kiosk/TOTEM_PRECO.h"
#include "kiosk/TOTEM_PROMOS.h"
#include "platform/ScreenRegistry.h"

#include <QtGlobal>

// The kiosk's pictures live in this static library: their registration must be asked for by name.
static void initKioskResources() { Q_INIT_RESOURCE(kiosk); }

namespace faunora {

void registerScreens_kiosk()
{
    initKioskResources();
    registerScreen<TOTEM>("TOTEM");
    registerScreen<ConsultaPreco>("ConsultaPreco");
    registerScreen<TOTEM_PRECO>("TOTEM_PRECO");
    // The price display shows what a look-up hands it: in the screen gallery, a demo product with a
    // "pay 3, take 4" promotion of the day.
    registerDemoHandOver(QStringLiteral("TOTEM_PRECO"), [] {
        ConsultaPrecoTotem(QStringLiteral("1004"), LookupSource::PriceCheck);
        return nullptr;
    });
    registerScreen<TOTEM_PROMOS>("TOTEM_PROMOS");
    registerScreen<TOTEM_LOJAS>("TOTEM_LOJAS");
    registerScreen<TOTEM_CADASTRO_PRE>("TOTEM_CADASTRO_PRE");
    registerScreen<TOTEM_CADASTRO>("TOTEM_CADASTRO");
    registerScreen<FIDELIDADE_PET_MSGBOX>("FIDELIDADE_PET_MSGBOX");
    registerScreen<TOTEM_CELULAR>("TOTEM_CELULAR");
    registerSurveyScreens();
    registerThankYouScreens();
}

} // namespace faunora
