// The kiosk's and the price check's look-up: barcode, ERP code (price check only), description
// prefix, loyalty price, today's promotion for the store, and what the boxes do with the text.
#include "core/routines/PromotionsOfDay.h"
#include "kiosk/KioskPriceLookup.h"
#include "kiosk_fixture.h"

#include <QLineEdit>

using namespace faunora;
using namespace faunora::test;

namespace {

// Suites here use the central database.
static_assert(std::is_base_of_v<CoreDbTest, KioskTest>);

// The look-up answers through Parametro: slots 0 to 3 take the product's code, description,
// barcode and price, 4 to 6 the promotion, 8 the loyalty price and 10 the typed description.
class KioskLookup_ : public KioskTest {
protected:
    void SetUp() override
    {
        KioskTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it must be asked for here
        // before the products are written.
        if (IsSkipped())
            return;
        product(123, "7890000000123", "RACAO CAES 15KG", 100.00, "FID-03", "MARCA1");
        product(124, "7890000000124", "RACAO GATOS 1KG", 40.00, "", "MARCA2");
        product(125, "7890000000125", "RACAO AVES INATIVA", 10.00, "", "", 1);
        product(126, "7890000000126", "PET'S CAMA M", 80.00, "FID-11");
        product(127, "7890000000127", "50% DESCONTO KIT", 20.00);
        product(128, "7890000000128", "500G PETISCO", 9.90);
        markSlots();
    }
};

TEST_F(KioskLookup_, ABarcodeHandsTheProductItsLoyaltyPriceAndPromotion)
{
    promotion(123, "DE_POR", "100,00", "89,90");
    ASSERT_TRUE(ConsultaPrecoTotem("7890000000123", LookupSource::Kiosk));
    // The price comes without trailing zeros, the promotion's values as the text given to
    // promotion(). Class FID-03 gives 100 x 0,97 = 97 in slot 8.
    EXPECT_EQ(slotTexts(), (QStringList{"123", "RACAO CAES 15KG", "7890000000123", "100", "DE_POR", "100,00", "89,90",
                                        "", "97", "", ""}));
    EXPECT_EQ(Parametro[11].toString(), "antes");
    // Class 3 takes 0,97 of the price; no class, or one outside 1 to 10, no loyalty price.
    ASSERT_TRUE(ConsultaPrecoTotem("  7890000000124 ", LookupSource::Kiosk));
    EXPECT_EQ(slotTexts().mid(0, 9), (QStringList{"124", "RACAO GATOS 1KG", "7890000000124", "40", "", "", "", "", ""}));
    ASSERT_TRUE(ConsultaPrecoTotem("7890000000126", LookupSource::Kiosk));
    EXPECT_EQ(Parametro[8].toString(), "");
    // An inactive product is still found by its barcode.
    EXPECT_TRUE(ConsultaPrecoTotem("7890000000125", LookupSource::Kiosk));
}

// The loop's refused texts test the match from several sides: read as numbers, "0124" and "124abc"
// could both become 124, "12" is only the start of 124, and 99999999999 does not fit a 32-bit
// integer.
TEST_F(KioskLookup_, OnlyThePriceCheckFindsAnErpCode)
{
    EXPECT_FALSE(ConsultaPrecoTotem("124", LookupSource::Kiosk));
    // A miss empties the eleven slots, so an earlier product's values cannot be taken for the
    // answer.
    EXPECT_EQ(slotTexts(), QStringList(11, QString()));
    ASSERT_TRUE(ConsultaPrecoTotem("124", LookupSource::PriceCheck));
    EXPECT_EQ(Parametro[1].toString(), "RACAO GATOS 1KG");
    EXPECT_EQ(Parametro[10].toString(), "");
    // The code is matched whole, as the server writes it.
    for (const char* other : {"0124", "124abc", "12", "99999999999"})
        EXPECT_FALSE(ConsultaPrecoTotem(other, LookupSource::PriceCheck)) << other;
}

TEST_F(KioskLookup_, ADescriptionPrefixHandsTheFirstActiveProductAndTheText)
{
    promotion(124, "PAGLEV", "2", "3");
    // Three descriptions begin with RACAO. Product 123 has a class, yet slot 8 stays empty: a
    // description search hands over no loyalty price. Slot 10 gets the text without its trailing
    // blank.
    ASSERT_TRUE(ConsultaPrecoTotem("RACAO ", LookupSource::Kiosk));
    // "RACAO AVES INATIVA" comes first in order but is inactive.
    EXPECT_EQ(slotTexts(), (QStringList{"123", "RACAO CAES 15KG", "7890000000123", "100", "", "", "", "", "", "",
                                        "RACAO"}));
    ASSERT_TRUE(ConsultaPrecoTotem("racao g", LookupSource::PriceCheck));
    EXPECT_EQ(slotTexts(), (QStringList{"124", "RACAO GATOS 1KG", "7890000000124", "40", "PAGLEV", "2", "3", "", "",
                                        "", "racao g"}));
    // Leading blanks: the description is looked up untrimmed and finds nothing.
    EXPECT_FALSE(ConsultaPrecoTotem("  RACAO", LookupSource::Kiosk));
    EXPECT_EQ(slotTexts(), QStringList(11, QString()));
}

TEST_F(KioskLookup_, TypedQuotesAndWildcardsMatchThemselves)
{
    ASSERT_TRUE(ConsultaPrecoTotem("PET'S", LookupSource::Kiosk));
    EXPECT_EQ(Parametro[0].toInt(), 126);
    ASSERT_TRUE(ConsultaPrecoTotem("50%", LookupSource::Kiosk));
    EXPECT_EQ(Parametro[0].toInt(), 127);
    // Taken as a wildcard, the underscore would match both "50%" of product 127 and "500" of
    // product 128.
    EXPECT_FALSE(ConsultaPrecoTotem("50_", LookupSource::Kiosk));
    EXPECT_FALSE(ConsultaPrecoTotem("%", LookupSource::PriceCheck));
    EXPECT_FALSE(ConsultaPrecoTotem("7890000000%", LookupSource::Kiosk));
}

TEST_F(KioskLookup_, TodaysPromotionOfTheStoreByItsTwoDigitKey)
{
    // The list holds two-digit keys, each followed by a comma. Store 1 is looked for as "01",
    // since a bare "1" would also be found in "12".
    promotion(123, "PAGLEV", "1", "2", {}, "01,12,");
    // Store 5 is on this list, yet the last case expects no promotion for product 124: being
    // listed is not enough.
    promotion(124, "DE_POR", "40", "30", {}, "05,", {}, 0, "2026-03-19", "2026-03-30");
    struct Case {
        short store;
        const char* key;
        const char* barcode;
        const char* tipo;
    } const cases[] = {{12, "12", "7890000000123", "PAGLEV"}, {5, "05", "7890000000123", ""},
                       {1, "01", "7890000000123", "PAGLEV"},  {5, "05", "7890000000124", ""}};
    for (const Case& c : cases) {
        // The look-up takes the store from this global, not from an argument, so it is set before
        // each call.
        lojaSelecionada = c.store;
        EXPECT_EQ(promotionStoreCode(lojaSelecionada), c.key);
        ASSERT_TRUE(ConsultaPrecoTotem(c.barcode, LookupSource::Kiosk));
        EXPECT_EQ(Parametro[4].toString(), c.tipo) << c.store << " " << c.barcode;
    }
}

TEST_F(KioskLookup_, TheBoxIsEmptiedAndOnlyAFoundProductIsShown)
{
    QWidget owner;
    QLineEdit box(&owner);
    box.setText("   ");
    lookUpAndShow(&box, LookupSource::Kiosk, &owner);
    EXPECT_EQ(box.text(), "   ");
    // Blank text does not reach the look-up, which would have emptied this slot.
    EXPECT_EQ(Parametro[0].toString(), "antes");
    box.setText("NADA DISSO");
    lookUpAndShow(&box, LookupSource::Kiosk, &owner);
    EXPECT_EQ(box.text(), "");
    EXPECT_TRUE(shown.isEmpty());
    QString boxAtDisplay = "?";
    whenShown = [&](QWidget*, bool modal) {
        EXPECT_TRUE(modal);
        boxAtDisplay = box.text();
        return true;
    };
    box.setText("7890000000123");
    lookUpAndShow(&box, LookupSource::PriceCheck, &owner);
    EXPECT_EQ(shown, QStringList{"TOTEM_PRECO"});
    // The box was emptied before the modal screen opened, not after it closed.
    EXPECT_EQ(boxAtDisplay, "");
}

} // namespace
