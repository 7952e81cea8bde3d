/*
 * Checks that Agora() and Hoje() follow the system clock until a test sets a moment, and again
 * after the reset.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace faunora;

TEST(Clock, FollowsTheSystemClockByDefault)
{
    resetClockForTests();
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Agora();
    const QDateTime after = QDateTime::currentDateTime();
    // Bracketing the reading between two system readings needs no tolerance.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(Hoje(), Agora().date());
}

TEST(Clock, StandsStillAtTheMomentSetForTestsUntilReset)
{
    const QDateTime moment(QDate(2024, 3, 15), QTime(23, 59, 58));
    setClockForTests(moment);
    EXPECT_EQ(Agora(), moment);
    EXPECT_EQ(Agora(), moment);
    EXPECT_EQ(Hoje(), QDate(2024, 3, 15));

    resetClockForTests();
    // The set year, 2024, would fail here.
    EXPECT_GT(Agora().date().year(), 2024);
}
