/*
 * Checks how a customer loyalty price factor and label layout are found for a product. The answer
 * is one text, the factor with a decimal comma, 34 blanks and the layout, which fatorDaFidelidade
 * and layoutDaFidelidade take apart again. Rules are rows of tabelaFidelidade matched by product
 * code, model or class; where none matches or the rule is not forced, the factor comes from the
 * number ending the class. The database tests share numLoja, which selects the store and must be
 * set before a look-up.
 */
#include "core/routines/LoyaltyFactors.h"

#include "core/ProcessContext.h"
#include "support/CoreDbTest.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {
// The exact gap between factor and layout; every expected text that has a layout depends on its
// length.
const QString k34(34, u' ');
}

// Dashes are removed, then the last two characters are read as a number n from 1 to 10, giving 1 -
// n/100. "RACAO-0-5" becomes "RACAO05", then 05, so 0.95. 0, 11 and a pair not starting with a
// digit or blank give 1, no discount.
TEST(FatorFidelidade, ClassNumberInTheLastTwoCharacters)
{
    struct Caso {
        const char* classe;
        double fator;
    };
    const Caso casos[] = {
        {"RACAO-05", 0.95}, {"RACAO05", 0.95}, {"RACAO 5", 0.95}, {"RACAO-0-5", 0.95}, {"A01", 0.99},
        {"PET10", 0.90},    {"PET-10", 0.90},  {"PET11", 1},      {"PETXY", 1},        {"PETA5", 1},
        {"PET-5", 1},  // the dash goes first: "T5" does not start with a digit
        {"07", 0.93},       {"5", 0.95},       {"", 1},           {"PET00", 1},        {"PET1.", 0.99},
        // A letter before the digit is no exponent: no class text makes the look-up fail.
        {"FID-5", 1},       {"GATO-D5", 1},    {"cao-e3", 1},     {"FIDE1", 1},        {"PET-1D", 0.99},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(FatorFidelidade(QString::fromLatin1(c.classe)), c.fator) << c.classe;
}

class BuscaFidelidadeTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to return by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.tabelaFidelidade"});
        numLoja = 7;
    }
    // Store 99 makes the rule valid for every store. forca is a QVariant so that a null column can
    // be written as well as 0 or 1.
    static void regra(const QString& classificador, int loja, double fator, const QString& layout, const QVariant& forca)
    {
        execProdutos("INSERT INTO tabelaFidelidade (classificador, numLoja, fatorDesconto, Layout, FORCA_FATOR)"
                     " VALUES (?, ?, ?, ?, ?)",
                     {classificador, loja, fator, layout, forca});
    }
};

TEST_F(BuscaFidelidadeTest, WithoutRuleTheClassNumberAndSimplesLayout)
{
    EXPECT_EQ(BuscaFidelidade(123, "RACAO-05", "ROYAL"), "0,95" + k34 + "SIMPLES");
    EXPECT_EQ(BuscaFidelidade(123, "RACAOXX", "ROYAL"), "1" + k34 + "SIMPLES");
}

TEST_F(BuscaFidelidadeTest, ForcedFactorAddsTwoThousandthsAndTheLayoutComesFromTheRule)
{
    // Forced, so the rule's own factor counts: 0.85 + 0.002 = 0.852. The class "RACAO-10" reaches
    // it with its dash removed.
    regra("RACAO10", 99, 0.85, "DESTAQUE", 1);
    regra("AREIA03", 7, 0.50, "DESTAQUE", 0); // the class without its dashes
    regra("SACHE03", 7, 0.50, "DESTAQUE", QVariant());
    const QString r = BuscaFidelidade(1, "RACAO-10", "");
    EXPECT_EQ(r, "0,852" + k34 + "DESTAQUE");
    EXPECT_DOUBLE_EQ(fatorDaFidelidade(r), 0.852);
    EXPECT_EQ(layoutDaFidelidade(r), "DESTAQUE");
    // Not forced (0 or empty): the class number's factor, only the layout from the rule.
    EXPECT_EQ(BuscaFidelidade(1, "AREIA-03", ""), "0,97" + k34 + "DESTAQUE");
    EXPECT_EQ(BuscaFidelidade(1, "SACHE-03", ""), "0,97" + k34 + "DESTAQUE");
}

// The highest factor, which is the smallest discount, wins; a match by code or by own store has no
// precedence. Of 0.80, 0.88 and 0.70 the model's 0.88 is taken, giving 0.882.
TEST_F(BuscaFidelidadeTest, HighestFactorWinsWhateverStoreOrKeyMatched)
{
    regra("555", 7, 0.80, "SIMPLES", 1);          // by code, this store
    regra("ROYAL", 99, 0.88, "DESTAQUE", 1);      // by model, every store
    regra("PREMIUMCAES02", 7, 0.70, "SIMPLES", 1); // by class without dashes
    regra("PREMIUMCAES02", 3, 0.95, "SIMPLES", 1); // another store: not for this one
    EXPECT_EQ(BuscaFidelidade(555, "PREMIUM-CAES-02", "ROYAL"), "0,882" + k34 + "DESTAQUE");

    regra("PREMIUM-CA", 7, 0.90, "SIMPLES", 1); // the class without its last five characters
    // "PREMIUM-CAES-02" less "ES-02" is "PREMIUM-CA", dash kept, and its 0.90 now beats 0.88.
    EXPECT_EQ(BuscaFidelidade(555, "PREMIUM-CAES-02", "ROYAL"), "0,902" + k34 + "SIMPLES");

    // For store 3 the rules of store 7 drop out and the 0.95 one comes in.
    numLoja = 3;
    EXPECT_EQ(BuscaFidelidade(555, "PREMIUM-CAES-02", "OUTRO"), "0,952" + k34 + "SIMPLES");
}

