/*
 * Gives the current moment: the fixed one while it is valid, otherwise the system clock. A mutex
 * guards the fixed moment, so one thread may set it while others read.
 */
#include "platform/Clock.h"

#include <mutex>

namespace faunora {

namespace {
std::mutex clockMutex;
QDateTime fixedMoment; // invalid: the system clock is used

} // namespace

QDateTime Agora()
{
    {
        std::lock_guard lock(clockMutex);
        if (fixedMoment.isValid())
            return fixedMoment;
    }
    return QDateTime::currentDateTime();
}

QDate Hoje() { return Agora().date(); }

void setClockForTests(const QDateTime& moment)
{
    std::lock_guard lock(clockMutex);
    fixedMoment = moment;
}

void resetClockForTests()
{
    std::lock_guard lock(clockMutex);
    fixedMoment = QDateTime();
}

} // namespace faunora
