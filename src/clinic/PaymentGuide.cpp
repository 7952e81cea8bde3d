/*
 * Lists a pet's ledger rows for the payment guide, each with the identity that markItemBilled
 * later needs, and lays out the subtotal text.
 */
#include "clinic/PaymentGuide.h"

#include "clinic/ClinicFiles.h"
#include "platform/LocalDb.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QVector<GuideItem> guideItems(int petCode, bool all)
{
    LocalDb db(kClinicHistory);
    // The seven columns named here take positions 0 to 6, so the shown item's columns start at 7,
    // the offset given to shownItemAt below. A column added before %1 moves that offset.
    QSqlQuery q = db.query(QStringLiteral("SELECT VAC_DATA, VAC_CODIGO, VAC_DESCRICAO, VAC_QTD, VAC_VALOR, VAC_TOTAL, "
                                          "VAC_FATURADO, %1 FROM VACINAS WHERE PET_CODIGO = ? %2")
                               .arg(shownItemColumns().join(QLatin1Char(',')),
                                    all ? QStringLiteral("ORDER BY VAC_DATA DESC, rowid") : QStringLiteral("AND VAC_FATURADO = 0 ORDER BY rowid")),
                           {petCode});
    QVector<GuideItem> items;
    while (q.next())
        items.append({shownItemAt(q, 7), clinicDay(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toInt() != 0});
    return items;
}

QString guideSubtotal(double amount)
{
    const QString text = Format(amount, QStringLiteral("0.00"));
    // The blanks line up the right edge: 3 + 4 for "5,00", 2 + 5 for "12,50" and 1 + 6 for
    // "123,45" each make seven characters.
    const int blanks = text.size() <= 4 ? 3 : (text.size() == 5 ? 2 : 1);
    return QStringLiteral("SubTotal R$") + QString(blanks, QLatin1Char(' ')) + text;
}

} // namespace faunora
