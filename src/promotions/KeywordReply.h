#pragma once
// The keyword auto-reply: each unread received message that begins with "pet" gets, for every
// keyword its upper-cased text holds, that keyword's reply; a reply with "xxx.xxx.xxx-x" hands out
// one coupon of the keyword's campaign, one per phone. Run by SMS_RECEBE once a minute and by the
// batch robot as task 7.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace faunora {

// One pass; the replies counted. Each message is claimed (with its coupon) before its first reply,
// so two passes at once never answer it twice; a send the gateway refuses gives both back for a
// later pass, one it may have taken (time-out) keeps the coupon and marks the message lida = 2, never
// answered again (settleFailedSend logs both); both written by the rule of promotions/ClaimedSend.h,
// only while the message is still this pass's. Database failures rise.
int keywordReplyPass();

// The caption after a pass: the time, " - ", the count and " Respostas Enviadas".
QString keywordReplyCaption(qint64 count);

// Task 7 of the batch robot: one pass, its count on the batch window's caption.
void RespondeSMSPalavraChave(QWidget* batchWindow);

} // namespace faunora
