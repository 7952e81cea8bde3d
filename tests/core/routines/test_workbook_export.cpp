#include "core/routines/WorkbookExport.h"
#include "platform/Workbook.h"
#include "support/FullFolder.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (its public interface; GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace faunora;
using namespace faunora::test;

namespace {

struct Celula {
    QString texto;
    bool numero = false;
};

// The cells of the workbook's only sheet by reference ("A1"), read back through the workbook reader.
std::map<QString, Celula> leCelulas(const QString& caminho, QStringList* planilhas = nullptr)
{
    const Workbook pasta = Workbook::open(caminho);
    if (planilhas)
        *planilhas = pasta.sheetNames();
    std::map<QString, Celula> celulas;
    const WorkbookSheet folha = pasta.sheets().value(0);
    for (auto linha = folha.rows().cbegin(); linha != folha.rows().cend(); ++linha)
        for (auto celula = linha->cbegin(); celula != linha->cend(); ++celula) {
            const int r = linha.key(), c = celula.key();
            const QVariant& v = celula.value();
            const bool numero = v.typeId() == QMetaType::Double;
            const QString ref = QChar(char16_t('A' + c)) + QString::number(r + 1);
            celulas[ref] = Celula{numero ? QString::number(v.toDouble()) : v.toString(), numero};
        }
    return celulas;
}

TEST(ExportaExcel, GridOfAFlexibleKindIsCopiedCellByCellFromA1)
{
    QStandardItemModel grade(3, 3);
    const char* textos[3][3] = {{"NOME", "CELULAR", "CIDADE"}, {"ANA", "011987654321", ""}, {"JOÃO", "", "SANTOS"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grade.setItem(r, c, new QStandardItem(QString::fromUtf8(textos[r][c])));
    grade.item(2, 1)->setData(12.5, Qt::DisplayRole);

    QTemporaryDir dir;
    const QString caminho = dir.filePath("clientes campanha.xlsx");
    ExportaExcel(grade, caminho);

    QStringList planilhas;
    const auto celulas = leCelulas(caminho, &planilhas);
    EXPECT_EQ(planilhas, QStringList{"Planilha1"});
    EXPECT_EQ(celulas.size(), 8u);
    EXPECT_EQ(celulas.at("A1").texto, "NOME");
    EXPECT_EQ(celulas.at("B1").texto, "CELULAR");
    EXPECT_EQ(celulas.at("C1").texto, "CIDADE");
    EXPECT_EQ(celulas.at("A2").texto, "ANA");
    EXPECT_EQ(celulas.at("B2").texto, "011987654321"); // a text stays a text: no digit is lost
    EXPECT_FALSE(celulas.at("B2").numero);
    EXPECT_EQ(celulas.count("C2"), 0u);                // an empty cell stays empty, C3 keeps its column
    EXPECT_EQ(celulas.at("A3").texto, QString::fromUtf8("JOÃO"));
    EXPECT_EQ(celulas.at("B3").texto, "12.5");
    EXPECT_TRUE(celulas.at("B3").numero);
    EXPECT_EQ(celulas.at("C3").texto, "SANTOS");
}

// The kind of each cell: as the model holds it (the landed callers: campaign lists, sheets), or as a
// person would type the grid's texts into a sheet (the supplier turnover workbook).
TEST(ExportaExcel, CellKindsAreTheCallersChoice)
{
    const struct {
        QVariant valor;
        const char* doModelo;     // "n:" a number cell, "t:" a text cell, "" none
        const char* comoDigitada;
    } casos[] = {
        {"'07891000100103", "t:'07891000100103", "t:07891000100103"},
        {"2,5", "t:2,5", "n:2.5"},
        {"1.234,5", "t:1.234,5", "n:1234.5"},
        {"12", "t:12", "n:12"},
        {"-3", "t:-3", "n:-3"},
        {"2024-07", "t:2024-07", "t:2024-07"},
        {QString::fromUtf8("NÃO"), "t:NÃO", "t:NÃO"},
        {"1e3", "t:1e3", "t:1e3"},
        {12.5, "n:12.5", "n:12.5"},
        {"'", "t:'", ""},
    };
    for (const TiposDeCelula tipos : {TiposDeCelula::DoModelo, TiposDeCelula::ComoDigitadas}) {
        QStandardItemModel grade(int(std::size(casos)), 1);
        for (int r = 0; r < grade.rowCount(); ++r) {
            grade.setItem(r, 0, new QStandardItem);
            grade.item(r, 0)->setData(casos[r].valor, Qt::DisplayRole);
        }
        QTemporaryDir dir;
        ExportaExcel(grade, dir.filePath("tipos.xlsx"), tipos);
        const auto celulas = leCelulas(dir.filePath("tipos.xlsx"));
        for (int r = 0; r < grade.rowCount(); ++r) {
            const QString ref = "A" + QString::number(r + 1);
            const QString lida = celulas.count(ref) ? (celulas.at(ref).numero ? "n:" : "t:") + celulas.at(ref).texto : "";
            EXPECT_EQ(lida, QString::fromUtf8(tipos == TiposDeCelula::DoModelo ? casos[r].doModelo : casos[r].comoDigitada))
                << casos[r].valor.toString().toStdString();
        }
    }
}

TEST(ExportaExcel, HeaderOnlyGridGivesOneRow)
{
    QStandardItemModel grade(1, 2);
    grade.setItem(0, 0, new QStandardItem("CODIGO"));
    grade.setItem(0, 1, new QStandardItem("GIRO"));
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("giro.xlsx"));
    const auto celulas = leCelulas(dir.filePath("giro.xlsx"));
    ASSERT_EQ(celulas.size(), 2u);
    EXPECT_EQ(celulas.at("A1").texto, "CODIGO");
    EXPECT_EQ(celulas.at("B1").texto, "GIRO");
}

TEST(ExportaExcel, TableWidgetHeaderBecomesTheFirstRow)
{
    QTableWidget grade(2, 2);
    grade.setHorizontalHeaderLabels({"PRODUTO", "QTD"});
    grade.setItem(0, 0, new QTableWidgetItem("RACAO"));
    grade.setItem(0, 1, new QTableWidgetItem("3"));
    grade.setItem(1, 0, new QTableWidgetItem("AREIA"));
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("a.xlsx"));
    auto celulas = leCelulas(dir.filePath("a.xlsx"));
    EXPECT_EQ(celulas.size(), 5u);
    EXPECT_EQ(celulas.at("A1").texto, "PRODUTO");
    EXPECT_EQ(celulas.at("B1").texto, "QTD");
    EXPECT_EQ(celulas.at("A2").texto, "RACAO");
    EXPECT_EQ(celulas.at("B2").texto, "3");
    EXPECT_EQ(celulas.at("A3").texto, "AREIA");

    // A grid that keeps its header in row 0 hides the view's header: nothing is added.
    grade.horizontalHeader()->hide();
    ExportaExcel(grade, dir.filePath("b.xlsx"));
    celulas = leCelulas(dir.filePath("b.xlsx"));
    EXPECT_EQ(celulas.size(), 3u);
    EXPECT_EQ(celulas.at("A1").texto, "RACAO");
}

TEST(ExportaExcel, AFailedExportLeavesTheEarlierFileAndNoTemporaryOne)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("giro.xlsx");
    QStandardItemModel antiga(1, 1);
    antiga.setItem(0, 0, new QStandardItem("ANTIGA"));
    ExportaExcel(antiga, caminho);
    QFile lida(caminho);
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    const QByteArray antes = lida.readAll();
    lida.close();

