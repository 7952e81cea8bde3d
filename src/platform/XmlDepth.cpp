#include "platform/XmlDepth.h"

#include "platform/VbFormat.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace faunora {

bool XmlBudget::element(qint64 attributes)
{
    const bool elements = within(++m_elements, m_limits.elements, XmlBound::Elements);
    return within(m_attributes += attributes, m_limits.attributes, XmlBound::Attributes) && elements;
}

namespace {

// The markup's shape read from the bytes before the parser gets them: which belong to a tag, a quoted
// value, a comment, a CDATA section or a processing instruction. So an element's attributes and a
// token's length are known before the parser holds the token, and a document type is refused before
// the parser reads its declarations. Only ASCII units matter (the markup's own characters), which a
// text keeps as they are in UTF-8, the single-byte encodings and UTF-16; other encodings are refused.
class MarkupScan {
public:
    // From the first bytes of the text (at least four, or all of a shorter text): the width of its
    // units; false for a text in UTF-32, which the scan does not read.
    bool detect(const QByteArray& head)
    {
        const auto starts = [&](const char* bytes, int n) { return head.startsWith(QByteArray(bytes, n)); };
        if (starts("\xFF\xFE\0\0", 4) || starts("\0\0\xFE\xFF", 4) || starts("<\0\0\0", 4) || starts("\0\0\0<", 4))
            return false;
        if (starts("\xFE\xFF", 2) || starts("\0<", 2))
            m_unit = 2, m_bigEndian = true;
        else if (starts("\xFF\xFE", 2) || starts("<\0", 2))
            m_unit = 2, m_bigEndian = false;
        return true;
    }
    int unitBytes() const { return m_unit; }

    // How many of the bytes may go to the parser: all, or those before the first refused unit.
    qsizetype scan(const char* bytes, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            if (m_unit == 2 && m_half < 0) {
                m_half = uchar(bytes[i]);
                continue;
            }
            const char16_t c = m_unit == 1 ? uchar(bytes[i])
                                           : char16_t(m_bigEndian ? m_half << 8 | uchar(bytes[i]) : uchar(bytes[i]) << 8 | m_half);
            m_half = -1;
            if (!unit(c))
                return qMax<qsizetype>(0, i + 1 - m_unit);
        }
        return size;
    }
    XmlGuard::Verdict refusal() const { return m_refusal; }
    XmlBound bound() const { return m_bound; }

private:
    enum State { Text, Open, Bang, CommentOpen, CDataOpen, Comment, CData, Pi, Tag, Quoted };

    // A character's first unit: a cut there never splits a character.
    bool startsCharacter(char16_t c) const { return m_unit == 1 ? (c & 0xC0) != 0x80 : (c & 0xFC00) != 0xDC00; }

    bool unit(char16_t c)
    {
        if (m_state == Text && c == u'<') {
            startToken();
            return true;
        }
        if (++m_tokenUnits * m_unit > kXmlTokenBytes && startsCharacter(c))
            return refuse(XmlGuard::TooLarge, XmlBound::TokenBytes);
        switch (m_state) {
        case Text:
            break;
        case Open:
            m_state = c == u'!' ? Bang : c == u'?' ? Pi : Tag;
            m_match = 0;
            break;
        case Bang:
            if (c == u'D')
                return refuse(XmlGuard::DocumentType);
            m_state = c == u'-' ? CommentOpen : c == u'[' ? CDataOpen : Tag; // anything else the parser refuses
            m_match = 1;
            break;
        case CommentOpen:
            m_state = c == u'-' ? Comment : Tag;
            m_match = 0;
            break;
        case CDataOpen: {
            static const char16_t opening[] = u"[CDATA[";
            if (c != opening[m_match])
                m_state = Tag;
            else if (++m_match == 7)
                m_state = CData, m_match = 0;
            break;
        }
        case Comment:
        case CData:
            // Ends at "-->" or "]]>": two or more of the closing character, then '>'.
            if (c == (m_state == Comment ? u'-' : u']'))
                ++m_match;
            else if (c == u'>' && m_match >= 2)
                endToken();
            else
                m_match = 0;
            break;
        case Pi:
            if (c == u'>' && m_match == 1)
                endToken();
            else
                m_match = c == u'?';
            break;
        case Tag:
            if (c == u'"' || c == u'\'')
                m_quote = c, m_state = Quoted;
            else if (c == u'>')
                endToken();
            else if (c == u'=' && ++m_attributes > kXmlAttributesPerElement)
                return refuse(XmlGuard::TooLarge, XmlBound::AttributesPerElement);
            break;
        case Quoted:
            if (c == m_quote)
                m_state = Tag;
            break;
        }
        return true;
    }
    void startToken()
    {
        m_state = Open;
        m_tokenUnits = 1;
        m_attributes = 0;
    }
    void endToken()
    {
        m_state = Text;
        m_tokenUnits = 0;
    }
    bool refuse(XmlGuard::Verdict verdict, XmlBound bound = XmlBound::None)
    {
        m_refusal = verdict;
        m_bound = bound;
        return false;
    }

