/*
 * Gathers the order's hand-over, its store's data and the current time into the mail fields before
 * the base form is constructed, so the slots must already be filled.
 */
#include "purchasing/Pedido_Valida_EnviaEmail.h"

#include "platform/Clock.h"
#include "purchasing/SupplierMail.h"

namespace faunora {

namespace {

MailFields camposDoPedido()
{
    const SupplierMailHandOver pedido = supplierMailHandOver();
    return supplierMailFields(pedido, DadosLoja(pedido.loja), Agora());
}

} // namespace

Pedido_Valida_EnviaEmail::Pedido_Valida_EnviaEmail(QWidget* parent)
    : EnviaEmailChamada(QStringLiteral("Pedido_Valida_EnviaEmail"), camposDoPedido(), parent)
{
    setWindowTitle(QStringLiteral("SendMail v1.0"));
}

} // namespace faunora
