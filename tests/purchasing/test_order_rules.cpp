// The rules of an order's model, the store of the run and the approval notice.
#include "PurchasingTest.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// Loads an order's rules from a pedidosModelosDiretos row and checks what OrderPreview makes of
// them. A test inserts the row with modelo, sets the store number or the manager's choices where
// they matter, and then calls regras. The rules are read at that moment, so rows and state must be
// in place first, and a change needs a new call to be seen. Several tests load the same model
// twice to compare the result before and after such a change.
class OrderRulesTest : public PurchasingTest {
protected:
    std::unique_ptr<OrderPreview> regras(const QString& origem)
    {
        // The origin is the model looked up, so it has to be set before the parameters are loaded.
        auto p = std::make_unique<OrderPreview>();
        p->origem = origem;
        p->CarregaParametrosFornecedor();
        return p;
    }
    static void modelo(const QString& sql) { execProdutos("INSERT INTO pedidosModelosDiretos " + sql); }
};

// The whole text is compared, so any change to the wording of the notice must be repeated here.
const QString kAviso = QStringLiteral("Esse Fornecedor requer APROVAÇÃO do pedido. Realize o pedido normalmente e envie para "
                                      "aprovação. Não deixe de avisar seu Gerente");

// With no row for the model, the period typed before is overwritten by 30 days, and approval is
// required rather than waived. The address falls back to the word "Fornecedor".
TEST_F(OrderRulesTest, MissingModelTakesTheDefaultsAndRequiresApproval)
{
    OrderPreview p;
    p.origem = QStringLiteral("NENHUM");
    p.periodo = QStringLiteral("45");
    p.CarregaParametrosFornecedor();
    EXPECT_EQ(p.periodo, "30");
    EXPECT_TRUE(p.aprovacao);
    EXPECT_FALSE(p.forcaCD);
    EXPECT_FALSE(p.soCaixa);
    EXPECT_EQ(p.pedidoMinimo, "MinR$0,00");
    EXPECT_EQ(p.loja, "LJ01");
    EXPECT_EQ(p.email, "Fornecedor");
    EXPECT_TRUE(p.avisoAprovacao);
    EXPECT_TRUE(p.avisoVisivel);
    EXPECT_EQ(p.aviso, kAviso);
}

TEST_F(OrderRulesTest, FoundRowSetsEveryRule)
{
    // Each value differs from the default of a missing row, so a rule that was not read would
    // show.
    modelo("(modelo, ativo, email, TempoEstoqueSugerido, ForcaPeloCD, valorMinimo, obrigaCaixa, obrigaAprovacao, lojasDiretas)"
           " VALUES ('PREMIER', 2, 'compras@premier.example', 45, 1, 350, 1, 0, ',3,12,')");
    const auto p = regras(QStringLiteral("PREMIER")); // ativo 2 counts here
    EXPECT_EQ(p->periodo, "45");
    EXPECT_TRUE(p->forcaCD);
    EXPECT_TRUE(p->soCaixa);
    EXPECT_FALSE(p->aprovacao);
    EXPECT_FALSE(p->avisoVisivel);
    EXPECT_EQ(p->pedidoMinimo, "MinR$350,00");
    EXPECT_EQ(p->email, "compras@premier.example");
}

// The store number is searched for together with a comma on each side. That is why stores 1 and 2
// do not match inside ",12,", and why store 3 is not found in "3,12", which lacks the leading
// comma.
TEST_F(OrderRulesTest, DirectStoresBetweenCommas)
{
    modelo("(modelo, lojasDiretas) VALUES ('LISTA', ',3,12,'), ('SEMVIRGULAS', '3,12')");
    const struct {
        const char* modelo;
        short loja;
        bool direta;
    } casos[] = {{"LISTA", 3, true}, {"LISTA", 12, true}, {"LISTA", 1, false}, {"LISTA", 2, false}, {"SEMVIRGULAS", 3, false}};
    for (const auto& c : casos) {
        numLoja = c.loja;
        // The store needs a row of its own before the rules load. Store 3 comes up twice in the
        // cases, and IGNORE lets the second insert pass.
        execProdutos("INSERT IGNORE INTO nomeLoja (idloja, numLoja, nomeLive, numeroLive) VALUES (?, ?, 'LJ02', '102')", {c.loja + 100, c.loja});
        EXPECT_EQ(regras(QString::fromLatin1(c.modelo))->lojaDireta, c.direta) << c.modelo << " " << c.loja;
    }
}

