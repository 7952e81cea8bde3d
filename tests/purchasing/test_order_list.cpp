// The product list of an order: the four statements with their filters, the cells of the three
// grids and the lines the centre supplies alone.
#include "PurchasingTest.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// Tests seed products and centre stock, set the buyer's choices on the shared manager, then load
// an order and compare whole columns. Comparing full lists checks order and omissions together.
class OrderListTest : public PurchasingTest {
protected:
    QStringList lista(const QString& origem, const QString& loja = QStringLiteral("LJ01"))
    {
        // Every call loads the order again, so choices changed between two calls take effect in
        // the second.
        return coluna(*linhas(loja, origem), kDescricao);
    }
};

TEST_F(OrderListTest, TextFiltersArePrefixesForAModelAndExactElsewhere)
{
    produto(1, "RACAO CAES", "MODELO");
    produto(2, "RACAO", "MODELO");
    produto(3, "PETISCO RACAO", "MODELO");
    // The centre's lists show only what it has in stock, so without these rows they would be empty
    // whatever the filter.
    estoque(1, "CD", 5);
    estoque(2, "CD", 5);
    estoque(3, "CD", 5);
    manager->choices.filtro1 = manager->choices.filtro2 = QStringLiteral("RACAO");
    // "RACAO" as a prefix also finds "RACAO CAES", but not "PETISCO RACAO", which merely contains
    // it.
    EXPECT_EQ(lista("MODELO"), (QStringList{"RACAO", "RACAO CAES"}));
    EXPECT_EQ(lista(kOrigemCDFaunora), QStringList{"RACAO"});
    manager->choices.origemGrupo = true;
    // The group itself may be shortened, as "RAC" finds RACAO, while the text filter beside it
    // must match the whole description.
    EXPECT_EQ(lista("RAC"), QStringList{"RACAO"});
    // The user's "%" keeps its meaning.
    manager->choices.filtro1 = manager->choices.filtro2 = QStringLiteral("%");
    EXPECT_EQ(lista("RAC"), (QStringList{"PETISCO RACAO", "RACAO", "RACAO CAES"}));
    manager->choices.origemGrupo = false;
    EXPECT_EQ(lista("MODELO").size(), 3);
    EXPECT_EQ(lista(kOrigemCDFaunora).size(), 3);
    // The two filters are alternatives: one line matches "PET%" and the other "%CAES". Asking for
    // both at once would leave the list empty.
    manager->choices.filtro2 = QStringLiteral("%CAES");
    manager->choices.filtro1 = QStringLiteral("PET%");
    EXPECT_EQ(lista("MODELO"), (QStringList{"PETISCO RACAO", "RACAO CAES"}));
}

TEST_F(OrderListTest, ModelAndGroupListsLeaveOutInactiveUnreleasedAndOffRangeUnits)
{
    produto(1, "A ATIVO");
    produto(2, "B INATIVO", "MODELO", {{"inativo", 1}});
    produto(3, "C UNIDADE IN", "MODELO", {{"unidade", "IN"}});
    produto(4, "D UNIDADE CR", "MODELO", {{"unidade", "CR"}});
    produto(5, "E NAO LIBERADO", "MODELO", {{"cadastroLiberado", 0}});
    produto(6, "F OUTRO GRUPO", "MODELO", {{"config2", "HIGIENE"}});
    // A model list ignores the group, so product 6 stays here and drops out of the group list
    // below.
    EXPECT_EQ(lista("MODELO"), (QStringList{"A ATIVO", "F OUTRO GRUPO"}));
    manager->choices.origemGrupo = true;
    EXPECT_EQ(lista("RACAO"), QStringList{"A ATIVO"});
    // A group origin that begins with "**" is no group.
    EXPECT_TRUE(lista("**RACAO").isEmpty());
}

TEST_F(OrderListTest, WeightFilterBoundOrRefused)
{
    produto(1, "LEVE", "MODELO", {{"peso", 1.2}});
    produto(2, "MEDIO", "MODELO", {{"peso", 1.5}});
    produto(3, "PESADO", "MODELO", {{"peso", 15}});
    // Spaces around the filter and either decimal mark are accepted. "<1.5" leaves out the product
    // of exactly 1.5.
    const struct {
        const char* filtro;
        QStringList lista;
    } casos[] = {{" >= 1,5", {"MEDIO", "PESADO"}}, {"<1.5", {"LEVE"}}, {"= 15", {"PESADO"}}, {"<> 15", {"LEVE", "MEDIO"}},
                 {" >= 0 ", {"LEVE", "MEDIO", "PESADO"}}};
    for (const auto& c : casos) {
        manager->choices.filtroPeso = QString::fromLatin1(c.filtro);
        EXPECT_EQ(lista("MODELO"), c.lista) << c.filtro;
    }
    // An empty filter is refused like the malformed ones and not read as "no filter": the list
    // stays empty and one message appears.
    for (const char* recusado : {"1; drop table produtos", ">= 1 or 1=1", "", "=> 1", ">= abc"}) {
        ui.clear();
        manager->choices.filtroPeso = QString::fromLatin1(recusado);
        EXPECT_TRUE(lista("MODELO").isEmpty()) << recusado;
        ASSERT_EQ(ui.msgBoxes().size(), 1) << recusado;
        EXPECT_TRUE(ui.lastPrompt().startsWith("Filtro de Peso inválido"));
    }
    // The refused text that carried a second statement left the table and its three products in
    // place.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM produtos").toInt(), 3);
}

