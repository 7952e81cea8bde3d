#pragma once
// The supplier order mail (`Pedido_Valida_EnviaEmail`) without its window: what the preview hands
// over, the store's invoicing data, the fixed text and the purchasing mailbox it is sent from.
#include "core/messaging/Mail.h"

#include <QDateTime>
#include <QString>

namespace faunora {

// Parametro slots 0 to 5 as the order preview fills them.
struct SupplierMailHandOver {
    QString para;       // 0: the address(es) the buyer typed
    QString loja;       // 1: the ordering store's NomeLive ("CD": the distribution centre)
    QString anexo;      // 2: the supplier order file, or empty
    QString chaveUrl;   // 3: the order's ChaveURL
    QString modelo;     // 4: the supplier model
    QString comentario; // 5: the buyer's comment, possibly empty
};
SupplierMailHandOver supplierMailHandOver();

// The store's invoicing data (`DADOS` of its nomeLoja row); empty when the store has no row or no data.
QString DadosLoja(const QString& loja);

// The NF-e inbox that suppliers are asked to send their invoices to (FAUNORA_NFE_INBOX).
QString nfeInbox();

// The body: 14 lines of the order (comment, receiving rules, the order page's link) and 9 of the
// invoicing request and data, each ended by CR LF.
QString supplierMailBody(const SupplierMailHandOver& pedido, const QString& dadosLoja);

// The purchasing mailbox over SSL: FAUNORA_SMTP_COMPRAS_SERVER, _PORT (465), _FROM, _USER (the sender
// address) and _PASSWORD; the message fields empty.
MailFields purchasingMailAccount();

// Every field of the form for the order: To, "Pedido - Faunora - <store> >> <model> - <date> - <time>",
// "Faunora - <store>", the body and the attachment, on the purchasing account.
MailFields supplierMailFields(const SupplierMailHandOver& pedido, const QString& dadosLoja, const QDateTime& agora);

} // namespace faunora
