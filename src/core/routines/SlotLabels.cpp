#include "core/routines/SlotLabels.h"

#include <array>

namespace faunora {

QString HorarioSlot(short indice)
{
    static const std::array<const char*, 29> rotulos = {
        "08:00", "08:30", "09:00", "09:30", "09:EE", "10:00", "10:30", "10:EE", "11:00", "11:30",
        "11:EE", "12:00", "12:30", "12:EE", "13:00", "13:30", "13:EE", "14:00", "14:30", "14:EE",
        "15:00", "15:30", "15:EE", "16:00", "16:30", "17:00", "17:30", "18:00", "18:30"};
    if (indice < 100)
        return QString(); // no column digit: the book never makes such keys
    // The slot is the second and third digit of the key as written; the first is the column.
    const QString digitos = QString::number(indice).mid(1, 2);
    const int slot = digitos.toInt();
    if (slot >= int(rotulos.size()))
        return QString();
    return QString::fromLatin1(rotulos[size_t(slot)]);
}

QString DiaSemanaAbrev(const QDate& dia)
{
    static const std::array<const char*, 7> dias = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
    if (!dia.isValid())
        return QString();
    return QString::fromLatin1(dias[size_t(dia.dayOfWeek() % 7)]);
}

} // namespace faunora
