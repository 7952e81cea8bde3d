#pragma once
// What the appointment day grid reads: a professional's agenda columns, the bookable times of day and
// the professional's appointments of one day with the text each cell shows.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

constexpr int kAgendaColumns = 6;
constexpr int kAgendaRows = 36;

// Headers of columns 1 to 6 (index 0 is column 1): the Nome of the professional's agenda in that
// column, empty where there is none.
QStringList CarregaAgendasProfissional(int idProfissional);

// The first 36 bookable times of day, ascending, as "hh:mm:ss".
QStringList CarregaHorarios();

struct DayAppointment {
    int id = 0;
    int coluna = 0;  // 1 to 6; anything else is not drawn
    QString hora;    // "hh:mm:ss"
    int status = 0;
    QString text;    // what the cell shows, upper case
    QString tooltip; // registered pets only: the whole name
};

// The professional's appointments on `day`, by agenda and time.
QList<DayAppointment> CarregaAgendamentos(int idProfissional, const QDate& day);

// The cell's caption: the text, 34 blanks and the appointment number, which the blanks push out of view.
QString appointmentCaption(const DayAppointment& appointment);

// The number carried behind blanks at the end of a shown text: its last `width` characters, trimmed.
QString numberBehindBlanks(const QString& text, int width);

// "AGENDAMENTOS", seven blanks, the long date in upper case, "  -  ", the time as hh:mm.
QString agendaTitle(const QDate& shown, const QDateTime& now);

} // namespace faunora
