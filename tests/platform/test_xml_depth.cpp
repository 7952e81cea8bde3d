// The guard that every XML from a file or a peer passes before a document is built: texts at and past
// the limit, a document type refused before its entities are read, a text refused fast however it is
// nested, a text the pass cannot read to its end refused, not waved through; read as a stream, the
// same text in any pieces, each element's attributes and each token's length bounded before the
// parser holds them, and the budget of a file charged as it is read.
#include "platform/XmlDepth.h"

#include "fuzz/repeats/XmlRepeats.h"
#include "support/ReadBudget.h"

#include <QElapsedTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cstdio>

using namespace faunora;
using namespace faunora::test;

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
    EXPECT_EQ(guardXml(nested(11), XmlNamespaces::Off, 10).bound, XmlBound::Depth);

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

// The text in pieces of `size` bytes, as a zip member's reader gives it.
XmlPieces inPieces(const QByteArray& xml, qsizetype size)
{
    return [xml, size, at = qsizetype(0)](QByteArray* piece) mutable {
        *piece = xml.mid(at, size);
        at += piece->size();
        return true;
    };
}

XmlGuard guardPieces(const QByteArray& xml, qsizetype size, XmlBudget& budget, XmlNamespaces namespaces = XmlNamespaces::On)
{
    GuardedXmlReader reader(inPieces(xml, size), namespaces, budget);
    while (reader.next()) {
    }
    return reader.verdict();
}

// The ASCII text in UTF-16, big-endian, after its byte-order mark.
QByteArray utf16(const QByteArray& ascii)
{
    QByteArray bytes("\xFE\xFF");
    for (const char c : ascii)
        bytes += QByteArray(1, '\0') + c;
    return bytes;
}

// An element of `count` attributes, each holding `value`.
QByteArray withAttributes(int count, const QByteArray& value = "")
{
    QByteArray xml = "<r";
    for (int i = 0; i < count; ++i)
        xml += " a" + QByteArray::number(i) + "=\"" + value + "\"";
    return xml + "/>";
}

// What the parser meets costs nothing before the guard has seen it: an element of too many
// attributes (whose parsing costs time that grows faster than their number) or a token too long to
// hold is refused from its bytes, and the markup's own characters inside a value, a comment, a CDATA
// section or a processing instruction count for nothing. Read in any pieces, a text gets the verdict
// it gets whole.
TEST(XmlGuard, AttributesAndTokensAreBoundedFromTheBytesInAnyPieces)
{
    const QByteArray longText(qsizetype(kXmlTokenBytes), 'x');
    const QByteArray markupInside = "<?pi a=b=c=d?><r x=\"a=b>c=d\" y='=\"='><!-- a=b=c=d> --><![CDATA[a=b]>=c]]>"
                                    + QByteArray("=").repeated(200) + "</r>";
    const struct {
        const char* what;
        QByteArray xml;
        XmlGuard::Verdict verdict;
        XmlBound bound = XmlBound::None;
    } cases[] = {
        {"as many attributes as an element may have", withAttributes(kXmlAttributesPerElement), XmlGuard::Sound},
        {"one attribute more", withAttributes(kXmlAttributesPerElement + 1), XmlGuard::TooLarge, XmlBound::AttributesPerElement},
        {"a hundred thousand attributes", withAttributes(100000), XmlGuard::TooLarge, XmlBound::AttributesPerElement},
        {"the markup's characters inside values, comments and sections", markupInside, XmlGuard::Sound},
        {"a text as long as a token may be", "<r>" + longText + "</r>", XmlGuard::Sound},
        {"a text longer", "<r>" + longText + "x</r>", XmlGuard::TooLarge, XmlBound::TokenBytes},
        {"an attribute as long", "<r a=\"" + longText + "\"/>", XmlGuard::TooLarge, XmlBound::TokenBytes},
        {"a comment as long", "<r><!--" + longText + "--></r>", XmlGuard::TooLarge, XmlBound::TokenBytes},
        {"a document type after a comment", "<!-- x --><!DOCTYPE r><r/>", XmlGuard::DocumentType},
        {"a document type in a comment", "<!-- <!DOCTYPE r> --><r/>", XmlGuard::Sound},
        {"UTF-16 with its mark", utf16("<r a='>'/>"), XmlGuard::Sound},
        {"UTF-16 of too many attributes", utf16(withAttributes(kXmlAttributesPerElement + 1)), XmlGuard::TooLarge,
         XmlBound::AttributesPerElement},
        {"UTF-32", QByteArray("<\0\0\0r\0\0\0/\0\0\0>\0\0\0", 16), XmlGuard::NotWellFormed},
        {"an encoding whose bytes hide the markup", "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><r/>", XmlGuard::NotWellFormed},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>a\xE7</r>", XmlGuard::Sound},
        {"characters of several bytes", "<r a=\"\xC3\xA7\xE2\x82\xAC\">\xF0\x9F\x90\xB6\xC3\xA7</r>", XmlGuard::Sound},
    };
    for (const auto& c : cases)
        for (const qsizetype piece : {qsizetype(c.xml.size() < 100000 ? 1 : 4096), qsizetype(7919), c.xml.size() + 1}) {
            XmlBudget unbounded;
            const XmlGuard verdict = guardPieces(c.xml, piece, unbounded);
            EXPECT_EQ(verdict.verdict, c.verdict) << c.what << ", in pieces of " << piece;
            EXPECT_EQ(verdict.bound, c.bound) << c.what << ", in pieces of " << piece;
        }
}

