#pragma once
// The staff time clock: a member types an identifier, the clock turns the member's STATUS over
// ("F" out becomes "T" in, anything else becomes "F"), appends the event to HORARIOS and says so.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace faunora {

struct TimeClockEvent {
    bool found = false;
    QString nome;
    QString operacao;  // "ENTRADA" or "SAIDA"
    QString message;   // the confirmation box's text
};

// Clocks the first member (table order) whose ID matches the typed text as a pattern ("*" any run,
// "?" one character), letter case ignored; nothing changes when no member matches.
TimeClockEvent registerTimeClock(const QString& typed, const QDateTime& now);

// The board of who is in and who is out: one entry per member in table order.
struct TimeClockBoardEntry {
    QString caption;  // first 9 characters of the name
    QColor colour;    // red out ("F"), dark blue in
};
QVector<TimeClockBoardEntry> timeClockBoard();

} // namespace faunora
