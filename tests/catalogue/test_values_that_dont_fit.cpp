// A value that does not fit its column is refused with its field named, on the screens as staff type
// it and in the imports row by row; nothing is written, nothing is cut, and what was typed stays.
#include "catalogue/CadastroProduto.h"
#include "catalogue/NewProductImport.h"
#include "catalogue/SheetImports.h"
#include "catalogue/Valida_Arquivo_Produtos.h"
#include "platform/ScreenRegistry.h"
#include "platform/Workbook.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "CatalogueTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
// Must keep this namespace and signature, or the call in SetUp will not link.
void registerScreens_catalogue();
}

namespace {

class ValuesThatDontFitTest : public CatalogueTest {
protected:
    QStringList extraTables() const override { return {"faunoradb2.produtosCategorias"}; }
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // After a skip in the base SetUp nothing below may run, since the inserts need its
        // database.
        if (IsSkipped())
            return;
        registerScreens_catalogue();
        produto(101, "7890101", "Racao Caes 15kg", {{"peso", 15}, {"altura", 10}, {"config2", "RACAO"}});
        produto(102, "7890102", "Bolinha", {{"peso", 0.2}});
    }
    void TearDown() override
    {
        // A hook left in place would go on answering the screens of later tests.
        setScreenShowHook({});
        CatalogueTest::TearDown();
    }
    // Joins the columns a refused save might have touched into one string, so that a before and
    // after comparison shows any partial write. CONCAT_WS passes over NULL columns instead of
    // making the whole result NULL.
    static QString produtoGuardado(int codigo)
    {
        return valor("SELECT CONCAT_WS('|', descr, altura, largura, comprimento, peso, peso_liquido, QTDMULTCPR,"
                     " PRECO_ECOMMERCE_FATOR, PRECO_APP_FATOR, config1, preco) FROM produtos WHERE codigo = ?",
                     {codigo})
            .toString();
    }

    ScriptedUi m_ui;
};

// One box, the text typed into it and the exact message expected. The texts are UTF-8 and need
// fromUtf8 before they are compared.
struct BoxCase {
    const char* box;
    const char* typed;
    const char* message;
};

