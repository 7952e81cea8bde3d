// The order preview opened by name through its hand-over, in each state of an order.
#include "PurchasingTest.h"

#include "core/CommandLine.h"
#include "core/gallery/ScreenGallery.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/Pedido_Valida_Grid.h"
#include "support/Controls.h"

#include <QLabel>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

// Opens the order screen through the registry, with the order's state, saved key, message and
// origin handed over in Parametro, then checks the calculated rows and the controls a buyer would
// see. SetUp seeds two products with centre stock, a pending request, store stock and February
// sales, and the tests change that data before calling abre. Parametro, numLoja, the manager's
// choices and the command line are shared state read while the screen opens, so they have to be
// set first. Questions asked during opening take their answers from a queue filled beforehand.
class OrderStatesTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone. Without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, TempoEstoqueSugerido, obrigaAprovacao) VALUES ('MODELO', 30, 0)");
        produto(1, "A RACAO");
        produto(2, "B PETISCO");
        // Product 1 has 10 at the centre and 4 requested by LJ03, which gives the 6 expected in
        // kCD. Product 2 has no centre row and gives 0.
        estoque(1, "CD", 10);
        pendente(1, "LJ03", 4);
        estoque(1, "LJ01", 3);
        estoque(2, "LJ01", 8);
        estoque(1, "LJ03", 1);
        // The two stores sell different amounts of the same product, so 5 or 12 in kGiro1Mes tells
        // which store the screen was built for.
        giro(1, "2026-02-01", "LJ01", 5);
        giro(1, "2026-02-01", "LJ03", 12);
    }
    void TearDown() override
    {
        // The command line outlives the fixture, so a command set by one test would otherwise
        // decide which buttons show in the next.
        setCommandForTests(QString());
        PurchasingTest::TearDown();
    }
    // The screen opened by name with slots 0 to 4.
    std::unique_ptr<Pedido_Valida_Grid> abre(const QString& estado, const QString& origem = QStringLiteral("MODELO"),
                                             const SavedOrderKey& salvo = {})
    {
        Parametro[0] = estado;
        // An order that was never saved has an empty key and hands over a null condition. A saved
        // one hands over the condition built from its key, with the key itself in slot 3.
        Parametro[1] = salvo.chave.isEmpty() ? QVariant() : QVariant(savedOrderCondition(salvo));
        Parametro[2] = QStringLiteral("VISUALIZAÇÃO-BLOQUEADO P/ EDIÇÃO\r\nDATA DO PEDIDO: \r\n2026/03/01 10:00:00");
        Parametro[3] = salvo.chave;
        Parametro[4] = origem;
        // The cast proves that the name leads to this class, since it gives null for another one.
        // The returned pointer makes the test the owner, and the screen goes when it leaves scope.
        auto* tela = dynamic_cast<Pedido_Valida_Grid*>(createScreen(QStringLiteral("Pedido_Valida_Grid")));
        EXPECT_NE(tela, nullptr);
        return std::unique_ptr<Pedido_Valida_Grid>(tela);
    }
};

TEST_F(OrderStatesTest, NewOrderRunsTheWholeRoad)
{
    auto tela = abre(QStringLiteral("PEDIDO"));
    const OrderPreview& p = tela->pedido();
    EXPECT_EQ(child<QLabel>(tela.get(), "lbl_NomeLoja")->text(), "LJ01");
    EXPECT_EQ(child<QLabel>(tela.get(), "lbl_Origem")->text(), "MODELO");
    EXPECT_EQ(coluna(p, kDescricao), (QStringList{"A RACAO", "B PETISCO"}));
    EXPECT_EQ(coluna(p, kCD), (QStringList{"6", "0"}));
    EXPECT_EQ(coluna(p, kEstoq), (QStringList{"3", "8"}));
    EXPECT_EQ(coluna(p, kGiro1Mes), (QStringList{"5", "0"}));
    EXPECT_EQ(fundo(p, 1, 0), CellColour::LightYellow);
    EXPECT_TRUE(p.carregado);
    // The four grids show the same rows, the headers from row 0.
    for (Grid g : {Grid::Flex1, Grid::FLEX2, Grid::Flex_Giro, Grid::Flex_Classificadores})
        EXPECT_EQ(tela->grade(g)->model()->rowCount(), 2);
    // The preview keeps its headers in row 0, while the view's model serves them as headerData.
    // Row 0 of the model is therefore the first product.
    QAbstractItemModel* m = tela->grade(Grid::Flex1)->model();
    EXPECT_EQ(m->headerData(16, Qt::Horizontal).toString(), "CX");
    EXPECT_EQ(m->headerData(17, Qt::Horizontal).toString(), "UN");
    EXPECT_EQ(m->data(m->index(0, kDescricao)).toString(), "A RACAO");
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    // A sales header holds year and month, thirty blanks and the month again; the view shows just
    // the part before the blanks. Column 0 is 2026-03 and column 6 lies six months back, at
    // 2025-09.
    EXPECT_EQ(p.rows().text(Grid::Flex_Giro, 0, 0), "2026-03" + QString(30, ' ') + "03");
    EXPECT_EQ(p.rows().text(Grid::Flex_Giro, 0, 6), "2025-09" + QString(30, ' ') + "09");
    EXPECT_EQ(tela->grade(Grid::Flex_Giro)->model()->headerData(6, Qt::Horizontal).toString(), "2025-09");
    // The screen is never shown here, so isVisible would be false for any child. isVisibleTo asks
    // whether the button would show along with its parent.
    EXPECT_FALSE(child<QWidget>(tela.get(), "CMD_PRECO")->isVisibleTo(tela.get()));
}