    // A cell longer than a workbook cell may hold makes the export fail after it has begun.
    QStandardItemModel grade(2, 1);
    grade.setItem(0, 0, new QStandardItem("NOVA"));
    grade.setItem(1, 0, new QStandardItem(QString(40000, u'x')));
    EXPECT_THROW(ExportaExcel(grade, caminho), std::runtime_error);
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    EXPECT_EQ(lida.readAll(), antes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"giro.xlsx"});
}

// Texts as staff type them come back as written: blanks kept, line breaks, and a text that looks like
// the code a workbook gives a character it cannot hold ("_x0041_") stays that text.
TEST(ExportaExcel, TextsComeBackAsWritten)
{
    const QStringList textos = {" RACAO ", "linha\r\nnova", "tab\tx", "a_x0041_b", "__x005F_", "R$ 1,50 _x"};
    QStandardItemModel grade(int(textos.size()), 1);
    for (int r = 0; r < textos.size(); ++r)
        grade.setItem(r, 0, new QStandardItem(textos[r]));
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("t.xlsx"));
    const auto celulas = leCelulas(dir.filePath("t.xlsx"));
    for (int r = 0; r < textos.size(); ++r)
        EXPECT_EQ(celulas.at("A" + QString::number(r + 1)).texto, textos[r]);
}

// The library builds a workbook's parts in files of its own and does not see a failed write to them:
// with the temporary folder full it closed an empty workbook as done. The parts go beside the
// workbook, and the workbook is read back before it counts as written.
TEST(ExportaExcel, AFullTemporaryFolderChangesNothing)
{
    FullFolder temporaria;
    if (!temporaria.mounted())
        GTEST_SKIP() << temporaria.skipReason().toStdString();
    temporaria.fill();
    QTemporaryDir dir; // made before the temporary folder changes
    QStandardItemModel grade(250, 14);
    for (int r = 0; r < grade.rowCount(); ++r)
        for (int c = 0; c < grade.columnCount(); ++c)
            grade.setItem(r, c, new QStandardItem(QStringLiteral("L%1 C%2").arg(r).arg(c)));
    WorkbookSheet folha("Sheet", QList<QVariantList>{{"Codigo", "RETORNO"}, {1.5, "OK"}});
    {
        const TemporaryFolderSetting cheia(temporaria.path());
        ExportaExcel(grade, dir.filePath("giro.xlsx"));
        ExportaPlanilha(folha, dir.filePath("retorno.xlsx"));
    }
    const auto celulas = leCelulas(dir.filePath("giro.xlsx"));
    EXPECT_EQ(celulas.size(), size_t(250 * 14));
    EXPECT_EQ(celulas.at("N250").texto, "L249 C13");
    const WorkbookSheet lida = Workbook::open(dir.filePath("retorno.xlsx")).sheet("Sheet");
    EXPECT_EQ(lida.text(0, "RETORNO"), "OK");
}

