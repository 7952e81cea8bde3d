/*
 * Runs the catalogue's spreadsheet tools, its price export and its product editors against a test
 * database, and checks the rows, files and messages they leave. A typical test seeds products,
 * writes a workbook into a temporary folder, runs the tool by its registered name or calls its
 * import function directly, then reads the outcome back with SQL or from the result workbook. The
 * fixture holds what a run shares with its test: the path the file dialog returns, the scripted
 * message box answers and the last window title. Answers must be queued before the call that asks
 * for them, since the tools run to their end inside that call. Expected dates rest on a test day
 * of Wednesday 2024-03-13, except where a test reads the real current date.
 */
#include "catalogue/NewProductImport.h"
#include "catalogue/PriceChangeFile.h"
#include "catalogue/SheetTools.h"
#include "catalogue/ProductEditors.h"
#include "catalogue/Valida_Arquivo_Sub.h"
#include "platform/FileDialog.h"
#include "platform/ScreenRegistry.h"
#include "platform/Workbook.h"
#include "support/FullFolder.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"
#include "support/Workbooks.h"
#include "CatalogueTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerScreens_catalogue();
}

namespace {

// The 23 names stand in the same order as the values linha() returns; a column added or moved here
// needs the same change there, or values land under the wrong heading.
const QVariantList kCabecalho = {"Produto", "Fornecedor", QString::fromUtf8("Código de Barras"), "Peso Bruto",
                                 QString::fromUtf8("Peso Líquido"), "NCM", "DEPARTAMENTO", "GRUPO", "MODELO",
                                 "UnidadeMedidaProduto", "UnidadeMedidaFornecedor", "FatorC", "QTDMULTCPR",
                                 QString::fromUtf8("Preço Compra"), "CustoBase", "CustoMVA", "CustoIPI", "CustoDesconto",
                                 "custoFRETE", "Tribut", QString::fromUtf8("Preço Venda"), "CPF/CNPJ",
                                 QString::fromUtf8("Código ProdutoFornecedor")};

// One sheet row: description, supplier, barcode, units and factor, sale price; the rest fixed.
QVariantList linha(const QString& produto, const QString& fornecedor, const QVariant& codBar, const QString& unidade,
                   const QString& unidadeFornecedor, double fator, double venda, const QVariant& base = 10.0)
{
    // The sixth value, under NCM, is a number, so a leading zero cannot survive in the cell: the
    // tests expect 2309100.0 to reach a new product as 02309100. The base cost is a QVariant so
    // that a row can leave that cell empty.
    return {produto, fornecedor, codBar, 1.5, 1.2, 2309100.0, "CAES", "RACAO", "MODELO X", unidade, unidadeFornecedor,
            fator, 6.0, 10.0, base, 0.0, 0.0, 0.0, 0.0, "T18", venda, "12345678000190", "F-1"};
}

// Fixture that replaces the file dialog and the message boxes, so a tool can run from start to end
// without a user.
class WorkbookToolsTest : public CatalogueTest {
protected:
    QStringList extraTables() const override
    {
        return {"faunoradb2.produtosCategorias", "faunoradb2.alteracoes", "faunoradb2.produtosSubstitutos"};
    }
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the rest of the setup goes on.
        if (IsSkipped())
            return;
        registerScreens_catalogue();
        // The chooser reads m_escolha when the dialog is asked for, not when it is installed, so
        // each run can get another answer. Every call is recorded, which lets a test prove that no
        // dialog was opened.
        setFileChooser([this](const FileDialogCall& c) {
            m_dialogos << c;
            return m_escolha;
        });
    }
    void TearDown() override
    {
        // The installed chooser captures this fixture; it is removed before the fixture is
        // destroyed, or a later dialog would call into a dead object.
        setFileChooser({});
        CatalogueTest::TearDown();
    }
    // Runs a tool by name with a host window, the dialog answering `arquivo`.
    void ferramenta(const char* nome, const QString& arquivo)
    {
        // An empty path stands for a cancelled dialog.
        m_escolha = arquivo;
        QWidget host;
        // A tool of this kind does its work inside createScreen and gives back no screen, hence
        // the expected null pointer.
        EXPECT_EQ(createScreen(QString::fromLatin1(nome), &host), nullptr);
        // Copied now because the host window is destroyed when this function returns.
        m_legenda = host.windowTitle();
    }
    // Writes the rows to a real file and reads them back, so the import sees cells as a workbook
    // delivers them. The first list is the header. Each call overwrites produtos.xls and replaces
    // the open workbook, so a sheet from an earlier call should not be used afterwards.
    WorkbookSheet folha(const QList<QVariantList>& linhas)
    {
        const QString arquivo = m_pasta.filePath("produtos.xls");
        writeXls(arquivo, {{"Sheet", linhas}});
        m_pastaDeTrabalho = std::make_unique<Workbook>(Workbook::open(arquivo));
        return m_pastaDeTrabalho->sheet("Sheet");
    }

