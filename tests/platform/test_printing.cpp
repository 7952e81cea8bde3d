// Print jobs written as PDF files (FAUNORA_PRINT_DIR) and the printer list for tests.
#include "platform/FileWrite.h"
#include "platform/Printing.h"
#include "support/FullFolder.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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

// A job that ends without finish() was cut short by a failure while it printed: no PDF is left that
// could pass for the print.
TEST_F(PrintingTest, AJobNotFinishedLeavesNoPdf)
{
    QString file;
    {
        PrintJob job("L1_CUPOM");
        job.painter().drawText(10, 10, "x");
        file = job.outputFile();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(","), "");
}

// The print folder full, or nearly full: the disk takes the first pieces of the PDF and cuts the
// rest short (a picture's object goes down in one piece larger than a file device's buffer). The end
// of the print fails with its cause, and no empty or cut PDF is left.
TEST_F(PrintingTest, AFullPrintFolderIsToldAndLeavesNoPdf)
{
    QImage photo(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y + 17) % 253, (x ^ y) & 0xff));
    const struct {
        qint64 room;
        bool picture;
    } cases[] = {{0, false}, {4 * 1024, false}, {16 * 1024, true}, {64 * 1024, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        FullFolder cheia;
        if (!cheia.mounted())
            GTEST_SKIP() << cheia.skipReason().toStdString();
        ASSERT_TRUE(cheia.fill(c.room));
        qputenv("FAUNORA_PRINT_DIR", cheia.path().toUtf8());
        PrintJob job("L1_CUPOM");
        for (int linha = 0; linha < 60; ++linha)
            job.painter().drawText(100, 100 + 40 * linha, QStringLiteral("RECEITA %1 - PROXIMA CONSULTA").arg(linha));
        if (c.picture)
            job.painter().drawImage(QRect(100, 2600, 600, 600), photo);
        try {
            job.finish();
            ADD_FAILURE() << "finished into a full folder";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QString::fromUtf8("A impressão não foi gravada em %1: sem espaço em disco").arg(job.outputFile()));
        }
        EXPECT_EQ(QDir(cheia.path()).entryList(QDir::Files | QDir::Hidden).join(","), ".enchimento");
    }
}

// Two program instances printing to one printer in the same millisecond choose the same name: the
// print that ends second takes the next name, never the file of the first.
TEST_F(PrintingTest, APrintNeverTakesTheFileOfAnotherPrintedUnderItsName)
{
    PrintJob job("L1_ETIQUETA");
    job.painter().drawText(100, 100, QStringLiteral("SEGUNDA"));
    const QString chosen = job.outputFile();
    ASSERT_TRUE(writeWholeFile(chosen, "%PDF-1.4 da outra instancia")); // the other one's, done first
    const QString file = job.finish();
    EXPECT_NE(file, chosen);
    EXPECT_EQ(job.outputFile(), file);
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("L1_ETIQUETA_")) << file.toStdString();
    EXPECT_EQ(head(file), "%PDF-");
    EXPECT_EQ(fileContents(chosen), "%PDF-1.4 da outra instancia");
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing beside them";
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
