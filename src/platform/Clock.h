#pragma once
// "Now" and "today" of the program. Every screen and routine asks these instead of the system
// clock, so tests can put the program on a chosen day and moment.
#include <QDate>
#include <QDateTime>

namespace faunora {

// The current local date and time (the clock set for tests when there is one).
QDateTime Agora();
// The current local date.
QDate Hoje();

// Stops the clock at `moment`: Agora() returns exactly that moment until the clock is set again or
// reset, so a test sees the same value however long it runs.
void setClockForTests(const QDateTime& moment);
// Back to the system clock.
void resetClockForTests();

} // namespace faunora
