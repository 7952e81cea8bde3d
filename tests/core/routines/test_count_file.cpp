// The collector count file as both its readers see it.
#include "core/routines/CountFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

class CountFileReader : public ::testing::Test {
protected:
    CountFileResult read(const QByteArray& bytes, CountFileLayout layout, const QString& name = QStringLiteral("coletor.2026.csv"),
                         const std::function<QString(const QString&)>& map = {})
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        return readCountFile(path, layout, map);
    }
    static QStringList pairs(const CountFileResult& r)
    {
        QStringList l;
        for (const CountPair& p : r.pairs)
            l << QStringLiteral("%1 %2").arg(p.quantity).arg(p.code);
        return l;
    }
    QTemporaryDir m_dir;
};

TEST_F(CountFileReader, LayoutsGroupByCode)
{
    EXPECT_EQ(pairs(read("A\r\nA;9\r\nA\r\nA\r\nA\r\n", CountFileLayout::Code)), QStringList{"5 A"});
    EXPECT_EQ(pairs(read("A;2\r\nB;1\r\nA,3\n", CountFileLayout::CodeQuantity)), (QStringList{"5 A", "1 B"}));
    EXPECT_EQ(pairs(read("2;A\r\n1;B\r\n3,A;extra\r\n", CountFileLayout::QuantityCode)), (QStringList{"5 A", "1 B"}));
    // Every line is a record; codes keep their zeros; quotes, blanks and empty lines do not count.
    EXPECT_EQ(pairs(read("\"0789\" ; 1.5\r\n\r\n;4\r\n0789;", CountFileLayout::CodeQuantity)),
              QStringList{"1.5 0789"});
}

TEST_F(CountFileReader, CodesMappedBeforeGrouping)
{
    const auto map = [](const QString& c) { return c == QLatin1String("111") ? QStringLiteral("222") : c; };
    EXPECT_EQ(pairs(read("111;2\r\n222;1\r\n1111;4\r\n", CountFileLayout::CodeQuantity, QStringLiteral("c.csv"), map)),
              (QStringList{"4 1111", "3 222"}));
}

TEST_F(CountFileReader, FailuresSayWhere)
{
    CountFileResult r = read("A;2\r\nB;x\r\n", CountFileLayout::CodeQuantity);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.pairs.isEmpty());
    EXPECT_TRUE(r.error.contains("linha 2")) << r.error.toStdString();
    EXPECT_FALSE(read("A\r\n", CountFileLayout::QuantityCode));
    EXPECT_FALSE(readCountFile(m_dir.filePath("nao-existe.csv"), CountFileLayout::Code));
}

} // namespace
