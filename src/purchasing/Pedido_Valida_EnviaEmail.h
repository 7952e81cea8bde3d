#pragma once
// "SendMail v1.0": the mail form that sends a confirmed order to its supplier from the purchasing
// mailbox, over SSL, with the supplier order file attached. It takes slots 0 to 5 from the order
// preview, sends by itself a second after opening and closes a second after the attempt; the preview
// is not told the outcome.
#include "core/messaging/EnviaEmailChamada.h"

namespace faunora {

class Pedido_Valida_EnviaEmail : public EnviaEmailChamada {
    Q_OBJECT
public:
    explicit Pedido_Valida_EnviaEmail(QWidget* parent = nullptr);
};

} // namespace faunora