TEST_F(OrderStatesTest, ProductListOnlyAndTheCentreHasStoreLacks)
{
    // With the product list alone, centre stock and sales stay at 0, though the seeded data would
    // give 6 and 5. The store's own stock is still read.
    manager->choices.apenasLista = true;
    auto lista = abre(QStringLiteral("PEDIDO"));
    EXPECT_EQ(coluna(lista->pedido(), kCD), (QStringList{"0", "0"}));
    EXPECT_EQ(coluna(lista->pedido(), kGiro1Mes), (QStringList{"0", "0"}));
    EXPECT_EQ(coluna(lista->pedido(), kEstoq), (QStringList{"3", "8"}));

    manager->choices.apenasLista = false;
    // Product 2 gains centre stock and the rows of 101 drop to zero, so both products meet this
    // origin's condition.
    estoque(2, "CD", 5);
    execProdutos("UPDATE estoqueLojas SET estoque = 0 WHERE nomeLoja = '101'");
    auto falta = abre(QStringLiteral("PEDIDO"), kOrigemTemCDNaoTemLoja);
    EXPECT_EQ(coluna(falta->pedido(), kDescricao), (QStringList{"A RACAO", "B PETISCO"}));
    // No store stock is read for it: the substitutes' share would show here.
    produto(3, "C SAI");
    // Product 3 is replaced by product 1. Were store stock read, its 7 units would turn the first
    // figure from 0 into 7.
    substituto(3, 1);
    estoque(3, "LJ01", 7);
    auto denovo = abre(QStringLiteral("PEDIDO"), kOrigemTemCDNaoTemLoja);
    EXPECT_EQ(coluna(denovo->pedido(), kEstoq), (QStringList{"0", "0"}));
}

TEST_F(OrderStatesTest, SentOrderIsReadOnlyWithTheManagersMessage)
{
    for (const char* estado : {"ENVIADO", "CANCELADO"}) {
        auto tela = abre(QString::fromLatin1(estado));
        auto* aviso = child<QLabel>(tela.get(), "lbl_aviso_status");
        EXPECT_TRUE(aviso->isVisibleTo(tela.get()));
        EXPECT_TRUE(aviso->text().startsWith("VISUALIZAÇÃO-BLOQUEADO P/ EDIÇÃO"));
        // Every line of the message is read, the order's date too.
        EXPECT_EQ(aviso->text(), QStringLiteral("VISUALIZAÇÃO-BLOQUEADO P/ EDIÇÃO  DATA DO PEDIDO:  2026/03/01 10:00:00"));
        // Geometry is settled once the screen is shown, so the check has to follow show(). Faults
        // of other controls are left out of this test.
        tela->show();
        const QStringList faults = geometryFaults(tela.get());
        EXPECT_FALSE(faults.join('\n').contains("lbl_aviso_status")) << faults.join('\n').toStdString();
        for (const char* nome : {"cmd_arredondar", "txt_arredonda", "txt_periodo", "cmd_Calcula", "CMD_IMPORTA",
                                 "CMD_FECHA_PEDIDO", "CMD_PRECO_SALVA"})
            EXPECT_FALSE(child<QWidget>(tela.get(), nome)->isEnabled()) << estado << " " << nome;
        EXPECT_TRUE(child<QWidget>(tela.get(), "cmd_Exporta")->isEnabled());
    }
    // A draft is the counterpart: the order can still be closed, and the refusal option stays
    // hidden because this is no approval.
    auto rascunho = abre(QStringLiteral("RASCUNHO"));
    EXPECT_TRUE(child<QWidget>(rascunho.get(), "CMD_FECHA_PEDIDO")->isEnabled());
    EXPECT_TRUE(child<QWidget>(rascunho.get(), "opt_recusar")->isHidden());
}

