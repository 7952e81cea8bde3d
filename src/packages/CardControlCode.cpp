/*
 * Multiplies the user's number by parts of the payment's moment and writes the product with a
 * check digit after it.
 */
#include "packages/CardControlCode.h"

namespace faunora {

int cardCodeUser(const QString& userLabel)
{
    const QString head = userLabel.left(3).trimmed();
    int user = 0;
    for (const QChar c : head) {
        if (!c.isDigit())
            break;
        user = user * 10 + c.digitValue();
    }
    return user;
}

QString cardCodeText(qint64 n)
{
    const QString digits = QString::number(n);
    int sum = 0;
    for (const QChar c : digits)
        sum += c.digitValue();
    return digits.rightJustified(6, QLatin1Char('0')) + QLatin1Char('-') + QString::number(sum % 10);
}

// User 7 on day 2 at 10:05:03 gives 7 x 2 x 10 x 5 x 3 = 2100, whose digits add up to 3:
// "002100-3".
QString CodigoControleCartao(const QString& userLabel, const QDateTime& moment)
{
    // Up to 999 x 31 x 23 x 59 x 59: more than 32 bits.
    const qint64 n = qint64(cardCodeUser(userLabel)) * moment.date().day() * moment.time().hour()
                     * moment.time().minute() * moment.time().second();
    return cardCodeText(n);
}

} // namespace faunora