// The row's 60 days and waived approval are ignored as if it did not exist; only its mail address
// is still used.
TEST_F(OrderRulesTest, InactiveRowGivesDefaultsButItsAddress)
{
    modelo("(modelo, ativo, email, TempoEstoqueSugerido, obrigaAprovacao) VALUES ('PARADO', 0, 'parado@example', 60, 0)");
    const auto p = regras(QStringLiteral("PARADO"));
    EXPECT_EQ(p->periodo, "30");
    EXPECT_TRUE(p->aprovacao);
    EXPECT_EQ(p->email, "parado@example");
}

// A NULL is not read as 0: approval becomes required and the period 30 days, just as without a
// row.
TEST_F(OrderRulesTest, NullRulesOfAFoundRowTakeTheMissingRowDefaults)
{
    modelo("(modelo, TempoEstoqueSugerido, ForcaPeloCD, valorMinimo, obrigaCaixa, obrigaAprovacao, lojasDiretas)"
           " VALUES ('NULOS', NULL, NULL, NULL, NULL, NULL, NULL)");
    const auto p = regras(QStringLiteral("NULOS"));
    EXPECT_EQ(p->periodo, "30");
    EXPECT_FALSE(p->forcaCD);
    EXPECT_FALSE(p->soCaixa);
    EXPECT_TRUE(p->aprovacao);
    EXPECT_FALSE(p->lojaDireta);
    EXPECT_EQ(p->pedidoMinimo, "MinR$0,00");
}

TEST_F(OrderRulesTest, GroupOriginForcesTheCentre)
{
    modelo("(modelo, ForcaPeloCD, Grupo) VALUES ('RACAO', 0, 1)");
    EXPECT_FALSE(regras(QStringLiteral("RACAO"))->forcaCD);
    // Choosing the origin by group overrides the 0 in the row's ForcaPeloCD; the row itself has
    // not changed between the two calls.
    manager->choices.origemGrupo = true;
    EXPECT_TRUE(regras(QStringLiteral("RACAO"))->forcaCD);
}

// The model has no row, so approval would be required by default. The notice is still left out for
// store number 50, the centre, and for a store whose preInaugura is 2.
TEST_F(OrderRulesTest, NoApprovalAtTheCentreOrInPreOpeningTwo)
{
    numLoja = 50;
    EXPECT_FALSE(regras(QStringLiteral("NENHUM"))->avisoAprovacao);
    numLoja = 12;
    execProdutos("UPDATE nomeLoja SET preInaugura = 2 WHERE numLoja = 12");
    auto p = regras(QStringLiteral("NENHUM"));
    EXPECT_FALSE(p->avisoAprovacao);
    EXPECT_EQ(p->preInaugura, 2);
    // Only stage 2 is exempt; a store at stage 1 gets the notice again.
    execProdutos("UPDATE nomeLoja SET preInaugura = 1 WHERE numLoja = 12");
    EXPECT_TRUE(regras(QStringLiteral("NENHUM"))->avisoAprovacao);
}

// Counts the model's products that are not yet released and whose photo is on the network's own
// host. Products 1 to 3 qualify and the fourth is already released.
TEST_F(OrderRulesTest, NewProductsWaitingForRelease)
{
    EXPECT_EQ(regras(QStringLiteral("MODELO"))->novosProdutos, 0);
    for (int i = 1; i <= 4; ++i)
        produto(i, QStringLiteral("NOVO %1").arg(i), QStringLiteral("MODELO"),
                {{"cadastroLiberado", i == 4 ? 1 : 0}, {"urlFoto", "https://fotos.faunora.com.br/500x500/1.png"}});
    // Unreleased as well, but its photo lies on another host, so the count stays at 3.
    produto(5, QStringLiteral("SEM FOTO DA REDE"), QStringLiteral("MODELO"), {{"cadastroLiberado", 0}, {"urlFoto", "https://outro/1.png"}});
    EXPECT_EQ(regras(QStringLiteral("MODELO"))->novosProdutos, 3);
}

} // namespace
