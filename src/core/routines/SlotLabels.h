#pragma once
// The words of the grooming booking message: the time of a slot of the grooming book and the
// weekday of a date.
#include <QDate>
#include <QString>

namespace faunora {

// The time label of a slot key INDICE = column x 100 + slot ("08:00" ... "18:30", the extra slots
// "09:EE" to "15:EE"); the column is not read. Empty when the slot part is not 0 to 28, and for keys
// below 100.
QString HorarioSlot(short indice);

// The weekday of `dia` as "DOM", "SEG", "TER", "QUA", "QUI", "SEX" or "SAB".
QString DiaSemanaAbrev(const QDate& dia);

} // namespace faunora