    TempProgramFolder m_pasta;
    ScriptedUi m_ui;
    QString m_escolha, m_legenda;
    QList<FileDialogCall> m_dialogos;
    // Keeps the workbook of the last folha() call open while the test works with the sheet taken
    // from it.
    std::unique_ptr<Workbook> m_pastaDeTrabalho;
};

TEST_F(WorkbookToolsTest, NewProductsRulesAndCodes)
{
    // Product 500 shares its barcode with the fifth data row, so that row updates it. Its own tax
    // code and registration date must survive the update.
    produto(500, "7890500", "Antigo", {{"tribut", "*T07"}, {"preco", 30}, {"dataCadastro", "2019-01-01"}});
    // Code 900 is the highest in use, so new products start at 901. Its final cost of 1 disagrees
    // with its components on purpose: base 100 with IPI 10 must come out as 110.
    produto(900, "", "Fora da planilha", {{"prcompra_base", 100}, {"prcompra_IPI", 10}, {"PRCOMPRA", 1}});
    const ResultadoImportacao r = importaProdutosNovos(folha(
        {kCabecalho,
         linha(QString::fromUtf8("RAÇÃO CÃES 1,5 KG"), "Fau Nora Comercio", "7891001", "un", "UN", 1, 20),
         linha("SHAMPOO + CONDICIONADOR", "FAU NORA COMERCIO", "7891002", "UN", "UN", 1, 20),
         linha("AREIA", "OUTRO", "7891003", "UN", "UN", 12, 20),
         linha("COLEIRA", "OUTRO", "7891004", "UN", "CX", 1, 20),
         linha("ANTIGO REFEITO", "OUTRO", "7890500", "UN", "UN", 1, 35),
         linha("SEM CUSTO", "OUTRO", "7891005", "UN", "UN", 1, 20, QVariant()),
         linha("CAIXA GRANDE", "OUTRO", "7891006", "UNIDADE", "CX", 1, 20)}));
    EXPECT_EQ(r.gravadas, 4);
    EXPECT_EQ(r.puladas, 1);
    // An empty base cost is refused rather than read as zero, and "UNIDADE" has seven characters
    // where six are allowed.
    EXPECT_EQ(r.recusadas, (QStringList{QString::fromUtf8("Linha 7: CustoBase: vazio"),
                                        QString::fromUtf8("Linha 8: UnidadeMedidaProduto: texto acima do limite de 6 caracteres")}));
    // Equal units on both sides are told apart by a changed spelling: with factor 1 the supplier's
    // UN becomes UNN, with factor 12 the product's becomes UUN, and UN with CX stays as it is. New
    // products get the eight digit fiscal code and an asterisk before T18, while product 500 keeps
    // *T07 and its 2019 date.
    EXPECT_EQ(linhas("SELECT codigo, cod_alt, descr, unidade, unidade_fornecedor, CL_FISCAL, tribut, dataCadastro"
                     " FROM produtos WHERE codigo <> 900 ORDER BY codigo"),
              (QStringList{QString::fromUtf8("500|7890500|Antigo Refeito|UN|UNN|2309100|*T07|2019-01-01"),
                           QString::fromUtf8("901|7891001|Ração Cães 1.5 Kg|UN|UNN|02309100|*T18|2024-03-13"),
                           "902|7891003|Areia|UUN|UN|02309100|*T18|2024-03-13",
                           "903|7891004|Coleira|UN|CX|02309100|*T18|2024-03-13"}));
    // The sheet asks for 35, but the product still shows 30: the new sale price waits in Precos
    // with a start date of 2024-03-19.
    EXPECT_EQ(valor("SELECT CAST(preco AS CHAR) FROM produtos WHERE codigo = 500").toString(), "30.00");
    // Only the three products created by the import get a category row; updating product 500 adds
    // none.
    EXPECT_EQ(linhas("SELECT CODIGO_PRODUTO FROM produtosCategorias ORDER BY 1"), (QStringList{"901", "902", "903"}));
    // New products: purchase and sale rows today; the existing one with a new price: sale on Tuesday.
    EXPECT_EQ(linhas("SELECT CodigoProduto, tipopreco, InicioVigencia FROM Precos ORDER BY idPrecos"),
              (QStringList{"901|0|2024-03-13", "901|1|2024-03-13", "902|0|2024-03-13", "902|1|2024-03-13",
                           "903|0|2024-03-13", "903|1|2024-03-13", "500|0|2024-03-13", "500|1|2024-03-19"}));
    // Every product's final cost follows its components, also one not in the sheet.
    EXPECT_EQ(valor("SELECT CAST(PRCOMPRA AS CHAR) FROM produtos WHERE codigo = 900").toString(), "110.0000");

    // The code range spent: a new product is refused, an existing barcode still updated.
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, dataCadastro) VALUES (99998, '7899998', 'ULTIMO', CURDATE()),"
                 " (99999, '7899999', 'FORA DA FAIXA', CURDATE())");
    // With 99998 taken, the next code would be 99999, which lies outside the range. The refusal
    // concerns only the row that needs a new code, so the second row still goes in.
    const ResultadoImportacao cheio = importaProdutosNovos(
        folha({kCabecalho, linha("NOVO", "OUTRO", "7891999", "UN", "UN", 1, 20),
               linha("ANTIGO", "OUTRO", "7890500", "UN", "UN", 1, 35)}));
    EXPECT_EQ(cheio.recusadas, QStringList{QString::fromUtf8("Linha 2: não há código livre abaixo de 99999")});
    EXPECT_EQ(cheio.gravadas, 1);
    EXPECT_EQ(valor("SELECT descr FROM produtos WHERE codigo = 99999").toString(), "FORA DA FAIXA");
}