// One budget for a file, charged as each part is read: every bound holds exactly, and the first
// element, attribute, character of text or byte past it refuses the part being read.
TEST(XmlGuard, AFilesBudgetIsChargedAsItsPartsAreRead)
{
    const QByteArray part = "<r a=\"1\"><s b=\"2\">abc</s></r>"; // 2 elements, 2 attributes, 3 characters
    const auto limited = [](qint64 XmlLimits::*bound, qint64 value) {
        XmlLimits limits;
        limits.*bound = value;
        return limits;
    };
    const struct {
        const char* what;
        qint64 XmlLimits::*bound;
        qint64 twoParts;
        XmlBound passed;
    } cases[] = {
        {"elements", &XmlLimits::elements, 4, XmlBound::Elements},
        {"attributes", &XmlLimits::attributes, 4, XmlBound::Attributes},
        {"characters", &XmlLimits::characters, 6, XmlBound::Characters},
        {"bytes", &XmlLimits::bytes, 2 * part.size(), XmlBound::Bytes},
    };
    for (const auto& c : cases) {
        XmlBudget enough(limited(c.bound, c.twoParts));
        EXPECT_TRUE(guardXml(part, XmlNamespaces::On, enough).sound()) << c.what;
        EXPECT_TRUE(guardXml(part, XmlNamespaces::On, enough).sound()) << c.what;
        XmlBudget short_(limited(c.bound, c.twoParts - 1));
        EXPECT_TRUE(guardXml(part, XmlNamespaces::On, short_).sound()) << c.what;
        const XmlGuard refused = guardXml(part, XmlNamespaces::On, short_);
        EXPECT_EQ(refused.verdict, XmlGuard::TooLarge) << c.what;
        EXPECT_EQ(refused.bound, c.passed) << c.what << ": the limit passed, and no other";
        EXPECT_EQ(short_.passed(), c.passed) << c.what;
    }

    // A reader stops at the token past the budget: it never sees it.
    XmlLimits twoElements;
    twoElements.elements = 2;
    XmlBudget budget(twoElements);
    GuardedXmlReader reader(QByteArray("<r><s/><t/></r>"), XmlNamespaces::On, budget);
    QStringList seen;
    while (reader.next())
        if (reader.token().isStartElement())
            seen << reader.token().name().toString();
    EXPECT_EQ(seen, (QStringList{"r", "s"}));
    EXPECT_EQ(reader.verdict().verdict, XmlGuard::TooLarge);

    // A source that fails (a damaged zip member) refuses the text, whatever was read of it.
    XmlBudget unbounded;
    GuardedXmlReader damaged([n = 0](QByteArray* piece) mutable {
        *piece = "<r><s/>";
        return n++ == 0;
    }, XmlNamespaces::On, unbounded);
    while (damaged.next()) {
    }
    EXPECT_EQ(damaged.verdict().verdict, XmlGuard::Unreadable);

    // The same when the whole document came before the failure (a member failing its checksum once
    // inflated): the text was not read to its end.
    XmlBudget whole;
    GuardedXmlReader failsAtItsEnd([n = 0](QByteArray* piece) mutable {
        *piece = n == 0 ? QByteArray("<r><s/></r>") : QByteArray();
        return n++ == 0;
    }, XmlNamespaces::On, whole);
    while (failsAtItsEnd.next()) {
    }
    EXPECT_EQ(failsAtItsEnd.verdict().verdict, XmlGuard::Unreadable);
}

