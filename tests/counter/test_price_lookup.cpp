// The price look-up behind the counter's search box: barcode, description fallback, promotion of the
// day for the store, loyalty price, and the hand-over slots of the price screen.
#include "core/routines/LoyaltyFactors.h"
#include "core/ProcessContext.h"
#include "counter/PriceLookup.h"
#include "platform/Clock.h"
#include "support/StorePricesTest.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// Fixture for store 3 with five products that differ in class, unit, state or first character. The
// slots are marked last, so a test can tell a slot the look-up emptied from one it left alone.
class PriceLookup_ : public StorePricesTest {
protected:
    PriceLookup_() : StorePricesTest(3) {}
    void SetUp() override
    {
        StorePricesTest::SetUp();
        // A skip raised in the base set-up returns from that call only, so it has to be tested
        // here before rows are inserted into a database that may not be there.
        if (IsSkipped())
            return;
        product(101, "7890000000101", "RACAO CAES 15KG", 20.00, "FID-05", "MARCA1");
        product(102, "7890000000102", "RACAO GATOS 1KG", 42.50, "", "MARCA2");
        // Products 103 and 104 are out of use in two different ways: the trailing 1 is the
        // inactive flag, while 104 is active but has the unit IN. The barcode finds both and the
        // description finds neither.
        product(103, "7890000000103", "COLEIRA INATIVA", 30.00, "FID-05", "MARCA1", 1);
        product(104, "7890000000104", "COLEIRA UNIDADE IN", 30.00, "", "MARCA1", 0, "IN");
        product(105, "7890000000105", "*ESPECIAL PETISCO", 5.00, "X", "MARCA3");
        markSlots();
    }
    // Inserts one promotion. loja is a list of two-digit store codes with a comma after each, such
    // as "03,12,". Exibe is 0, and the look-up still reports such a row, unlike the counter's
    // promotion lists.
    static void promotion(const QString& codigo, const QString& tipo, const QString& loja, const QString& inicio,
                          const QString& fim, const QVariant& arg1 = "1", const QVariant& arg2 = "2")
    {
        execProdutos("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio,"
                     " DataFinal, Exibe, loja) VALUES (?, 'X', ?, ?, ?, NULL, ?, ?, 0, ?)",
                     {codigo, tipo, arg1, arg2, inicio, fim, loja});
    }
};

TEST_F(PriceLookup_, BarcodeFillsTheProductAndItsLoyaltyPrice)
{
    EXPECT_EQ(ConsultaPrecoProduto("7890000000101"), PriceLookupOutcome::Found);
    EXPECT_EQ(Parametro[0].toInt(), 101);
    EXPECT_EQ(Parametro[1].toString(), "RACAO CAES 15KG");
    EXPECT_EQ(Parametro[2].toString(), "7890000000101");
    EXPECT_DOUBLE_EQ(Parametro[3].toDouble(), 20.0);
    // Class 05: 0.95 of 20,00.
    EXPECT_DOUBLE_EQ(Parametro[8].toDouble(), 19.0);
    // Slots 4 to 7 hold the promotion, and 101 has none here. Slot 10 stays empty on a barcode hit
    // because it carries the search text of a description hit.
    for (int i : {4, 5, 6, 7, 9, 10})
        EXPECT_EQ(Parametro[i].toString(), "") << "slot " << i;
    EXPECT_EQ(Parametro[11].toString(), "antes");  // only 0 to 10 are the look-up's
}

TEST_F(PriceLookup_, NoLoyaltyPriceWithoutClassOrWithAOneCharacterClass)
{
    ConsultaPrecoProduto("7890000000102");
    EXPECT_EQ(Parametro[8].toString(), "");
    ConsultaPrecoProduto("7890000000105");
    EXPECT_EQ(Parametro[0].toInt(), 105);
    EXPECT_EQ(Parametro[8].toString(), "");
}

TEST_F(PriceLookup_, LoyaltyFactorAgreesWithTheLoyaltyRoutine)
{
    // Rules of this store, of every store and of another store; forced and not forced.
    execProdutos("INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR) VALUES"
                 " ('MARCA1', 99, 0.85, 'DESTAQUE', 1), ('101', 3, 0.80, 'SIMPLES', 1),"
                 " ('FID05', 12, 0.99, 'SIMPLES', 1), ('FID', 3, 0.70, 'SIMPLES', 0)");
    product(106, "7890000000106", "PRODUTO SEM REGRA", 10.00, "AB-10", "OUTRA");
    product(107, "7890000000107", "PRODUTO REGRA FRACA", 10.00, "FID-03", "FRACA");
    // The tuples repeat the stored class, model and price so that the routine can be asked
    // directly and its factor multiplied here. They need identical element types, hence 20.0 and
    // not 20, or the list would not deduce.
    for (const auto& [barcode, codigo, classe, modelo, preco] :
         {std::tuple{"7890000000101", 101, "FID-05", "MARCA1", 20.0}, std::tuple{"7890000000106", 106, "AB-10", "OUTRA", 10.0},
          std::tuple{"7890000000107", 107, "FID-03", "FRACA", 10.0}}) {
        ConsultaPrecoProduto(barcode);
        const double fator = fatorDaFidelidade(BuscaFidelidade(codigo, QString(classe), QString(modelo), numLoja));
        EXPECT_DOUBLE_EQ(Parametro[8].toDouble(), fator * preco) << barcode;
    }
    // The loop left product 107 in the slots, so 101 is looked up again. Its class 05 alone would
    // give 19.00, while the forced rule gives 17.04. The 0.99 rule belongs to store 12 and does
    // not count.
    ConsultaPrecoProduto("7890000000101");
    EXPECT_NEAR(Parametro[8].toDouble(), 0.852 * 20, 1e-9);  // the store-99 rule wins: highest factor
}

