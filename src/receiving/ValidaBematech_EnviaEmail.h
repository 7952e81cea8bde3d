#pragma once
// "ValidaBematech_EnviaEmail": the mail window of the till price check, a sibling of the store's mail
// window. It mails the check's report (the hidden result text of the open "ValidaBematech") to the
// recipient in Parametro(0), from "Faunora - PreçoPDV" through the store mail account, with the
// subject "Divergencias de Preços no PDV [dd/mm/yyyy-hh:mm:ss]"; it sends and closes by itself.
#include "core/messaging/EnviaEmailChamada.h"

namespace faunora {

class ValidaBematech_EnviaEmail : public EnviaEmailChamada {
    Q_OBJECT
public:
    explicit ValidaBematech_EnviaEmail(QWidget* parent = nullptr);
};

// The report the check left in its result text (lines ended by CR LF): that of `chamador` when it is
// the check's window, else that of the open check; empty when there is none.
QString relatorioDaConferencia(QWidget* chamador);

} // namespace faunora