// `levels` elements one inside the other, each declaring `prefixes` prefixes, around `inside`.
QByteArray declaring(int levels, int prefixes, const QByteArray& inside)
{
    const repeats::NamespaceNesting nesting = repeats::namespacesInScope(levels, prefixes);
    return nesting.head + inside + nesting.tail;
}

// A namespace-aware parser looks each prefix up, and an element's own namespace too, through every
// declaration in scope: a part of 63 elements each declaring 63 prefixes, then a million elements of
// a prefixed attribute (42 kB deflated in a workbook) took 23 s, and eight million 255 s. The
// declarations in scope are bounded, so each element costs a few look-ups; without namespace
// processing they are plain attributes, looked up by nothing.
TEST(XmlGuard, NamespacesInScopeAreBoundedSoEachElementCostsAFewLookUps)
{
    const QByteArray prefixed = repeats::prefixedElement().repeated(1000);
    const struct {
        const char* what;
        QByteArray xml;
        XmlGuard::Verdict off, on;
    } cases[] = {
        {"as many in scope as may be, in one element", declaring(1, kXmlNamespacesInScope, prefixed), XmlGuard::Sound,
         XmlGuard::Sound},
        {"as many in scope as may be, over eight levels", declaring(8, kXmlNamespacesInScope / 8, prefixed), XmlGuard::Sound,
         XmlGuard::Sound},
        {"one more, in an element inside", declaring(8, kXmlNamespacesInScope / 8, "<y xmlns:p=\"urn:p\"/>"),
         XmlGuard::Sound, XmlGuard::TooLarge},
        {"as many again once the first are out of scope",
         "<r>" + declaring(1, kXmlNamespacesInScope, "") + declaring(1, kXmlNamespacesInScope, prefixed) + "</r>",
         XmlGuard::Sound, XmlGuard::Sound},
        {"63 levels of 63", declaring(63, 63, prefixed), XmlGuard::Sound, XmlGuard::TooLarge},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guardXml(c.xml, XmlNamespaces::Off).verdict, c.off) << c.what;
        const XmlGuard on = guardXml(c.xml, XmlNamespaces::On);
        EXPECT_EQ(on.verdict, c.on) << c.what;
        EXPECT_EQ(on.bound, on.verdict == XmlGuard::TooLarge ? XmlBound::NamespacesInScope : XmlBound::None) << c.what;
    }

    const QByteArray hostile = declaring(63, 63, repeats::prefixedElement().repeated(1000000));
    XmlGuard verdict;
    const test::ReadCost cost = test::measureRead([&] { verdict = guardXml(hostile, XmlNamespaces::On); });
    EXPECT_EQ(verdict.verdict, XmlGuard::TooLarge);
    EXPECT_LT(cost.seconds, 1);
    std::printf("a million prefixed elements under 63 levels of 63 namespaces: %.2f s\n", cost.seconds);
}

// A text streamed past what it may hold is refused at its bound with the memory of one token, not of
// the text: a text of a gigabyte in one element, and one of a gigabyte of small elements.
TEST(XmlGuard, AStreamedTextIsRefusedAtItsBoundWithoutBeingHeld)
{
    const QByteArray piece(1 << 16, 'x');
    const auto endless = [&](const QByteArray& head, const QByteArray& unit) {
        return [head, unit = unit.repeated(qMax<qsizetype>(1, piece.size() / unit.size())), first = true](QByteArray* out) mutable {
            *out = first ? head : unit;
            first = false;
            return true;
        };
    };
    XmlLimits limits;
    limits.bytes = qint64(1) << 30;
    limits.elements = 100000;
    for (const auto& [what, source] : {std::pair{"one long text", endless("<r>", piece)}, std::pair{"small elements", endless("<r>", "<a/>")}}) {
        XmlBudget budget(limits);
        XmlGuard verdict;
        const test::ReadCost cost = test::measureRead([&] {
            GuardedXmlReader reader(source, XmlNamespaces::On, budget);
            while (reader.next()) {
            }
            verdict = reader.verdict();
        });
        EXPECT_EQ(verdict.verdict, XmlGuard::TooLarge) << what;
        EXPECT_LT(cost.seconds, 20) << what;
        EXPECT_LT(cost.peakGrowthMiB, 100 + kSanitizerQuarantineMiB) << what;
        std::printf("%s: %.2f s, %lld MiB\n", what, cost.seconds, static_cast<long long>(cost.peakGrowthMiB));
    }
}

} // namespace