// A full folder where the workbook goes: the export fails with the cause, the earlier workbook stays
// whole and nothing is left beside it.
TEST(ExportaExcel, AFullFolderIsToldAndKeepsTheEarlierWorkbook)
{
    FullFolder pasta;
    if (!pasta.mounted())
        GTEST_SKIP() << pasta.skipReason().toStdString();
    const QString caminho = pasta.filePath("giro.xlsx");
    QStandardItemModel antiga(1, 1);
    antiga.setItem(0, 0, new QStandardItem("ANTIGA"));
    ExportaExcel(antiga, caminho);
    const QByteArray antes = fileContents(caminho);
    pasta.fill();

    QStandardItemModel grade(300, 4);
    for (int r = 0; r < grade.rowCount(); ++r)
        for (int c = 0; c < grade.columnCount(); ++c)
            grade.setItem(r, c, new QStandardItem(QStringLiteral("NOVA %1 %2").arg(r).arg(c)));
    try {
        ExportaExcel(grade, caminho);
        ADD_FAILURE() << "exported into a full folder";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Não foi possível gravar a planilha %1: sem espaço em disco").arg(caminho));
    }
    EXPECT_EQ(fileContents(caminho), antes);
    EXPECT_EQ(leCelulas(caminho).at("A1").texto, "ANTIGA");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).join(","), ".enchimento,giro.xlsx");
}

TEST(ExportaExcel, NaNAndInfinityBecomeEmptyCells)
{
    QStandardItemModel grade(1, 4);
    const double numeros[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 2.5};
    for (int c = 0; c < 4; ++c) {
        grade.setItem(0, c, new QStandardItem);
        grade.item(0, c)->setData(numeros[c], Qt::DisplayRole);
    }
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("n.xlsx"));
    const auto celulas = leCelulas(dir.filePath("n.xlsx"));
    ASSERT_EQ(celulas.size(), 1u);
    EXPECT_EQ(celulas.at("D1").texto, "2.5");
}

TEST(ExportaExcel, UnwritableFileRises)
{
    QStandardItemModel grade(1, 1);
    grade.setItem(0, 0, new QStandardItem("X"));
    EXPECT_THROW(ExportaExcel(grade, "/nonexistent-folder/x.xlsx"), std::runtime_error);
}

} // namespace

namespace {

// The bytes the program holds on the heap now (the sanitizer's count where it runs, which leaves out
// the freed memory it keeps a while).
qint64 heapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

} // namespace

// A sheet is kept as the cells it holds: values in the last column of 2,000 rows read in a few
// megabytes (as whole rows they would take gigabytes), and a copy writes back only those cells.
TEST(ExportaPlanilha, AWideSheetReadsAsItsCellsAndCopiesUnderItsName)
{
    WorkbookSheet larga("Sheet", QList<QVariantList>{});
    larga.setCell(0, 0, "Codigo");
    larga.setCell(0, 16383, "Longe");
    for (int r = 1; r <= 2000; ++r) {
        larga.setCell(r, 0, double(r));
        larga.setCell(r, 16383, QString("XFD%1").arg(r + 1));
    }
    QTemporaryDir dir;
    const QString caminho = dir.filePath("larga.xlsx");
    ExportaPlanilha(larga, caminho);
    EXPECT_LT(QFileInfo(caminho).size(), 64 * 1024);

    const qint64 antes = heapBytes();
    const Workbook pasta = Workbook::open(caminho);
    const qint64 depois = heapBytes();
    // As whole rows it would take over a gigabyte.
    EXPECT_LT(depois - antes, 4 * 1024 * 1024) << "holds " << (depois - antes) / 1024 << " KB";
    const WorkbookSheet& lida = pasta.sheet("Sheet");
    EXPECT_EQ(lida.rowCount(), 2000);
    EXPECT_EQ(lida.columnCount(), 16384);
    EXPECT_EQ(lida.text(1999, "Longe"), "XFD2001");
    EXPECT_EQ(lida.value(1999, 16382), QVariant());
    EXPECT_EQ(lida.rows().value(2000).size(), 2);

    // Past the limit of cells (a million; here 4,000) the sheet is refused with a message.
    setWorkbookCellLimitForTests(4000);
    try {
        Workbook::open(caminho).sheet("Sheet");
        ADD_FAILURE() << "read";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("A planilha \"Sheet\" de %1 tem mais de 4.000 células: "
                                              "divida-a em planilhas menores.").arg(caminho));
    }
    setWorkbookCellLimitForTests(std::nullopt);
    EXPECT_EQ(workbookCellLimit(), 1000000);
}
