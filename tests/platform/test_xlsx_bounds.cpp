// The .xlsx reader's bounds, tried by construction: small files that repeat each element the reader
// reads, many times or with a long text, each refused with the reader's message or read within the
// budget, in bounded time and memory; and a sheet read, and charged, only when it is asked for.
#include "platform/Workbook.h"

#include "fuzz/WorkbookChecks.h"
#include "fuzz/repeats/XlsxRepeats.h"
#include "support/ReadBudget.h"
#include "support/Workbooks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using namespace faunora;
using namespace faunora::repeats;
using namespace faunora::test;

namespace {

// Reads the whole workbook: its refusal's message, or nothing when it reads.
QString refusalOf(const QString& path)
{
    try {
        Workbook::open(path).sheets();
        return {};
    } catch (const WorkbookError& e) {
        return e.text();
    }
}

// The limits scaled down a hundredfold, so that each file reaches its bound within seconds even under
// the sanitizers: the rules are the same, and every bound of the XML follows from these two.
class XlsxBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        setWorkbookCellLimitForTests(10000);
        setWorkbookTextLimitForTests(640000);
    }
    void TearDown() override
    {
        setWorkbookCellLimitForTests(std::nullopt);
        setWorkbookTextLimitForTests(std::nullopt);
    }
    QTemporaryDir m_dir;
};

TEST_F(XlsxBounds, EveryElementRepeatedOrLongIsRefusedOrReadWithinTheBudget)
{
    const XmlLimits limits = workbookXmlLimits();
    // Past every count of elements the budget allows; and a text past the characters it allows,
    // enough times to pass its bytes where the text is an attribute's.
    const std::pair<qint64, qint64> kinds[] = {{limits.elements + 1, 0}, {8, workbookTextLimit() + 1}};
    for (const auto& [times, textLength] : kinds)
        for (const XlsxRepeat& r : xlsxRepeats(times, textLength)) {
            const std::string what = r.what.toStdString() + (textLength > 0 ? ", long text" : ", repeated");
            EXPECT_LT(r.file.size(), 1 << 20) << what;
            const QString path = writeBytes(m_dir, QStringLiteral("repetido.xlsx"), r.file);
            QString refusal;
            const ReadCost cost = measureRead([&] { refusal = refusalOf(path); });
            const bool damaged = refusal == QString::fromUtf8("Não foi possível ler a planilha %1.").arg(path);
            EXPECT_TRUE(refusal.isEmpty() || (isWorkbookRefusal(refusal, path, {QStringLiteral("Pedidos")}) && !damaged))
                << what << ": " << refusal.toStdString();
            EXPECT_LT(cost.seconds, 20) << what;
            EXPECT_LT(cost.peakGrowthMiB, 300 + kSanitizerQuarantineMiB) << what;
            std::printf("%s (%lld kB): %s, %.2f s, %lld MiB\n", what.c_str(), static_cast<long long>(r.file.size() / 1024),
                        refusal.isEmpty() ? "read" : "refused", cost.seconds, static_cast<long long>(cost.peakGrowthMiB));
        }
}

// The workbook of an orders sheet of `orders` cells and another of `others`, one cell a row; the
// shared strings `strings` when given.
QByteArray ordersBeside(qint64 orders, qint64 others, const RepeatedPart& strings = {xlsx_parts::kStrings, {}, {}, 0})
{
    using namespace xlsx_parts;
    const QByteArray sheets = "<sheets><sheet name=\"pedidos\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "<sheet name=\"outra\" sheetId=\"2\" r:id=\"rId2\"/></sheets>";
    const QByteArray relations = kRelationsHead + "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>";
    const auto cells = [](qint64 count) {
        return RepeatedPart{"<worksheet " + kMain + "><sheetData><row><c t=\"s\"><v>0</v></c></row>",
                            "<row><c><v>7891000100103</v></c></row>", "</sheetData></worksheet>", count - 1};
    };
    return zipOf({{"xl/workbook.xml", {kWorkbookHead + sheets + "</workbook>", {}, {}, 0}},
                  {"xl/_rels/workbook.xml.rels", {relations, {}, {}, 0}},
                  {"xl/sharedStrings.xml", strings},
                  {"xl/worksheets/sheet1.xml", cells(orders)},
                  {"xl/worksheets/sheet2.xml", cells(others)}});
}