TEST_F(ValuesThatDontFitTest, ProductRecordNamesTheFieldAndWritesNothing)
{
    // "nan", "inf" and "1e3" are here because Qt's own number conversion accepts them, so a check
    // that relied on it alone would let them through. The last case is a barcode typed into the
    // price box.
    const BoxCase cases[] = {
        {"txt_Altura", "99999999999", "Altura: valor acima do limite"},
        {"txt_Largura", "-99999999999", "Largura: valor abaixo do limite"},
        {"txt_PesoBruto", "quinze", "Peso Bruto: não é um número"},
        {"txt_Comprimento", "nan", "Comprimento: não é um número"},
        {"txt_PesoLiquido", "inf", "Peso Liquido: não é um número"},
        {"txt_MultiploCompra", "1e3", "Qtd por Cx/Fd: não é um número"},
        {"txt_fator_ecommerce", "99999999999", "Fator Ecom: valor acima do limite"},
        {"txt_fator_app", "nan", "Fator APP: não é um número"},
        {"TXT_VENDA", "7891234567890", "preço de venda: valor acima do limite"},
    };
    // Taken once and compared after every case, so a write by any of them also shows in those that
    // follow.
    const QString antes = produtoGuardado(101);
    for (const BoxCase& c : cases) {
        m_ui.clear();
        Parametro[0] = 101;
        Parametro[1] = QString();
        // Each case gets a new window, so that the box under test is the only wrong one and the
        // message can only be about it.
        CadastroProduto tela;
        tela.show();
        replaceTextIn(child<QLineEdit>(&tela, c.box), QString::fromUtf8(c.typed));
        pressAndReleaseOn(child<QPushButton>(&tela, "CMD_Salvar"));
        // The count starts from the clear above, so exactly one message per save is required.
        ASSERT_EQ(m_ui.msgBoxes().size(), 1) << c.box;
        EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(child<QLineEdit>(&tela, c.box)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(produtoGuardado(101), antes) << c.box;
    }
    // The refused sale price must not have left a row in the price table either.
    EXPECT_EQ(contagem("Precos"), 0);
    // A measure that fits is written, in the regional form it was typed in.
    Parametro[0] = 101;
    CadastroProduto tela;
    tela.show();
    replaceTextIn(child<QLineEdit>(&tela, "txt_Altura"), "12,5");
    pressAndReleaseOn(child<QPushButton>(&tela, "CMD_Salvar"));
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Alterações Salvas com Sucesso"));
    // 12,5 is read with a decimal comma and stored with the column's two places.
    EXPECT_EQ(valor("SELECT CAST(altura AS CHAR) FROM produtos WHERE codigo = 101").toString(), "12.50");
}

TEST_F(ValuesThatDontFitTest, UnitEditorRefusesTheWeightAndSavesOnlyTheLoadedProduct)
{
    Valida_Arquivo_Produtos tela;
    tela.show();
    auto* codigo = child<QLineEdit>(&tela, "TXT_CODIGO");
    replaceTextIn(codigo, "7890101");
    // Enter is what loads the product; typing the code alone does not, which a later step of this
    // test depends on.
    pressReturnIn(codigo);
    EXPECT_EQ(child<QLineEdit>(&tela, "txt_Descricao")->text(), "Racao Caes 15kg");
    const QString antes = produtoGuardado(101);
    // Each text is refused with the window still open and the text still in its box, so the next
    // one can be typed over it. "quinze" comes last because the exact message after the loop
    // belongs to it.
    for (const char* peso : {"99999999999", "nan", "quinze"}) {
        replaceTextIn(child<QLineEdit>(&tela, "txt_Peso"), QString::fromLatin1(peso));
        pressAndReleaseOn(child<QPushButton>(&tela, "CMD_FECHA_PEDIDO"));
        EXPECT_TRUE(m_ui.lastPrompt().startsWith("Peso: ")) << m_ui.lastPrompt().toStdString();
        EXPECT_TRUE(tela.isVisible());
        EXPECT_EQ(child<QLineEdit>(&tela, "txt_Peso")->text(), QString::fromLatin1(peso));
    }
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Peso: não é um número"));
    EXPECT_EQ(produtoGuardado(101), antes);

    // "..." loads the product chosen in the search: its own boxes are saved onto it, never the ones
    // shown before.
    setScreenShowHook([](QWidget* s, bool) {
        if (s->objectName() == "Pesquisa_Produto")
            Parametro[0] = "102";
        return true;
    });
    pressAndReleaseOn(child<QPushButton>(&tela, "cmdPesquisaProduto"));
    EXPECT_EQ(codigo->text(), "102");
    EXPECT_EQ(child<QLineEdit>(&tela, "txt_Descricao")->text(), "Bolinha");
    EXPECT_EQ(child<QLineEdit>(&tela, "txt_Peso")->text(), "0,2");
    // A code typed without Enter: the boxes belong to 102, so nothing is saved onto 101.
    replaceTextIn(codigo, "101");
    pressAndReleaseOn(child<QPushButton>(&tela, "CMD_FECHA_PEDIDO"));
    EXPECT_TRUE(m_ui.lastPrompt().contains("Tecle Enter no código")) << m_ui.lastPrompt().toStdString();
    EXPECT_EQ(produtoGuardado(101), antes);
    // Putting back the code of the loaded product is enough to save, without Enter: what counts is
    // that the code box matches the product whose data is shown.
    replaceTextIn(codigo, "102");
    replaceTextIn(child<QLineEdit>(&tela, "txt_Peso"), "0,25");
    pressAndReleaseOn(child<QPushButton>(&tela, "CMD_FECHA_PEDIDO"));
    // The window closes only when the save goes through, in contrast to the refusals above.
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', descr, peso) FROM produtos WHERE codigo = 102").toString(), "Bolinha|0.250");
    EXPECT_EQ(produtoGuardado(101), antes);
}

// linhaNova lists its cells in this same order, and the tests replace them by position: 0 is
// Produto, 3 Peso Bruto, 6 DEPARTAMENTO, 14 CustoBase, 16 CustoIPI and 20 Preço Venda. A heading
// added or moved here means changing the row and those numbers too.
const QVariantList kCabecalhoNovos = {"Produto", "Fornecedor", QString::fromUtf8("Código de Barras"), "Peso Bruto",
                                      QString::fromUtf8("Peso Líquido"), "NCM", "DEPARTAMENTO", "GRUPO", "MODELO",
                                      "UnidadeMedidaProduto", "UnidadeMedidaFornecedor", "FatorC", "QTDMULTCPR",
                                      QString::fromUtf8("Preço Compra"), "CustoBase", "CustoMVA", "CustoIPI",
                                      "CustoDesconto", "CustoFRETE", "Tribut", QString::fromUtf8("Preço Venda"),
                                      "CPF/CNPJ", QString::fromUtf8("Código ProdutoFornecedor")};

// A new-product row with one cell replaced.
QVariantList linhaNova(const QString& codBar, int coluna = -1, const QVariant& celula = QVariant())
{
    // A row that is accepted as it stands, so whatever is refused comes from the replaced cell.
    QVariantList l = {"RACAO", "OUTRO", codBar, 1.5, 1.2, 2309100.0, "CAES", "RACAO", "MODELO X", "UN", "UN", 1.0, 6.0,
                      10.0, 10.0, 0.0, 0.0, 0.0, 0.0, "T18", 20.0, "12345678000190", "F-1"};
    // The default of -1 keeps the row unchanged; otherwise coluna must be between 0 and 22.
    if (coluna >= 0)
        l[coluna] = celula;
    return l;
}

TEST_F(ValuesThatDontFitTest, NewProductImportListsEachRowAndGoesOn)
{
    // Each of the first five rows has one bad cell and the last two are good, so a stop at the
    // first refusal would show as missing messages and missing products. "RACAO" with 45 blanks is
    // 50 characters long and fits only once trimmed.
    const WorkbookSheet folha(
        "Sheet", {kCabecalhoNovos,
                  linhaNova("7891001", 20, 7891234567890.0),               // a barcode pasted into the price
                  linhaNova("7891002", 0, QString(130, 'A')),             // a description too long
                  linhaNova("7891003", 3, "um e meio"),                   // text in a number
                  linhaNova("7891004", 14, "nan"),                        // "nan"
                  linhaNova("7891005", 16, 99999.0),                      // IPI past its column
                  linhaNova("7891006", 6, QString("RACAO") + QString(45, ' ')), // blanks past the column
                  linhaNova("7891007")});
    const ResultadoImportacao r = importaProdutosNovos(folha);
    EXPECT_EQ(r.recusadas, (QStringList{QString::fromUtf8("Linha 2: Preço Venda: valor acima do limite"),
                                        QString::fromUtf8("Linha 3: Produto: texto acima do limite de 120 caracteres"),
                                        QString::fromUtf8("Linha 4: Peso Bruto: não é um número"),
                                        QString::fromUtf8("Linha 5: CustoBase: não é um número"),
                                        QString::fromUtf8("Linha 6: CustoIPI: valor acima do limite")}));
    EXPECT_EQ(r.gravadas, 2);
    // The department with its blanks was checked and written trimmed.
    EXPECT_EQ(linhas("SELECT cod_alt, CONCAT('[', config1, ']'), CAST(preco AS CHAR) FROM produtos WHERE codigo > 102"
                     " ORDER BY codigo"),
              (QStringList{"7891006|[RACAO]|20.00", "7891007|[CAES]|20.00"}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Precos WHERE Preco > 1000").toInt(), 0);
}

TEST_F(ValuesThatDontFitTest, SupplierPricesAndDimensionsNameTheCell)
{
    // All four rows name the same product, and only the last is fully valid.
    const WorkbookSheet precos(
        "Sheet", {{QString::fromUtf8("Código de Barras"), "CustoBASE", "CustoDESCONTO", "CustoIPI", "CustoMVA",
                   "CustoFRETE", QString::fromUtf8("Preço Venda")},
                  {"7890101", 10.0, 0.0, 0.0, 0.0, 0.0, 7891234567890.0},
                  {"7890101", "nan", 0.0, 0.0, 0.0, 0.0, 9.0},
                  {"7890101", 10.0, 0.0, 0.0, 0.0, "dez", 9.0},
                  {"7890101", 10.0, 0.0, 0.0, 0.0, 0.0, 9.0}});
    // This import answers for every row, successes included, so the messages are matched to the
    // rows by index. importaDimensoes below returns refusals only.
    const QStringList retornos = importaPrecosFornecedor(precos);
    // The indexing that follows needs all four entries, so the test stops here if one is missing.
    ASSERT_EQ(retornos.size(), 4);
    EXPECT_EQ(retornos[0], QString::fromUtf8("preço de venda: valor acima do limite"));
    EXPECT_TRUE(retornos[1].startsWith(QString::fromUtf8("Valor inválido para preço base"))) << retornos[1].toStdString();
    EXPECT_TRUE(retornos[2].startsWith(QString::fromUtf8("Valor inválido para frete"))) << retornos[2].toStdString();
    EXPECT_EQ(retornos[3], "Alterado com Sucesso - Racao Caes 15kg");
    // Rows two and three also carried a sale price of 9.0. A single entry shows that a row with a
    // bad cost writes no price at all.
    EXPECT_EQ(linhas("SELECT CAST(Preco AS CHAR) FROM Precos WHERE tipopreco = 1"), QStringList{"9.00"});

    // Empty cells are passed over without a message, so each refused row is reported for its one
    // filled measure. The row for 102 gives its weight as text with a decimal comma and is
    // accepted.
    const WorkbookSheet dimensoes(
        "Sheet", {{"Codigo Produto", "Altura", "Largura", "Comprimento", "Peso", "Peso_Liquido"},
                  {"101", 99999999999.0, QVariant(), QVariant(), QVariant(), QVariant()},
                  {"101", QVariant(), "nan", QVariant(), QVariant(), QVariant()},
                  {"101", QVariant(), QVariant(), "largo", QVariant(), QVariant()},
                  {"102", QVariant(), QVariant(), QVariant(), "1,5", QVariant()}});
    const QString antes = produtoGuardado(101);
    EXPECT_EQ(importaDimensoes(dimensoes), (QStringList{QString::fromUtf8("Linha 2: Altura: valor acima do limite"),
                                                       QString::fromUtf8("Linha 3: Largura: não é um número"),
                                                       QString::fromUtf8("Linha 4: Comprimento: não é um número")}));
    // The three refused rows leave product 101 as it was, while the row after them is still
    // written.
    EXPECT_EQ(produtoGuardado(101), antes);
    EXPECT_EQ(valor("SELECT CAST(peso AS CHAR) FROM produtos WHERE codigo = 102").toString(), "1.500");
}

} // namespace
