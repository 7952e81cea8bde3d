// Reading a text list (a count file, a list of labels, phones or messages, the photo list) is bounded:
// each generated list repeats one element the line reader reads (lines, empty lines, long lines, line
// ends) until it fills the bounds or passes them; each is read whole or refused with the message that
// names the file, as a stream, in bounded time and memory.
#include "platform/Text1252.h"

#include "fuzz/repeats/TextListRepeats.h"
#include "support/ReadBudget.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

using namespace faunora;

namespace {

// Generous for the sanitized debug build; a release build takes a fraction.
constexpr double kSecondsAllowed = 20;
constexpr int64_t kGrowthAllowedMiB = 300;

TEST(TextListBounds, EveryRepeatedElementIsReadWithinTheBoundsOrRefused)
{
    for (const repeats::TextListRepeat& c : repeats::textListRepeats()) {
        SCOPED_TRACE(c.what.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("lista.txt");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray bytes = c.make();
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        bool ok = false;
        QString tooLarge;
        QStringList lines;
        const test::ReadCost cost = test::measureRead([&] { lines = readTextFileLines(path, &ok, &tooLarge); });
        std::cout << c.what.toStdString() << ": " << cost.seconds << " s, " << cost.peakGrowthMiB << " MiB\n";
        EXPECT_LE(cost.seconds, kSecondsAllowed);
        EXPECT_LE(cost.peakGrowthMiB, kGrowthAllowedMiB);
        EXPECT_EQ(ok, c.read);
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(tooLarge, c.read ? QString()
                                   : QString::fromUtf8("O arquivo %1 é grande demais: passa de 1.000.000 linhas ou de "
                                                       "32.000.000 caracteres.").arg(path));
    }
}

} // namespace
