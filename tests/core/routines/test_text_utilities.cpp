// Accents, first names, capitalised words and the clinic's mobile-number check.
#include "core/routines/TextUtilities.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace faunora;

namespace {

struct Case {
    QString in;
    QString out;
};

TEST(TextUtilities, RemoveAcentosKeepsItsOwnThirtyLetters)
{
    // Grave accents are replaced on A and E only, so "Ìndio" comes back unchanged, as do the
    // letters of the sixth case.
    const Case cases[] = {
        {u"São João da Boa Vista"_qs, u"Sao Joao da Boa Vista"_qs},
        {u"Itaú"_qs, u"Itau"_qs},
        {u"Müller"_qs, u"Muller"_qs},
        {u"Ìndio"_qs, u"Ìndio"_qs},
        {u"ÀÈàèÁÉÍÓÚáéíóúÇçÂÊÔâêôÃÑÕãñõÜü"_qs, u"AEaeAEIOUaeiouCcAEOaeoANOanoUu"_qs},
        {u"ÒÙÎÛÄËÏÖòùîûäëïö"_qs, u"ÒÙÎÛÄËÏÖòùîûäëïö"_qs},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveAcentos(c.in), c.out) << c.in.toStdString();
}

TEST(TextUtilities, PrimeiroNome)
{
    // Leading blanks must not count as the end of the first word: "  JOSE " gives "JOSE", and
    // blanks alone give an empty text.
    const Case cases[] = {
        {u"MARIA DA SILVA"_qs, u"MARIA"_qs},
        {u"  JOSE "_qs, u"JOSE"_qs},
        {u"ANA"_qs, u"ANA"_qs},
        {QString(), QString()},
        {u"   "_qs, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrimeiroNome(c.in), c.out) << c.in.toStdString();
}

TEST(TextUtilities, NomeProprio)
{
    // A line break is dropped without leaving a space, so "ABC\r\nDEF" becomes the single word
    // "Abcdef"; a letter after a digit does not start a word, hence "15kg".
    const Case cases[] = {
        {u"RAÇÃO PREMIUM  15KG"_qs, u"Ração Premium 15kg"_qs},
        {u"ABC\r\nDEF"_qs, u"Abcdef"_qs},
        {u"a   b"_qs, u"A  B"_qs},         // three spaces become two in one pass
        {u"  coleira azul "_qs, u"Coleira Azul"_qs},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NomeProprio(c.in), c.out) << c.in.toStdString();
}

TEST(TextUtilities, ValidaCelularVetAcceptsMobilesAndBlanks)
{
    test::ScriptedUi ui;
    // The leading digit goes with the length: nine digits starting with 9 or eight starting with 7
    // pass, and a blank number counts as not filled in.
    for (const QString& number : {u"912345678"_qs, u"71234567"_qs, QString(), u"   "_qs})
        EXPECT_TRUE(ValidaCelularVet(number)) << number.toStdString();
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST(TextUtilities, ValidaCelularVetRefusesOthersWithTheMessage)
{
    // "91234567" starts with 9 but has only eight digits, and "9123456789" has one too many.
    for (const QString& number : {u"81234567"_qs, u"9123456789"_qs, u"91234567"_qs}) {
        // A new recorder for each number keeps the count of one box below from including the
        // earlier numbers' messages.
        test::ScriptedUi ui;
        EXPECT_FALSE(ValidaCelularVet(number)) << number.toStdString();
        // Stops the test here when no box was shown, since the lines below read element 0.
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_EQ(ui.msgBoxes()[0].title, u"Cadastro Cliente"_qs);
        // The mask lets other button flags be combined with the critical icon.
        EXPECT_EQ(ui.msgBoxes()[0].buttons & vbCritical, vbCritical);
        EXPECT_EQ(ui.msgBoxes()[0].prompt,
                  u"O Campo 'Celular' deve receber um numero de celular válido\r"
                  "Verifique o cadastro do cliente na tela principal e edite-o"_qs);
    }
}

} // namespace
