// The counter's three promotion lists: in force, starting and ending today, with the Monday variants.
#include "core/ProcessContext.h"
#include "counter/CounterPromotions.h"
#include "support/CoreDbTest.h"
#include "support/PromotionRows.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// The days are fixed because the lists depend on the weekday: on a Monday the two lists of changes
// also take in Sunday, and on a Wednesday they look at that one day.
const QDate kMonday(2026, 3, 16);
const QDate kWednesday(2026, 3, 18);

class Promotions_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.promocoes"});
    }
    // Inserts a promotion under one fixed product code, so the tests tell rows apart by
    // description. arg2 is left unset and reaches the list as an empty Y cell.
    static void promotion(const QString& descr, const QString& tipo, const QDate& inicio, const QDate& fim,
                          const QString& loja = "03,", int exibe = 1)
    {
        insertPromotion({.codigo = "77", .descr = descr, .tipo = tipo, .arg1 = "2", .arg3 = "9", .inicio = inicio,
                         .fim = fim, .exibe = exibe, .loja = loja});
    }
    // Takes column 1, the description, and keeps the row order, so the comparisons check the
    // sorting as well as the selection.
    static QStringList descriptions(const PromotionRows& rows)
    {
        QStringList d;
        for (const QStringList& r : rows)
            d << r.at(1);
        return d;
    }
};

TEST_F(Promotions_, WeekdayListsByFirstAndLastDay)
{
    // Rows go in out of order, C first, while the lists are expected by description. E ended the
    // day before, F is hidden by exibe 0 and G names stores 01 and 13, so none of the three may
    // appear.
    const QDate d = kWednesday;
    promotion("C EM VIGOR", "PAGLEV", d.addDays(-3), d.addDays(3));
    promotion("A HOJE SO", "BRINDE", d, d);
    promotion("B COMECA", "DE_POR", d, d.addDays(5));
    promotion("D TERMINA", "OUTRA_P", d.addDays(-5), d);
    promotion("E ONTEM", "OUTRA_P", d.addDays(-5), d.addDays(-1));
    promotion("F OCULTA", "PAGLEV", d, d, "03,", 0);
    promotion("G OUTRA LOJA", "PAGLEV", d, d, "01,13,");
    const auto lists = loadPromotionLists(d, 3);
    EXPECT_EQ(descriptions(lists[0]), (QStringList{"A HOJE SO", "B COMECA", "C EM VIGOR", "D TERMINA"}));
    EXPECT_EQ(descriptions(lists[1]), (QStringList{"A HOJE SO", "B COMECA"}));
    EXPECT_EQ(descriptions(lists[2]), (QStringList{"A HOJE SO", "D TERMINA"}));
    // Cells: code, description, type text, X, Y (null), Z, first and last day.
    EXPECT_EQ(lists[0][0], (QStringList{"77", "A HOJE SO", "BRINDE", "2", "", "9", "18/03/2026", "18/03/2026"}));
}

TEST_F(Promotions_, MondayTakesSundayInTheListsOfChanges)
{
    const QDate d = kMonday;
    promotion("A DESDE DOMINGO", "PAGLEV", d.addDays(-1), d.addDays(4));
    promotion("B ACABOU DOMINGO", "PAGLEV", d.addDays(-9), d.addDays(-1));
    promotion("C SABADO", "PAGLEV", d.addDays(-2), d.addDays(4));
    const auto lists = loadPromotionLists(d, 3);
    // B ended on Sunday, so it is no longer in force but is still reported as ended. C began on
    // Saturday, so it is in force and does not count as starting.
    EXPECT_EQ(descriptions(lists[0]), (QStringList{"A DESDE DOMINGO", "C SABADO"}));
    EXPECT_EQ(descriptions(lists[1]), (QStringList{"A DESDE DOMINGO"}));
    EXPECT_EQ(descriptions(lists[2]), (QStringList{"B ACABOU DOMINGO"}));
    // The same rows on a Tuesday: Sunday no longer counts.
    const auto tuesday = loadPromotionLists(d.addDays(1), 3);
    EXPECT_TRUE(tuesday[1].isEmpty());
    EXPECT_TRUE(tuesday[2].isEmpty());
}

TEST_F(Promotions_, StoreNumberIsTwoDigits)
{
    // The store number is padded before it is looked for: 5 becomes 05. Store 12 is named in
    // neither row and gets an empty list.
    promotion("LOJA 99", "PAGLEV", kWednesday, kWednesday, "01,99,");
    promotion("LOJA 5", "PAGLEV", kWednesday, kWednesday, "05,");
    EXPECT_EQ(descriptions(loadPromotionLists(kWednesday, 99)[0]), QStringList{"LOJA 99"});
    EXPECT_EQ(descriptions(loadPromotionLists(kWednesday, 5)[0]), QStringList{"LOJA 5"});
    EXPECT_TRUE(loadPromotionLists(kWednesday, 12)[0].isEmpty());
}

TEST_F(Promotions_, TypeTexts)
{
    // A row holds a type, its text in the list in force and its text in the two lists of changes.
    // The two texts differ for OUTRA_D alone. Types with an F_ prefix and lower-case spellings
    // give an empty text.
    const struct {
        const char* tipo;
        const char* inForce;
        const char* changes;
    } cases[] = {
        {"PAGLEV", "PAGUE X LEVE Y", "PAGUE X LEVE Y"},
        {"BRINDE", "BRINDE", "BRINDE"},
        {"PARTIR_P", "A PARTIR DE X un, PAGUE Y REAIS", "A PARTIR DE X un, PAGUE Y REAIS"},
        {"PARTIR_D", "A PARTIR DE X un, TENHA Y% DE DESCONTO", "A PARTIR DE X un, TENHA Y% DE DESCONTO"},
        {"OUTRA_D", "X% DESCONTO NA Y unidade", "A CADA X un, Y% DESCONTO NA Z unidade"},
        {"OUTRA_P", "COMPRANDO X un, PAGUE $Y NA Z unidade", "COMPRANDO X un, PAGUE $Y NA Z unidade"},
        {"DE_POR", "DE X POR Y", "DE X POR Y"},
        {"FIDELIDADE", "PREÇO EXCLUSIVO FIDELIDADE", "PREÇO EXCLUSIVO FIDELIDADE"},
        {"F_PAGLEV", "", ""},
        {"F_OUTRA_D", "", ""},
        {"paglev", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(promotionTypeText(c.tipo, PromotionList::InForce), QString::fromUtf8(c.inForce)) << c.tipo;
        EXPECT_EQ(promotionTypeText(c.tipo, PromotionList::Starting), QString::fromUtf8(c.changes)) << c.tipo;
        EXPECT_EQ(promotionTypeText(c.tipo, PromotionList::Ending), QString::fromUtf8(c.changes)) << c.tipo;
    }
}

} // namespace
