// The one reader of typed and imported numbers, the one form of prices kept as text, and the check of
// values against their columns.
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/screens/RefusedInput.h"
#include "platform/CentralDb.h"
#include "support/CoreDbTest.h"

#include <gtest/gtest.h>

#include <limits>

using namespace faunora;
using namespace faunora::test;

namespace {

// The input is a QVariant so that typed text, plain numbers and a null value all go through one
// table.
struct ReadCase {
    QVariant in;
    const char* text; // nullptr: no number
};

TEST(NumberReader, ReadsThePtBrFormsAndAnUnambiguousPoint)
{
    // A point groups thousands when one to three digits stand before it and exactly three after:
    // "1.500" reads as 1500, while "139.90" and "1234.500" keep it as the decimal point. A comma
    // is decimal, so "1.234,56" loses its point and becomes 1234.56. Uneven or mixed grouping such
    // as "1.23,4" or "1,234.5" gives no number instead of a guess.
    const ReadCase cases[] = {
        {"12,5", "12.5"},         {" -3 ", "-3"},          {"1.234,56", "1234.56"}, {"1.234.567", "1234567"},
        {"1.500", "1500"},        {"139.90", "139.90"},    {"0.5", "0.5"},          {"1234.500", "1234.500"},
        {",5", "0.5"},            {"12,", "12"},           {"12.", "12"},           {"+7", "+7"},
        {"7891234567890", "7891234567890"},                {12.5, "12.5"},          {7, "7"},
        {"nan", nullptr},         {"inf", nullptr},        {"-Infinity", nullptr},  {"1e3", nullptr},
        {"1,2,3", nullptr},       {"1.23,4", nullptr},     {"1,234.5", nullptr},    {"1.234.5", nullptr},
        {"abc", nullptr},         {"", nullptr},           {" ", nullptr},          {",", nullptr},
        {"R$ 10", nullptr},       {QString(400, '9'), nullptr},
        {std::numeric_limits<double>::quiet_NaN(), nullptr}, {std::numeric_limits<double>::infinity(), nullptr},
        {QVariant(), nullptr},
    };
    for (const ReadCase& c : cases) {
        const std::optional<DecimalText> read = readNumberBR(c.in);
        if (!c.text) {
            EXPECT_FALSE(read) << c.in.toString().toStdString();
            continue;
        }
        // This has to be an ASSERT: the next two lines dereference the optional, which must hold a
        // value by then.
        ASSERT_TRUE(read) << c.in.toString().toStdString();
        EXPECT_EQ(read->text, c.text);
        EXPECT_DOUBLE_EQ(read->value, QString::fromLatin1(c.text).toDouble());
    }
}

TEST(NumberReader, PricesKeptAsTextAreWrittenAndShownOneWay)
{
    // Numbers come out with a comma, two decimals and no grouping: "1.299,90" becomes "1299,90".
    // Text that is no number, such as "GRÁTIS", and empty text come back unchanged.
    const std::pair<QVariant, const char*> cases[] = {
        {"139.90", "139,90"}, {"139,9", "139,90"}, {"139,90", "139,90"}, {"1.299,90", "1299,90"},
        {1299.9, "1299,90"},  {"GRÁTIS", "GRÁTIS"}, {"", ""},
    };
    for (const auto& [in, shown] : cases)
        EXPECT_EQ(shownPrice(in), QString::fromUtf8(shown)) << in.toString().toStdString();
    EXPECT_EQ(priceText(69.9), "69,90");
}

TEST(NumberReader, TypedNumbersNameTheirField)
{
    // Blank input is not an error: it gives a null value, or the third argument where one is
    // passed, here 0.
    EXPECT_EQ(typedNumber("1,25", "Peso"), "1.25");
    EXPECT_TRUE(typedNumber("  ", "Peso").isNull());
    EXPECT_EQ(typedNumber("", "Peso", 0), 0);
    for (const char* bad : {"nan", "inf", "dez"}) {
        try {
            typedNumber(bad, "Peso");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << bad;
        } catch (const RefusedInput& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8("Peso: não é um número"));
        }
    }
}