// Numbers of a sheet go to the database as plain texts with a point, six places at most.
TEST(SheetNumbers, PlainTextWithAPoint)
{
    // 10 and 100 guard against trimming zeros that belong to the whole part, 2309100 against
    // exponent notation, and 1e-7 shows that a value too small for six places ends as a plain 0.
    const std::pair<double, const char*> casos[] = {{1.5, "1.5"},         {10, "10"},   {100, "100"},
                                                    {0, "0"},             {-0.25, "-0.25"}, {1.23456789, "1.234568"},
                                                    {1e-7, "0"},          {2309100, "2309100"}};
    for (const auto& [numero, texto] : casos)
        EXPECT_EQ(textoDoNumero(numero), QString(texto)) << numero;
}

// Rows that go in on their own, or that the price routine refuses, end as they would one by one: codes
// in sheet order, nothing left of a refused row, a barcode seen again updating what it wrote.
TEST_F(WorkbookToolsTest, NewProductsEachAsAlone)
{
    // The missing registration date makes the price routine refuse product 500 once the sheet
    // brings another price.
    produto(500, "7890500", "Sem data", {{"dataCadastro", QVariant()}, {"preco", 30}});
    const ResultadoImportacao r = importaProdutosNovos(folha(
        {kCabecalho,
         linha("A", "OUTRO", "502", "UN", "UN", 1, 20),      // its number is the code the next new product takes
         linha("C", "OUTRO", "7891003", "UN", "UN", 1, 20),
         linha("B", "OUTRO", "SEM-GTIN", "UN", "UN", 1, 20),  // no plain number: written alone
         linha("D", "OUTRO", "500", "UN", "UN", 1, 20),       // the code of another product
         linha("E", "OUTRO", "7890500", "UN", "UN", 1, 35),   // registered without a date, new price
         linha("F", "OUTRO", "7891006", "UN", "UN", 1, 20),
         linha("G", "OUTRO", "7891003", "UN", "UN", 1, 25)}));
    // A, C, B and F are created and G updates C's product, which makes five. D is refused because
    // its barcode 500 is already a product's code.
    EXPECT_EQ(r.gravadas, 5);
    EXPECT_EQ(r.recusadas, (QStringList{QString::fromUtf8("Linha 5: O código 500 identifica mais de um produto (código "
                                                          "de um e código de barras de outro). Informe o código do produto."),
                                        "Linha 6: Produto 500 sem data de cadastro."}));
    // A takes 501, C 502 and B 503. The refused D uses up no code, so F gets 504. G finds 502 by
    // its barcode and renames it, while product 500 keeps its description because nothing of row E
    // may remain.
    EXPECT_EQ(linhas("SELECT codigo, cod_alt, descr FROM produtos ORDER BY codigo"),
              (QStringList{"500|7890500|Sem data", "501|502|A", "502|7891003|G", "503|SEM-GTIN|B", "504|7891006|F"}));
    // Price rows follow sheet order too: G's pair for product 502 comes last, after F's, and
    // carries the new sale price of 25.
    EXPECT_EQ(linhas("SELECT CodigoProduto, tipopreco, CAST(Preco AS CHAR) FROM Precos ORDER BY idPrecos"),
              (QStringList{"501|0|10.00", "501|1|20.00", "502|0|10.00", "502|1|20.00", "503|0|10.00", "503|1|20.00",
                           "504|0|10.00", "504|1|20.00", "502|0|10.00", "502|1|25.00"}));
    EXPECT_EQ(linhas("SELECT CODIGO_PRODUTO FROM produtosCategorias ORDER BY 1"), (QStringList{"501", "502", "503", "504"}));
}

