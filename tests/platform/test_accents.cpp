/*
 * Runs one table of texts through removeAccents and removePortugueseAccents and compares each
 * result with its own expected column; where the columns differ, only the first function folds
 * that letter.
 */
#include "platform/Accents.h"

#include <gtest/gtest.h>

using namespace faunora;

namespace {
struct AccentCase {
    const char16_t* text;
    const char16_t* full;       // removeAccents
    const char16_t* portuguese; // removePortugueseAccents
};
} // namespace

TEST(Accents, TablesOfCases)
{
    // "Ìndio" becomes "Indio" in the full column but stays whole in the Portuguese one, while Ñ
    // and ü fold in both.
    const AccentCase cases[] = {
        {u"São João da Boa Vista", u"Sao Joao da Boa Vista", u"Sao Joao da Boa Vista"},
        {u"Itaú", u"Itau", u"Itau"},
        {u"Müller", u"Muller", u"Muller"},
        {u"Ìndio", u"Indio", u"Ìndio"},
        {u"AÇÃO ação", u"ACAO acao", u"ACAO acao"},
        {u"Ñandú", u"Nandu", u"Nandu"},
        {u"Öland Ære ß", u"Oland Ære ß", u"Öland Ære ß"},
        {u"ÀÈàèÁÉÍÓÚáéíóúÇçÂÊÔâêôÃÑÕãñõÜü", u"AEaeAEIOUaeiouCcAEOaeoANOanoUu",
         u"AEaeAEIOUaeiouCcAEOaeoANOanoUu"},
        {u"ÌÒÙÎÛÄËÏÖìòùîûäëïöÿ", u"IOUIUAEIOiouiuaeioy", u"ÌÒÙÎÛÄËÏÖìòùîûäëïöÿ"},
        {u"R$ 12,50 - nº 5 €", u"R$ 12,50 - nº 5 €", u"R$ 12,50 - nº 5 €"},
        {u"", u"", u""},
    };
    for (const AccentCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(removeAccents(text), QString::fromUtf16(c.full)) << text.toStdString();
        EXPECT_EQ(removePortugueseAccents(text), QString::fromUtf16(c.portuguese)) << text.toStdString();
        // The length in UTF-16 units must hold, so Æ and ß stay rather than becoming two letters.
        EXPECT_EQ(removeAccents(text).size(), text.size());
    }
}
