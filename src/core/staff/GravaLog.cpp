#include "core/staff/GravaLog.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

namespace faunora {

namespace {
// An empty text is stored empty, not as a missing value.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

QVariant number(const QVariant& slot) { return slot.isValid() && !slot.isNull() ? QVariant(slot.toLongLong()) : QVariant(); }
} // namespace

bool GravaLog(const QString& memo, const QString& form)
{
    const QDateTime now = Agora();
    LocalDb db(QStringLiteral("PONTO_2008"));
    db.execute(QStringLiteral("INSERT INTO LOG (DATA, HORA, CODIGO_USUARIO, USUARIO, FORM, RESTRICAO, MEMO, ACESSO) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {now.date().toString(Qt::ISODate), now.time().toString(QStringLiteral("HH:mm:ss")), number(Acesso[4]),
                stored(Acesso[3].toString()), stored(form), number(Acesso[0]), stored(memo),
                stored(Acesso[2].toString())});
    return true;
}

} // namespace faunora