TEST_F(WorkbookToolsTest, NewProductToolByNameWithItsMessages)
{
    ferramenta("cmd_AtualizaExcelProdutos", QString()); // cancelled: nothing
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    const QString arquivo = m_pasta.filePath("novos.xls");
    // The tool looks for a sheet named exactly "Sheet"; a workbook holding only another name is
    // turned down with a message.
    writeXls(arquivo, {{"Planilha1", {kCabecalho}}});
    ferramenta("cmd_AtualizaExcelProdutos", arquivo);
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8("A planilha \"Sheet\" não foi encontrada")));
    // Cutting the header after five names makes NCM, the sixth, the first one missing. The check
    // on columns comes before any writing, so the product table must still be empty.
    writeXls(arquivo, {{"Sheet", {kCabecalho.mid(0, 5), {"X", "Y", "1"}}}});
    ferramenta("cmd_AtualizaExcelProdutos", arquivo);
    EXPECT_TRUE(m_ui.lastPrompt().contains("\"NCM\"")) << m_ui.lastPrompt().toStdString();
    EXPECT_EQ(contagem("produtos"), 0);
    // The barcode is a numeric cell here and must be stored as 7891001, with no decimal part.
    writeXls(arquivo, {{"Sheet", {kCabecalho, linha("RACAO", "OUTRO", 7891001.0, "UN", "UN", 1, 20)}}});
    ferramenta("cmd_AtualizaExcelProdutos", arquivo);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Atualização concluida!"));
    // The host window's title is left at the description of the row handled, in the sheet's own
    // spelling.
    EXPECT_EQ(m_legenda, "RACAO");
    EXPECT_EQ(valor("SELECT cod_alt FROM produtos").toString(), "7891001");
}

TEST_F(WorkbookToolsTest, SupplierPricesWithAResultCopy)
{
    produto(1, "7890001", "Racao Um", {{"prcompra_base", 10}});
    const QString arquivo = m_pasta.filePath("fornecedor.xls");
    // One row for each outcome: a known product, a barcode nobody has, and a known product whose
    // base cost is empty.
    writeXls(arquivo, {{"Sheet",
                        {{QString::fromUtf8("Código de Barras"), "CustoBASE", "CustoDESCONTO", "CustoIPI", "CustoMVA",
                          "CustoFRETE", QString::fromUtf8("Preço Venda")},
                         {"7890001", 10.0, 0.0, 0.0, 0.0, 0.0, 10.0},
                         {"7899999", 5.0, 0.0, 0.0, 0.0, 0.0, 9.0},
                         {"7890001", "", 0.0, 0.0, 0.0, 0.0, 9.0}}}});
    // Answering No ends the tool before the file dialog, so the path passed on the next line is
    // never asked for.
    m_ui.answerMsgBox(vbNo);
    ferramenta("cmd_PlanilhaPreco", arquivo);
    EXPECT_TRUE(m_dialogos.isEmpty());
    ferramenta("cmd_PlanilhaPreco", QString()); // the question answered with the default (No)
    m_ui.answerMsgBox(vbYes);
    ferramenta("cmd_PlanilhaPreco", QString()); // Yes, then a cancelled dialog
    // Three ways of backing out have been tried by now, and none may have written a price.
    EXPECT_EQ(contagem("Precos"), 0);

    m_ui.answerMsgBox(vbYes);
    ferramenta("cmd_PlanilhaPreco", arquivo);
    // The result goes beside the source under the same base name, as xlsx even when the source is
    // xls.
    const QString copia = m_pasta.filePath("fornecedor_Retorno.xlsx");
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Atualização concluida!\r\n\r\nResultado de cada linha em ") + copia);
    EXPECT_EQ(contagem("Precos"), 2); // unchanged values still give two rows
    const WorkbookSheet retorno = Workbook::open(copia).sheet("Sheet"); // named as the import reads it
    EXPECT_EQ(retorno.columnNames().last(), "Retorno");
    EXPECT_EQ(retorno.text(0, "Retorno"), "Alterado com Sucesso - Racao Um");
    EXPECT_EQ(retorno.text(1, "Retorno"), "Sem Cadastro");
    EXPECT_TRUE(retorno.text(2, "Retorno").startsWith(QString::fromUtf8("Valor inválido para preço base")));
    // The copy keeps the supplier's own values next to the added column, also in a row that was
    // not imported.
    EXPECT_EQ(retorno.value(1, "CustoBASE").toDouble(), 5.0);
}

