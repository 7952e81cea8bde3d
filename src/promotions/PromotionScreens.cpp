// Registers the screens of the promotions and text messages by window name.
#include "platform/ScreenRegistry.h"
#include "promotions/PROMOCAO.h"
#include "promotions/PromocoesAtivas.h"
#include "promotions/PromocoesTipoPapel.h"
#include "promotions/SMS_ENVIO.h"

namespace faunora {

namespace {
template <class Screen>
void registra(const char* name)
{
    registerScreen(QString::fromLatin1(name), [](QWidget* p) { return new Screen(p); });
}
} // namespace

void registerScreens_promotions()
{
    registra<PROMOCAO>("PROMOCAO");
    registra<PromocoesAtivas>("PromocoesAtivas");
    registra<PromocoesTipoPapel>("PromocoesTipoPapel");
    registra<SMS_ENVIO>("SMS_ENVIO");
}

} // namespace faunora
