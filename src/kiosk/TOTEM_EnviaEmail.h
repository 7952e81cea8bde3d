#pragma once
// "TOTEM_EnviaEmail": the welcome mail of a kiosk loyalty sign-up, a sibling of the store's mail
// window shown as a bare title bar "Atualizando Dados". It mails the coupon code of Parametro(4) to
// the address of Parametro(0) ("Fidelidade Faunora - Cupom Desconto", from "Faunora - " and this
// store's name) through the store mail account, sends one second after it opens and closes one second
// after the send, whether the mail went out or not; a mail that does not go out, or may have gone
// without the server's answer, is written to the run log, and the sign-up goes on.
#include "core/messaging/EnviaEmailChamada.h"

namespace faunora {

class TOTEM_EnviaEmail : public EnviaEmailChamada {
    Q_OBJECT
public:
    explicit TOTEM_EnviaEmail(QWidget* parent = nullptr);
};

// The welcome text with `cupom` in place of the code's marker; its last line is the chain's web
// address (FAUNORA_SITE_ADDRESS).
QString mensagemDeBoasVindas(const QString& cupom);

} // namespace faunora