// The copy with each row's result, with the temporary folder full (the copy is whole), and with the
// supplier's folder full (the prices are in, and the clerk learns the copy was not written).
TEST_F(WorkbookToolsTest, SupplierPricesResultCopyOnFullFolders)
{
    FullFolder temporaria, fornecedor;
    if (!temporaria.mounted())
        GTEST_SKIP() << temporaria.skipReason().toStdString();
    produto(1, "7890001", "Racao Um", {{"prcompra_base", 10}});
    const QList<QVariantList> linhas = {{QString::fromUtf8("Código de Barras"), "CustoBASE", "CustoDESCONTO", "CustoIPI",
                                         "CustoMVA", "CustoFRETE", QString::fromUtf8("Preço Venda")},
                                        {"7890001", 12.0, 0.0, 0.0, 0.0, 0.0, 15.0},
                                        {"7899999", 5.0, 0.0, 0.0, 0.0, 0.0, 9.0}};
    const QString arquivo = m_pasta.filePath("fornecedor.xls");
    writeXls(arquivo, {{"Sheet", linhas}});
    const QString noCheio = fornecedor.filePath("fornecedor.xls");
    // Both sources must be on disk before the folders are filled, as no room is left to write them
    // afterwards.
    writeXls(noCheio, {{"Sheet", linhas}});
    temporaria.fill();
    fornecedor.fill();
    {
        // The full temporary folder applies only inside this block; the second run below meets
        // just the full supplier folder.
        const TemporaryFolderSetting cheia(temporaria.path());
        m_ui.answerMsgBox(vbYes);
        ferramenta("cmd_PlanilhaPreco", arquivo);
    }
    const QString copia = m_pasta.filePath("fornecedor_Retorno.xlsx");
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Atualização concluida!\r\n\r\nResultado de cada linha em ") + copia);
    const WorkbookSheet retorno = Workbook::open(copia).sheet("Sheet");
    EXPECT_EQ(retorno.text(0, "Retorno"), "Alterado com Sucesso - Racao Um");
    EXPECT_EQ(retorno.text(1, "Retorno"), "Sem Cadastro");

    m_ui.answerMsgBox(vbYes);
    ferramenta("cmd_PlanilhaPreco", noCheio);
    // A failed copy does not undo the import: the message says the update is finished and gives
    // the reason the copy is absent.
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Atualização concluida, mas o resultado de cada linha não foi gravado.\r\n\r\n"
                                                   "Não foi possível gravar a planilha %1: sem espaço em disco")
                                     .arg(fornecedor.filePath("fornecedor_Retorno.xlsx")));
    // Hidden files are listed as well, so a half written copy or a leftover working file would
    // show up beside the filler and the source.
    EXPECT_EQ(QDir(fornecedor.path()).entryList(QDir::Files | QDir::Hidden).join(","), ".enchimento,fornecedor.xls");
    EXPECT_EQ(contagem("Precos"), 4); // both runs wrote the product's prices
}

