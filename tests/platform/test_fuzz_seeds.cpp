// The seed corpus of the file readers' fuzz targets (fuzz/corpus): files made with the tests' own
// writers, which each reader must read whole. With FAUNORA_WRITE_FUZZ_SEEDS set the test makes them
// anew in the checkout first (after a writer or a reader changes).
#include "platform/DbfMemo.h"
#include "platform/DbfTable.h"
#include "platform/Workbook.h"
#include "fuzz/WorkbookChecks.h"
#include "fuzz/repeats/XlsxRepeats.h"
#include "support/DbfFile.h"
#include "support/Workbooks.h"
#include "support/XlsBytes.h"
#include "support/ProgramFolder.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kSeeds = QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/fuzz/corpus");


void saveSeed(const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(kSeeds + "/" + target);
    QFile f(kSeeds + "/" + target + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The dBASE target reads two bytes of table length (top bit: FoxPro memo form), the table, the memo.
QByteArray dbfSeed(const QString& table, const QString& memo, bool foxPro)
{
    const QByteArray t = fileContents(table), m = memo.isEmpty() ? QByteArray() : fileContents(memo);
    const quint16 head = quint16(t.size()) | (foxPro ? 0x8000 : 0);
    return QByteArray(1, char(head & 0xFF)) + char(head >> 8) + t + m;
}

// Two sheets of one name, each of `cells` cells (a header and numbers): what a spreadsheet program
// refuses to save but a file may hold. Under the fuzz targets' limits the two together pass the
// workbook's cells, so the second, which no look-up by name reaches, is refused when all are read.
QByteArray xlsxOfTwoSheetsOfOneName(qint64 cells)
{
    using namespace repeats;
    using namespace repeats::xlsx_parts;
    const QByteArray sheets = "<sheets><sheet name=\"Dados\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "<sheet name=\"Dados\" sheetId=\"2\" r:id=\"rId2\"/></sheets>";
    const RepeatedPart sheet{"<worksheet " + kMain + "><sheetData><row><c t=\"inlineStr\"><is><t>Codigo</t></is></c></row>",
                             "<row><c><v>7891000100103</v></c></row>", kSheetTail, cells - 1};
    return zipOf({{"xl/workbook.xml", {kWorkbookHead + sheets + "</workbook>", {}, {}, 0}},
                  {"xl/_rels/workbook.xml.rels",
                   {kRelationsHead + "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>", {}, {}, 0}},
                  {"xl/worksheets/sheet1.xml", sheet},
                  {"xl/worksheets/sheet2.xml", sheet}});
}

QByteArray xlsOfTwoSheetsOfOneName(qint64 cells)
{
    QByteArray records = biffLabel(8, 0, 0, "Codigo");
    for (quint16 row = 1; qint64(row - 1) * 250 < cells - 1; ++row)
        records += biffMultipleRk(row, 0, QList<quint32>(int(qMin<qint64>(250, cells - 1 - (row - 1) * 250)), 0x3FF80000));
    return compoundDocument("Workbook", biffWorkbookStream(8, biffCellFormats(8, {}), {{"Dados", records}, {"Dados", records}}));
}

void writeSeeds()
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("a.xlsx");
    writeXlsx(xlsx, {{"Sheet",
                      {{"Codigo", QString::fromUtf8("Descrição"), "Preco", "Validade", "Ativo"},
                       {7891000100103.0, QString::fromUtf8("RAÇÃO 1,5 KG"), 1.5, QDate(2026, 3, 1), true},
                       {12.0, QVariant(), 0.1, QVariant(), false}}}});
    saveSeed("xlsx", "sheet.xlsx", fileContents(xlsx));
    saveSeed("xls", "formulas.xls", fileContents(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/workbooks/fornecedor-formulas.xls"));
    const QString xls = dir.filePath("a.xls");
    writeXls(xls, {{"Sheet", {{"Codigo", "Preco"}, {1.0, 2.5}}}});
    saveSeed("xls", "values.xls", fileContents(xls));
    writeXls(xls, {{"Sheet",
                    {{"Ativo", "Erro", "Data", QString::fromUtf8("Duração"), "Texto"},
                     {true, QVariant::fromValue(ErrorCell{"#DIV/0!"}),
                      QVariant::fromValue(FormulaCell{"=DATE(2006,12,7)", 39058.0, "dd/mm/yyyy"}),
                      QVariant::fromValue(FormattedCell{1.5, "[h]:mm"}),
                      QVariant::fromValue(FormulaCell{"=\"a\"&\"b\"", "ab", {}})},
                     {false, QVariant::fromValue(ErrorCell{"#N/A"}), QDate(2024, 3, 15), 1.0, 2.0, 3.0}}}},
             WorkbookOptions{true});
    saveSeed("xls", "kinds1904.xls", fileContents(xls));
    saveSeed("xls", "biff8.xls", compoundDocument("Workbook", biff8SampleStream()));
    saveSeed("xls", "biff8-mini4096.xls", compoundDocument("Workbook", biff8SampleStream(), 12, true));
    saveSeed("xls", "biff5.xls", compoundDocument("Book", biff5SampleStream()));
    saveSeed("xlsx", "two-sheets-of-one-name.xlsx", xlsxOfTwoSheetsOfOneName(kXlsxFuzzLimits.cells / 2 + 1));
    saveSeed("xls", "two-sheets-of-one-name.xls", xlsOfTwoSheetsOfOneName(kXlsFuzzLimits.cells / 2 + 1));

    const QList<DbfColumn> columns{{"CODIGO", 'N', 6}, {"OBS", 'M'}, {"INICIO", 'D', 8}, {"ATIVO", 'L', 1}};
    const QList<QVariantList> rows{{1.0, "Alergia a frango", QDate(2026, 3, 1), true}, {2.0, QVariant(), QVariant(), false}};
    writeDbfWithMemos(dir.filePath("fox.dbf"), columns, rows, DbfMemoKind::FoxPro2, "fpt");
    saveSeed("dbf", "foxpro.bin", dbfSeed(dir.filePath("fox.dbf"), dir.filePath("fox.fpt"), true));
    writeDbfWithMemos(dir.filePath("d4.dbf"), columns, rows, DbfMemoKind::DBaseIV, "dbt");
    saveSeed("dbf", "dbase4.bin", dbfSeed(dir.filePath("d4.dbf"), dir.filePath("d4.dbt"), false));
    writeDbf(dir.filePath("plain.dbf"), {{"CODIGO", 'N', 8}, {"NOME", 'C', 12}}, {{12.0, "RACAO"}});
    saveSeed("dbf", "plain.bin", dbfSeed(dir.filePath("plain.dbf"), QString(), false));
    writeDbf(dir.filePath("fox3.dbf"),
             {{"CODIGO", 'I'}, {"PRECO", 'Y'}, {"CUSTO", 'B', 8, 2}, {"ALTERADO", 'T'}, {"CPF", 'C', 14, 0, true}},
             {{123, 12.5, 7.25, QDateTime(QDate(2026, 3, 1), QTime(9, 30)), QVariant()}, {124, 1.0, 2.0, QVariant(), "123"}});
    saveSeed("dbf", "foxpro3.bin", dbfSeed(dir.filePath("fox3.dbf"), QString(), false));
}

TEST(FuzzSeeds, EveryReaderReadsItsSeedsWhole)
{
    if (qEnvironmentVariableIsSet("FAUNORA_WRITE_FUZZ_SEEDS"))
        writeSeeds();
    const auto seeds = [](const char* target) {
        return QDir(kSeeds + "/" + target).entryInfoList(QDir::Files);
    };
    for (const QFileInfo& f : seeds("xlsx")) {
        QList<WorkbookSheet> sheets;
        EXPECT_TRUE(readXlsxData(fileContents(f.filePath()), f.fileName(), &sheets)) << f.fileName().toStdString();
        EXPECT_FALSE(sheets.isEmpty());
    }
    for (const QFileInfo& f : seeds("xls")) {
        QList<WorkbookSheet> sheets;
        EXPECT_TRUE(readXlsData(fileContents(f.filePath()), f.fileName(), &sheets)) << f.fileName().toStdString();
        EXPECT_FALSE(sheets.isEmpty());
    }
    for (const QFileInfo& f : seeds("dbf")) {
        const QByteArray seed = fileContents(f.filePath());
        ASSERT_GE(seed.size(), 2);
        const quint16 head = quint16(uchar(seed[0]) | uchar(seed[1]) << 8);
        const qsizetype length = head & 0x7FFF;
        DbfTable t;
        QString error;
        EXPECT_TRUE(t.readData(seed.mid(2, length), f.fileName(), [&](DbfMemoFile* memos, QString*) {
            return memos->load(seed.mid(2 + length), head & 0x8000);
        }, &error)) << f.fileName().toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(t.records().isEmpty());
    }
    EXPECT_GE(seeds("xlsx").size() + seeds("xls").size() + seeds("dbf").size(), 6);
}

// Every fuzz run starts from the seeds: the workbook targets' checks hold on each, under the targets'
// own small limits, or the run turns red with no fault in the reader. Two sheets of one name are a
// file the reader may be given; the look-up by name reaches only the first, so the second is read,
// and may be refused, only when every sheet is asked for.
TEST(FuzzSeeds, TheWorkbookChecksHoldOnEverySeedUnderTheTargetsLimits)
{
    using Open = std::unique_ptr<WorkbookSource> (*)(const QByteArray&, const QString&);
    const struct {
        const char* target;
        FuzzWorkbookLimits limits;
        Open open;
    } targets[] = {
        {"xlsx", kXlsxFuzzLimits, [](const QByteArray& data, const QString& path) { return openXlsxWorkbookData(data, path); }},
        {"xls", kXlsFuzzLimits, openXlsWorkbookData},
    };
    for (const auto& t : targets) {
        setFuzzWorkbookLimits(t.limits);
        for (const QFileInfo& f : QDir(kSeeds + "/" + t.target).entryInfoList(QDir::Files)) {
            std::fprintf(stderr, "fuzz check of %s\n", qPrintable(f.fileName())); // the last one named, if it aborts
            const QByteArray bytes = fileContents(f.filePath());
            readWorkbookAsAStoreDoes(f.fileName(), [&] { return t.open(bytes, f.fileName()); });
        }
    }
    setWorkbookCellLimitForTests(std::nullopt);
    setWorkbookTextLimitForTests(std::nullopt);
}

} // namespace
