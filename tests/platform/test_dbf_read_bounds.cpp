// Reading a FoxPro or dBASE table is bounded as a whole: each generated table repeats one element the
// reader reads (fields, records, long texts, memo blocks, records after the counted ones) until it
// fills the table's budget or passes it; each is read within the budget or refused with its message,
// in bounded time and memory. A table read for a few of its fields is charged for those alone.
#include "platform/DbfTable.h"

#include "fuzz/repeats/DbfRepeats.h"
#include "support/ReadBudget.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

using namespace faunora;
using faunora::repeats::DbfOutcome;

namespace {

// Generous for the sanitized debug build; a release build takes a fraction.
constexpr double kSecondsAllowed = 20;
constexpr int64_t kGrowthAllowedMiB = 300 + test::kSanitizerQuarantineMiB;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString expectedError(DbfOutcome outcome, const QString& path, int damagedRecord)
{
    switch (outcome) {
    case DbfOutcome::Damaged:
        return QStringLiteral("Tabela %1 danificada").arg(path);
    case DbfOutcome::TooLarge:
        return QString::fromUtf8("Tabela %1 grande demais: passa de 5.000.000 valores (registros × campos lidos) ou de "
                                 "32.000.000 caracteres de texto").arg(path);
    case DbfOutcome::MemoDamaged:
        return QStringLiteral("Memorando do registro %1 da tabela %2 danificado").arg(damagedRecord).arg(path);
    default:
        return QString();
    }
}

TEST(DbfReadBounds, EveryRepeatedElementIsReadWithinTheBudgetOrRefused)
{
    for (const repeats::DbfRepeat& c : repeats::dbfRepeats()) {
        SCOPED_TRACE(c.what.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("t.dbf");
        {
            const repeats::DbfFiles files = c.make();
            writeFile(path, files.table);
            if (!files.memo.isEmpty())
                writeFile(dir.filePath(QStringLiteral("t.") + files.memoSuffix), files.memo);
        }
        DbfTable t;
        QString error;
        bool read = false;
        const test::ReadCost cost = test::measureRead([&] { read = t.read(path, &error, c.keep); });
        std::cout << c.what.toStdString() << ": " << cost.seconds << " s, " << cost.peakGrowthMiB << " MiB\n";
        EXPECT_LE(cost.seconds, kSecondsAllowed);
        EXPECT_LE(cost.peakGrowthMiB, kGrowthAllowedMiB);
        EXPECT_EQ(read, c.outcome == DbfOutcome::Read) << error.toStdString();
        EXPECT_EQ(error, expectedError(c.outcome, path, c.damagedRecord));
        EXPECT_EQ(t.records().size(), c.records);
        if (read && !c.keep.isEmpty()) {
            EXPECT_EQ(t.fields().size(), c.keep.size());
        }
        qint64 values = 0;
        for (const QVariantList& record : t.records())
            values += record.size() + 1;
        EXPECT_LE(values, kDbfValueLimit);
    }
}

} // namespace