TEST_F(WorkbookToolsTest, SupplierPricesFromFormulaCellsAndTheCopyImportsAgain)
{
    // Both products start with a base cost of 1, so the 10 and 8 expected later can only come from
    // the formula cells.
    produto(1, "7890001", "Racao Um", {{"prcompra_base", 1}});
    produto(2, "7890002", "Racao Dois", {{"prcompra_base", 1}});
    const QString arquivo = m_pasta.filePath("formulas.xls");
    // The fixture is copied first because the tool writes its result next to the file it reads,
    // which would otherwise be the source tree.
    ASSERT_TRUE(QFile::copy(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/workbooks/fornecedor-formulas.xls", arquivo));
    m_ui.answerMsgBox(vbYes);
    ferramenta("cmd_PlanilhaPreco", arquivo);
    const QString copia = m_pasta.filePath("formulas_Retorno.xlsx");
    const WorkbookSheet retorno = Workbook::open(copia).sheet("Sheet");
    EXPECT_EQ(retorno.text(0, "Retorno"), "Alterado com Sucesso - Racao Um");
    EXPECT_EQ(retorno.text(1, "Retorno"), "Alterado com Sucesso - Racao Dois");
    EXPECT_EQ(linhas("SELECT CAST(prcompra_base AS CHAR), CAST(prcompra_DESCONTO AS CHAR) FROM produtos ORDER BY codigo"),
              (QStringList{"10.0000|0.0000", "8.0000|5.0000"}));

    m_ui.answerMsgBox(vbYes);
    // The source now already has a Retorno column of its own; the import must accept it and still
    // deliver a readable result column in the second copy.
    ferramenta("cmd_PlanilhaPreco", copia);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Atualização concluida!\r\n\r\nResultado de cada linha em ") +
                                     m_pasta.filePath("formulas_Retorno_Retorno.xlsx"));
    EXPECT_EQ(Workbook::open(m_pasta.filePath("formulas_Retorno_Retorno.xlsx")).sheet("Sheet").text(1, "Retorno"),
              "Alterado com Sucesso - Racao Dois");
}

TEST_F(WorkbookToolsTest, CategoriesAndDimensions)
{
    produto(12, "7890012", "Doze");
    // Barcode 12 equals the code of the product above, so the number 12 alone cannot tell which of
    // the two is meant.
    produto(13, "12", "Treze tem o codigo do doze como barras");
    produto(14, "7890014", "Quatorze", {{"altura", 10}, {"largura", 20}, {"comprimento", 30}, {"peso_liquido", 2}});
    const QString arquivo = m_pasta.filePath("folhas.xlsx");
    writeXlsx(arquivo, {{"Sheet", {{"Codigo Produto", "Codigo Categoria"}, {14.0, 50000.0}, {14.0, 50000.0}, {"x", 1.0}}}});
    ferramenta("cmd_Categorias", arquivo);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Inclusão de Categorias concluida!\r\n\r\nLinhas não gravadas:\r\n"
                                                   "Linha 4: códigos \"x\" e \"1\" devem ser números"));
    EXPECT_EQ(contagem("produtosCategorias"), 1);

    // The product column takes a barcode, as in row A, or a code, as in row C. Row A also mixes
    // missing cells, an empty text and a weight typed with a decimal comma.
    writeXlsx(arquivo, {{"Sheet",
                         {{"Nome", "Codigo Produto", "Altura", "Largura", "Comprimento", "Peso", "Peso_Liquido"},
                          {"A", "7890014", QVariant(), "", QVariant(), "1,5", QVariant()},
                          {"B", "12", 1.0, 1.0, 1.0, 1.0, 1.0},
                          {"C", 14.0, "alto", 1.0, 1.0, 1.0, 1.0}}}});
    ferramenta("cmd_Dimensoes", arquivo);
    // Empty cells leave the stored measures alone, so only the weight changes, from the text "1,5"
    // to 1.500. Row C names the same product but has a bad height, and its other values of 1 are
    // not written either.
    EXPECT_EQ(linhas("SELECT CONCAT_WS('|', altura, largura, comprimento, peso, peso_liquido) FROM produtos WHERE codigo = 14"),
              QStringList{"10.00|20.00|30.00|1.500|2.000"});
    EXPECT_TRUE(m_ui.lastPrompt().contains(QString::fromUtf8("Linha 3: 12 é código de um produto e código de barras de outro")));
    EXPECT_TRUE(m_ui.lastPrompt().contains(QString::fromUtf8("Linha 4: Altura: não é um número")));
    // The ambiguous row B may touch neither product 12 nor product 13, which leaves 14 as the only
    // one with a height.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM produtos WHERE altura IS NOT NULL").toInt(), 1);
}

