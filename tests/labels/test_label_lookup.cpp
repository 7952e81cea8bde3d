// The shelf-label look-up: promotion in force, scheduled price, loyalty and wholesale prices of a
// product for this store and today.
#include "LabelDbTest.h"
#include "labels/IncluiProduto.h"
#include "labels/ShelfLabelList.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// Dates in these tests are offsets from this day, so expected texts such as 13/03/2024 and
// 15/03/2024 follow from it; they hold only while the look-up takes the same day as today.
const QDate kToday(2024, 3, 13);

// Price and weight are text with a decimal comma, so a case can pass "10", "10,5" or even "abc".
// The braces fill ProdutoEtiqueta by position: reordering its fields would silently put the texts
// in the wrong cells.
ProdutoEtiqueta racao(const QString& preco = QStringLiteral("10"), const QString& classe = QString(),
                      const QString& modelo = QStringLiteral("MODX"))
{
    return {"1001", "RACAO GATO 1KG", "7891000100103", preco, modelo, "1,5", classe};
}

class LookUpTest : public LabelDbTest {};

} // namespace

TEST_F(LookUpTest, ProductCellsAndNothingElseWithoutPromotionOrPrices)
{
    const QStringList row = shelfLabelRow(racao("10,5"), false);
    // Starting from a row of blanks and comparing it whole also proves that the promotion, loyalty
    // and wholesale cells stay empty.
    QStringList expected(kShelfLabelColumns, QString());
    expected[colCodigo] = "1001";
    expected[colDescricao] = "RACAO GATO 1KG";
    expected[colBarra] = "7891000100103";
    expected[colPreco] = "10,5";
    expected[colPeso] = "1,5";
    EXPECT_EQ(row, expected);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());

    // Adding the same product twice gives two rows, as duplicates are not merged, and the control
    // line must still be blank afterwards.
    ListaEtiquetas list;
    IncluiProduto(list, racao(), false);
    IncluiProduto(list, racao(), false);
    EXPECT_EQ(list.dataRows(), 2);
    EXPECT_EQ(list.row(list.controlLine()), QStringList(kShelfLabelColumns, QString()));
}

TEST_F(LookUpTest, PromotionInForceAtThisStoreToday)
{
    // The store list holds two-digit numbers, each closed by a comma, so store 5 is found as
    // "05,".
    promocao(1001, "PAGLEV", kToday.addDays(-3), kToday, "01,05,");
    QStringList row = shelfLabelRow(racao(), false);
    EXPECT_EQ(row[colTipo], "PAGLEV") << "a promotion ending today is in force";
    EXPECT_EQ(row[colArg1], "3");
    EXPECT_EQ(row[colArg2], "8,90");
    EXPECT_EQ(row[colArg3], "") << "a NULL argument leaves the cell";
    EXPECT_EQ(row[colValidade], "13/03/2024");
    EXPECT_EQ(row[colLojas], "01,05,");

    // The look-up reads this global at each call, so assigning it is enough to ask as another
    // store.
    numLoja = 99;
    EXPECT_EQ(shelfLabelRow(racao(), false)[colTipo], "") << "store 99 looks for 99";
    promocao(1001, "DE_POR", kToday, kToday.addDays(3), "99,");
    EXPECT_EQ(shelfLabelRow(racao(), false)[colTipo], "DE_POR");

    numLoja = 5;
    // Without this, the PAGLEV of stores 01 and 05 would still answer for store 5 and hide the two
    // near misses below.
    truncateTables({"faunoradb2.promocoes"});
    promocao(1001, "PARTIR_P", kToday.addDays(1), kToday.addDays(5));
    promocao(1001, "OUTRA_D", kToday, kToday.addDays(5), "15,50,");
    EXPECT_EQ(shelfLabelRow(racao(), false)[colTipo], "") << "starts tomorrow; store 15 or 50 is not 05";
    promocao(1001, "PAGLEV", kToday, kToday.addDays(5));
    promocao(1001, "DE_POR", kToday, kToday.addDays(5));
    EXPECT_EQ(shelfLabelRow(racao(), false)[colTipo], "PAGLEV") << "of two, the first registered";
}

TEST_F(LookUpTest, SheetRowsAreZiduvorUnlessAPromotionGivesAType)
{
    EXPECT_EQ(shelfLabelRow(racao(), true)[colTipo], "ZIDUVOR");
    promocao(1001, "PARTIR_D", kToday, kToday);
    EXPECT_EQ(shelfLabelRow(racao(), true)[colTipo], "PARTIR_D");
    ProdutoEtiqueta sheet = racao();
    sheet.codigo = "ABC-1";
    const QStringList row = shelfLabelRow(sheet, true);
    EXPECT_EQ(row[colTipo], "ZIDUVOR") << "a code that is no number skips the look-ups";
    EXPECT_EQ(row[colCodigo], "ABC-1");
}

