// The guard that every XML from a file or a peer passes before a document is built: texts at and past
// the limit, a document type refused before its entities are read, a text refused fast however it is
// nested, and a text the pass cannot read to its end refused, not waved through.
#include "platform/XmlDepth.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora;

namespace {

// `depth` elements named `name`, one inside the other, around a text; `closed` false leaves them open.
QByteArray nested(int depth, bool closed = true, const QByteArray& name = "e")
{
    QByteArray xml = ("<" + name + ">").repeated(depth) + "texto";
    if (closed)
        xml += ("</" + name + ">").repeated(depth);
    return xml;
}

TEST(XmlGuard, ReadsTheWholeTextAndRefusesWhatItCannotRead)
{
    const QByteArray siblings = "<r>" + QByteArray("<a><b/></a>").repeated(50000) + "</r>";
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>";
    const QByteArray prefixed = nested(10, true, "p:a");
    const struct {
        const char* what;
        QByteArray xml;
        XmlGuard::Verdict off, on; // namespace processing off, on
    } cases[] = {
        {"a shallow document", "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe Id=\"NFe1\"/></NFe></nfeProc>",
         XmlGuard::Sound, XmlGuard::Sound},
        {"exactly at the limit", nested(kXmlDepthLimit), XmlGuard::Sound, XmlGuard::Sound},
        {"one level past it", nested(kXmlDepthLimit + 1), XmlGuard::TooDeep, XmlGuard::TooDeep},
        {"past it and never closed", nested(kXmlDepthLimit + 1, false), XmlGuard::TooDeep, XmlGuard::TooDeep},
        {"many siblings are no depth", siblings, XmlGuard::Sound, XmlGuard::Sound},
        {"a document type", entity, XmlGuard::DocumentType, XmlGuard::DocumentType},
        {"a prefix declared nowhere", prefixed, XmlGuard::Sound, XmlGuard::NotWellFormed},
        {"a prefix declared nowhere, past the limit", nested(kXmlDepthLimit + 1, true, "p:a"), XmlGuard::TooDeep,
         XmlGuard::NotWellFormed},
        {"a bad character before the depth", "<r>\x01" + nested(kXmlDepthLimit + 1) + "</r>", XmlGuard::NotWellFormed,
         XmlGuard::NotWellFormed},
        {"a stray end tag before the depth", "<r></x>" + nested(kXmlDepthLimit + 1) + "</r>", XmlGuard::NotWellFormed,
         XmlGuard::NotWellFormed},
        {"never closed", "<nfeProc><NFe>", XmlGuard::NotWellFormed, XmlGuard::NotWellFormed},
        {"no XML at all", "isto não é XML", XmlGuard::NotWellFormed, XmlGuard::NotWellFormed},
        {"empty", QByteArray(), XmlGuard::NotWellFormed, XmlGuard::NotWellFormed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guardXml(c.xml, XmlNamespaces::Off).verdict, c.off) << c.what;
        EXPECT_EQ(guardXml(c.xml, XmlNamespaces::On).verdict, c.on) << c.what;
    }
    EXPECT_TRUE(guardXml(nested(10), XmlNamespaces::Off, 10).sound());
    EXPECT_EQ(guardXml(nested(11), XmlNamespaces::Off, 10).verdict, XmlGuard::TooDeep);

    // A text it cannot read is named as the reader names it, with the place it stopped.
    const XmlGuard stray = guardXml("<r>\n  </x></r>", XmlNamespaces::Off);
    EXPECT_FALSE(stray.error.isEmpty());
    EXPECT_EQ(stray.line, 2);
}

// An invoice of 1.4 MB nested 200,000 deep kept a document parser busy for hours, and so did one
// whose elements carry a prefix declared nowhere, which a pass with namespaces on stopped at.
TEST(XmlGuard, ADeepTextIsRefusedFastHoweverItsElementsAreNamed)
{
    for (const char* name : {"e", "p:a"}) {
        const QByteArray deep = nested(200000, true, name);
        ASSERT_GT(deep.size(), 1400000);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(guardXml(deep, XmlNamespaces::Off).verdict, XmlGuard::TooDeep) << name;
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

} // namespace
