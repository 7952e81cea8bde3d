/*
 * Counts a member's unread messages, offers to show them and marks the shown ones read. The count,
 * the reading query and the update share one condition, kPending, which takes the member's code
 * and then the day limit, so bound values must keep that order. Marking comes after the message
 * box, so declining leaves everything pending.
 */
#include "core/staff/StaffMessages.h"
#include "core/staff/StaffFile.h"

#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

#include <QSqlQuery>
#include <QStringList>

namespace faunora {

namespace {

// Dates are ISO text, with or without a time: "before tomorrow" takes every moment of today.
const QString kPending = QStringLiteral("LIDO = 0 AND COD_DESTINO = ? AND DATA_ENVIO < ?");

QString tomorrow() { return Hoje().addDays(1).toString(Qt::ISODate); }

QString messageLine(const QSqlQuery& q)
{
    // The first ten characters are the date, which drops a time if there is one. An unreadable
    // date leaves the heading without it.
    const QDate sent = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
    QString head = sent.isValid() ? sent.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    if (!q.value(2).toString().isEmpty())
        head += QStringLiteral(" - ") + q.value(2).toString();
    return head + QStringLiteral("\r\n") + q.value(3).toString();
}

} // namespace

int pendingMessageCount(int codFunc)
{
    LocalDb db(kStaffFile);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM MENSAGENS WHERE ") + kPending, {codFunc, tomorrow()}).toInt();
}

void offerPendingMessages(int codFunc)
{
    if (pendingMessageCount(codFunc) <= 0)
        return;
    if (MsgBox(QStringLiteral("VOCE TEM MENSAGENS PENDENTES, DESEJA LER AGORA?"), vbYesNo + vbQuestion,
               QStringLiteral("MENSAGENS")) != vbYes)
        return;
    LocalDb db(kStaffFile);
    // Computed once, so the query and the update use the same limit even if midnight passes while
    // the box is open.
    const QString day = tomorrow();
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, DATA_ENVIO, REMETENTE, MENSAGEM FROM MENSAGENS WHERE ") + kPending
                               + QStringLiteral(" ORDER BY DATA_ENVIO, ID"),
                           {codFunc, day});
    QStringList lines;
    qint64 lastId = 0;
    while (q.next()) {
        lines << messageLine(q);
        // Rows come by date, so the last one need not have the highest ID: with IDs 7 then 3, the
        // limit must be 7.
        lastId = qMax(lastId, q.value(0).toLongLong());
    }
    if (lines.isEmpty())
        return;
    MsgBox(lines.join(QStringLiteral("\r\n\r\n")), vbInformation, QStringLiteral("MENSAGENS"));
    // Only what was shown is marked read: a message that arrived meanwhile stays pending.
    db.execute(QStringLiteral("UPDATE MENSAGENS SET LIDO = 1 WHERE ") + kPending + QStringLiteral(" AND ID <= ?"),
               {codFunc, day, lastId});
}

} // namespace faunora
