// The collector count file as both its readers see it.
#include "core/routines/CountFile.h"
#include "platform/Text1252.h"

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
    // A collector file past the bounds of a text list (here a million and one empty lines) is refused
    // whole, the message naming it, never read as a count of nothing.
    r = read(QByteArray("\r\n").repeated(kTextListLines + 1), CountFileLayout::Code, QStringLiteral("vazio.csv"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, QString::fromUtf8("O arquivo %1 é grande demais: passa de 1.000.000 linhas ou de 32.000.000 caracteres.")
                           .arg(m_dir.filePath("vazio.csv")));
}

// A quantity is a number of units: finite, not negative, at most nine whole digits (as the central
// quantity columns hold), in plain digits with an optional decimal point. Anything else is refused
// with the line and the text, and no pair reaches the preview.
TEST_F(CountFileReader, AQuantityThatIsNoNumberOfUnitsIsRefused)
{
    for (const char* ruim : {"nan", "NaN", "inf", "-inf", "infinity", "1e308", "1e3", "-5", "-0", "+5", "0x10", "1 000",
                             "1000000000", "999999999.5", "99999999999999999999999999", "."}) {
        const QByteArray quantidade(ruim);
        for (const auto layout : {CountFileLayout::CodeQuantity, CountFileLayout::QuantityCode}) {
            const QByteArray linha = layout == CountFileLayout::CodeQuantity ? "B;" + quantidade : quantidade + ";B";
            const CountFileResult r = read("7;7\r\n" + linha + "\r\n", layout);
            EXPECT_FALSE(r) << ruim;
            EXPECT_TRUE(r.pairs.isEmpty()) << ruim;
            EXPECT_EQ(r.error, QString("Arquivo de contagem coletor.2026.csv, linha 2: a quantidade \"%1\" não é um número.").arg(ruim))
                << ruim;
        }
    }
    // The largest quantity, decimals, zeros before and an empty quantity are read.
    const CountFileResult boas = read("A;999999999\r\nB;0002.50\r\nC;.5\r\nD;3.\r\nE;\r\n", CountFileLayout::CodeQuantity);
    EXPECT_EQ(pairs(boas), (QStringList{"1e+09 A", "2.5 B", "0.5 C", "3 D", "0 E"}));
    ASSERT_TRUE(boas);
    EXPECT_EQ(boas.pairs[0].quantity, kMaiorQuantidadeContada);
    // A code whose lines add up past the largest is refused where the sum passes it.
    const CountFileResult soma = read("A;999999998\r\nB;5\r\nA;1\r\nA;0.5\r\n", CountFileLayout::CodeQuantity);
    EXPECT_FALSE(soma);
    EXPECT_TRUE(soma.pairs.isEmpty());
    EXPECT_EQ(soma.error, "Arquivo de contagem coletor.2026.csv, linha 4: a soma das quantidades do código A passa de 999999999.");
}

} // namespace
