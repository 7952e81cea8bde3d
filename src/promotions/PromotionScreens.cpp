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

void registerScreens_promotions()
{
    registerScreen<PROMOCAO>("PROMOCAO");
    registerScreen<PromocoesAtivas>("PromocoesAtivas");
    registerScreen<PromocoesTipoPapel>("PromocoesTipoPapel");
    registerScreen<SMS_ENVIO>("SMS_ENVIO");
    registerScreen<SMS_RECEBE>("SMS_RECEBE");
    registerBatchTask(QStringLiteral("3"), [](QWidget*) { (void)ProcessaCampanhaAutomatica(); });
    registerBatchTask(QStringLiteral("5"), [](QWidget*) { (void)ProcessaSuperFidelidade(); });
    registerBatchTask(QStringLiteral("7"), RespondeSMSPalavraChave);
}

} // namespace faunora
