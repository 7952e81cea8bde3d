#pragma once
// The guard every XML text from a file or a peer passes before a document is built: one stream pass,
// with the reading rules of the reader it guards, that must reach the end of the text. A document
// parser takes time and stack that grow with the nesting, and entities declared in a document type
// multiply a small text, so a text nested past the limit, or carrying a document type, is refused
// first. A text the pass cannot read to its end is refused too (a guard that stopped early would let
// the reader meet what it never saw).
#include <QByteArray>
#include <QString>

namespace faunora {

// Far deeper than any invoice, workbook part or service answer the system reads.
constexpr int kXmlDepthLimit = 64;

// Whether the guarded reader resolves prefixes against their declarations (QXmlStreamReader's
// default) or takes names as they stand (QDomDocument::setContent without namespace processing).
enum class XmlNamespaces { Off, On };

struct XmlGuard {
    enum Verdict { Sound, TooDeep, NotWellFormed, DocumentType };
    Verdict verdict = Sound;
    // For NotWellFormed: the reader's own words and where it stopped.
    QString error;
    qint64 line = 0, column = 0;

    bool sound() const { return verdict == Sound; }
};

// Reads the whole text once: nested no deeper than `limit` elements, no document type declaration,
// well-formed to its end under `namespaces`. An empty text is not well-formed.
XmlGuard guardXml(const QByteArray& xml, XmlNamespaces namespaces, int limit = kXmlDepthLimit);

} // namespace faunora
