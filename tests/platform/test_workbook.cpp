#include "platform/Workbook.h"
#include "platform/XlsFormulaResults.h"

#include "support/Workbooks.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using faunora::test::SheetRows;

namespace {

QList<SheetRows> amostra()
{
    return {{"Capa", {{"nada aqui"}}},
            {"Sheet",
             {{" Codigo ", "DESCRIÇÃO", "Preco", "Validade", "Ativo"},
              {7891234567890.0, QString::fromUtf8("RAÇÃO CÃES 1,5 KG"), 1.5, QDate(2026, 3, 1), true},
              {12.0, QVariant(), 0.1, QVariant(), false},
              {},
              {QVariant(), "depois da linha vazia"}}}};
}

class WorkbookKinds : public ::testing::TestWithParam<const char*> {
protected:
    Workbook escreveELe(const QList<SheetRows>& folhas)
    {
        const QString caminho = m_dir.filePath(QStringLiteral("pasta.") + GetParam());
        faunora::test::writeWorkbook(caminho, folhas);
        return Workbook::open(caminho);
    }
    QTemporaryDir m_dir;
};

TEST_P(WorkbookKinds, SheetsByNameWithTypedCells)
{
    const Workbook pasta = escreveELe(amostra());
    EXPECT_EQ(pasta.sheetNames(), (QStringList{"Capa", "Sheet"}));
    const WorkbookSheet& s = pasta.sheet("sheet");
    EXPECT_EQ(s.columnNames(), (QStringList{"Codigo", QString::fromUtf8("DESCRIÇÃO"), "Preco", "Validade", "Ativo"}));
    EXPECT_EQ(s.rowCount(), 4); // the empty row keeps its place
    EXPECT_EQ(s.value(0, "CODIGO").typeId(), QMetaType::Double);
    EXPECT_EQ(s.text(0, "codigo"), "7891234567890");
    EXPECT_EQ(s.text(0, QString::fromUtf8("descrição")), QString::fromUtf8("RAÇÃO CÃES 1,5 KG"));
    EXPECT_DOUBLE_EQ(s.value(0, "Preco").toDouble(), 1.5);
    EXPECT_EQ(s.text(0, "Preco"), "1,5");
    EXPECT_EQ(s.value(0, "Validade").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(s.text(0, "Validade"), "01/03/2026");
    EXPECT_EQ(s.value(0, "Ativo"), QVariant(true));
    EXPECT_EQ(s.value(1, "Ativo"), QVariant(false));
    EXPECT_FALSE(s.value(1, 1).isValid());
    EXPECT_EQ(s.text(1, 1), "");
    EXPECT_FALSE(s.value(2, 0).isValid());
    EXPECT_EQ(s.text(3, 1), QString::fromUtf8("depois da linha vazia"));
    EXPECT_FALSE(s.value(99, 0).isValid());
    EXPECT_FALSE(s.value(0, 99).isValid());
}

TEST_P(WorkbookKinds, MissingSheetOrColumnIsNamed)
{
    const Workbook pasta = escreveELe(amostra());
    try {
        pasta.sheet("Produtos");
        FAIL();
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("A planilha \"Produtos\" não foi encontrada em "))) << e.what();
    }
    const WorkbookSheet& s = pasta.sheet("Sheet");
    EXPECT_EQ(s.column("NCM"), -1);
    try {
        s.requireColumn("NCM");
        FAIL();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("A coluna \"NCM\" não foi encontrada na planilha \"Sheet\"."));
    }
    try {
        s.requireColumns({"preco", "NCM", "Custo"});
        FAIL();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("As colunas \"NCM\", \"Custo\" não foram encontradas na planilha \"Sheet\"."));
    }
    EXPECT_EQ(s.requireColumns({"preco", "ATIVO"}), (QList<int>{2, 4}));
}

INSTANTIATE_TEST_SUITE_P(Both, WorkbookKinds, ::testing::Values("xls", "xlsx"));

TEST(Workbook, UnreadableFilesRaiseAClearMessage)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("a.xlsx");
    faunora::test::writeXlsx(xlsx, amostra());
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();

    const auto grava = [&](const QString& nome, const QByteArray& bytes) {
        QFile g(dir.filePath(nome));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
        return dir.filePath(nome);
    };
    QByteArray danificado = inteiro;
    for (qsizetype i = 200; i < danificado.size() - 200; i += 97)
        danificado[i] = char(danificado[i] ^ 0x5A);
    for (const QString& caminho : {dir.filePath("nao-existe.xlsx"), grava("vazio.xls", ""),
                                   grava("texto.xls", "CODIGO;PRECO\r\n1;2\r\n"), grava("metade.xlsx", inteiro.left(inteiro.size() / 2)),
                                   grava("danificado.xlsx", danificado)}) {
        try {
            Workbook::open(caminho);
            ADD_FAILURE() << caminho.toStdString();
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8("Não foi possível ler a planilha %1.").arg(caminho));
        }
    }
}

// Saved by a spreadsheet program: the barcode, the base cost and the sale price are formulas, and so is
// a comparison (a boolean).
TEST(Workbook, XlsFormulaCellsReadAsTheResultsTheProgramStored)
{
    const QString fixture = QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/workbooks/fornecedor-formulas.xls");
    const WorkbookSheet folha = Workbook::open(fixture).sheet("Sheet");
    ASSERT_EQ(folha.rowCount(), 2);
    EXPECT_EQ(folha.value(0, QString::fromUtf8("Código de Barras")), QVariant(QString("7890001")));
    EXPECT_EQ(folha.value(0, "CustoBASE"), QVariant(10.0));
    EXPECT_EQ(folha.value(0, QString::fromUtf8("Preço Venda")), QVariant(15.0));
    EXPECT_EQ(folha.value(0, "Conferido"), QVariant(true));
    EXPECT_EQ(folha.value(1, "CustoDESCONTO"), QVariant(5.0));
    EXPECT_EQ(folha.text(1, QString::fromUtf8("Preço Venda")), "14");
    EXPECT_EQ(folha.value(1, "Conferido"), QVariant(false));

    // Damaged copies give no results (or the sheet without them), never a crash or a wrong cell.
    QFile f(fixture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    EXPECT_EQ(readXlsFormulaResults(inteiro).value("Sheet").size(), 7);
    for (qsizetype cut : {qsizetype(0), qsizetype(511), inteiro.size() / 2, inteiro.size() - 1})
        readXlsFormulaResults(inteiro.left(cut));
    QByteArray torto = inteiro;
    for (qsizetype i = 0x30; i < torto.size(); i += 61)
        torto[i] = char(torto[i] ^ 0xA5);
    readXlsFormulaResults(torto);
}

TEST(Workbook, CellReferences)
{
    const struct {
        const char* ref;
        bool ok;
        int row, column;
    } casos[] = {{"A1", true, 0, 0}, {"b12", true, 11, 1}, {"AA3", true, 2, 26}, {"XFD1048576", true, 1048575, 16383},
                 {"", false, 0, 0}, {"A", false, 0, 0}, {"12", false, 0, 0}, {"A0", false, 0, 0}, {"A1B", false, 0, 0},
                 {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0}};
    for (const auto& c : casos) {
        int r = -1, col = -1;
        EXPECT_EQ(parseCellReference(c.ref, &r, &col), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(r, c.row) << c.ref;
            EXPECT_EQ(col, c.column) << c.ref;
        }
    }
}

} // namespace
