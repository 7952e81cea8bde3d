#pragma once
// The addresses of the report mails, settings of the installation: the chain's no-reply mailbox shown
// as the sender's name, the management recipients of the goal ranking, and the manager's mailbox the
// store report offers for a mail sent by hand.
#include "core/messaging/SendResult.h"

#include <QString>
#include <QStringList>

namespace faunora {

// FAUNORA_REPORTS_MAIL_FROM.
QString remetenteDosRelatorios();
// FAUNORA_REPORTS_MANAGEMENT_MAIL: the addresses in their order, separated by ";" or ","; blanks and
// empty places dropped.
QStringList destinatariosDaGerencia();
// FAUNORA_REPORTS_MANAGER_MAIL.
QString emailDoGerente();

// One report mail through EnviaEmail; a mail that does not go, or may have gone without the server's
// answer, is logged with its reason and the run goes on. Returns how the send ended.
SendResult enviaEmailDoRelatorio(const QString& para, const QString& assunto, const QString& texto, const QString& anexo,
                           const QString& remetente = remetenteDosRelatorios());

} // namespace faunora