TEST_F(OrderListTest, CentreListsAndPharmacyExclusions)
{
    produto(1, "RACAO", "MODELO");
    // Only a group that begins with FARMACIA is left out of the centre's list, so product 3 in
    // "PET FARMACIA" stays.
    produto(2, "REMEDIO", "MODELO", {{"config2", "FARMACIA CAES"}});
    produto(3, "VITAMINA", "MODELO", {{"config2", "PET FARMACIA"}});
    produto(4, "SEM ESTOQUE NO CD", "MODELO");
    produto(5, "FORA DA LISTA", "OUTRO");
    produto(6, "NAO LIBERADO", "OUTRO", {{"cadastroLiberado", 0}});
    for (int c : {1, 2, 3, 5, 6})
        estoque(c, "CD", 4);
    estoque(4, "CD", 0);
    EXPECT_EQ(lista(kOrigemCDFaunora), (QStringList{"FORA DA LISTA", "RACAO", "VITAMINA"}));
    // This row puts MODELO on the list of direct models, so cdForaLista leaves only the product of
    // OUTRO.
    execProdutos("INSERT INTO pedidosModelosDiretos (modelo, ativo) VALUES ('MODELO', 1)");
    manager->choices.cdForaLista = true;
    EXPECT_EQ(lista(kOrigemCDFaunora), QStringList{"FORA DA LISTA"});
    manager->choices.cdForaLista = false;
    manager->choices.cdOrdenaModelo = true;
    // Sorted by model first and by description within it, so FORA DA LISTA moves from first to
    // last.
    EXPECT_EQ(lista(kOrigemCDFaunora), (QStringList{"RACAO", "VITAMINA", "FORA DA LISTA"}));

    // What the centre has and the store lacks: a store row of 0 or less; no row, no line.
    produto(10, "COM ESTOQUE NA LOJA", "OUTRO");
    estoque(10, "CD", 4);
    for (int c : {1, 2, 3, 6})
        estoque(c, "LJ01", 0);
    estoque(5, "LJ01", -2);
    estoque(10, "LJ01", 3);
    // This list has other rules than the one above: FARMACIA anywhere in the group excludes, which
    // drops VITAMINA, while unreleased products stay in. Product 4 has no centre stock and product
    // 10 is in the store.
    EXPECT_EQ(lista(kOrigemTemCDNaoTemLoja), (QStringList{"FORA DA LISTA", "NAO LIBERADO", "RACAO"}));
    EXPECT_EQ(lista(kOrigemTemCDNaoTemLoja, "LJ03"), QStringList());
}

TEST_F(OrderListTest, CellsOfTheThreeGrids)
{
    produto(7, "RACAO PREMIUM", "MODELO",
            {{"preco", 100}, {"PRCOMPRA", 80}, {"prcompra_base", 70.5}, {"prcompra_DESCONTO", 5}, {"prcompra_IPI", 10},
             {"prcompra_MVA", 40.25}, {"prcompra_FRETE", 2.35}, {"codigo_fornecedor", "F-7"}, {"config1", "CAES"},
             {"CONFIG4", "FID-05"}, {"peso", 15}, {"peso_liquido", 14.5}, {"QTDMULTCPR", 6}, {"urlFoto", "http://x/7.png"},
             {"integraEcommerce", 1}, {"BloqueadoEcommerce", 0}, {"Rappi", 3}, {"RappiCorredor", "001-RACOES"},
             {"altura", 60}, {"largura", 40}, {"comprimento", 12.5}});
    produto(8, "SEM CUSTO", "MODELO", {{"PRCOMPRA", 0}, {"codigo_fornecedor", QVariant()}, {"urlFoto", QVariant()}, {"peso_liquido", QVariant()}});
    OrderPreview p;
    p.origem = QStringLiteral("MODELO");
    p.CarregaProdutos();
    ASSERT_EQ(p.rows().lastRow(), 2);
    EXPECT_EQ(p.rows().text(Grid::Flex1, 0, kCodLive), "CodLive");
    QStringList principal;
    for (int c = 0; c < 18; ++c)
        principal << celula(p, 7, c);
    EXPECT_EQ(principal, (QStringList{"7897", "RACAO PREMIUM", "MODELO", "0", "0", "0", "0", "F-7", "", "0", "7", "CAES",
                                      "RACAO", "MODELO", "80", "15", "6", "UN"}));
    QStringList precos;
    for (int c = 0; c < 8; ++c)
        precos << celula(p, 7, c, Grid::FLEX2);
    // The mark-up is taken on the cost: (100 - 80) / 80 gives 25. Prices keep two decimals, and
    // the freight of 2.35 is rounded to one.
    EXPECT_EQ(precos, (QStringList{"100,00", "25", "80,00", "70,50", "5", "10", "40,25", "2,4"}));
    QStringList classificadores;
    for (int c = 0; c < 13; ++c)
        classificadores << celula(p, 7, c, Grid::Flex_Classificadores);
    // Rappi is stored as 3 but shows as 1: the cell says yes or no, not the number.
    EXPECT_EQ(classificadores, (QStringList{"http://x/7.png", "1", "0", "1", "001-RACOES", "", "FID-05", "RACAO", "60", "40",
                                            "12,5", "15", "14,5"}));
    // With a cost of 0 there is nothing to divide by, and the mark-up shows 0. The NULL columns
    // checked below give empty cells.
    EXPECT_EQ(celula(p, 8, kMkup, Grid::FLEX2), "0");
    EXPECT_EQ(celula(p, 8, kCodFornecedor), "");
    EXPECT_EQ(celula(p, 8, kFot, Grid::Flex_Classificadores), "");
    EXPECT_EQ(celula(p, 8, kPesoLiquido, Grid::Flex_Classificadores), "");
}

