#pragma once
// The control code written on the card terminal's receipt of a service payment, so that the receipt
// can be matched to its payment row at the cash closing. Made from the user's code and the moment of
// the payment; it is no secret and nothing verifies it.
#include <QDateTime>
#include <QString>

namespace faunora {

// The user's code as the first three characters of the user label give it ("007 - ANA" is 7; a label
// that does not start with a digit, after blanks, is 0).
int cardCodeUser(const QString& userLabel);

// n written with at least six digits, "-", and the last digit of the sum of n's own digits.
QString cardCodeText(qint64 n);

// The code of a card or cheque row written by `userLabel` at `moment`: user x day x hour x minute x
// second, as cardCodeText writes it.
QString CodigoControleCartao(const QString& userLabel, const QDateTime& moment);

} // namespace faunora
