#pragma once
// The guard every XML text from a file or a peer passes, read as a stream: each token passes it before
// the reader that asks for tokens sees one, so a document is built, or values kept, only from what
// the guard let through. A document parser takes time and stack that grow with the nesting, entities
// declared in a document type multiply a small text, an element's attributes cost a parser time that
// grows faster than their number, and a parser holds a token whole before giving it: so a text nested
// past the limit, carrying a document type, an element of too many attributes or a token too long is
// refused first, and a budget of the whole file (bytes, elements with the comments, processing
// instructions and CDATA sections among them, attributes, characters of text) is charged as each is
// read. A parser that resolves prefixes looks each one up through every namespace declaration in
// scope, so those are bounded too, and an element costs a bounded number of look-ups. A text the guard
// cannot read to its end is refused too (a guard that stopped early would let the reader meet what it
// never saw).
#include <QByteArray>
#include <QString>

#include <functional>
#include <limits>
#include <memory>

class QXmlStreamReader;

namespace faunora {

// Far deeper than any invoice, workbook part or service answer the system reads.
constexpr int kXmlDepthLimit = 64;
// Attributes (namespace declarations included) of one element: those formats use a few dozen at most.
constexpr int kXmlAttributesPerElement = 64;
// Namespace declarations in scope at once, over every open element (read with namespaces on): each
// element's name and each prefixed attribute is looked up through all of them. A workbook part declares
// a few dozen at most, a service answer a handful.
constexpr int kXmlNamespacesInScope = 64;
// Bytes of one token (a tag, a text, a comment): a text of a workbook cell is at most 32,767
// characters, and an invoice's longest text a few thousand.
constexpr qint64 kXmlTokenBytes = 4 * 1024 * 1024;

// What a text refused as nested too deep or too large was past: each is said in its own words.
enum class XmlBound {
    None,
    Depth,                // the depth limit the text was read with (kXmlDepthLimit unless a reader sets its own)
    Bytes,                // XmlLimits::bytes
    Elements,             // XmlLimits::elements
    Attributes,           // XmlLimits::attributes
    Characters,           // XmlLimits::characters
    AttributesPerElement, // kXmlAttributesPerElement
    NamespacesInScope,    // kXmlNamespacesInScope
    TokenBytes,           // kXmlTokenBytes
};

// Whether the guarded reader resolves prefixes against their declarations (QXmlStreamReader's
// default) or takes names as they stand (QDomDocument::setContent without namespace processing).
enum class XmlNamespaces { Off, On };

// What the XML of one file may cost as a whole (every part of it, when it has several).
struct XmlLimits {
    static constexpr qint64 kNone = std::numeric_limits<qint64>::max();
    qint64 bytes = kNone;      // of the text, as read (inflated)
    qint64 elements = kNone;
    qint64 attributes = kNone; // namespace declarations included
    qint64 characters = kNone; // of text (element content), as the reader gives it
};

// What one file's XML has cost so far; one for each file, charged by every part read.
class XmlBudget {
public:
    explicit XmlBudget(const XmlLimits& limits = {}) : m_limits(limits) {}
    // Each charges and tells whether the file is still within its limits; once past one, it stays so.
    bool bytes(qint64 count) { return within(m_bytes += count, m_limits.bytes, XmlBound::Bytes); }
    bool element(qint64 attributes);
    bool characters(qint64 count) { return within(m_characters += count, m_limits.characters, XmlBound::Characters); }
    bool exceeded() const { return m_passed != XmlBound::None; }
    // The first limit passed (None while within all of them).
    XmlBound passed() const { return m_passed; }
    const XmlLimits& limits() const { return m_limits; }

private:
    bool within(qint64 used, qint64 limit, XmlBound bound)
    {
        if (m_passed == XmlBound::None && used > limit)
            m_passed = bound;
        return m_passed == XmlBound::None;
    }

    XmlLimits m_limits;
    qint64 m_bytes = 0, m_elements = 0, m_attributes = 0, m_characters = 0;
    XmlBound m_passed = XmlBound::None;
};

struct XmlGuard {
    enum Verdict {
        Sound,
        TooDeep,
        NotWellFormed, // also a text in an encoding whose bytes do not keep the markup's ASCII meaning
        DocumentType,
        TooLarge,   // past the file's budget, an element's attributes, the namespaces in scope or a token's length
        Unreadable, // its source failed (a damaged zip member)
    };
    Verdict verdict = Sound;
    // For TooDeep and TooLarge: what the text was past.
    XmlBound bound = XmlBound::None;
    // For NotWellFormed: the reader's own words and where it stopped.
    QString error;
    qint64 line = 0, column = 0;

    bool sound() const { return verdict == Sound; }
};

// The text piece by piece: false when the source is damaged; an empty piece at its end.
using XmlPieces = std::function<bool(QByteArray* piece)>;

// A QXmlStreamReader behind the guard: next() gives the tokens the guard has passed, and stops at the
// end of the text or at the first thing refused; verdict() then says which. A reader that keeps
// values from the tokens keeps them only when the verdict is Sound.
class GuardedXmlReader {
public:
    GuardedXmlReader(XmlPieces source, XmlNamespaces namespaces, XmlBudget& budget, int depthLimit = kXmlDepthLimit);
    // Over a text in memory.
    GuardedXmlReader(const QByteArray& xml, XmlNamespaces namespaces, XmlBudget& budget, int depthLimit = kXmlDepthLimit);
    ~GuardedXmlReader();
    GuardedXmlReader(const GuardedXmlReader&) = delete;
    GuardedXmlReader& operator=(const GuardedXmlReader&) = delete;

    // The next token; false at the end of the text or once refused.
    bool next();
    // The token next() gave (its name, attributes, text).
    const QXmlStreamReader& token() const;
    // Sound only once the text was read to its end within every bound.
    const XmlGuard& verdict() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Reads the whole text once, as GuardedXmlReader does: nested no deeper than `limit` elements, no
// document type declaration, no element of more than kXmlAttributesPerElement attributes, no more than
// kXmlNamespacesInScope namespace declarations in scope, no token longer than kXmlTokenBytes, well-formed to its end under `namespaces`, within `budget` when one is
// given. An empty text is not well-formed.
XmlGuard guardXml(const QByteArray& xml, XmlNamespaces namespaces, int limit = kXmlDepthLimit);
XmlGuard guardXml(const QByteArray& xml, XmlNamespaces namespaces, XmlBudget& budget, int limit = kXmlDepthLimit);

// What a text was past, in Portuguese words that follow "tem" ("mais de 50.000 elementos", "um
// elemento de mais de 64 atributos", "elementos aninhados em mais de 64 níveis"), from the limits it
// was read with; empty for XmlBound::None.
QString xmlBoundPassed(XmlBound bound, const XmlLimits& limits, int depthLimit = kXmlDepthLimit);

} // namespace faunora
