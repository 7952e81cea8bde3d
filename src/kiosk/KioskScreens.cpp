// Registers the kiosk's screens by window name.
#include "kiosk/ConsultaPreco.h"
#include "kiosk/TOTEM.h"
#include "kiosk/TOTEM_LOJAS.h"
#include "kiosk/TOTEM_PRECO.h"
#include "kiosk/TOTEM_PROMOS.h"
#include "platform/ScreenRegistry.h"

#include <QtGlobal>

// The kiosk's pictures live in this static library: their registration must be asked for by name.
static void initKioskResources() { Q_INIT_RESOURCE(kiosk); }

namespace faunora {

namespace {

template <class Screen>
void registerKioskScreen(const char* name)
{
    registerScreen(QString::fromLatin1(name), [](QWidget* parent) { return new Screen(parent); });
}

} // namespace

void registerScreens_kiosk()
{
    initKioskResources();
    registerKioskScreen<TOTEM>("TOTEM");
    registerKioskScreen<ConsultaPreco>("ConsultaPreco");
    registerKioskScreen<TOTEM_PRECO>("TOTEM_PRECO");
    registerKioskScreen<TOTEM_PROMOS>("TOTEM_PROMOS");
    registerKioskScreen<TOTEM_LOJAS>("TOTEM_LOJAS");
}

} // namespace faunora