TEST_F(OrderListTest, NullFlagsShowOne)
{
    // The catalogue keeps these flags NOT NULL; rows written outside the program may not.
    struct FlagsNulos {
        // The table change is tied to an object's lifetime, so it is undone even when the test
        // stops early. Declared first, it is destroyed after the order that reads the table.
        FlagsNulos()
        {
            execProdutos("ALTER TABLE produtos MODIFY BloqueadoEcommerce INT NULL, MODIFY Rappi INT NULL,"
                         " MODIFY integraEcommerce BOOLEAN NULL");
        }
        ~FlagsNulos()
        {
            // The products go first, because the columns cannot become NOT NULL again while rows
            // still hold NULL.
            execProdutos("DELETE FROM produtos");
            execProdutos("ALTER TABLE produtos MODIFY BloqueadoEcommerce INT NOT NULL DEFAULT 0, MODIFY Rappi INT NOT NULL DEFAULT 0,"
                         " MODIFY integraEcommerce BOOLEAN NOT NULL DEFAULT FALSE");
        }
    } nulos;
    produto(9, "FLAGS NULOS");
    execProdutos("UPDATE produtos SET BloqueadoEcommerce = NULL, Rappi = NULL, integraEcommerce = NULL");
    OrderPreview p;
    p.origem = QStringLiteral("MODELO");
    p.CarregaProdutos();
    // A NULL flag shows as 1, even where the column's own default is 0.
    for (int c : {kEco, kBlE, kRap})
        EXPECT_EQ(celula(p, 9, c, Grid::Flex_Classificadores), "1");
}

TEST_F(OrderListTest, CentreOnlyLinesPainted)
{
    produto(1, "A LISTADO NO CD");
    produto(2, "B UNIDADE OB", "MODELO", {{"unidade", "OB"}});
    produto(3, "C FORNECEDOR");
    // Product 1 is painted because of this row and product 2 because of its unit OB. Product 3 has
    // neither and stays plain.
    execProdutos("INSERT INTO pedidosItensCD (idProduto) VALUES (1)");
    OrderPreview p;
    p.origem = QStringLiteral("MODELO");
    p.loja = QStringLiteral("LJ01");
    p.CarregaProdutos();
    // Works on the lines already loaded, so it has to come after CarregaProdutos.
    p.MarcaItensCD();
    // The paint runs from column 0 to 8. Its two ends are checked here and the first column beyond
    // it below.
    for (int c : {0, 8})
        EXPECT_EQ(fundo(p, 1, c), CellColour::LightYellow);
    EXPECT_EQ(fundo(p, 1, 9), CellColour::Window);
    EXPECT_EQ(fundo(p, 2, 0), CellColour::LightYellow);
    EXPECT_EQ(fundo(p, 3, 0), CellColour::Window);

    OrderPreview cd;
    // For the centre's own order the listed product is not painted, but the unit OB still is.
    cd.origem = QStringLiteral("MODELO");
    cd.loja = QStringLiteral("CD");
    cd.CarregaProdutos();
    cd.MarcaItensCD();
    EXPECT_EQ(fundo(cd, 1, 0), CellColour::Window);
    EXPECT_EQ(fundo(cd, 2, 0), CellColour::LightYellow);
}

} // namespace