TEST_F(PriceLookup_, DescriptionFallbackHandsTheSearchTextToThePriceScreen)
{
    // This promotion is in force for store 3, yet slots 4 to 7 come back empty below: a
    // description hit passes on the product and the search text and leaves the promotion out.
    promotion("102", "DE_POR", "03,", "2026-03-01", "2026-03-31");
    EXPECT_EQ(ConsultaPrecoProduto("RACAO G"), PriceLookupOutcome::Found);
    EXPECT_EQ(slotTexts(), (QStringList{"102", "RACAO GATOS 1KG", "7890000000102", "42.5", "", "", "", "", "", "",
                                    "RACAO G"}));
    // Not trimmed for the search, trimmed in slot 10.
    EXPECT_EQ(ConsultaPrecoProduto("RACAO C  "), PriceLookupOutcome::NotFound);
    EXPECT_EQ(ConsultaPrecoProduto("  RACAO"), PriceLookupOutcome::NotFound);
    EXPECT_EQ(slotTexts(), QStringList(11, QString()));
    // A barcode that is the start of a description finds the description.
    product(108, "111", "7890 RACAO A GRANEL", 1.0, "", "");
    // The fixture's barcodes also begin with 7890 but do not count, since a barcode has to match
    // whole. The search then falls back to descriptions, where 108 begins with the text.
    EXPECT_EQ(ConsultaPrecoProduto("7890"), PriceLookupOutcome::Found);
    EXPECT_EQ(Parametro[0].toInt(), 108);
    EXPECT_EQ(Parametro[10].toString(), "7890");
}

TEST_F(PriceLookup_, InactiveProductsOnlyByBarcode)
{
    EXPECT_EQ(ConsultaPrecoProduto("7890000000103"), PriceLookupOutcome::Found);
    EXPECT_EQ(Parametro[0].toInt(), 103);
    EXPECT_EQ(ConsultaPrecoProduto("COLEIRA"), PriceLookupOutcome::NotFound);
    EXPECT_EQ(ConsultaPrecoProduto("7890000000104"), PriceLookupOutcome::Found);
}

TEST_F(PriceLookup_, TypedWildcardsAndQuotesAreText)
{
    // As LIKE patterns this text and the next would match the fixture's barcodes, and R% would
    // match the RACAO descriptions. NotFound shows that they are compared as typed.
    EXPECT_EQ(ConsultaPrecoProduto("78900000001%"), PriceLookupOutcome::NotFound);
    EXPECT_EQ(ConsultaPrecoProduto("789000000010_"), PriceLookupOutcome::NotFound);
    EXPECT_EQ(ConsultaPrecoProduto("R%"), PriceLookupOutcome::NotFound);
    EXPECT_EQ(ConsultaPrecoProduto("D'AVILA' OR '1'='1"), PriceLookupOutcome::NotFound);
    // An asterisk has no meaning: it matches descriptions that begin with it.
    EXPECT_EQ(ConsultaPrecoProduto("*ESP"), PriceLookupOutcome::Found);
    EXPECT_EQ(Parametro[0].toInt(), 105);
    EXPECT_EQ(ConsultaPrecoProduto("*CAES"), PriceLookupOutcome::NotFound);
}

TEST_F(PriceLookup_, PromotionOfTheDayForTheSelectedStore)
{
    promotion("101", "PAGLEV", "01,", "2026-03-01", "2026-03-31", "3", "4");
    // The fixture's day is 18 March 2026, so this one-day row is in force and shows that the first
    // and last day both count. The next row names store 12 too but starts on the 19th.
    promotion("101", "OUTRA_D", "12,", "2026-03-18", "2026-03-18", "50", "2");
    promotion("101", "DE_POR", "03,12,", "2026-03-19", "2026-03-31", "20", "18");
    // Store 3 looks for "03": none in force today.
    ConsultaPrecoProduto("7890000000101");
    EXPECT_EQ(Parametro[4].toString(), "");
    lojaSelecionada = 12;
    ConsultaPrecoProduto("7890000000101");
    EXPECT_EQ(Parametro[4].toString(), "OUTRA_D");
    EXPECT_EQ(Parametro[5].toString(), "50");
    EXPECT_EQ(Parametro[6].toString(), "2");
    EXPECT_EQ(Parametro[7].toString(), "");  // a null argument is empty
    lojaSelecionada = 1;
    ConsultaPrecoProduto("7890000000101");
    EXPECT_EQ(Parametro[4].toString(), "PAGLEV");
    // The store filter is lojaSelecionada (the promotion lists use numLoja).
    EXPECT_EQ(promotionStoreCode(3), "03");
    EXPECT_EQ(promotionStoreCode(12), "12");
}

TEST_F(PriceLookup_, AgendaNovaExactlyAndEmptyTextDoNotSearch)
{
    EXPECT_EQ(ConsultaPrecoProduto("AGENDA NOVA"), PriceLookupOutcome::AgendaNova);
    EXPECT_EQ(Parametro[0].toString(), "antes");  // nothing emptied
    // The extra space makes this an ordinary search. It finds nothing and empties the slots, which
    // is why slot 0 is marked again before the blank texts are tried.
    EXPECT_EQ(ConsultaPrecoProduto(" AGENDA NOVA"), PriceLookupOutcome::NotFound);
    EXPECT_EQ(ConsultaPrecoProduto("AGENDA NOVA "), PriceLookupOutcome::NotFound);
    Parametro[0] = "antes";
    EXPECT_EQ(ConsultaPrecoProduto(""), PriceLookupOutcome::Nothing);
    EXPECT_EQ(ConsultaPrecoProduto("   "), PriceLookupOutcome::Nothing);
    EXPECT_EQ(Parametro[0].toString(), "antes");
}

} // namespace