TEST_F(WorkbookToolsTest, PriceChangeFile)
{
    ferramenta("ExportaAlteracoesPreco", m_pasta.filePath("vazio.txt"));
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Não existe pendencias para alterações de Preço"));
    // With nothing pending, the chosen name must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(m_pasta.filePath("vazio.txt")));
    EXPECT_EQ(m_dialogos.last().proposedName, "Alteracoes_2024-03-13-10-00-00.txt");

    // Wednesday 13/03/2024: registered yesterday -> tomorrow; a week ago -> Tuesday 19/03.
    execProdutos("INSERT INTO alteracoes (codigo, codbar, PrecoNovo, custoNovo, DATACADASTRO) VALUES"
                 " (1, '7891234567890', 12.5, 7.25, '2024-03-12'), (2, '12345678901234', 99.9, 50, '2024-03-06'),"
                 " (3, '123456789', 5, 4, '2024-03-12'), (4, '7891234567891', 12345.6, 4, '2024-03-12')");
    // These 146 changes all fit the layout. With the four above there are 150 pending, of which
    // 148 can be exported, more than one file takes.
    execProdutos("INSERT INTO alteracoes (codigo, codbar, PrecoNovo, custoNovo, DATACADASTRO)"
                 " SELECT 100 + seq, CONCAT('78900000', LPAD(seq, 5, '0')), 1, 1, '2024-03-01' FROM seq_1_to_146");
    const QString arquivo = m_pasta.filePath("Alteracoes.txt");
    ferramenta("ExportaAlteracoesPreco", arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Fields have fixed positions: barcode right aligned in 1-14, sale price in 16-22, cost in
    // 24-30 and date in 32-41, with one space between. So 12.5 becomes 0012,50, and 12345.6 does
    // not fit because it needs five digits before the comma.
    EXPECT_TRUE(bytes.startsWith(" 7891234567890 0012,50 0007,25 14/03/2024\r\n12345678901234 0099,90 0050,00 19/03/2024\r\n"))
        << bytes.left(100).toStdString();
    EXPECT_EQ(bytes.count("\r\n"), 100); // the two misfits take no place in the file
    EXPECT_TRUE(m_ui.lastPrompt().startsWith("Exportado para " + arquivo + "\r\rCampos do Live [VENDA]: 1-14  //  16-22  // 32-41"));
    EXPECT_TRUE(m_ui.lastPrompt().contains("123456789: 5,00 / 4,00"));
    EXPECT_TRUE(m_ui.lastPrompt().contains("7891234567891: 12345,60 / 4,00"));
    // Exported rows are marked as they go out: 150 less the 100 in the file leaves 50, that is 48
    // that fit and the two misfits.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM alteracoes WHERE alterado = 0").toInt(), 50);
    ferramenta("ExportaAlteracoesPreco", arquivo);
    // The second run takes the remaining 48. The misfits stay pending, so they are not lost by
    // being left out of the file.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(codigo ORDER BY codigo) FROM alteracoes WHERE alterado = 0").toString(), "3,4");

    // A hundred misfits ahead of it do not hold back a change that fits.
    execProdutos("INSERT INTO alteracoes (codigo, codbar, PrecoNovo, custoNovo, DATACADASTRO)"
                 " SELECT 300 + seq, '123456789', 1, 1, '2024-03-01' FROM seq_1_to_100");
    execProdutos("INSERT INTO alteracoes (codigo, codbar, PrecoNovo, custoNovo, DATACADASTRO)"
                 " VALUES (9, '7891234567899', 3, 2, '2024-03-01')");
    // There are now 102 misfits pending, more than the hundred lines of one file, so the limit has
    // to count the changes that fit and not the rows read.
    ferramenta("ExportaAlteracoesPreco", arquivo);
    EXPECT_EQ(valor("SELECT alterado FROM alteracoes WHERE codigo = 9").toInt(), 1);
}

TEST_F(WorkbookToolsTest, UnitEditorAndSubstitutes)
{
    produto(7, "7890007", "Velho", {{"config3", "MOD"}});
    produto(8, "7890008", "Novo", {{"config3", "MOD"}, {"unidade", "IN"}});
    QString motivo;
    EXPECT_FALSE(leDadosUnidade("999", &motivo));
    EXPECT_EQ(leDadosUnidade("7890007", &motivo)->descr, "Velho");
    // An empty description is refused without a reason text, so a caller cannot rely on the reason
    // alone to notice the refusal.
    EXPECT_FALSE(gravaDadosUnidade({"7890007", "", "un", "", "", "", "", ""}, &motivo));
    EXPECT_TRUE(motivo.isEmpty());
    EXPECT_TRUE(gravaDadosUnidade({"7890007", "racao  nova\n", "un", "cx", "12,5", "12.345/0001", "f-1", "1,25"}, &motivo));
    // Texts are tidied on the way in: spaces and the line break are reduced, the description gets
    // capitals and the units go to upper case. The factor stays the text "12,5", while the weight
    // is stored as the number 1.250.
    EXPECT_EQ(linhas("SELECT descr, unidade, unidade_fornecedor, fator_conversao, cnpj_fornecedor, codigo_fornecedor,"
                     " CAST(peso AS CHAR) FROM produtos WHERE codigo = 7"),
              QStringList{"Racao Nova|UN|CX|12,5|12.345/0001|F-1|1.250"});
    EXPECT_EQ(leDadosUnidade("7", &motivo)->peso, "1,25"); // shown with the decimal comma it was typed with

    Valida_Arquivo_Sub tela;
    tela.findChild<QLineEdit*>("txt_CodSai")->setText("8");
    tela.findChild<QLineEdit*>("txt_CodFica")->setText("77");
    tela.inserir();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Produto não encontrado: 77"));
    tela.findChild<QLineEdit*>("txt_CodFica")->setText("7");
    // One Yes is enough for each insert, and the same pair is inserted twice here, which is
    // allowed and gives two rows.
    m_ui.answerMsgBox(vbYes);
    tela.inserir();
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Confirma Associação:\r\nSai: Novo - MOD\r\nFica: Racao Nova - MOD"));
    m_ui.answerMsgBox(vbYes);
    tela.inserir();
    // The grid's own header counts as row 0, so two pairs make three rows.
    ASSERT_EQ(tela.grade()->rowCount(), 3);
    EXPECT_GT(tela.grade()->item(1, 0)->text().toInt(), tela.grade()->item(2, 0)->text().toInt()); // newest first
    EXPECT_EQ(tela.grade()->item(1, 5)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    m_ui.clear();
    tela.excluir(0); // the header row
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
    // Deleting asks two things: whether to remove the pair, and whether the product that leaves
    // goes back to unit UN. Yes then No removes the pair and keeps IN; Yes twice also sets UN.
    m_ui.answerMsgBox(vbYes);
    m_ui.answerMsgBox(vbNo);
    tela.excluir(1);
    EXPECT_EQ(valor("SELECT unidade FROM produtos WHERE codigo = 8").toString(), "IN");
    m_ui.answerMsgBox(vbYes);
    m_ui.answerMsgBox(vbYes);
    // The first deletion moved the remaining pair up, so it is row 1 again.
    tela.excluir(1);
    EXPECT_EQ(valor("SELECT unidade FROM produtos WHERE codigo = 8").toString(), "UN");
    EXPECT_EQ(contagem("produtosSubstitutos"), 0);
    EXPECT_EQ(tela.grade()->rowCount(), 1);
}

// A substitute pair whose insert the server took as it stopped answering, past the window's answer
// bound, and ran once it went on: Inserir again, as the clerk does after the message, leaves the pair
// once (the order's rate would count the substitute's sales twice); the same pair inserted again after
// that, on purpose, is a row of its own as before.
TEST_F(WorkbookToolsTest, ASubstitutePairWhoseAnswerWasLostIsInsertedOnceWhenInsertedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    // The connection text is replaced before the screen is created, so that the screen's
    // statements pass through the link and can be held there.
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    produto(7, "7890007", "Velho", {{"config3", "MOD"}});
    produto(8, "7890008", "Novo", {{"config3", "MOD"}});
    Valida_Arquivo_Sub tela;
    // The test types and clicks with real events, so the window has to be shown and active first.
    tela.show();
    QApplication::setActiveWindow(&tela);
    replaceTextIn(tela.findChild<QLineEdit*>("txt_CodSai"), "8");
    replaceTextIn(tela.findChild<QLineEdit*>("txt_CodFica"), "7");
    QWidget* inserir = tela.findChild<QWidget*>("cmd_Incluir");
    m_ui.answerMsgBox(vbYes);
    // Armed just before the click: the link falls silent when the insert's text passes, so the
    // statement is sent but its answer does not come back in time.
    link.silenceAt("INSERT INTO produtosSubstitutos", 10000);
    clickAt(inserir);
    link.speak();
    EXPECT_TRUE(m_ui.lastPrompt().endsWith(
        QString::fromUtf8("A tela continua aberta: antes de tentar de novo, confira se o que foi feito ficou gravado.")))
        << m_ui.lastPrompt().toStdString();
    // The held insert runs on the server in its own time after the link speaks again. Without this
    // wait the second click could come before the row exists, and the test would no longer cover
    // the intended case.
    ASSERT_TRUE(QTest::qWaitFor([this] { return contagem("produtosSubstitutos") == 1; }, 5000)) << "the insert sent never ran";

    m_ui.answerMsgBox(vbYes);
    clickAt(inserir);
    EXPECT_EQ(contagem("produtosSubstitutos"), 1);
    // The header and one pair: the screen shows the row written by the lost insert.
    EXPECT_EQ(tela.grade()->rowCount(), 2);
    m_ui.answerMsgBox(vbYes);
    clickAt(inserir);
    // The repeat forgiven by the second click is used up, so this third click counts as a wish for
    // another row.
    EXPECT_EQ(contagem("produtosSubstitutos"), 2);
}

} // namespace
