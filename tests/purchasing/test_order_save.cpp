// Orders saved in TelaPedido, reopened, and the supplier mail handed over.
#include "PurchasingTest.h"

#include "platform/ScreenRegistry.h"
#include "support/ProgramFolder.h"

#include <QDialog>
#include <QRegularExpression>
#include <QSet>

using namespace faunora;
using namespace faunora::test;

namespace {

using E = OrderPreview::EnvioPedido;

// Takes orders through saving, reopening and mailing against the test database. pedido builds a
// new order and fills in its quantities, Confirma writes one TelaPedido row per line, and reabre
// passes the saved key through the Parametro slots to a second preview, as the screens do. The
// clock is fixed, so orders saved without moving it share the same idTelaPedido. The mail form is
// replaced by an empty dialog, and a hook notes the slots it would have received in emails.
class OrderSaveTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip in the base SetUp does not end this function, so it must return before using the
        // database.
        if (IsSkipped())
            return;
        execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, TempoEstoqueSugerido, obrigaAprovacao)"
                     " VALUES ('MODELO', 'compras@fornecedor.example', 30, 0)");
        // This product has every price field filled, with values that work out to the cost of
        // 104,11 and give every saved price column something to check.
        produto(1, "A RACAO", "MODELO", {{"codigo_fornecedor", "F-1"}, {"config1", "CAES"}, {"preco", 150}, {"PRCOMPRA", 104.11},
                                          {"prcompra_base", 100}, {"prcompra_DESCONTO", 10}, {"prcompra_IPI", 5},
                                          {"prcompra_MVA", 40}, {"prcompra_FRETE", 2}, {"peso", 15}});
        produto(2, "B PETISCO");
        produto(3, "C AREIA");
        registerScreen(QStringLiteral("Pedido_Valida_EnviaEmail"), [](QWidget* p) { return new QDialog(p); });
        setScreenShowHook([this](QWidget* tela, bool) {
            if (tela->objectName().isEmpty()) {
                QStringList valores;
                for (int i = 0; i <= 5; ++i)
                    valores << Parametro[i].toString();
                emails << valores;
            }
            return true;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture goes away.
        setScreenShowHook(nullptr);
        PurchasingTest::TearDown();
    }
    // A new order of MODELO for store 1, its quantities set.
    std::unique_ptr<OrderPreview> pedido(const QStringList& quantidades = {"2", "0", "5"})
    {
        auto p = std::make_unique<OrderPreview>();
        novoPedido(*p, QStringLiteral("MODELO"));
        // Lines beyond the given list get "0", so a short list still sets every line.
        for (int r = 1; r <= p->rows().lastRow(); ++r)
            p->rows().setText(Grid::Flex1, r, kPedido, quantidades.value(r - 1, "0"));
        return p;
    }
    // The saved order opened again in `estado`.
    std::unique_ptr<OrderPreview> reabre(const QString& estado, const QString& loja = QStringLiteral("LJ01"))
    {
        // The id is a date and time written from the year down, so the largest text is also the
        // latest order of that store.
        const QString chave = valor("SELECT MAX(idTelaPedido) FROM TelaPedido WHERE Loja = ?", {loja}).toString();
        Parametro[0] = estado;
        Parametro[1] = savedOrderCondition({chave, QStringLiteral("MODELO"), loja});
        Parametro[3] = chave;
        Parametro[4] = QStringLiteral("MODELO");
        auto p = std::make_unique<OrderPreview>();
        // abre reads the slots, so they are filled in before the call.
        p->abre();
        return p;
    }
    static QStringList linhasSalvas(const QString& colunas)
    {
        // Ordered by id, the rows come back in the order they were saved, which the tests rely on
        // when picking one by position.
        return rowsProdutos("SELECT " + colunas + " FROM TelaPedido ORDER BY id");
    }
    TempProgramFolder pasta;
    QList<QStringList> emails;
};