TEST_F(LookUpTest, AHigherScheduledPriceIsOfferedForTheLabel)
{
    // The dates fill the placeholders in order: 31,00 in nine days, 29,90 in two days, 50,00
    // today. The question must name 29,90, so the nearest date after today wins, not the first
    // row, the highest price or one that starts today.
    execProdutos("INSERT INTO precosnc (PRODUTO, DATAINICIO, PRVENDA) VALUES (1001, ?, 31.00), (1001, ?, 29.90),"
                 " (1001, ?, 50.00)",
                 {kToday.addDays(9), kToday.addDays(2), kToday});
    // The question comes up while the row is being built, so the answer has to be set before the
    // call.
    ui.answerMsgBox(vbYes);
    QStringList row = shelfLabelRow(racao("10", "FID-05"), false);
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Preço Futuro");
    EXPECT_EQ(ui.msgBoxes()[0].buttons, vbYesNo);
    EXPECT_EQ(ui.msgBoxes()[0].prompt,
              "Encontrado previsão de alteração para o produto:\r\nProduto: RACAO GATO 1KG\r\n"
              "Data Alteração: 15/03/2024\r\nNovo Valor: 29,90\r\n\r\n\r\nUtiliza esse valor para Etiqueta?");
    EXPECT_EQ(row[colPreco], "29,9") << "plain number text";
    // Five per cent off 10 is 9,50; taken from the accepted 29,90 it would be about 28,41.
    EXPECT_EQ(row[colFidelidade], "9,50") << "the loyalty price comes from today's price";

    ui.answerMsgBox(vbNo);
    EXPECT_EQ(shelfLabelRow(racao("10,00"), false)[colPreco], "10,00");
    // Drops the boxes recorded so far, so the final check covers only the equal price (29,90) and
    // the higher one (35).
    ui.clear();
    EXPECT_EQ(shelfLabelRow(racao("29,90"), false)[colPreco], "29,90");
    EXPECT_EQ(shelfLabelRow(racao("35"), false)[colPreco], "35");
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "equal or lower: no question";
}

TEST_F(LookUpTest, LoyaltyPriceAndMode)
{
    // MODF's rule is stored under store 99 and MODL's under store 5, yet both apply below without
    // a change of store.
    execProdutos("INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR)"
                 " VALUES ('MODF', 99, 0.90, 'DESTAQUE', 1), ('MODL', 5, 0.80, 'DESTAQUE', 0)");
    // The class FID-05 gives a factor of 0,95: 10 x 0,95 = 9,50. A forced rule replaces the
    // class's factor and adds 0,002: 10 x 0,902 = 9,02. MODL's 0,80 is not forced, so the price
    // stays 9,50 and only its layout is taken.
    const struct {
        const char* preco;
        const char* classe;
        const char* modelo;
        const char* loyalty;
        const char* modo;
    } cases[] = {
        {"10", "FID-05", "MODX", "9,50", "SIMPLES"},
        {"10", "FID-XX", "MODX", "", ""},        // factor 1: not below the price
        {"10", "FID-10", "MODF", "9,02", "DESTAQUE"}, // forced 0,90 + 0,002
        {"10", "FID-05", "MODL", "9,50", "DESTAQUE"}, // not forced: the class's factor, the rule's layout
        {"10", "F", "MODX", "", ""},              // one-character class: no loyalty price
        {"abc", "FID-05", "MODX", "", ""},        // no price: nothing to price
    };
    for (const auto& c : cases) {
        const QStringList row = shelfLabelRow(racao(c.preco, c.classe, c.modelo), false);
        EXPECT_EQ(row[colFidelidade], c.loyalty) << c.classe << " " << c.modelo;
        EXPECT_EQ(row[colModoFidelidade], c.modo) << c.classe << " " << c.modelo;
    }
}

TEST_F(LookUpTest, WholesalePriceOfTheModelWithOneCentAdded)
{
    // MODX has two discounts, and the 10 is expected, not the 20. A NULL discount leaves both
    // cells blank, as for a model without a row, while a discount of 0 still gives a price.
    execProdutos("INSERT INTO tabelaAtacado (idCampanha, modelo, DESCONTO) VALUES ('1', 'MODX', 10), ('1', 'MODX', 20),"
                 " ('1', 'MODZ', 0), ('1', 'MODN', NULL), ('1', '', 5)");
    // The cent is added after the discount: 10,00 less 10% is 9,00, so 9,01; with 0% the result,
    // 10,01, is above the price itself.
    const struct {
        const char* modelo;
        const char* preco2;
        const char* perc;
    } cases[] = {{"MODX", "9,01", "10,00"}, {"MODZ", "10,01", "0,00"}, {"MODN", "", ""}, {"", "9,51", "5,00"},
                 {"OUTRO", "", ""}};
    for (const auto& c : cases) {
        const QStringList row = shelfLabelRow(racao("10,00", QString(), c.modelo), false);
        EXPECT_EQ(row[colPreco2], c.preco2) << c.modelo;
        EXPECT_EQ(row[colPerc], c.perc) << c.modelo;
    }
}
