// A run's mark in a shared folder, as another run reads it: alive while its run lives, ended once the
// run has ended however it ended, a kill included.
#include "platform/LiveRun.h"
#include "support/EndedRun.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace faunora;
using namespace faunora::test;

namespace {

// This run's own mark, another run's while it lives and once it was killed, one that ended by itself,
// and texts that are no run's mark.
TEST(LiveRun, AMarkReadsEndedOnceItsRunHasEnded)
{
    QTemporaryDir folder;
    const QString own = liveRunMark(folder.path());
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(liveRunMark(folder.path()), own) << "one mark a run";
    EXPECT_FALSE(runHasEnded(folder.path(), own));

    RunHoldingAMark other(folder.path());
    ASSERT_FALSE(other.mark().isEmpty());
    EXPECT_NE(other.mark(), own);
    EXPECT_FALSE(runHasEnded(folder.path(), other.mark()));
    other.kill();
    EXPECT_TRUE(runHasEnded(folder.path(), other.mark()));
    EXPECT_FALSE(runHasEnded(folder.path(), own));

    EXPECT_TRUE(runHasEnded(folder.path(), markOfARunThatEnded(folder.path())));
    for (const char* noMark : {"", "abc", "-5", "0", "99999999999"})
        EXPECT_FALSE(runHasEnded(folder.path(), noMark)) << noMark;

    QTemporaryDir noMarksYet;
    EXPECT_TRUE(runHasEnded(noMarksYet.path(), own)) << "a folder where no run ever took a mark";
}

// Two clerks share the program folder, the first under umask 077: the second still takes a mark of
// her own there and reads the first one's as alive while her run lives.
TEST(LiveRun, ClerksOfOneShopReadEachOthersMarks)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    QTemporaryDir shop;
    ASSERT_TRUE(OrdinaryUser::shareWithShop(shop.path()));
    const UmaskScope mask(077);
    std::optional<OrdinaryUser> first(std::in_place, OrdinaryUser::kClerk);
    RunHoldingAMark firstRun(shop.path());
    first.reset();
    ASSERT_FALSE(firstRun.mark().isEmpty());
    const OrdinaryUser second(OrdinaryUser::kOtherClerk);
    RunHoldingAMark secondRun(shop.path());
    EXPECT_FALSE(secondRun.mark().isEmpty());
    EXPECT_FALSE(runHasEnded(shop.path(), firstRun.mark()));
    firstRun.kill();
    EXPECT_TRUE(runHasEnded(shop.path(), firstRun.mark()));
}

} // namespace
