#pragma once
// The keyword auto-reply: each unread received message that begins with "pet" gets, for every
// keyword its upper-cased text holds, that keyword's reply; a reply with "xxx.xxx.xxx-x" hands out
// one coupon of the keyword's campaign, one per phone. Run by SMS_RECEBE once a minute and by the
// batch robot as task 7.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace faunora {

// One pass; the replies counted. Each message is claimed for each reply (with its coupon and the
// moment, lida = 2: not confirmed) before the reply goes, so two passes at once never answer it twice;
// the gateway's answer marks it answered (lida = 1), a refusal gives message and coupon back for a
// later pass, and a reply it may have taken (time-out), or one whose pass stopped meanwhile, keeps the
// coupon and lida = 2, never answered again (settleFailedSend logs both); each written by the rule of
// promotions/ClaimedSend.h, only while the message is still this pass's. Database failures rise.
int keywordReplyPass();

// Names in the run log the replies that earlier passes left not confirmed (lida = 2): the batch task
// before its pass, and the screen of mode "S" before its first.
void nameUnconfirmedReplies();

// The caption after a pass: the time, " - ", the count and " Respostas Enviadas".
QString keywordReplyCaption(qint64 count);

// Task 7 of the batch robot: the replies left not confirmed named, then one pass, its count on the
// batch window's caption.
void RespondeSMSPalavraChave(QWidget* batchWindow);

} // namespace faunora
