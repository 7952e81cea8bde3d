/*
 * Checks the Like pattern matcher with a table of subjects and patterns, each matched once under
 * the default compare and once under LikeCompare::Text. A second test runs a pattern of many stars
 * over a long text, where a matcher that retries each star at each position would hardly finish.
 */
#include "platform/Like.h"

#include <gtest/gtest.h>

using namespace faunora;

namespace {
// The two flags are the results expected from each compare. They differ only where letter case
// alone decides: "B" against "[abc]" fails by default and matches as text.
struct LikeCase {
    const char16_t* subject;
    const char16_t* pattern;
    bool binary; // case matters
    bool ignoringCase;
};
} // namespace

TEST(Like, TableOfCases)
{
    // A # takes exactly one digit, so "L15_TOSA" fails "L#_TOSA" but matches "L##_TOSA". In
    // "abcabcabd" against "*abd" the star has to give up the early "ab" at 0 and 3 and settle at
    // 6.
    const LikeCase cases[] = {
        // printer names
        {u"\\\\SERVIDOR\\L03_GONDOLAS", u"*L03_GONDOLAS*", true, true},
        {u"L03_GONDOLAS", u"*L03_GONDOLAS*", true, true},
        {u"l03_gondolas (copia 1)", u"*L03_GONDOLAS*", false, true},
        {u"L13_GONDOLAS", u"*L03_GONDOLAS*", false, false},
        {u"L5_TOSA", u"L#_TOSA", true, true},
        {u"L15_TOSA", u"L#_TOSA", false, false},
        {u"L15_TOSA", u"L##_TOSA", true, true},
        {u"L5_CUPOM", u"L?_CUPOM", true, true},
        {u"L_CUPOM", u"L?_CUPOM", false, false},
        // runs of any characters
        {u"", u"*", true, true},
        {u"", u"", true, true},
        {u"a", u"", false, false},
        {u"", u"?", false, false},
        {u"FAU NORA RACAO", u"FAU NORA*", true, true},
        {u"fau nora racao", u"FAU NORA*", false, true},
        {u"abcabcabd", u"*abd", true, true},
        {u"abcabcabd", u"a*c*d", true, true},
        {u"abcabcabe", u"a*c*d", false, false},
        {u"aXbXc", u"*X*X*", true, true},
        {u"abc", u"***", true, true},
        // lists and ranges
        {u"b", u"[abc]", true, true},
        {u"d", u"[abc]", false, false},
        {u"B", u"[abc]", false, true},
        {u"m", u"[a-z]", true, true},
        {u"M", u"[a-z]", false, true},
        {u"5", u"[!a-z]", true, true},
        {u"q", u"[!a-z]", false, false},
        {u"-", u"[-a]", true, true},
        {u"-", u"[a-]", true, true},
        {u"x7", u"[a-cx-z]#", true, true},
        {u"", u"[]", true, true},
        {u"a", u"a[]", true, true},
        // special characters taken literally
        {u"[", u"[[]", true, true},
        {u"a*b", u"a[*]b", true, true},
        {u"aXb", u"a[*]b", false, false},
        {u"?", u"[?]", true, true},
        {u"#1", u"[#]#", true, true},
        {u"]", u"]", true, true},
        {u"!", u"!", true, true},
        // malformed pattern
        {u"[abc", u"[abc", false, false},
        // accented letters under text compare
        {u"ração", u"RAÇÃO", false, true},
    };
    for (const LikeCase& c : cases) {
        const QString text = QString::fromUtf16(c.subject);
        const QString pattern = QString::fromUtf16(c.pattern);
        // Rows carry no name, so the message prints both texts to tell which one failed; EXPECT
        // lets the remaining rows run.
        EXPECT_EQ(Like(text, pattern), c.binary) << text.toStdString() << " Like " << pattern.toStdString();
        EXPECT_EQ(Like(text, pattern, LikeCompare::Text), c.ignoringCase)
            << text.toStdString() << " Like (text) " << pattern.toStdString();
    }
}

TEST(Like, LongTextsWithManyStarsStayFast)
{
    const QString text(20000, u'a');
    // Without a "b" in the text, failure is certain only after the last star has been tried to the
    // end. No time is measured, so slowness shows only in how long the test runs.
    EXPECT_FALSE(Like(text, "*a*a*a*a*a*a*b"));
    EXPECT_TRUE(Like(text + "b", "*a*a*a*a*a*a*b"));
}
