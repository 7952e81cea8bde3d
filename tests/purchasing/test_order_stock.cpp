// Stock figures of an order: the centre's free stock less committed requests, the store's stock from
// the stock table or a count file, and the substitutes' share.
#include "PurchasingTest.h"

#include <QFile>
#include <QTemporaryDir>

using namespace faunora;
using namespace faunora::test;

namespace {

// Runs the stock steps of an order directly, without a screen: linhas builds the lines for a
// store, one Carrega method fills the figures, and cells and colours are read back. Products have
// to be in the database before linhas is called, as the lines come from them. The flags forcaCD,
// lojaDireta and empenho are set on the order between runs and change colours or how negatives
// show. Several tests repeat a run to prove that it recalculates instead of adding to what the
// cells hold.
class OrderStockTest : public PurchasingTest {};

TEST_F(OrderStockTest, CentreFreeStockAndLineColours)
{
    produto(1, "A LIVRE");
    produto(2, "B EMPENHADO");
    produto(3, "C SEM ESTOQUE");
    estoque(1, "CD", 10);
    pendente(1, "LJ03", 4);
    pendente(1, "CD", 9);                     // the centre's own lines never count
    pendente(1, "LJ12", 7, "3-ENTREGUE");     // nor delivered ones
    estoque(2, "CD", 3);
    pendente(2, "LJ12", 5);
    auto p = linhas("LJ01");
    p->CarregaEstoqueCD();
    // Product 1 gives 10 - 4 = 6. Product 2 gives 3 - 5 = -2, which a store's order shows as 0,
    // and product 3 has no centre row.
    EXPECT_EQ(coluna(*p, kCD), (QStringList{"6", "0", "0"}));
    EXPECT_EQ(fundo(*p, 1, 0), CellColour::LightYellow);
    // The colour covers columns 0 to 8 and stops before 9.
    EXPECT_EQ(fundo(*p, 1, 8), CellColour::LightYellow);
    EXPECT_EQ(fundo(*p, 1, 9), CellColour::Window);
    EXPECT_EQ(fundo(*p, 2, 0), CellColour::Window);
    // Forced through the centre: every line; a direct store: none.
    p->forcaCD = true;
    p->CarregaEstoqueCD();
    EXPECT_EQ(fundo(*p, 2, 0), CellColour::LightYellow);
    EXPECT_EQ(fundo(*p, 3, 0), CellColour::LightYellow);
    // forcaCD is still true here, so this also proves that a direct store wins over it and that
    // the earlier run's colour is taken off.
    p->lojaDireta = true;
    p->CarregaEstoqueCD();
    EXPECT_EQ(fundo(*p, 1, 0), CellColour::Window);
    // A second run gives the same figures.
    p->CarregaEstoqueCD();
    EXPECT_EQ(coluna(*p, kCD), (QStringList{"6", "0", "0"}));
}

TEST_F(OrderStockTest, CentresOwnOrderKeepsNegativeWithCommitment)
{
    produto(2, "B EMPENHADO");
    estoque(2, "CD", 3);
    pendente(2, "LJ12", 5);
    auto p = linhas("CD");
    // Product 2 is the sole product and stands on row 1. The 9 is a leftover that the run must
    // reset to 0 in an order of the centre itself.
    p->rows().setText(Grid::Flex1, 1, kEstoq, "9");
    p->forcaCD = true;
    p->CarregaEstoqueCD();
    // 3 - 5 stays at -2 for the centre's own order. With empenho off, further down, the same
    // product shows 0.
    EXPECT_EQ(celula(*p, 2, kCD), "-2");
    EXPECT_EQ(celula(*p, 2, kEstoq), "0");
    EXPECT_EQ(fundo(*p, 2, 0), CellColour::Window);
    p->empenho = false;
    p->CarregaEstoqueCD();
    EXPECT_EQ(celula(*p, 2, kCD), "0");
}

TEST_F(OrderStockTest, PartnerAndCentreLinesKeepTheirColours)
{
    produto(1, "A LIVRE");
    estoque(1, "CD", 10);
    auto p = linhas("VERDALIA");
    // Painted beforehand so that a run which repaints or clears the line would be noticed: 10 free
    // units would turn another store's line light yellow.
    p->rows().paintBack(Grid::Flex1, 1, 0, 8, CellColour::Yellow);
    p->CarregaEstoqueCD();
    EXPECT_EQ(celula(*p, 1, kCD), "10");
    EXPECT_EQ(fundo(*p, 1, 0), CellColour::Yellow);
}

TEST_F(OrderStockTest, SubstitutesAddTheirCentreStock)
{
    produto(1, "A FICA");
    produto(2, "B SAI", "MODELO");
    produto(3, "C SAI SEM ESTOQUE", "MODELO");
    produto(4, "D SAI DE OUTRO MODELO", "OUTRO");
    estoque(1, "CD", 6);
    estoque(2, "CD", 7);
    estoque(4, "CD", 20);
    // The first code is the product going out, the second the one that takes its stock.
    substituto(2, 1);
    substituto(3, 1);
    substituto(4, 1);
    auto p = linhas("LJ01");
    // A direct store gets no colour from free stock, so any colour found below comes from the
    // substitute's rule.
    p->lojaDireta = true;
    p->CarregaEstoqueCD();
    // 6 of its own and 7 from product 2. Product 3 has no stock row, and the 20 of product 4
    // belong to another model.
    EXPECT_EQ(celula(*p, 1, kCD), "13");
    // The substitute's rule paints the whole line, a direct store's too.
    EXPECT_EQ(fundo(*p, 1, 17), CellColour::LightYellow);
    EXPECT_EQ(fundo(*p, 2, 0), CellColour::Window);
    p->CarregaEstoqueCD();
    // Adding to the earlier result would give 20.
    EXPECT_EQ(celula(*p, 1, kCD), "13");
    auto cd = linhas("LJ01", kOrigemCDFaunora);
    cd->CarregaEstoqueCD();
    // 6 + 7 + 20, now that product 4 counts too.
    EXPECT_EQ(celula(*cd, 1, kCD), "33"); // any model for the centre's own list
}

TEST_F(OrderStockTest, StoreStockFromTheTableWithSubstitutes)
{
    produto(1, "A SEM LINHA");
    produto(2, "B NEGATIVO");
    produto(3, "C CINCO");
    produto(4, "D SAI QUATRO");
    produto(5, "E SAI DOIS");
    produto(6, "F SAI DOIS");
    produto(7, "G SAI ZERO");
    estoque(2, "LJ01", -3);
    estoque(3, "LJ01", 5);
    estoque(3, "LJ03", 50);
    estoque(4, "LJ01", 4);
    estoque(5, "LJ01", 2);
    estoque(6, "LJ01", 2);
    estoque(7, "LJ01", 0);
    substituto(4, 3);
    substituto(5, 2);
    substituto(6, 2);
    substituto(7, 1);
    auto p = linhas("LJ01");
    p->CarregaEstoqueLoja();
    // A negative stock counts as 0 before the substitutes are added: product 2 gives 0 + 2 + 2 =
    // 4, not 1. Product 3 gives 5 + 4 = 9 without LJ03's 50. Outgoing products keep their own
    // figures as well.
    EXPECT_EQ(coluna(*p, kEstoq), (QStringList{"0", "4", "9", "4", "2", "2", "0"}));
}

// Takes the store's stock from a count file. No stock rows are seeded, so any figure other than 0
// comes from the file. Product 3 is replaced by 2, and product 1's barcode starts with a zero to
// exercise the matching.
class CountFileTest : public OrderStockTest {
protected:
    void SetUp() override
    {
        OrderStockTest::SetUp();
        if (IsSkipped())
            return;
        produto(1, "A");
        produto(2, "B");
        produto(3, "C SAI");
        execProdutos("UPDATE produtos SET cod_alt = '07891' WHERE codigo = 1");
        execProdutos("UPDATE produtos SET cod_alt = '78925' WHERE codigo = 2");
        execProdutos("UPDATE produtos SET cod_alt = '111' WHERE codigo = 3");
        substituto(3, 2);
        manager->choices.estoquePelaTabela = false;
    }
    // Truncating lets one test write several files in turn under the same name. The local QFile
    // closes on return, so the bytes are on disk before the order reads them.
    QString arquivo(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("contagem.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // Builds a new order per call, so counts from an earlier file cannot carry over.
    QStringList estoques(CountFileLayout layout, const QByteArray& bytes)
    {
        manager->choices.layoutContagem = layout;
        manager->choices.arquivoContagem = arquivo(bytes);
        auto p = linhas("LJ01");
        p->CarregaArquivoContagem();
        return coluna(*p, kEstoq);
    }
    QTemporaryDir m_dir;
};

TEST_F(CountFileTest, LayoutsAndCodeMatching)
{
    // One code per counted unit; the code without its leading zero matches.
    EXPECT_EQ(estoques(CountFileLayout::Code, "7891\r\n78925;9\r\n7891\r\n7891\r\n99999\r\n"), (QStringList{"3", "1", "0"}));
    // Semicolon and comma both separate fields, so 2 + 5 = 7. The quantity 1.5 is read with a
    // point and shown with a comma.
    EXPECT_EQ(estoques(CountFileLayout::CodeQuantity, "78925;2\r\n78925,5\r\n07891;1.5\r\n"), (QStringList{"1,5", "7", "0"}));
    EXPECT_EQ(estoques(CountFileLayout::QuantityCode, "2;78925\r\n5,78925\r\n"), (QStringList{"0", "7", "0"}));
}

TEST_F(CountFileTest, OldBarcodeCountsForItsSubstituteAndTheFileStaysAsItWas)
{
    const QByteArray bytes = "111;2\r\n78925;1\r\n1111;4\r\n";
    // 2 units of the outgoing barcode 111 plus 1 of 78925 make 3 for product 2. 1111 merely
    // contains 111 and must not match.
    EXPECT_EQ(estoques(CountFileLayout::CodeQuantity, bytes), (QStringList{"0", "3", "0"}));
    QFile f(manager->choices.arquivoContagem);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(CountFileTest, RepeatedBarcodeCreditsTheFirstLine)
{
    manager->choices.layoutContagem = CountFileLayout::CodeQuantity;
    manager->choices.arquivoContagem = arquivo("78925;6\r\n");
    auto p = linhas("LJ01");
    p->rows().setText(Grid::Flex1, 3, kCodBarra, "78925");
    p->CarregaArquivoContagem();
    EXPECT_EQ(coluna(*p, kEstoq), (QStringList{"0", "6", "0"}));
}

TEST_F(CountFileTest, NoFileOrABadFileLeavesZeros)
{
    manager->choices.arquivoContagem.clear();
    auto p = linhas("LJ01");
    p->CarregaArquivoContagem();
    EXPECT_EQ(coluna(*p, kEstoq), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(estoques(CountFileLayout::CodeQuantity, "78925;2\r\n78925;muitos\r\n"), (QStringList{"0", "0", "0"}));
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().contains("linha 2"));
}

} // namespace
