// The CNPJ as the official layouts write it today: its form (letters allowed in the first twelve
// characters), its check digits over letters and digits, and a typed CNPJ brought to that form.
#include "core/routines/Cnpj.h"

#include <gtest/gtest.h>

using namespace faunora;

namespace {

// The two checks are nested: a text that fails cnpjBemFormado is expected to fail
// cnpjDigitosConferem too, while a well-formed one may still carry wrong digits.
TEST(Cnpj, FormAndCheckDigits)
{
    // Each character is worth its code less 48, so A is 17. For 12ABC34501DE the weights 5 4 3 2 9
    // 8 7 6 5 4 3 2 sum to 459, remainder 8 by 11, and 11 - 8 = 3. With that 3 appended and
    // weights starting at 6, the sum 424 leaves 6, and 11 - 6 = 5.
    const struct {
        const char* caso;
        const char* cnpj;
        bool forma;
        bool digitos;
    } casos[] = {
        {"numeric, valid", "11222333000181", true, true},
        {"numeric, remainder 0 or 1 gives 0", "00000000000000", true, true},
        {"alphanumeric, valid", "12ABC34501DE35", true, true},
        {"alphanumeric root and branch, valid", "12ABC345000188", true, true},
        {"letters only before the digits, valid", "ABCDEFGHIJKL80", true, true},
        {"first check digit wrong", "12ABC34501DE25", true, false},
        {"second check digit wrong", "12ABC34501DE36", true, false},
        {"numeric, check digits wrong", "12345678000190", true, false},
        {"digits of letters valued from 10 (A = 10)", "12ABC34501DE45", true, false},
        {"digits of weights from the left", "12ABC34501DE63", true, false},
        {"lower case", "12abc34501de35", false, false},
        {"one character short", "12ABC34501DE3", false, false},
        {"one character more", "12ABC34501DE350", false, false},
        {"empty", "", false, false},
        {"a letter in the first check digit", "12ABC34501DEA5", false, false},
        {"a letter in the second check digit", "12ABC34501DE3A", false, false},
        {"punctuation", "12.ABC.345/01DE-35", false, false},
        {"blanks around", " 12ABC34501DE35", false, false},
        {"a letter outside A-Z", "12ÁBC34501DE35", false, false},
    };
    for (const auto& c : casos) {
        // Decoded as UTF-8, "Á" is one character, so that case has the full 14 and is refused for
        // its letter, not its length.
        const QString cnpj = QString::fromUtf8(c.cnpj);
        EXPECT_EQ(cnpjBemFormado(cnpj), c.forma) << c.caso;
        EXPECT_EQ(cnpjDigitosConferem(cnpj), c.digitos) << c.caso;
    }
}

// Blanks and tabs at the ends go, and a to z become capitals. Nothing is rejected here, so a
// caller still has to check the result.
TEST(Cnpj, ATypedCnpjTakesTheLayoutsCapitalsAndNothingElseChanges)
{
    const struct {
        const char* digitado;
        const char* oficial;
    } casos[] = {
        {"12abc34501de35", "12ABC34501DE35"},
        {"  12AbC34501dE35\t", "12ABC34501DE35"},
        {"11222333000181", "11222333000181"},
        {"12.abc.345/01de-35", "12.ABC.345/01DE-35"}, // punctuation stays, and the form refuses it
        {"12ábc34501de35", "12áBC34501DE35"},         // no letter outside a-z is changed into others
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cnpjDigitado(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.oficial)) << c.digitado;
    EXPECT_TRUE(cnpjDigitosConferem(cnpjDigitado("12abc34501de35")));
    EXPECT_FALSE(cnpjBemFormado(cnpjDigitado("12.abc.345/01de-35")));
}

} // namespace