// Numbers go to the table with a decimal point ("2,5" is stored as 2.5) and return to the grids
// with a comma. The markup is kept as a whole number: 150 over 104,11 is 44,08%, saved as 44.
TEST_F(OrderSaveTest, EveryColumnRoundTrips)
{
    auto p = pedido();
    p->rows().setText(Grid::Flex1, 1, kJustificativa, "promoção d'água");
    p->rows().setText(Grid::Flex1, 1, kCD, "7");
    p->rows().setText(Grid::Flex1, 1, kEstoq, "3");
    p->rows().setText(Grid::Flex1, 1, kGiro1Mes, "2,5");
    p->rows().setText(Grid::Flex1, 1, kSugestaoOriginal, "4");
    ASSERT_TRUE(p->Confirma(E::Rascunho));
    EXPECT_EQ(ui.lastPrompt().left(27), "Seu pedido foi salvo e pode");
    const QStringList linhas = linhasSalvas(
        "idTelaPedido, CodBarra, Descricao, Modelo, EstCD, Estoq, Giro1Mes, Pedido, CodFornecedor, `JustificaAlteração`,"
        " `SugestãoOriginal`, CodLive, Departamento, Grupo, Loja, TempoProjetado, Caixa, Preco, Mkup, Prcompra, Base, Desconto,"
        " Ipi, MVA, Frete, LENGTH(ChaveURL), LocalPedido, status");
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].toStdString(), "2026/03/15 10:00:00|7891|A RACAO|MODELO|7|3|2.5|2|F-1|promoção d'água|4|1|CAES|RACAO|LJ01|"
                                       "30|0|150|44|104.11|100|10|5|40|2|89|FORNECEDOR|RASCUNHO");
    // Reopened as a draft: the grids as saved (the centre's stock brought up to date).
    auto r = reabre("RASCUNHO");
    QStringList principal;
    for (int c = 0; c < 18; ++c)
        principal << celula(*r, 1, c);
    // The fourth value was saved as 7 and now reads 0, because the centre's stock is looked up
    // again. The store's stock beside it stays at the saved 3.
    EXPECT_EQ(principal, (QStringList{"7891", "A RACAO", "MODELO", "0", "3", "2,5", "2", "F-1", "promoção d'água", "4", "1", "CAES",
                                      "RACAO", "MODELO", "104,11", "15", "12", ""}));
    QStringList precos;
    for (int c = 0; c < 8; ++c)
        precos << celula(*r, 1, c, Grid::FLEX2);
    EXPECT_EQ(precos, (QStringList{"150,00", "44", "104,11", "100,00", "10", "5", "40,00", "2,0"}));
    EXPECT_EQ(r->periodo, "30");
    EXPECT_EQ(r->email, "compras@fornecedor.example");
}

TEST_F(OrderSaveTest, TheReopenedOrderAddsUpToWhatThePreviewShowed)
{
    // A cost with three places: the price grid shows two, the total counts all of them.
    execProdutos("UPDATE produtos SET PRCOMPRA = 11.325 WHERE codigo = 2");
    // 4 × 11,325 = 45,30. Using the two-place price of the grid would give 45,28 or 45,32, and the
    // reopened order would disagree with the preview.
    auto p = pedido({"0", "4", "0"});
    p->CalculaTotais();
    ASSERT_TRUE(p->Confirma(E::Rascunho));
    EXPECT_EQ(linhasSalvas("Prcompra")[1], "11.325");
    auto r = reabre("RASCUNHO");
    EXPECT_EQ(r->total, p->total);
    EXPECT_TRUE(p->total.startsWith("Previsão R$45,30")) << p->total.toStdString();
}

// The table holds units whatever the screen shows: 30 units appear as 2,5 boxes of 12 and are
// saved as 30. The screen must be back in boxes after the save.
TEST_F(OrderSaveTest, BoxModeStoresUnitsAndStaysInBoxes)
{
    auto p = pedido({"30", "0", "0"});
    p->setModoCaixa(true);
    ASSERT_TRUE(p->Confirma(E::Rascunho));
    EXPECT_EQ(linhasSalvas("Pedido, Caixa").first(), "30|0");
    EXPECT_TRUE(p->modoCaixa);
    EXPECT_EQ(celula(*p, 1, kPedido), "2,5");
}

// The first 14 digits are the clock's date and time. The clock stands still here, so the other 75
// must differ between the three orders. The lines of one order share a key, hence the DISTINCT.
TEST_F(OrderSaveTest, ChaveUrlIsAllDigitsAndNeverRepeats)
{
    QSet<QString> chaves;
    for (int i = 0; i < 3; ++i) {
        auto p = pedido();
        ASSERT_TRUE(p->Confirma(E::Rascunho));
    }
    for (const QString& c : linhasSalvas("DISTINCT ChaveURL")) {
        EXPECT_EQ(c.size(), 89);
        EXPECT_TRUE(c.startsWith("20260315100000"));
        EXPECT_TRUE(QRegularExpression("^\\d{89}$").match(c).hasMatch());
        chaves.insert(c);
    }
    EXPECT_EQ(chaves.size(), 3);
}

