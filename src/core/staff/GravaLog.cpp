/*
 * Appends one row to the LOG table, joining the caller's memo and window name with the current
 * date and time and a snapshot of the shared Acesso record.
 */
#include "core/staff/GravaLog.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/SqlSession.h"

namespace faunora {

namespace {
// An empty slot goes into the log as NULL, not as the 0 that toLongLong would make of it.
QVariant number(const QVariant& slot) { return slot.isValid() && !slot.isNull() ? QVariant(slot.toLongLong()) : QVariant(); }
} // namespace

bool GravaLog(const QString& memo, const QString& form)
{
    const QDateTime now = Agora();
    LocalDb db(QStringLiteral("PONTO_2008"));
    db.execute(QStringLiteral("INSERT INTO LOG (DATA, HORA, CODIGO_USUARIO, USUARIO, FORM, RESTRICAO, MEMO, ACESSO) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {now.date().toString(Qt::ISODate), now.time().toString(QStringLiteral("HH:mm:ss")), number(Acesso[4]),
                Acesso[3].toString(), form, number(Acesso[0]), memo,
                Acesso[2].toString()});
    return true;
}

} // namespace faunora
