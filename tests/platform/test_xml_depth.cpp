// The nesting guard that every XML from a file or a peer passes before a document is built: texts at
// and past the limit, nesting that only an entity brings, a deep text refused fast, and texts that are
// no XML left to their reader.
#include "platform/XmlDepth.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

// `depth` elements, one inside the other, around a text; `closed` false leaves them all open.
QByteArray nested(int depth, bool closed = true)
{
    QByteArray xml = QByteArray("<e>").repeated(depth) + "texto";
    if (closed)
        xml += QByteArray("</e>").repeated(depth);
    return xml;
}

TEST(XmlDepth, RefusesNestingPastTheLimitAndLeavesOtherFaultsToTheReader)
{
    const QByteArray siblings = "<r>" + QByteArray("<a><b/></a>").repeated(50000) + "</r>";
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"" + nested(kXmlDepthLimit) + "\">]><r>&e;</r>";
    const struct {
        const char* what;
        QByteArray xml;
        bool within;
    } cases[] = {
        {"a shallow document", "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe Id=\"NFe1\"/></NFe></nfeProc>", true},
        {"exactly at the limit", nested(kXmlDepthLimit), true},
        {"one level past it", nested(kXmlDepthLimit + 1), false},
        {"past it and never closed", nested(kXmlDepthLimit + 1, false), false},
        {"many siblings are no depth", siblings, true},
        {"the limit reached through an entity", entity, false},
        {"not well-formed: the reader names it", "<nfeProc><NFe>", true},
        {"no XML at all", "isto não é XML", true},
        {"empty", QByteArray(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlDepthWithin(c.xml), c.within) << c.what;
    EXPECT_TRUE(xmlDepthWithin(nested(10), 10));
    EXPECT_FALSE(xmlDepthWithin(nested(11), 10));
}

// An invoice of 1.4 MB nested 200,000 deep kept a document parser busy for hours.
TEST(XmlDepth, ADeepTextIsRefusedFast)
{
    const QByteArray deep = nested(200000);
    ASSERT_GT(deep.size(), 1400000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(xmlDepthWithin(deep));
    EXPECT_LT(clock.elapsed(), 1000);
}

} // namespace
