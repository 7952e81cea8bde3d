#pragma once
// The receipts that reached the central receipt tables twice: a till's connector may send one
// receipt again, and the copy would count its sales twice. Copies are receipts of the last ten days
// with the same moment, issuing firm (CNPJ) and electronic receipt key; a receipt without a key (an
// online-shop order) or without a firm is the copy of nothing.
#include <QDateTime>
#include <QStringList>

namespace faunora {

// The id of the newest copy of each group of copies dated after `desde`, in the order the server
// lists the groups.
QStringList cuponsDuplicados(const QDateTime& desde);

// Removes the receipts with their detail rows (discounts, payments, lines, cancelled lines, line
// discounts, taxes), details first, all in one transaction. Nothing for no ids.
void removeCupons(const QStringList& ids);

} // namespace faunora
