// Registers the screens of the promotions and text messages by window name, and the batch robot's
// text-message tasks by their digit.
#include "core/startup/BatchTasks.h"
#include "platform/ScreenRegistry.h"
#include "promotions/AutomaticCampaigns.h"
#include "promotions/KeywordReply.h"
#include "promotions/LoyaltyMessages.h"
#include "promotions/PROMOCAO.h"
#include "promotions/PromocoesAtivas.h"
#include "promotions/PromocoesTipoPapel.h"
#include "promotions/SMS_ENVIO.h"
#include "promotions/SMS_RECEBE.h"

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
    registra<SMS_RECEBE>("SMS_RECEBE");
    registerBatchTask(QStringLiteral("3"), [](QWidget*) { (void)ProcessaCampanhaAutomatica(); });
    registerBatchTask(QStringLiteral("5"), [](QWidget*) { (void)ProcessaSuperFidelidade(); });
    registerBatchTask(QStringLiteral("7"), RespondeSMSPalavraChave);
}

} // namespace faunora