// What a store reads is what is bounded: a sheet of 990,000 cells beside an orders sheet of 20,000
// costs nothing until it is asked for; asked for, it passes the workbook's cells with the orders.
TEST(XlsxSheetsOnRequest, ASheetIsReadAndChargedWhenItIsAskedFor)
{
    QTemporaryDir dir;
    const QString path = writeBytes(dir, QStringLiteral("pedidos.xlsx"), ordersBeside(20000, 990000));
    int rows = 0;
    const ReadCost cost = measureRead([&] { rows = Workbook::open(path).sheet(QStringLiteral("pedidos")).rowCount(); });
    EXPECT_EQ(rows, 19999);
    EXPECT_LT(cost.seconds, 20);
    EXPECT_LT(cost.peakGrowthMiB, 300 + kSanitizerQuarantineMiB);
    std::printf("orders sheet beside a sheet of 990,000 cells: %.2f s, %lld MiB\n", cost.seconds,
                static_cast<long long>(cost.peakGrowthMiB));

    setWorkbookCellLimitForTests(10000);
    const QString scaled = writeBytes(dir, QStringLiteral("escala.xlsx"), ordersBeside(200, 9900));
    const Workbook book = Workbook::open(scaled);
    EXPECT_EQ(book.sheetNames(), (QStringList{"pedidos", "outra"}));
    const WorkbookSheet& orders = book.sheet(QStringLiteral("PEDIDOS"));
    EXPECT_EQ(&book.sheet(QStringLiteral("pedidos")), &orders) << "read once, kept";
    EXPECT_EQ(orders.rowCount(), 199);
    try {
        book.sheet(QStringLiteral("outra"));
        ADD_FAILURE() << "the two sheets pass the cells of a workbook";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), workbookTooLargeMessage(scaled, WorkbookLimit::Cells));
    }
    setWorkbookCellLimitForTests(std::nullopt);
}

// The shared strings are one table for every sheet: an orders sheet of 20,000 cells beside one of
// 990,000 distinct texts was refused as a workbook past its cells ("todas as suas abas juntas passam
// de 1.000.000 células…") though the sheet asked for holds 20,000. The table is counted on its own
// limit, kept as one block, and the file reads; past that limit, the message names the texts. The
// limits a tenth, so that the test takes seconds under the sanitizers: the rule is the same.
TEST(XlsxSheetsOnRequest, ASheetBesideAnotherOfManyTextsReads)
{
    QTemporaryDir dir;
    setWorkbookCellLimitForTests(100000);
    constexpr qint64 kOthers = 99000, kOrders = 2000;
    QByteArray texts = xlsx_parts::kStringsHead;
    texts.reserve(30 * (kOthers + kOrders));
    for (qint64 i = 0; i < kOthers + kOrders; ++i)
        texts += "<si><t>texto " + QByteArray::number(i) + "</t></si>";
    const QString path = writeBytes(dir, QStringLiteral("textos.xlsx"), ordersBeside(kOrders, kOthers, {texts + "</sst>", {}, {}, 0}));
    texts.clear();
    QString last;
    const ReadCost cost = measureRead([&] {
        const WorkbookSheet orders = Workbook::open(path).sheet(QStringLiteral("pedidos"));
        EXPECT_EQ(orders.rowCount(), kOrders - 1);
        last = orders.text(int(kOrders - 2), 0);
    });
    EXPECT_EQ(last, QStringLiteral("7891000100103"));
    EXPECT_LT(cost.seconds, 20);
    EXPECT_LT(cost.peakGrowthMiB, 300 + kSanitizerQuarantineMiB);
    std::printf("orders sheet beside 99,000 distinct texts: %.2f s, %lld MiB\n", cost.seconds,
                static_cast<long long>(cost.peakGrowthMiB));

    setWorkbookCellLimitForTests(1000);
    const auto strings = [](qint64 count) {
        return RepeatedPart{xlsx_parts::kStringsHead, "<si><t>t</t></si>", "</sst>", count - 1};
    };
    const QString within = writeBytes(dir, QStringLiteral("dentro.xlsx"), ordersBeside(20, 10, strings(workbookSharedStringLimit())));
    EXPECT_EQ(Workbook::open(within).sheet(QStringLiteral("pedidos")).columnNames(), QStringList{"Codigo"});
    const QString past = writeBytes(dir, QStringLiteral("alem.xlsx"), ordersBeside(20, 10, strings(workbookSharedStringLimit() + 1)));
    try {
        Workbook::open(past);
        ADD_FAILURE() << "past the shared strings' limit";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), tooManySharedStringsMessage(past));
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("mais de 4.000 textos diferentes"))) << e.text().toStdString();
    }
    setWorkbookCellLimitForTests(std::nullopt);
}

} // namespace
