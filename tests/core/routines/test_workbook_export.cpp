#include "core/routines/WorkbookExport.h"
#include "core/routines/WorkbookReadBack.h"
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

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include <xlsxwriter.h>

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

// A full folder where the workbook goes, and one nearly full, where the disk cuts a part short as the
// library writes it: the export fails with the cause, the earlier workbook stays whole and nothing is
// left beside it.
TEST(ExportaExcel, AFullFolderIsToldAndKeepsTheEarlierWorkbook)
{
    QStandardItemModel grade(3000, 4);
    for (int r = 0; r < grade.rowCount(); ++r)
        for (int c = 0; c < grade.columnCount(); ++c)
            grade.setItem(r, c, new QStandardItem(QStringLiteral("NOVA %1 %2").arg(r).arg(c)));
    for (const qint64 espaco : {qint64(0), qint64(28 * 1024), qint64(100 * 1024), qint64(400 * 1024)}) {
        SCOPED_TRACE(espaco);
        FullFolder pasta;
        if (!pasta.mounted())
            GTEST_SKIP() << pasta.skipReason().toStdString();
        const QString caminho = pasta.filePath("giro.xlsx");
        QStandardItemModel antiga(1, 1);
        antiga.setItem(0, 0, new QStandardItem("ANTIGA"));
        ExportaExcel(antiga, caminho);
        const QByteArray antes = fileContents(caminho);
        ASSERT_TRUE(pasta.fill(espaco));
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

// Texts a clerk may hold that XML 1.0 cannot (U+FFFE, U+FFFF, a control character, a surrogate without
// its pair) and the largest numbers: the export was refused after the whole write; now each reads back
// through the import's reader as given, a number to the 16 digits the writer keeps.
TEST(ExportaExcel, TextsXmlCannotHoldAndTheLargestNumbersReadBackAsGiven)
{
    const QList<QVariant> valores = {
        QString::fromUtf8("a\uFFFEb"),
        QString(QChar(0xFFFF)),
        QString("x") + QChar(0xD800) + "y",
        QString(QChar(0xDC00)) + "z",
        QString("a") + QChar(0) + "b" + QChar(1) + QChar(0x1F),
        QString("_x0041") + QChar(1),
        QString("_x0041") + QChar(0xFFFE),
        QString::fromUtf8("cão 🐶 _x00E3_"),
        0.1 + 0.2, // written as 0.3, its 16 digits
        DBL_MAX,
        -DBL_MAX,
        1.7976931348623155e308,
        DBL_MIN,
        4.9406564584124654e-324,
        0.1,
        123456789012345678.0,
    };
    QStandardItemModel grade(int(valores.size()), 1);
    for (int r = 0; r < grade.rowCount(); ++r) {
        grade.setItem(r, 0, new QStandardItem);
        grade.item(r, 0)->setData(valores[r], Qt::DisplayRole);
    }
    QTemporaryDir dir;
    ExportaExcel(grade, dir.filePath("x.xlsx"));
    const WorkbookSheet folha = Workbook::open(dir.filePath("x.xlsx")).sheets().value(0);
    for (int r = 0; r < grade.rowCount(); ++r) {
        const QVariant lido = folha.rows().value(r).value(0);
        if (valores[r].typeId() == QMetaType::QString) {
            EXPECT_EQ(lido, valores[r]) << "linha " << r + 1;
        } else {
            ASSERT_EQ(lido.typeId(), QMetaType::Double) << "linha " << r + 1 << ": " << lido.toString().toStdString();
            const double dado = valores[r].toDouble(), n = lido.toDouble();
            EXPECT_LE(std::abs(n - dado), 1e-15 * std::abs(dado)) << "linha " << r + 1;
        }
    }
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

namespace {

// A grid as large as the callers' own, each cell made when it is asked for: a million items held
// would cost the test more than the export.
class GradeCalculada : public QAbstractTableModel {
public:
    GradeCalculada(int linhas, int colunas, std::function<QVariant(int, int)> celula)
        : m_linhas(linhas), m_colunas(colunas), m_celula(std::move(celula))
    {
    }
    int rowCount(const QModelIndex& = {}) const override { return m_linhas; }
    int columnCount(const QModelIndex& = {}) const override { return m_colunas; }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        return papel == Qt::DisplayRole ? m_celula(i.row(), i.column()) : QVariant();
    }

private:
    int m_linhas, m_colunas;
    std::function<QVariant(int, int)> m_celula;
};

QString textoDe(int tamanho, int r, int c)
{
    const QString marca = QStringLiteral("L%1C%2 ").arg(r).arg(c);
    return marca + QString(tamanho - marca.size(), QChar(u'a' + (r + c) % 26));
}

} // namespace

// What the callers write past the import's budget (a million cells, 64 million characters of text):
// the export read its own workbook with that budget and refused it after the whole write. A supplier's
// turnover of 9,600 products over 9 stores (87,085 rows, 1.13 M cells) and the campaign's 130,000
// messages of 510 characters are written, checked cell by cell, and take their names.
TEST(ExportaExcel, WorkbooksPastTheImportsBudgetAreWritten)
{
    const struct {
        const char* caso;
        int linhas, colunas;
        TiposDeCelula tipos;
        std::function<QVariant(int, int)> celula;
    } casos[] = {
        {"giro de um fornecedor", 87085, 13, TiposDeCelula::ComoDigitadas,
         [](int r, int c) -> QVariant {
             if (c == 0)
                 return QStringLiteral("'0789%1").arg(r, 9, 10, QLatin1Char('0'));
             if (c == 1)
                 return QStringLiteral("RACAO %1 KG").arg(r % 9600);
             return QStringLiteral("%1,%2").arg((r * 7 + c) % 1000).arg(c);
         }},
        {"mensagens da campanha", 130001, 3, TiposDeCelula::DoModelo,
         [](int r, int c) -> QVariant {
             if (c == 1)
                 return textoDe(510, r, c);
             return c == 0 ? QStringLiteral("119%1").arg(r, 8, 10, QLatin1Char('0')) : QString::number(r);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QTemporaryDir dir;
        const QString caminho = dir.filePath("grande.xlsx");
        const GradeCalculada grade(caso.linhas, caso.colunas, caso.celula);
        ExportaExcel(grade, caminho, caso.tipos);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grande.xlsx"});
    }
}

namespace {

QString textoDaGrade(int r, int c) { return QStringLiteral("NOVA %1 %2").arg(r).arg(c); }

// A workbook of `linhas` rows × 4 texts written by the library itself, its parts built in
// `pastaDasPartes`, as `muda` leaves it; whether the library said it was written.
bool gravaNaBiblioteca(const QString& caminho, const QString& pastaDasPartes, int linhas,
                       const std::function<void(lxw_worksheet*)>& muda = {})
{
    QByteArray partes = QFile::encodeName(pastaDasPartes);
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = partes.data();
    lxw_workbook* livro = workbook_new_opt(QFile::encodeName(caminho).constData(), &opcoes);
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Planilha1");
    for (int r = 0; r < linhas; ++r)
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(folha, lxw_row_t(r), lxw_col_t(c), textoDaGrade(r, c).toUtf8().constData(), nullptr);
    if (muda)
        muda(folha);
    return workbook_close(livro) == LXW_NO_ERROR;
}

// What the check says of the workbook at `caminho` given `linhas` rows × 4 texts in sheet `aba`.
QString conferencia(const QString& caminho, int linhas, const QString& aba = QStringLiteral("Planilha1"))
{
    PlanilhaGravada gravada(caminho, aba);
    for (int r = 0; r < linhas; ++r)
        for (int c = 0; c < 4; ++c)
            gravada.texto(quint32(r), quint32(c), textoDaGrade(r, c));
    gravada.fim();
    return gravada.motivo();
}

} // namespace

// What the check exists for: the library reports a workbook as written whose parts it could not write
// whole, their folder full (as the temporary folder was before the parts went beside the workbook):
// with no room, 100 KB and 400 KB of room for parts of 500 KB, each is refused; with room, it passes.
TEST(PlanilhaGravada, PartsCutShortOnANearlyFullDiskAreRefused)
{
    const struct {
        qint64 espaco; // of the folder of the parts; 0: a full one
        const char* motivo;
    } casos[] = {
        {0, "a planilha gravada não pôde ser conferida: a parte xl/workbook.xml está incompleta ou danificada"},
        {100 * 1024, "a planilha gravada não pôde ser conferida: a parte xl/sharedStrings.xml está incompleta ou danificada"},
        {400 * 1024, "a planilha gravada não pôde ser conferida: a parte xl/worksheets/sheet1.xml está incompleta ou danificada"},
        {4 * 1024 * 1024, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.espaco);
        FullFolder partes(QString(), caso.espaco ? caso.espaco : 2 * 1024 * 1024);
        if (!partes.mounted())
            GTEST_SKIP() << partes.skipReason().toStdString();
        if (!caso.espaco)
            partes.fill();
        QTemporaryDir dir;
        const QString caminho = dir.filePath("giro.xlsx");
        ASSERT_TRUE(gravaNaBiblioteca(caminho, partes.path(), 3000)) << "the library saw the failure itself";
        EXPECT_EQ(conferencia(caminho, 3000).toStdString(), caso.motivo);
    }
}

// A workbook that holds other cells than those given, or lacks one, is refused naming the first.
TEST(PlanilhaGravada, AWorkbookOtherThanGivenNamesTheFirstCellThatDiffers)
{
    const struct {
        const char* caso;
        int escritas;
        std::function<void(lxw_worksheet*)> muda;
        const char* aba;
        const char* motivo;
    } casos[] = {
        {"como dada", 300, {}, "Planilha1", ""},
        {"outro texto", 300, [](lxw_worksheet* f) { worksheet_write_string(f, 10, 2, "OUTRA", nullptr); }, "Planilha1",
         "a célula da linha 11, coluna 3 não foi gravada como exportada"},
        {"um número no lugar do texto", 300, [](lxw_worksheet* f) { worksheet_write_number(f, 0, 0, 7, nullptr); }, "Planilha1",
         "a célula da linha 1, coluna 1 não foi gravada como exportada"},
        {"uma célula a mais no meio", 300, [](lxw_worksheet* f) { worksheet_write_string(f, 5, 7, "A MAIS", nullptr); }, "Planilha1",
         "a planilha gravada tem a célula da linha 6, coluna 8, que não foi exportada"},
        {"uma célula a mais no fim", 300, [](lxw_worksheet* f) { worksheet_write_number(f, 300, 0, 1, nullptr); }, "Planilha1",
         "a planilha gravada tem a célula da linha 301, coluna 1, que não foi exportada"},
        {"uma linha a menos", 299, {}, "Planilha1", "a célula da linha 300, coluna 1 não foi gravada como exportada"},
        {"outra aba", 300, {}, "Giro", "a planilha gravada não tem só a aba \"Giro\""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QTemporaryDir dir;
        const QString caminho = dir.filePath("giro.xlsx");
        ASSERT_TRUE(gravaNaBiblioteca(caminho, dir.path(), caso.escritas, caso.muda));
        EXPECT_EQ(conferencia(caminho, 300, QString::fromUtf8(caso.aba)).toStdString(), caso.motivo);
    }
}
