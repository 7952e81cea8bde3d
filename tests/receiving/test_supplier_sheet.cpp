// The supplier data of products from a workbook (sheet "Sheet"): the routine of the invoice check
// screen that no control starts, run as the screen runs it with a workbook made as a buyer's.
#include "InvoiceScreenTest.h"
#include "support/Workbooks.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// A sheet row: code, what shows progress, CNPJ, supplier, weight, supplier's code, unit, factor.
QVariantList linhaDaPlanilha(const QVariant& codigo, const QString& progresso, const QVariant& fornecedor,
                             const QVariant& peso, const QVariant& codFornecedor, const QVariant& fator)
{
    // Cells not set below stay invalid variants, so they count as empty, and the row is as wide as
    // the 19 headings. Indexes start at 0: l[9] falls under "Peso Líquido" and l[18] under
    // "Fator".
    QVariantList l(19);
    l[0] = codigo;
    l[1] = QStringLiteral("DESCRICAO");
    l[2] = progresso;
    l[5] = QStringLiteral("12.345.678/0001-90");
    l[6] = fornecedor;
    l[9] = peso;
    l[16] = codFornecedor;
    l[17] = QStringLiteral("CX");
    l[18] = fator;
    return l;
}

// The seven real headings sit at the same indexes that linhaDaPlanilha fills; the others are
// fillers "C2", "C4" and so on. Move an index in one function and the other must follow.
QVariantList cabecalhoDaPlanilha()
{
    QVariantList c;
    for (int i = 1; i <= 19; ++i)
        c << QStringLiteral("C%1").arg(i);
    c[0] = "Codigo";
    c[2] = "Produto";
    c[5] = "CPF/CNPJ";
    c[6] = "Fornecedor";
    c[9] = "Peso Líquido";
    c[16] = "Cod. Fornecedor";
    c[17] = "Unidade";
    c[18] = "Fator";
    return c;
}

class SupplierSheet : public InvoiceScreenTest {
protected:
    // Puts the headings in sheet row 1, so the first entry of linhas is row 2. The file name is
    // fixed, so a second call in a test overwrites the first workbook.
    QString planilha(const QList<QVariantList>& linhas, const QVariantList& cabecalho = cabecalhoDaPlanilha())
    {
        const QString arquivo = home.filePath("fornecedores.xls");
        writeXls(arquivo, {{"Sheet", QList<QVariantList>{cabecalho} + linhas}});
        return arquivo;
    }
    // CONCAT_WS skips NULL columns without leaving an empty place, so a product lacking some data
    // gives fewer than six parts. A code with no row gives an empty string.
    static QString fornecedorDe(int codigo)
    {
        return rowsProdutos("SELECT CONCAT_WS('|', cnpj_fornecedor, nome_fornecedor, codigo_fornecedor, unidade_fornecedor,"
                            " fator_conversao, CAST(peso AS CHAR)) FROM produtos WHERE codigo = ?",
                            {codigo})
            .value(0);
    }
};

TEST_F(SupplierSheet, WritesEachProductsSupplierDataAndNamesTheRowsLeftOut)
{
    // The weight of 7 set beforehand tells a weight that was kept from one that was written or
    // zeroed.
    produto(3, "F-3", {{"peso", 7}});
    produto(4, "F-4", {{"peso", 7}});
    escolhas << planilha({
        linhaDaPlanilha(1, "PRIMEIRO", "PET D'ÁGUA LTDA", "1,5", "A-1", 0),
        linhaDaPlanilha(2, "SEGUNDO", "OUTRO", 2.5, 123, "12"),
        linhaDaPlanilha(999, "NINGUEM", "X", 1, "Z", 1),
        linhaDaPlanilha("ABC", "LETRAS", "X", 1, "Z", 1),
        linhaDaPlanilha(3, "PESADO", "X", "pesado", "Z", 1),
        linhaDaPlanilha(4, "ULTIMO", "SEM PESO", QVariant(), "B-4", "sem fator"),
    });
    abre();
    tela->AtualizaFornecedorPlanilha();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_FALSE(dialogos[0].save);
    EXPECT_EQ(dialogos[0].folder, programFolder());
    EXPECT_TRUE(dialogos[0].filter.contains("*.xls"));

    // The text "1,5" is read with a decimal comma and stored as 1.500.
    EXPECT_EQ(fornecedorDe(1), "12.345.678/0001-90|PET D'ÁGUA LTDA|A-1|CX|1|1.500") << "factor 0 is 1";
    EXPECT_EQ(fornecedorDe(2), "12.345.678/0001-90|OUTRO|123|CX|12|2.500");
    // A CNPJ without punctuation is the one the product had before the run; rows that are written
    // take the sheet's punctuated form.
    EXPECT_EQ(fornecedorDe(3), "12345678000190|F-3|CX|7.000") << "left out: its weight is no number";
    EXPECT_EQ(fornecedorDe(4), "12.345.678/0001-90|SEM PESO|B-4|CX|1|7.000")
        << "no weight keeps the product's; a factor without a leading number is 1";
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM produtos"), QStringList({"4"})) << "an unknown code adds nothing";
    EXPECT_EQ(tela->windowTitle(), "ULTIMO");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    // Row numbers count the heading: "ABC" is the fourth entry, hence row 5.
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Atualização concluida!\r\n\r\nLinhas não gravadas:\r\n"
                                       "Linha 5 (produto ABC): código do produto inválido\r\n"
                                       "Linha 6 (produto 3): Peso Líquido: não é um número");
}

TEST_F(SupplierSheet, ACancelledDialogOrASheetWithoutItsColumnsWritesNothing)
{
    // Nothing has been put in escolhas yet, which stands for the cancelled dialog.
    abre();
    tela->AtualizaFornecedorPlanilha();
    EXPECT_TRUE(ui.prompts().isEmpty());

    QVariantList semPeso = cabecalhoDaPlanilha();
    // The weight cells stay in place and just the heading changes, so the refusal shows that the
    // column is looked up by its title.
    semPeso[9] = "Peso";
    escolhas << planilha({linhaDaPlanilha(1, "PRIMEIRO", "NOVO", 1, "A-1", 2)}, semPeso);
    tela->AtualizaFornecedorPlanilha();
    ASSERT_EQ(ui.prompts().size(), 1);
    EXPECT_TRUE(ui.prompts()[0].contains("Peso Líquido")) << ui.prompts()[0].toStdString();
    EXPECT_EQ(fornecedorDe(1), "12345678000190|F-1|CX|6|0.000");
}

} // namespace
