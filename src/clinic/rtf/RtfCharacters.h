#pragma once
// How RTF text stands for characters besides \uN: the symbol words that name one (\endash, \bullet,
// \ldblquote, \emspace, \~ ...), and the code page of each font's 8-bit text (\'hh and raw bytes),
// chosen by the font's \fcharset or \cpg: the Windows code pages, the Asian double-byte ones (a lead
// byte and the byte after it are one character), Johab, and the symbol fonts. A code page this program
// does not know reads as the document's own, Windows-1252.
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <map>
#include <memory>

namespace faunora {

// The character a symbol word (\emdash) or control symbol (\~, \_, \-) stands for; a null QChar for
// any other word.
QChar rtfSymbolCharacter(QByteArrayView word);
// The symbol word or control symbol written for a character Windows-1252 has no byte for (an em
// space as "\emspace "); empty for any other character.
QByteArray rtfSymbolWord(QChar character);

// The documents' own code page, the one \fcharset0 and \fcharset1 stand for.
constexpr int kRtfAnsiCodePage = 1252;
// A symbol font's bytes: the characters U+F020 to U+F0FF that stand for its own glyphs.
constexpr int kRtfSymbolCodePage = 42;
// The Symbol font's bytes: Greek letters and mathematical signs, as Unicode has them.
constexpr int kRtfSymbolFontCodePage = -42;

// The code page of a font's 8-bit text: its \cpgN when that is one this program reads, or else that
// of its \fcharsetN; the Symbol font's own for the font named so.
int rtfFontCodePage(qint64 charset, qint64 cpg, const QString& name);
// The code page a font's name is written in (a symbol font names itself in plain letters).
int rtfFontNameCodePage(qint64 charset, qint64 cpg);

// Decodes 8-bit text a byte at a time: a byte of a single-byte code page is a character; a lead byte
// of a double-byte one waits for the byte after it, and the two are one character.
class RtfEightBitText {
public:
    RtfEightBitText();
    ~RtfEightBitText();
    RtfEightBitText(const RtfEightBitText&) = delete;
    RtfEightBitText& operator=(const RtfEightBitText&) = delete;

    // Appends what `byte` of `codePage` gives to `out`: nothing for a lead byte, which waits.
    void add(char byte, int codePage, QString& out);
    // A lead byte still waiting (followed by something other than a byte of text) is U+FFFD.
    void end(QString& out);
    bool waiting() const { return m_waiting; }

    struct Page;

private:
    Page& page(int codePage);

    std::map<int, std::unique_ptr<Page>> m_pages;
    Page* m_lastPage = nullptr; // the page of the last byte, looked up once for a run of its bytes
    int m_lastCodePage = 0;
    const Page* m_leadPage = nullptr;
    char m_lead = 0;
    bool m_waiting = false;
};

} // namespace faunora
