/*
 * Tests two input checks that return a bool and may show a message box: one works on the
 * characters of a CPF, the other looks a breed up in the database. ScriptedUi records the boxes
 * and is created anew for each case, so a box count belongs to that case alone. Wrong check digits
 * fail silently, while a non-digit among the first nine characters or an unknown breed also shows
 * a box. The breed tests start from a freshly filled table.
 */
#include "core/routines/Checks.h"

#include "core/ProcessContext.h"
#include "support/CoreDbTest.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

TEST(ValidaCPF, TellsRightCheckDigitsFromWrongOnesWithoutMessage)
{
    struct Caso {
        const char* cpf;
        bool valido;
    };
    // For 529982247 the weights 10 to 2 sum to 295, remainder 9, so the first check digit is 11 -
    // 9 = 2. Weights 11 to 2 over ten digits give 347, remainder 6, and the second digit 5.
    const Caso casos[] = {
        {"52998224725", true},  {"52998224724", false}, {"52998224715", false},
        {"11144477735", true},  {"11144477736", false},
        {"12345678909", true},  {"12345678900", false},
        {"00000000191", true},  {"00000000604", true}, // remainder 1 gives the check digit 0
        {"11111111111", true},  {"00000000000", true}, // one repeated digit is not rejected
        {"529982247-25", true}, // only the first nine and the last two characters count
        {"529982247XX25", true}, {"5299822472", false},
    };
    for (const Caso& c : casos) {
        ScriptedUi ui;
        EXPECT_EQ(ValidaCPF(QString::fromLatin1(c.cpf)), c.valido) << c.cpf;
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.cpf;
    }
}

TEST(ValidaCPF, NonDigitAmongTheFirstNineShowsTheErrorAndFails)
{
    // Input that is empty or too short counts as an error too. The dotted form fails because its
    // dots fall within the first nine characters.
    for (const char* cpf : {"5299822A725", "", "12345", " 2998224725", "529.982.247-25"}) {
        ScriptedUi ui;
        EXPECT_FALSE(ValidaCPF(QString::fromLatin1(cpf))) << cpf;
        ASSERT_EQ(ui.msgBoxes().size(), 1) << cpf;
        EXPECT_EQ(ui.msgBoxes()[0].prompt, "CPF inválido: digite somente os números.");
        EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbOKOnly));
    }
}

class ValidaRacaTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // statements below would still run.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.pet_racas"});
        execClientes("INSERT INTO pet_racas (raca, tipo) VALUES ('POODLE', 'CACHORRO'), ('SIAMES', 'GATO')");
    }
};

TEST_F(ValidaRacaTest, BreedOfTheListPassesSilently)
{
    ScriptedUi ui;
    EXPECT_TRUE(ValidaRaca("POODLE"));
    EXPECT_TRUE(ValidaRaca("poodle")); // the server's comparison ignores case
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(ValidaRacaTest, UnknownOrEmptyBreedIsRefusedWithTheMessage)
{
    // The apostrophe would end an SQL string literal early if passed unescaped; the name must
    // simply come out as not found.
    for (const QString& raca : {QStringLiteral("VIRA-LATA CARAMELO"), QString(), QStringLiteral("O'BRIEN")}) {
        ScriptedUi ui;
        EXPECT_FALSE(ValidaRaca(raca));
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_EQ(ui.msgBoxes()[0].prompt, "Raça não encontrada - Selecione na lista");
        EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbOKOnly + vbQuestion));
        EXPECT_EQ(ui.msgBoxes()[0].title, "Busca Raça");
    }
}

TEST_F(ValidaRacaTest, EmptyNamePassesWhenTheListHoldsOne)
{
    execClientes("INSERT INTO pet_racas (raca, tipo) VALUES ('', 'CACHORRO')");
    ScriptedUi ui;
    // An empty name gets no special refusal: it is looked up like any other, so the added row
    // makes it pass.
    EXPECT_TRUE(ValidaRaca(QString()));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(ValidaRacaTest, ServerDownAcceptsTheBreedWithoutMessage)
{
    // The socket path does not exist, so the connection fails. A breed that cannot be checked is
    // accepted, unlike one the server does not find.
    CnStringClientes = "Driver={MySQL};Server=localhost;Socket=/nonexistent/faunora.sock;Database=faunoradb4;"
                       "User=root;Password=;Option=3;";
    ScriptedUi ui;
    EXPECT_TRUE(ValidaRaca("QUALQUER"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}