// Puts the same values to fieldMisfit and to a real table with one column for each kind of limit:
// decimal, signed and unsigned integer, and text length.
class FieldCheckTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp only returns from that method, so this one must stop by itself
        // before it needs the server.
        if (IsSkipped())
            return;
        execProdutos("DROP TABLE IF EXISTS faunoradb2.t_campos");
        execProdutos("CREATE TABLE faunoradb2.t_campos (medida DECIMAL(10,2) NULL, quantidade INT NULL,"
                     " pequeno TINYINT UNSIGNED NULL, nome VARCHAR(5) NULL, dia DATE NULL)");
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there may be no server to drop the table
        // on.
        if (centralDbAvailable())
            execProdutos("DROP TABLE IF EXISTS faunoradb2.t_campos");
    }
    // Gives the message for one value, or an empty text when it fits; "Campo" is the label at the
    // start of the message.
    QString misfitOf(const char* column, const QVariant& value)
    {
        CentralDb db(testCnStringProdutos());
        return fieldMisfit(db, "t_campos", {{column, value, "Campo"}});
    }
};

// What the check lets through the server takes; what it refuses, the server would refuse too.
TEST_F(FieldCheckTest, AgreesWithTheServer)
{
    // DECIMAL(10,2) leaves eight digits before the point, so 99999999.995 rounds up to
    // 100000000.00 and no longer fits. VARCHAR(5) counts characters, not bytes: "Ação!" fits
    // although it takes seven bytes in UTF-8.
    const std::tuple<const char*, QVariant, const char*> cases[] = {
        {"medida", 99999999.99, ""},
        {"medida", "99999999.994", ""}, // rounds to the largest value
        {"medida", "99999999.995", "Campo: valor acima do limite"},
        {"medida", 99999999999.0, "Campo: valor acima do limite"},
        {"medida", -100000000.0, "Campo: valor abaixo do limite"},
        {"medida", "12,5", "Campo: não é um número"},
        {"medida", "", "Campo: não é um número"},
        {"medida", QVariant(QMetaType(QMetaType::Double)), ""},
        {"quantidade", 2147483647, ""},
        {"quantidade", 2147483648.0, "Campo: valor acima do limite"},
        {"pequeno", -1, "Campo: valor abaixo do limite"},
        {"pequeno", 255, ""},
        {"nome", u"Ação!"_qs, ""},
        {"nome", "RACAO!", "Campo: texto acima do limite de 5 caracteres"},
    };
    CentralDb db(testCnStringProdutos());
    for (const auto& [column, value, why] : cases) {
        EXPECT_EQ(misfitOf(column, value), QString::fromUtf8(why)) << column << " " << value.toString().toStdString();
        // A column name cannot be bound as a parameter, so it goes into the statement's text; the
        // value is bound.
        const QString sql = QStringLiteral("INSERT INTO t_campos (%1) VALUES (?)").arg(QLatin1String(column));
        if (*why)
            EXPECT_ANY_THROW(db.execute(sql, {value})) << column << " " << value.toString().toStdString();
        else
            EXPECT_NO_THROW(db.execute(sql, {value})) << column << " " << value.toString().toStdString();
    }
    // Blanks past the limit the server would cut without a word: the check counts them, so callers
    // write the trimmed text they checked.
    EXPECT_EQ(misfitOf("nome", "RACAO "), "Campo: texto acima do limite de 5 caracteres");
    // The first field that does not fit is named; checkFields raises it.
    EXPECT_THROW(checkFields(db, "t_campos", {{"nome", "ok", "Nome"}, {"medida", "x", "Altura"}}), RefusedInput);
    // A column the table does not have raises an exception instead of returning a message about
    // the value.
    EXPECT_THROW(fieldMisfit(db, "t_campos", {{"nada", 1, "Nada"}}), std::logic_error);
}

} // namespace