TEST_F(BuscaFidelidadeTest, EmptyModelMatchesRulesWithEmptyKeyAndTheFourthArgumentIsIgnored)
{
    regra("", 99, 0.90, "DESTAQUE", 1);
    EXPECT_EQ(BuscaFidelidade(1, "GATO-04", ""), "0,902" + k34 + "DESTAQUE");
    EXPECT_EQ(BuscaFidelidade(1, "GATO-04", QVariant()), BuscaFidelidade(1, "GATO-04", "", 12));
    // With a model given, the empty key no longer matches, so class number 04 gives 0.96.
    EXPECT_EQ(BuscaFidelidade(1, "GATO-04", "MODELO"), "0,96" + k34 + "SIMPLES");
}

// The three rules would match an empty model or these classes, so "0" shows that the class is
// turned away before the rules count. That "0" carries no layout.
TEST_F(BuscaFidelidadeTest, NullEmptyAndOneCharacterClassesHaveNoLoyaltyPrice)
{
    regra("", 99, 0.90, "DESTAQUE", 1);
    regra("5", 99, 0.90, "DESTAQUE", 1);
    regra("0", 99, 0.90, "DESTAQUE", 1);
    for (const QVariant& classe : {QVariant(), QVariant(QString()), QVariant("5")}) {
        const QString r = BuscaFidelidade(1, classe, "");
        EXPECT_EQ(r, "0");
        EXPECT_DOUBLE_EQ(fatorDaFidelidade(r), 0);
    }
    // A Null class does not touch the database at all.
    CnStringProdutos = "Driver={MySQL};Server=localhost;Socket=/nonexistent/x.sock;Database=faunoradb2;User=root;";
    // The socket does not exist, so a look-up that tried to connect could not answer from the
    // rules.
    EXPECT_EQ(BuscaFidelidade(1, QVariant(), "X"), "0");
}

TEST_F(BuscaFidelidadeTest, KeysCompareAsTheServerComparesThemAndOtherStoresRulesDoNotCount)
{
    regra("royal canin ", 99, 0.88, "DESTAQUE", 1);  // another case, a trailing blank
    regra("RACAO", 7, 0.80, "GRANDE", 1);            // the class's start, accented in the rule
    // It has the highest factor here, so it would win if the store were not compared.
    regra("ROYAL CANIN", 12, 0.99, "OUTRA", 1);      // another store's rule
    EXPECT_EQ(BuscaFidelidade(1, "PREMIUM-01", "ROYAL CANIN"), "0,882" + k34 + "DESTAQUE");
    execProdutos("UPDATE tabelaFidelidade SET classificador = 'RAÇÃO' WHERE Layout = 'GRANDE'");
    // "RACAOAB-01" without its last five characters is "RACAO", which the server's collation holds
    // equal to "RAÇÃO".
    EXPECT_EQ(BuscaFidelidade(1, "RACAOAB-01", "X"), "0,802" + k34 + "GRANDE");
}

// RegrasFidelidade loads a store's rules once for many look-ups, and must pick the same rule as
// the single query. The two ROYAL rules differ in force and layout, so picking the other one would
// change the text.
TEST_F(BuscaFidelidadeTest, AKeptRuleSetAnswersAsBuscaFidelidade)
{
    regra("ROYAL", 99, 0.88, "DESTAQUE", 1);
    regra("ROYAL", 7, 0.90, "SIMPLES", 0);
    const RegrasFidelidade regras = RegrasFidelidade::daLoja(numLoja);
    for (const char* modelo : {"ROYAL", "OUTRO"})
        EXPECT_EQ(fidelidadeDaRegra("PET-03", regras.regraPara("1", modelo, "PET-03")),
                  BuscaFidelidade(1, "PET-03", modelo))
            << modelo;
}

// Both rules stand at 0.90, so only their order of insertion decides; the kept rule set has to
// break the tie the same way.
TEST_F(BuscaFidelidadeTest, TiesGoToTheOldestRuleAndClassesWithLettersGiveOne)
{
    regra("ROYAL", 7, 0.90, "PRIMEIRA", 1);
    regra("PET03", 99, 0.90, "SEGUNDA", 1);
    const RegrasFidelidade regras = RegrasFidelidade::daLoja(numLoja);
    EXPECT_EQ(BuscaFidelidade(1, "PET-03", "ROYAL"), "0,902" + k34 + "PRIMEIRA");
    EXPECT_EQ(fidelidadeDaRegra("PET-03", regras.regraPara("1", "ROYAL", "PET-03")), BuscaFidelidade(1, "PET-03", "ROYAL"));
    EXPECT_EQ(BuscaFidelidade(1, "GATO-D5", "X"), "1" + k34 + "SIMPLES");
}
