#pragma once
// The status run of a central appointment: 0 booked, 1 arrived, 2 in progress, 3 ready, 4 left. A
// status only moves forward and each step stamps its own time column.
#include <QColor>
#include <QDateTime>
#include <QString>

namespace faunora {

// The text colour of a status on the day grid; black for a status outside the run.
QColor ColorirStatus(int status);

// The time column that reaching `status` stamps ("dataChegada" ... "dataEmbora"); empty outside 1 to 4.
QString statusTimeColumn(int status);

// The day grid's step: stamps the computer's clock.
void stepStatusAt(int idAgendamento, int status, const QDateTime& moment);
// The detail screen's step: stamps the database server's clock.
void stepStatusAtServerTime(int idAgendamento, int status);

} // namespace faunora
