#pragma once
// The online shop's notification mails: an outside mail reader stores each one as an untreated row of
// `eCommerceOpa` (faunoradb4); every batch run turns them into order data before its sub-tasks. The
// payment mail gives the order number, four amounts and the store that serves the order; the
// transport, delivery and cancellation mails give the order's delivery state, spread over every row
// of the order.
#include <QString>
#include <QStringList>

namespace faunora {

// The order number of a subject: the first run of digits that at least two characters follow
// ("Pedido 512 - Pagamento Confirmado" gives "512"); empty when the first run reaches the last two
// characters ("Pedido 512", "Pedido 512x").
QString numeroPedidoDoAssunto(const QString& assunto);

// The amount written after the first `rotulo` of the body that starts a word (letter case ignored;
// the "Total: R" inside "Subtotal: R$" is none): the digits, "." and "," that follow it, with a minus
// sign before them kept (blanks, "$", "_" and "|" before them skipped), read the pt-BR way and written
// with a decimal point ("1.234,56" gives "1234.56", "-10,00" gives "-10.00"). Empty when the label is
// absent or no amount follows it.
QString valorAposRotulo(const QString& corpo, const QString& rotulo);

// The label of the store whose phone number the body holds: each number of `telefones` (twelve, in
// table order; an empty one matches nothing) found in the body sets its label, so the last of the
// table wins. Empty when the body holds none.
QString lojaDoCorpo(const QString& corpo, const QStringList& telefones);
// The labels of the store phone table, in its order (the online shop last).
const QStringList& rotulosDasLojas();
// The twelve phone numbers: settings FAUNORA_ECOMMERCE_TELEFONE_1 to _12, in table order.
QStringList telefonesDasLojas();

// The three passes over the untreated rows, in order: payment confirmed, in transport or delivered,
// cancelled. Returns how many rows were treated. Failures of the database rise.
int ProcessaEmailsEcommerce();

} // namespace faunora
