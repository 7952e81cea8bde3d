// Print jobs written as PDF files (FAUNORA_PRINT_DIR) and the printer list for tests.
#include "platform/Printing.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("FAUNORA_PRINT_DIR", folder.path().toUtf8()); }
    void TearDown() override
    {
        qunsetenv("FAUNORA_PRINT_DIR");
        setInstalledPrintersForTests(std::nullopt);
    }
    QStringList pdfs() const { return QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    TempProgramFolder folder;
};

QByteArray head(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
}

} // namespace

TEST_F(PrintingTest, EveryJobIsAPdfFileNamedAfterThePrinter)
{
    for (int i = 0; i < 2; ++i) {
        PrintJob job("L3_TOSA", 1);
        job.painter().drawText(100, 100, QStringLiteral("FECHAMENTO DO DIA"));
        const QString file = job.finish();
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith("L3_TOSA_")) << file.toStdString();
        EXPECT_EQ(head(file), "%PDF-");
    }
    EXPECT_EQ(pdfs().size(), 2); // two jobs, two files
}

TEST_F(PrintingTest, NamesAreFileSafeAndCopiesShow)
{
    PrintJob job("Sala/../Etiq uetas", 3);
    job.painter().drawLine(0, 0, 100, 100);
    ASSERT_TRUE(job.newPage());
    job.painter().drawLine(0, 100, 100, 0);
    const QString file = job.finish();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Sala_.._Etiq_uetas_")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("_3copias.pdf")) << file.toStdString();
    EXPECT_EQ(head(file), "%PDF-");
}

TEST_F(PrintingTest, AJobNotFinishedIsFinishedWhenItEnds)
{
    QString file;
    {
        PrintJob job("L1_CUPOM");
        job.painter().drawText(10, 10, "x");
        file = job.outputFile();
    }
    EXPECT_EQ(head(file), "%PDF-");
}

TEST_F(PrintingTest, EmptyPrinterNameIsTheCurrentPrinter)
{
    setInstalledPrintersForTests(QStringList{"Padrao", "L2_GONDOLAS"});
    EXPECT_EQ(installedPrinters(), (QStringList{"Padrao", "L2_GONDOLAS"}));
    EXPECT_EQ(currentPrinterName(), "Padrao");
    setCurrentPrinterName("L2_GONDOLAS");
    PrintJob job;
    EXPECT_EQ(job.printerName(), "L2_GONDOLAS");
    job.painter();
    EXPECT_TRUE(QFileInfo(job.finish()).fileName().startsWith("L2_GONDOLAS_"));
}

TEST(PrinterList, StandInPrintersFromTheSetting)
{
    qputenv("FAUNORA_PRINTERS", " LA_GONDOLAS; LA_TOSA;;LA_CUPOM ");
    EXPECT_EQ(installedPrinters(), (QStringList{"LA_GONDOLAS", "LA_TOSA", "LA_CUPOM"}));
    EXPECT_EQ(defaultPrinterName(), "LA_GONDOLAS");
    setInstalledPrintersForTests(QStringList{"T"});
    EXPECT_EQ(installedPrinters(), QStringList{"T"});
    setInstalledPrintersForTests(std::nullopt);
    qunsetenv("FAUNORA_PRINTERS");
}

TEST(PrintingToPrinters, AnUnknownPrinterIsAFailure)
{
    qunsetenv("FAUNORA_PRINT_DIR");
    PrintJob job("Impressora que nao existe 0xdead");
    EXPECT_ANY_THROW(job.painter());
}
