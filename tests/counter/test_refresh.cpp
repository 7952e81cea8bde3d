// The counter's clock and ten-minute refresh, the banner cycle and the staff-message line.
#include "counter/CounterTimers.h"
#include "platform/LocalDb.h"
#include "platform/Settings.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

QDateTime at(const char* hhmmss, int day = 18) { return QDateTime(QDate(2026, 3, day), QTime::fromString(hhmmss, "HH:mm:ss")); }

TEST(Refresh, RunsOncePerTenMinuteSlotAtAnyHour)
{
    TenMinuteRefresh refresh(at("09:41:10"));
    EXPECT_FALSE(refresh.tick(at("09:41:11")));
    EXPECT_FALSE(refresh.tick(at("09:49:59")));
    EXPECT_TRUE(refresh.tick(at("09:50:00")));   // before 10:00 too
    EXPECT_FALSE(refresh.tick(at("09:50:00")));  // two ticks in the same second: once
    EXPECT_FALSE(refresh.tick(at("09:50:01")));
    // A late tick (the window was busy over hh:m0:00) still refreshes.
    EXPECT_TRUE(refresh.tick(at("10:00:02")));
    EXPECT_TRUE(refresh.tick(at("10:20:00")));
    EXPECT_FALSE(refresh.tick(at("10:25:00")));
    // Over midnight.
    EXPECT_TRUE(refresh.tick(at("00:00:01", 19)));
}

TEST(Refresh, ClockShowsTheLongTime)
{
    EXPECT_EQ(clockText(QTime(9, 5, 7)), "09:05:07");
    EXPECT_EQ(clockText(QTime(23, 59, 0)), "23:59:00");
}

TEST(Banner, CyclesThroughThePicturesThatExist)
{
    auto existing = [](std::initializer_list<int> present) {
        return [present](int n) { return std::find(present.begin(), present.end(), n) != present.end(); };
    };
    // banner1 to banner3: the window opens with 2, then 3, 1, 2, 3, 1...
    int n = 1;
    QList<int> shown;
    for (int i = 0; i < 6; ++i) {
        n = TrocaBanner(n, existing({1, 2, 3}));
        shown << n;
    }
    EXPECT_EQ(shown, (QList<int>{2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(TrocaBanner(16, existing({1, 16})), 1);
    EXPECT_EQ(TrocaBanner(15, existing({1, 16})), 16);
    // No picture at all: the number falls back to 1 and nothing breaks.
    QList<int> tried;
    EXPECT_EQ(TrocaBanner(1, [&](int k) { tried << k; return false; }), 1);
    EXPECT_EQ(tried, (QList<int>{2, 1}));
}

TEST(Banner, PathsInTheProgramFolder)
{
    TempProgramFolder folder;
    QImage(4, 4, QImage::Format_RGB32).save(folder.filePath("banner7.jpg"));
    EXPECT_EQ(bannerPath(7), folder.filePath("banner7.jpg"));
}

TEST(StaffMessages, UnreadDueNamesOncePerLine)
{
    TempProgramFolder folder;
    {
        LocalDb db("PONTO_2008");
        const char* rows[][3] = {
            {"ANA", "2026-03-18", "0"}, {"ANA", "2026-03-10", "0"}, {"BRUNO", "2026-03-19", "0"},
            {"CARLA", "2026-03-01", "1"}, {"DIEGO", "2026-03-17", "0"}, {"EVA", "2026-03-18 16:30:00", "0"}, {"FABIO", "2026-03-19 00:00:00", "0"},
        };
        for (const auto& r : rows)
            db.execute("INSERT INTO MENSAGENS (NOME_DESTINO, DATA_ENVIO, LIDO) VALUES (?, ?, ?)", {r[0], r[1], r[2]});
    }
    EXPECT_EQ(CarregaMensagens(QDate(2026, 3, 18)), "ANA\r\nDIEGO\r\nEVA\r\n");
    EXPECT_EQ(CarregaMensagens(QDate(2026, 3, 1)), "");
}

} // namespace
