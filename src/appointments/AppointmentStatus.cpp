/*
 * Maps an appointment's status to a text colour and to a time column, and writes a status together
 * with its time in one UPDATE. Both step functions silently do nothing when the status has no time
 * column.
 */
#include "appointments/AppointmentStatus.h"

#include "core/ProcessContext.h"

#include <QApplication>
#include <QPalette>

namespace faunora {

namespace {

// Column names come from this table only, never from input.
const char* const kTimeColumns[] = {"dataChegada", "dataInicio", "dataFim", "dataEmbora"};

// The stamp is either "?", which adds a bound value between status and appointment number, or an
// SQL expression that adds none. Callers check the status first, since an empty column name would
// break the statement.
QString stepStatement(int status, const QString& stamp)
{
    return QStringLiteral("UPDATE agendamentos SET status = ?, %1 = %2 WHERE idAgendamento = ?")
        .arg(statusTimeColumn(status), stamp);
}

} // namespace

QColor ColorirStatus(int status)
{
    switch (status) {
    // Follows the application's palette, unlike the fixed colours below.
    case 0:
        return QApplication::palette().color(QPalette::ButtonText);
    case 1:
        return QColor(192, 192, 0);
    case 2:
        return QColor(0, 192, 0);
    case 3:
        return QColor(255, 0, 255);
    case 4:
        return QColor(0, 0, 255);
    default:
        return QColor(0, 0, 0);
    }
}

QString statusTimeColumn(int status)
{
    // The range check keeps the index within 0 to 3; status 1 reads entry 0.
    return status >= 1 && status <= 4 ? QString::fromLatin1(kTimeColumns[status - 1]) : QString();
}

void stepStatusAt(int idAgendamento, int status, const QDateTime& moment)
{
    if (statusTimeColumn(status).isEmpty())
        return;
    dbClientes().execute(stepStatement(status, QStringLiteral("?")),
                         {status, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), idAgendamento});
}

void stepStatusAtServerTime(int idAgendamento, int status)
{
    if (statusTimeColumn(status).isEmpty())
        return;
    dbClientes().execute(stepStatement(status, QStringLiteral("CURRENT_TIMESTAMP")), {status, idAgendamento});
}

} // namespace faunora