    int m_unit = 1;
    bool m_bigEndian = false;
    int m_half = -1; // the first byte of a two-byte unit split between reads
    State m_state = Text;
    qint64 m_tokenUnits = 0;
    int m_attributes = 0, m_match = 0;
    char16_t m_quote = 0;
    XmlGuard::Verdict m_refusal = XmlGuard::Sound;
    XmlBound m_bound = XmlBound::None;
};

// The text as the parser reads it: each byte charged to the budget and scanned before it is given;
// at the first refusal the parser gets no more, so it stops at the end of what it was given.
class GuardedDevice : public QIODevice {
public:
    GuardedDevice(XmlPieces source, XmlBudget& budget) : m_source(std::move(source)), m_budget(budget)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Sound while every byte was given; else why the parser got no more, and the bound it passed.
    XmlGuard::Verdict refusal() const { return m_refusal; }
    XmlBound bound() const { return m_bound; }
    int unitBytes() const { return m_scan.unitBytes(); }

protected:
    // Fills the read whole while there are bytes: the parser takes a short read for the end of the
    // text when the bytes it got hold no whole character.
    qint64 readData(char* data, qint64 max) override
    {
        qint64 given = 0;
        while (given < max && m_refusal == XmlGuard::Sound && (m_at < m_piece.size() || pull())) {
            const qsizetype wanted = qsizetype(qMin<qint64>(max - given, m_piece.size() - m_at));
            const qsizetype allowed = m_scan.scan(m_piece.constData() + m_at, wanted);
            if (allowed < wanted) {
                m_refusal = m_scan.refusal();
                m_bound = m_scan.bound();
            }
            if (!m_budget.bytes(allowed)) {
                m_refusal = XmlGuard::TooLarge;
                m_bound = m_budget.passed();
                break;
            }
            std::memcpy(data + given, m_piece.constData() + m_at, size_t(allowed));
            m_at += allowed;
            given += allowed;
        }
        return given;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The next piece with bytes in it (the first holding at least the bytes that tell the encoding);
    // false at the end of the text or when refused.
    bool pull()
    {
        m_piece.clear();
        m_at = 0;
        do {
            QByteArray more;
            if (!m_source(&more)) {
                m_refusal = XmlGuard::Unreadable;
                return false;
            }
            if (more.isEmpty())
                break;
            m_piece += more;
        } while (!m_detected && m_piece.size() < 4);
        if (!m_detected && !m_piece.isEmpty()) {
            m_detected = true;
            if (!m_scan.detect(m_piece)) {
                m_refusal = XmlGuard::NotWellFormed;
                return false;
            }
        }
        return !m_piece.isEmpty();
    }

    XmlPieces m_source;
    XmlBudget& m_budget;
    MarkupScan m_scan;
    QByteArray m_piece;
    qsizetype m_at = 0;
    bool m_detected = false;
    XmlGuard::Verdict m_refusal = XmlGuard::Sound;
    XmlBound m_bound = XmlBound::None;
};

XmlPieces wholeText(const QByteArray& xml)
{
    return [xml, given = false](QByteArray* piece) mutable {
        *piece = given ? QByteArray() : xml;
        given = true;
        return true;
    };
}

// Whether the declared encoding keeps the markup's characters in the units the scan reads.
bool scannedEncoding(QStringView declared, int unitBytes)
{
    static const QRegularExpression bytes(QStringLiteral("^(utf-?8|(us-)?ascii|iso[-_]?8859-[0-9]+|latin-?1|(windows|cp)-?125[0-9])$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression units(QStringLiteral("^utf-?16(le|be)?$"), QRegularExpression::CaseInsensitiveOption);
    return declared.isEmpty() || (unitBytes == 1 ? bytes : units).match(declared).hasMatch();
}

} // namespace

struct GuardedXmlReader::Private {
    Private(XmlPieces source, XmlNamespaces namespaces, XmlBudget& budget, int limit)
        : budget(budget), device(std::move(source), budget), limit(limit)
    {
        reader.setDevice(&device); // before the rules: setting a device starts the reader anew
        reader.setNamespaceProcessing(namespaces == XmlNamespaces::On);
    }

    bool stop(XmlGuard::Verdict verdict, XmlBound bound = XmlBound::None, const QString& error = {})
    {
        done = true;
        guard.verdict = verdict;
        guard.bound = bound;
        if (verdict == XmlGuard::NotWellFormed) {
            guard.error = error.isEmpty() ? reader.errorString() : error;
            guard.line = reader.lineNumber();
            guard.column = reader.columnNumber();
        }
        return false;
    }
    // The device gave no more: what the parser read is not the whole text, even when it holds a
    // whole document (a zip member found damaged only at its end).
    bool refused()
    {
        return stop(device.refusal(), device.bound(),
                    device.refusal() == XmlGuard::NotWellFormed
                        ? QStringLiteral("The text is in an encoding that is not read (UTF-32).")
                        : QString());
    }
    // The parser stopped: at the end of what the device gave after a refusal, or at its own error.
    bool failed()
    {
        if (device.refusal() != XmlGuard::Sound && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return refused();
        return stop(XmlGuard::NotWellFormed);
    }

    // The element just opened, its depth and the namespaces it declares counted; false past a bound.
    bool open()
    {
        if (qsizetype(declaredAt.size()) >= limit)
            return stop(XmlGuard::TooDeep, XmlBound::Depth);
        const qsizetype declared = reader.namespaceDeclarations().size();
        declaredAt.push_back(declared);
        inScope += declared;
        if (inScope > kXmlNamespacesInScope)
            return stop(XmlGuard::TooLarge, XmlBound::NamespacesInScope);
        return budget.element(reader.attributes().size() + declared) || pastBudget();
    }
    // The file's budget refused what was just read: stopped, naming the limit it passed.
    bool pastBudget() { return stop(XmlGuard::TooLarge, budget.passed()); }
    void close()
    {
        if (!declaredAt.empty()) {
            inScope -= declaredAt.back();
            declaredAt.pop_back();
        }
    }

    XmlBudget& budget;
    GuardedDevice device;
    QXmlStreamReader reader;
    int limit;
    // The namespaces each open element declared (none without namespace processing), outermost first:
    // as many as the depth.
    std::vector<qsizetype> declaredAt;
    qsizetype inScope = 0;
    bool done = false;
    XmlGuard guard;
};

GuardedXmlReader::GuardedXmlReader(XmlPieces source, XmlNamespaces namespaces, XmlBudget& budget, int depthLimit)
    : d(std::make_unique<Private>(std::move(source), namespaces, budget, depthLimit))
{
}

GuardedXmlReader::GuardedXmlReader(const QByteArray& xml, XmlNamespaces namespaces, XmlBudget& budget, int depthLimit)
    : GuardedXmlReader(wholeText(xml), namespaces, budget, depthLimit)
{
}

GuardedXmlReader::~GuardedXmlReader() = default;

const QXmlStreamReader& GuardedXmlReader::token() const { return d->reader; }

const XmlGuard& GuardedXmlReader::verdict() const { return d->guard; }

bool GuardedXmlReader::next()
{
    if (d->done)
        return false;
    QXmlStreamReader& r = d->reader;
    switch (r.readNext()) {
    case QXmlStreamReader::StartDocument:
        if (!scannedEncoding(r.documentEncoding(), d->device.unitBytes()))
            return d->stop(XmlGuard::NotWellFormed, XmlBound::None,
                           QStringLiteral("The encoding %1 is not read.").arg(r.documentEncoding().toString()));
        return true;
    case QXmlStreamReader::StartElement:
        return d->open();
    case QXmlStreamReader::EndElement:
        d->close();
        return true;
    case QXmlStreamReader::Characters:
        // A CDATA section is a node of its own in a document, however short: charged as an element too.
        if (r.isCDATA() && !d->budget.element(0))
            return d->pastBudget();
        return d->budget.characters(r.text().size()) || d->pastBudget();
    case QXmlStreamReader::DTD:
        return d->stop(XmlGuard::DocumentType);
    case QXmlStreamReader::EndDocument:
        return d->device.refusal() == XmlGuard::Sound ? d->stop(XmlGuard::Sound) : d->refused();
    case QXmlStreamReader::Invalid:
        return d->failed();
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
        // A document built from the text keeps each as a node: charged as an element.
        return d->budget.element(0) || d->pastBudget();
    default:
        return true; // entity references, which the guard refuses with the document type
    }
}

XmlGuard guardXml(const QByteArray& xml, XmlNamespaces namespaces, XmlBudget& budget, int limit)
{
    GuardedXmlReader reader(xml, namespaces, budget, limit);
    while (reader.next()) {
    }
    return reader.verdict();
}

XmlGuard guardXml(const QByteArray& xml, XmlNamespaces namespaces, int limit)
{
    XmlBudget unbounded;
    return guardXml(xml, namespaces, unbounded, limit);
}

QString xmlBoundPassed(XmlBound bound, const XmlLimits& limits, int depthLimit)
{
    const auto more = [](qint64 limit, const char* what) {
        return QStringLiteral("mais de %1 %2").arg(FormatNumberBR(double(limit), 0), QString::fromUtf8(what));
    };
    switch (bound) {
    case XmlBound::None:
        break;
    case XmlBound::Depth:
        return QStringLiteral("elementos aninhados em mais de %1 níveis").arg(depthLimit);
    case XmlBound::Bytes:
        return more(limits.bytes, "bytes de XML");
    case XmlBound::Elements:
        return more(limits.elements, "elementos");
    case XmlBound::Attributes:
        return more(limits.attributes, "atributos");
    case XmlBound::Characters:
        return more(limits.characters, "caracteres de texto");
    case XmlBound::AttributesPerElement:
        return QStringLiteral("um elemento de mais de %1 atributos").arg(kXmlAttributesPerElement);
    case XmlBound::NamespacesInScope:
        return more(kXmlNamespacesInScope, "declarações de espaço de nomes de uma vez");
    case XmlBound::TokenBytes:
        return QStringLiteral("um texto ou uma marcação de mais de %1 bytes").arg(FormatNumberBR(double(kXmlTokenBytes), 0));
    }
    return {};
}

} // namespace faunora
