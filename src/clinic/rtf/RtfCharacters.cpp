#include "clinic/rtf/RtfCharacters.h"

#include "platform/Text1252.h"

#include <QHash>
#include <QStringDecoder>

#include <array>
#include <bitset>
#include <optional>

namespace faunora {

namespace {

struct RtfSymbolWord {
    const char* word;
    char16_t character;
};
// The words and control symbols of RTF that stand for a character (\tab and \line the reader takes
// with the table's cells).
constexpr RtfSymbolWord kRtfSymbolWords[] = {
    {"bullet", 0x2022},  {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
    {"qmspace", 0x2005}, {"lquote", 0x2018},    {"rquote", 0x2019},    {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
    {"zwj", 0x200D},     {"zwnj", 0x200C},      {"zwbj", 0x200B},      {"zwnbo", 0x2060},   {"ltrmark", 0x200E},
    {"rtlmark", 0x200F}, {"~", 0x00A0},         {"_", 0x2011},         {"-", 0x00AD},
};

// The code page each \fcharset stands for; 0 (ANSI), 1 (the default) and any other are the document's.
constexpr std::pair<qint64, int> kCharsetCodePages[] = {
    {2, kRtfSymbolCodePage}, {77, 10000},  {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
    {161, 1253},             {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874},              {238, 1250}, {254, 437},  {255, 437},
};

constexpr int kJohab = 1361;

int codePageOfCharset(qint64 charset)
{
    for (const auto& [set, codePage] : kCharsetCodePages)
        if (set == charset)
            return codePage;
    return kRtfAnsiCodePage;
}

bool isKnownCodePage(qint64 codePage)
{
    if (codePage == kRtfAnsiCodePage)
        return true;
    for (const auto& entry : kCharsetCodePages)
        if (entry.second == codePage && codePage != kRtfSymbolCodePage)
            return true;
    return false;
}

// The Symbol font's bytes from 0x20 to 0x7F and from 0xA0 to 0xFF; 0 where the font has no character
// (kept as the byte's private-use character, as any symbol font's).
constexpr char16_t kSymbolFontLow[96] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
    0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
};
constexpr char16_t kSymbolFontHigh[96] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283,
    0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211,
    0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// A symbol font's byte: the private-use character of its glyph (blanks and control bytes stay).
char16_t symbolGlyph(int byte) { return char16_t(byte <= 0x20 ? byte : 0xF000 + byte); }

char16_t symbolFontCharacter(int byte)
{
    const char16_t c = byte >= 0x20 && byte < 0x80 ? kSymbolFontLow[byte - 0x20] : byte >= 0xA0 ? kSymbolFontHigh[byte - 0xA0] : 0;
    return c ? c : symbolGlyph(byte);
}

// What the system's converter (ICU) calls a code page.
QByteArray decoderName(int codePage)
{
    if (codePage == 10000)
        return "macintosh";
    if (codePage == 437)
        return "IBM437";
    // Johab's symbols and ideographs are those of the Korean standard, as Unified Hangul Code has them.
    return "windows-" + QByteArray::number(codePage == kJohab ? 949 : codePage);
}

// The lead bytes of the double-byte code pages.
std::bitset<256> leadBytes(int codePage)
{
    std::bitset<256> lead;
    const auto range = [&lead](int from, int to) {
        for (int b = from; b <= to; ++b)
            lead.set(size_t(b));
    };
    if (codePage == 932) {
        range(0x81, 0x9F);
        range(0xE0, 0xFC);
    } else if (codePage == 936 || codePage == 949 || codePage == 950) {
        range(0x81, 0xFE);
    } else if (codePage == kJohab) {
        range(0x84, 0xD3);
        range(0xD8, 0xDE);
        range(0xE0, 0xF9);
    }
    return lead;
}

// Bytes decoded whole by the converter, which is reset after each so that nothing carries over; the
// converter's substitute (SUB) for a byte it cannot map is U+FFFD, as for the other code pages.
QString decodeWhole(QStringDecoder& decoder, QByteArrayView bytes)
{
    QString text = decoder.decode(bytes);
    decoder.resetState();
    if (text.isEmpty())
        return QString(QChar::ReplacementCharacter);
    if (!bytes.contains('\x1a'))
        text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    return text;
}

// Johab's syllables: a bit, then five bits each for the initial consonant, the vowel and the final
// consonant, each a code of its own (1 or 2 the filler). A letter alone is the compatibility jamo.
constexpr char16_t kJamoInitials[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                                        0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr char16_t kJamoFinals[28] = {0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A,
                                      0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145,
                                      0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

QChar johabSyllable(int code)
{
    constexpr int kFiller = -1, kNone = -2;
    const int i = (code >> 10) & 31, v = (code >> 5) & 31, f = code & 31;
    const int initial = i == 1 ? kFiller : i >= 2 && i <= 20 ? i - 2 : kNone;
    const int vowel = v == 2 ? kFiller
                      : v >= 3 && v <= 7 ? v - 3
                      : v >= 10 && v <= 15 ? v - 5
                      : v >= 18 && v <= 23 ? v - 7
                      : v >= 26 && v <= 29 ? v - 9
                                           : kNone;
    const int final = f == 1 ? 0 : f >= 2 && f <= 17 ? f - 1 : f >= 19 && f <= 29 ? f - 2 : kNone;
    if (initial == kNone || vowel == kNone || final == kNone)
        return QChar::ReplacementCharacter;
    if (initial >= 0 && vowel >= 0)
        return QChar(char16_t(0xAC00 + (initial * 21 + vowel) * 28 + final));
    if (initial >= 0 && final == 0)
        return QChar(kJamoInitials[initial]);
    if (vowel >= 0 && initial == kFiller && final == 0)
        return QChar(char16_t(0x314F + vowel));
    if (initial == kFiller && vowel == kFiller)
        return QChar(final > 0 ? kJamoFinals[final] : char16_t(0x3164));
    return QChar::ReplacementCharacter;
}

} // namespace

struct RtfEightBitText::Page {
    std::array<char16_t, 256> single{};
    std::bitset<256> lead;
    std::optional<QStringDecoder> decoder; // a double-byte code page's pairs
    bool johab = false;

    QString pair(char lead, char trail)
    {
        const char bytes[2] = {lead, trail};
        if (!johab)
            return decodeWhole(*decoder, QByteArrayView(bytes, 2));
        const int high = uchar(lead), low = uchar(trail);
        if (high <= 0xD3)
            return QString(johabSyllable(high << 8 | low));
        // Symbols and ideographs: two rows of the Korean standard to a lead byte.
        const int column = low >= 0x31 && low <= 0x7E ? low - 0x31 : low >= 0x91 && low <= 0xFE ? low - 0x91 + 78 : -1;
        if (high == 0xD8 || column < 0)
            return QString(QChar::ReplacementCharacter);
        const int row = (high < 0xE0 ? 0xA1 + (high - 0xD9) * 2 : 0xCA + (high - 0xE0) * 2) + column / 94;
        const char standard[2] = {char(row), char(0xA1 + column % 94)};
        return decodeWhole(*decoder, QByteArrayView(standard, 2));
    }
};

QChar rtfSymbolCharacter(QByteArrayView word)
{
    // Every control word of a document is looked up here: once each, not against every entry.
    static const QHash<QByteArrayView, char16_t> kByWord = [] {
        QHash<QByteArrayView, char16_t> byWord;
        for (const RtfSymbolWord& s : kRtfSymbolWords)
            byWord.insert(QByteArrayView(s.word), s.character);
        return byWord;
    }();
    const auto found = kByWord.constFind(word);
    return found == kByWord.constEnd() ? QChar() : QChar(*found);
}

QByteArray rtfSymbolWord(QChar character)
{
    for (const RtfSymbolWord& s : kRtfSymbolWords)
        if (character == QChar(s.character)) {
            const QByteArray word(s.word);
            return '\\' + word + (word.size() > 1 ? " " : "");
        }
    return QByteArray();
}

int rtfFontCodePage(qint64 charset, qint64 cpg, const QString& name)
{
    const int codePage = isKnownCodePage(cpg) ? int(cpg) : codePageOfCharset(charset);
    if (codePage == kRtfSymbolCodePage && name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return kRtfSymbolFontCodePage;
    return codePage;
}

int rtfFontNameCodePage(qint64 charset, qint64 cpg)
{
    const int codePage = rtfFontCodePage(charset, cpg, QString());
    return codePage == kRtfSymbolCodePage ? kRtfAnsiCodePage : codePage;
}

RtfEightBitText::RtfEightBitText() = default;
RtfEightBitText::~RtfEightBitText() = default;

RtfEightBitText::Page& RtfEightBitText::page(int codePage)
{
    if (m_lastPage && m_lastCodePage == codePage)
        return *m_lastPage;
    std::unique_ptr<Page>& page = m_pages[codePage];
    m_lastCodePage = codePage;
    m_lastPage = page.get();
    if (page)
        return *page;
    page = std::make_unique<Page>();
    m_lastPage = page.get();
    const bool own = codePage == kRtfAnsiCodePage || codePage == kRtfSymbolCodePage || codePage == kRtfSymbolFontCodePage;
    std::optional<QStringDecoder> single;
    if (!own)
        single.emplace(decoderName(codePage), QStringDecoder::Flag::Stateless);
    if (!single || !single->isValid()) {
        // The document's own code page and the symbol fonts' are tables of ours; a code page the
        // system's converters do not know (a Qt without ICU) reads as the document's own.
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            page->single[size_t(b)] = codePage == kRtfSymbolCodePage       ? symbolGlyph(b)
                                      : codePage == kRtfSymbolFontCodePage ? symbolFontCharacter(b)
                                                                           : fromWindows1252(QByteArrayView(&byte, 1)).at(0).unicode();
        }
        return *page;
    }
    page->lead = leadBytes(codePage);
    page->johab = codePage == kJohab;
    // The bytes below 0x80 are ASCII in every code page read this way.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString text = b < 0x80 ? QString(QChar(b)) : page->johab ? QString(QChar::ReplacementCharacter)
                                                                          : decodeWhole(*single, QByteArrayView(&byte, 1));
        page->single[size_t(b)] = text.size() == 1 ? text.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
    }
    if (page->lead.any())
        page->decoder.emplace(decoderName(codePage), QStringDecoder::Flag::Stateless);
    return *page;
}

void RtfEightBitText::add(char byte, int codePage, QString& out)
{
    Page& current = page(codePage);
    if (m_waiting) {
        m_waiting = false;
        if (m_leadPage == &current) {
            out += current.pair(m_lead, byte);
            return;
        }
        out += QChar::ReplacementCharacter;
    }
    if (current.lead.test(uchar(byte))) {
        m_waiting = true;
        m_lead = byte;
        m_leadPage = &current;
        return;
    }
    out += QChar(current.single[uchar(byte)]);
}

void RtfEightBitText::end(QString& out)
{
    if (m_waiting)
        out += QChar::ReplacementCharacter;
    m_waiting = false;
}

} // namespace faunora