// Saving a reopened draft deletes its old lines and writes them again under a new id. The deletion
// must match the store too, as both orders here share the same id and model.
TEST_F(OrderSaveTest, ResavedDraftReplacesOnlyItsOwnLines)
{
    ASSERT_TRUE(pedido()->Confirma(E::Rascunho));
    // Another store's order saved in the same second under the same model.
    numLoja = 3;
    ASSERT_TRUE(pedido()->Confirma(E::Rascunho));
    // Back to store 1 before reopening, so that the draft is saved again by the store that owns
    // it.
    numLoja = 1;
    setClockForTests(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    auto r = reabre("RASCUNHO");
    r->rows().setText(Grid::Flex1, 1, kPedido, "9");
    ASSERT_TRUE(r->Confirma(E::Rascunho));
    // The three lines of store 3 are untouched and come first; those of store 1 follow with the
    // later id and the edited 9.
    EXPECT_EQ(linhasSalvas("Loja, idTelaPedido, Pedido"),
              (QStringList{"LJ03|2026/03/15 10:00:00|2", "LJ03|2026/03/15 10:00:00|0", "LJ03|2026/03/15 10:00:00|5",
                           "LJ01|2026/03/16 09:00:00|9", "LJ01|2026/03/16 09:00:00|0", "LJ01|2026/03/16 09:00:00|5"}));
}

// A line is rebuilt from what was saved, so a product since deleted keeps its description and
// code, while weight and box size, which are not saved, come back empty. The line's colour is
// restored from LocalPedido and decides what is written there on the next save.
TEST_F(OrderSaveTest, DeletedProductComesBackAndCentreLinesStayCentreLines)
{
    auto p = pedido();
    p->rows().paintBack(Grid::Flex1, 3, 0, kUltimaColunaCD, CellColour::LightYellow);
    ASSERT_TRUE(p->Confirma(E::Rascunho));
    execProdutos("DELETE FROM produtos WHERE codigo = 2");
    auto r = reabre("ENVIADO");
    EXPECT_EQ(coluna(*r, kDescricao), (QStringList{"A RACAO", "B PETISCO", "C AREIA"}));
    EXPECT_EQ(celula(*r, 2, kPeso), "");
    EXPECT_EQ(celula(*r, 2, kCX), "");
    EXPECT_EQ(fundo(*r, 3, 8), CellColour::LightYellow);
    EXPECT_FALSE(r->edicaoHabilitada);
    setClockForTests(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    auto d = reabre("ENVIADO");
    ASSERT_TRUE(d->Confirma(E::Rascunho));
    // The first three rows are the original order, which stays because it was opened as sent and
    // not as a draft. The new rows still carry code 2 and the centre's mark on the third line.
    EXPECT_EQ(linhasSalvas("CodLive, LocalPedido").mid(3), (QStringList{"1|FORNECEDOR", "2|FORNECEDOR", "3|CD"}));
}

// The address is asked for only when lines with quantities go to the supplier. Yellow lines belong
// to the centre, so an order made up of them asks nothing even when everything is sent.
TEST_F(OrderSaveTest, MailQuestionOnlyForSupplierQuantities)
{
    // All lines to the centre: no question.
    auto cd = pedido();
    for (int r = 1; r <= 3; ++r)
        cd->rows().paintBack(Grid::Flex1, r, 0, kUltimaColunaCD, CellColour::Yellow);
    ASSERT_TRUE(cd->Confirma(E::Tudo));
    EXPECT_TRUE(ui.inputBoxes().isEmpty());
    // Only the centre's lines sent: no question either.
    ASSERT_TRUE(pedido()->Confirma(E::CD));
    EXPECT_TRUE(ui.inputBoxes().isEmpty());
    // An answer of five characters or fewer sends nothing.
    ui.answerInputBox("a@b.c");
    umMinutoDepois(); // each order to the supplier with a file of its own
    ASSERT_TRUE(pedido()->Confirma(E::Fornecedor));
    umMinutoDepois();
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite o Email para enviar o pedido\r\nDeixe em Branco para não enviar.");
    EXPECT_EQ(ui.inputBoxes()[0].defaultText, "compras@fornecedor.example");
    EXPECT_TRUE(emails.isEmpty());
    // The preset address accepted: the mail form gets slots 0 to 5.
    ui.clear();
    ui.answerInputBox("compras@fornecedor.example");
    ui.answerInputBox("entregar pela manhã");
    auto p = pedido();
    ASSERT_TRUE(p->Confirma(E::Tudo));
    ASSERT_EQ(emails.size(), 1);
    // The newest row belongs to the order just saved, and its key must be the one handed to the
    // mail form in slot 3.
    const QString chaveUrl = valor("SELECT ChaveURL FROM TelaPedido ORDER BY id DESC LIMIT 1").toString();
    EXPECT_EQ(emails[0], (QStringList{"compras@fornecedor.example", "LJ01", p->arquivoFornecedor, chaveUrl, "MODELO", "entregar pela manhã"}));
}

} // namespace