// SetUp gives a rule row to MODELO alone, with approval off. An origin without such a row is
// treated as needing approval: that notice wins over the message in slot 2, and the choices that
// would send to the supplier are disabled.
TEST_F(OrderStatesTest, ApprovalNoticeReplacesTheStatusMessage)
{
    auto tela = abre(QStringLiteral("ENVIADO"), QStringLiteral("SEM REGRAS"));
    auto* aviso = child<QLabel>(tela.get(), "lbl_aviso_status");
    EXPECT_TRUE(aviso->text().startsWith("Esse Fornecedor requer APROVAÇÃO"));
    EXPECT_FALSE(child<QWidget>(tela.get(), "OPT_TUDO")->isEnabled());
    EXPECT_FALSE(child<QWidget>(tela.get(), "OPT_FORNECEDOR")->isEnabled());
    EXPECT_TRUE(child<QWidget>(tela.get(), "OPT_CD")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(tela.get(), "opt_aprova")->isChecked());
}

// The running store is 50 but the saved key names LJ03, so the figures must be LJ03's: stock 1 and
// 0, sales 12 and 0. Reading LJ01 instead would give 3 and 8, and 5.
TEST_F(OrderStatesTest, ApprovalRebuiltForTheSavedOrdersStore)
{
    numLoja = 50; // approved at the distribution centre
    ui.answerMsgBox(vbYes);
    auto tela = abre(QStringLiteral("APROVAR"), QStringLiteral("MODELO"), {"2026/03/01 10:00:00", "MODELO", "LJ03"});
    // An assertion that stops the test, because the next lines index the first box. It also proves
    // that answering Yes skips the question about centre stock.
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "Atualiza os produtos da lista?");
    // The second button is the default, so a plain Enter means No and does not update the list.
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(tela->pedido().loja, "LJ03");
    EXPECT_EQ(coluna(tela->pedido(), kEstoq), (QStringList{"1", "0"}));
    EXPECT_EQ(coluna(tela->pedido(), kGiro1Mes), (QStringList{"12", "0"}));
    EXPECT_FALSE(child<QWidget>(tela.get(), "opt_recusar")->isHidden());

    // Forgets the first opening's prompts, so the comparison below sees the second opening alone.
    // Two answers are queued because refusing the product update leads on to the centre stock
    // question.
    ui.clear();
    ui.answerMsgBox(vbNo);
    ui.answerMsgBox(vbNo);
    auto salvo = abre(QStringLiteral("APROVAR"), QStringLiteral("MODELO"), {"2026/03/01 10:00:00", "MODELO", "LJ03"});
    EXPECT_EQ(ui.prompts(), (QStringList{"Atualiza os produtos da lista?", "Deseja atualizar o estoque do CD para o estoque ATUAL?"}));
}

// No products are loaded for a state the screen does not know: the last row is 0, the header row.
// The order still counts as loaded.
TEST_F(OrderStatesTest, UnknownStateKeepsTheHeaders)
{
    auto tela = abre(QStringLiteral("OUTRO"));
    EXPECT_EQ(tela->pedido().rows().lastRow(), 0);
    EXPECT_EQ(tela->pedido().rows().text(Grid::FLEX2, 0, 7), "FRETE");
    EXPECT_TRUE(tela->pedido().carregado);
}

TEST_F(OrderStatesTest, HeadOfficeAndPriceButtons)
{
    // Store 99 shows the formula and price buttons without AEXP in its command. Elsewhere the
    // price button needs AEXP in exactly that case: AEXp and AE leave it hidden.
    const struct {
        short loja;
        const char* comando;
        bool formula, preco;
    } casos[] = {{99, "WE", true, true}, {1, "AEXP", false, true}, {1, "AEXp", false, false}, {1, "AE", false, false}};
    for (const auto& c : casos) {
        numLoja = c.loja;
        setCommandForTests(QString::fromLatin1(c.comando));
        // IGNORE lets the later passes of the loop go by the row that the first one inserted.
        execProdutos("INSERT IGNORE INTO nomeLoja (idloja, numLoja, nomeLive, numeroLive) VALUES (99, 99, 'MATRIZ', '199')");
        auto tela = abre(QStringLiteral("PEDIDO"));
        EXPECT_EQ(child<QWidget>(tela.get(), "cmd_formula_giro")->isVisibleTo(tela.get()), c.formula) << c.comando;
        EXPECT_EQ(child<QWidget>(tela.get(), "cmd_classificadores")->isVisibleTo(tela.get()), c.formula) << c.comando;
        EXPECT_EQ(child<QWidget>(tela.get(), "CMD_PRECO")->isVisibleTo(tela.get()), c.preco) << c.comando;
    }
}

} // namespace
