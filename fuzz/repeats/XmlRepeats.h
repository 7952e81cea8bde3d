#pragma once
// Shapes every XML reader's generator repeats besides its own elements: namespace declarations in
// scope, which a namespace-aware parser looks each prefix up through, element after element.
#include <QByteArray>
#include <QList>
#include <QString>

namespace faunora::repeats {

// `levels` elements, one inside the other, each declaring `prefixes` prefixes; the first declared is
// q0000, which a look-up therefore finds only after passing every other one.
struct NamespaceNesting {
    QByteArray head, tail;
};

inline NamespaceNesting namespacesInScope(int levels, int prefixes)
{
    NamespaceNesting nesting;
    for (int level = 0; level < levels; ++level) {
        nesting.head += "<x";
        for (int p = 0; p < prefixes; ++p)
            nesting.head += " xmlns:q" + QByteArray::number(level * prefixes + p).rightJustified(4, '0') + "=\"urn:q\"";
        nesting.head += ">";
        nesting.tail += "</x>";
    }
    return nesting;
}

// An element whose attribute's prefix is the one declared first, with `value`.
inline QByteArray prefixedElement(const QByteArray& value = "") { return "<z q0000:a=\"" + value + "\"/>"; }

// One generated text and what it repeats, for messages.
struct XmlRepeat {
    QString what;
    QByteArray xml;
    bool repeated = false; // the unit many times, not once with a long text
};

// A shape to fill: `unit` repeated between `head` and `tail`, its '@' standing for a text.
struct XmlShape {
    const char* what;
    QByteArray head, unit, tail;
};

// Each shape twice within `bytes`: its unit (with an empty text) repeated as many times as they hold,
// and once with a text that fills them.
inline QList<XmlRepeat> filledShapes(const QList<XmlShape>& shapes, qint64 bytes)
{
    QList<XmlRepeat> texts;
    for (const XmlShape& s : shapes) {
        const qint64 room = bytes - s.head.size() - s.tail.size();
        const QByteArray empty = QByteArray(s.unit).replace("@", "");
        texts.append({QString::fromUtf8(s.what) + QStringLiteral(", repeated"),
                      s.head + empty.repeated(qsizetype(room / qMax<qsizetype>(1, empty.size()))) + s.tail, true});
        const QByteArray text(qsizetype(qMax<qint64>(0, room - empty.size())), 'x');
        texts.append({QString::fromUtf8(s.what) + QStringLiteral(", long"), s.head + QByteArray(s.unit).replace("@", text) + s.tail});
    }
    return texts;
}

// The shapes every XML reader meets whatever it reads, inside `head` ... `tail` where the reader looks:
// plain elements, attributes, comments, processing instructions, CDATA sections, and an element whose
// prefix is looked up through namespace declarations in scope, past their bound (63 levels of 63) and
// just within it (8 levels of 8, under a `head` that declares none).
inline QList<XmlShape> commonShapes(const QByteArray& head, const QByteArray& tail)
{
    QByteArray attributes = "<a";
    for (int i = 0; i < 63; ++i)
        attributes += " b" + QByteArray::number(i) + "=\"" + (i == 0 ? "@" : "") + "\"";
    attributes += "/>";
    const NamespaceNesting hostile = namespacesInScope(63, 63), within = namespacesInScope(8, 8);
    return {
        {"empty element", head, "<a>@</a>", tail},
        {"element of many attributes", head, attributes, tail},
        {"comment", head, "<!--@-->", tail},
        {"processing instruction", head, "<?p @?>", tail},
        {"CDATA section", head, "<![CDATA[@]]>", tail},
        {"prefixed element under 63 levels of 63 namespaces", head + hostile.head, prefixedElement("@"), hostile.tail + tail},
        {"prefixed element under 64 namespaces", head + within.head, prefixedElement("@"), within.tail + tail},
    };
}

} // namespace faunora::repeats
