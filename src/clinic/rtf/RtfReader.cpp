#include "clinic/rtf/RtfReader.h"

#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfCharacters.h"
#include "clinic/rtf/RtfFields.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPackage.h"
#include "clinic/rtf/RtfPicture.h"
#include "platform/Text1252.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace faunora {

namespace {

constexpr int kMaxWordLength = 32;
constexpr double kDefaultPointSize = 12;

// One token of RTF: a group mark, a control word or symbol, or a byte of text.
struct Token {
    enum Kind { Open, Close, Word, Symbol, Hex, Byte, End } kind = End;
    QByteArray word;
    bool hasParam = false;
    qint64 param = 0;
    char byte = 0;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Text bytes: all but the group marks and the backslash.
bool isText(char c) { return c != '{' && c != '}' && c != '\\'; }

// Whether any of eight bytes is `c` (each byte of `word` compared at once).
bool holds(quint64 word, char c)
{
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const quint64 x = word ^ (ones * uchar(c));
    return ((x - ones) & ~x & highs) != 0;
}
// Whether eight bytes are all text: a picture's hex digits are passed over eight at a time.
bool allText(const char* at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return !holds(word, '{') && !holds(word, '}') && !holds(word, '\\');
}

// A bounds-checked cursor over the bytes. The document's own scanner charges the budget for every
// control word, symbol and group mark it reads; a look ahead or a second pass over a group does not.
class Scanner {
public:
    explicit Scanner(const QByteArray& data, qsizetype from = 0, qsizetype to = -1, RtfBudget* budget = nullptr)
        : m_data(data), m_pos(from), m_end(to < 0 ? data.size() : to), m_budget(budget)
    {
    }
    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_end; }

    // The text bytes from here to the next mark or backslash, passed over (a picture's hex digits are
    // read as one run, not byte by byte); each is what next() would give as a byte of text.
    QByteArrayView text()
    {
        const qsizetype from = m_pos;
        const char* bytes = m_data.constData();
        while (m_end - m_pos >= 8 && allText(bytes + m_pos))
            m_pos += 8;
        while (m_pos < m_end && isText(bytes[m_pos]))
            ++m_pos;
        return QByteArrayView(m_data).sliced(from, m_pos - from);
    }

    Token next()
    {
        Token t;
        if (atEnd())
            return t;
        const char c = m_data[m_pos++];
        if (c == '{') {
            t.kind = Token::Open;
        } else if (c == '}') {
            t.kind = Token::Close;
        } else if (c == '\\') {
            readControl(t);
        } else {
            t.kind = Token::Byte;
            t.byte = c;
        }
        if (m_budget && t.kind != Token::Byte)
            m_budget->chargeControl();
        return t;
    }

    // The raw bytes that follow a \binN word.
    QByteArray binary(qint64 count)
    {
        if (count < 0 || count > m_end - m_pos)
            throw RtfError("dados binários além do fim do documento");
        const QByteArray out = m_data.mid(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return out;
    }

    // From just after a "{", the position just after its matching "}".
    qsizetype groupEnd()
    {
        int depth = 1;
        while (!atEnd()) {
            text();
            const Token t = next();
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close && --depth == 0)
                return m_pos;
            else if (t.kind == Token::Word && t.word == "bin")
                binary(t.param);
        }
        throw RtfError("grupo sem fechamento");
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void readControl(Token& t)
    {
        if (atEnd())
            throw RtfError("barra invertida no fim do documento");
        const char c = m_data[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            if (c == '\'') {
                if (m_end - m_pos < 2 || hexValue(m_data[m_pos]) < 0 || hexValue(m_data[m_pos + 1]) < 0)
                    throw RtfError("caractere hexadecimal incompleto");
                t.kind = Token::Hex;
                t.byte = char(hexValue(m_data[m_pos]) * 16 + hexValue(m_data[m_pos + 1]));
                m_pos += 2;
                return;
            }
            t.kind = Token::Symbol;
            t.byte = c;
            return;
        }
        t.kind = Token::Word;
        const qsizetype start = m_pos;
        while (!atEnd() && isLetter(m_data[m_pos]) && m_pos - start <= kMaxWordLength)
            ++m_pos;
        t.word = m_data.mid(start, m_pos - start);
        bool negative = false;
        if (!atEnd() && m_data[m_pos] == '-' && m_pos + 1 < m_end && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (!atEnd() && isDigit(m_data[m_pos])) {
            if (++digits > 10)
                throw RtfError("parâmetro numérico grande demais");
            t.param = t.param * 10 + (m_data[m_pos++] - '0');
            t.hasParam = true;
        }
        if (negative)
            t.param = -t.param;
        if (!atEnd() && m_data[m_pos] == ' ')
            ++m_pos;
    }

    const QByteArray& m_data;
    qsizetype m_pos;
    qsizetype m_end;
    RtfBudget* m_budget;
};

// Hex digits (blanks and line breaks between them allowed) decoded as they are met, so that a
// picture's data is held as bytes only; or, for a check of the bounds, only checked. A fault is told
// when the bytes are asked for.
class HexBytes {
public:
    enum Keep { Bytes, CheckOnly };
    explicit HexBytes(qsizetype digits, Keep keep = Bytes) : m_keep(keep == Bytes)
    {
        if (m_keep)
            m_bytes.resize(digits / 2); // written in place, cut to what was read when taken
    }
    void add(QByteArrayView digits)
    {
        static const std::array<signed char, 256> values = [] {
            std::array<signed char, 256> v{};
            for (int c = 0; c < 256; ++c)
                v[c] = static_cast<signed char>(c == ' ' || c == '\r' || c == '\n' || c == '\t' ? kBlank : hexValue(char(c)));
            return v;
        }();
        char* to = m_keep ? m_bytes.data() : nullptr;
        for (const char c : digits) {
            const int value = values[uchar(c)];
            if (value == kBlank)
                continue;
            if (value < 0)
                m_invalid = true;
            else if (m_high < 0)
                m_high = value;
            else {
                if (to && m_count < m_bytes.size())
                    to[m_count] = char(m_high * 16 + value);
                ++m_count;
                m_high = -1;
            }
        }
    }
    QByteArray take()
    {
        if (m_invalid)
            throw RtfError("dados hexadecimais inválidos");
        if (m_high >= 0)
            throw RtfError("dados hexadecimais cortados");
        m_bytes.truncate(m_count);
        return std::move(m_bytes);
    }

private:
    static constexpr int kBlank = -2;
    QByteArray m_bytes;
    qsizetype m_count = 0; // bytes read
    int m_high = -1;
    bool m_invalid = false;
    bool m_keep;
};

// Whether a read checks the pictures it can show and keeps their data, or only charges their place (a
// picture never fails a read, so a check of the bounds neither checks nor keeps them).
enum class Pictures { Shown, KeptAsRead };

// The control words the text itself reads. A document may hold two million of them: each is looked up
// once, not compared with every word in turn.
enum class TextWord : quint8 {
    Other, Tab, Line, Unicode, ParagraphEnd, Pard, Align, Plain, Strike, Super, Sub, Up, Down, NoSuperSub,
    Hidden, AnsiCodePage, OtherCharacterSet, Bold, Italic, Underline, UnderlineNone, FontSize, Font,
    DefaultFont, Colour, Background, Capitals, UnicodeSkip, Binary
};

TextWord textWord(const QByteArray& word)
{
    using enum TextWord;
    static const QHash<QByteArray, TextWord> kWords{
        {"tab", Tab}, {"cell", Tab}, {"nestcell", Tab}, {"line", Line}, {"u", Unicode},
        {"par", ParagraphEnd}, {"row", ParagraphEnd}, {"nestrow", ParagraphEnd}, {"page", ParagraphEnd},
        {"sect", ParagraphEnd}, {"column", ParagraphEnd}, {"pard", Pard}, {"qc", Align}, {"ql", Align},
        {"qr", Align}, {"qj", Align}, {"plain", Plain}, {"strike", Strike}, {"striked", Strike}, {"super", Super},
        {"sub", Sub}, {"up", Up}, {"dn", Down}, {"nosupersub", NoSuperSub}, {"v", Hidden},
        {"ansicpg", AnsiCodePage}, {"mac", OtherCharacterSet}, {"pc", OtherCharacterSet}, {"pca", OtherCharacterSet},
        {"b", Bold}, {"i", Italic}, {"ul", Underline}, {"ulnone", UnderlineNone}, {"fs", FontSize}, {"f", Font},
        {"deff", DefaultFont}, {"cf", Colour}, {"highlight", Background}, {"cb", Background}, {"caps", Capitals},
        {"uc", UnicodeSkip}, {"bin", Binary},
    };
    return kWords.value(word, Other);
}

Qt::Alignment alignmentOf(const QByteArray& word)
{
    return word == "qc" ? Qt::AlignHCenter : word == "qr" ? Qt::AlignRight : word == "qj" ? Qt::AlignJustify : Qt::AlignLeft;
}

// How a read takes the pictures: shown or kept, beside the pictures of declared work the document it
// goes into holds already (a paste), and how a picture left out is told ("a imagem 3 do documento").
struct PictureReading {
    Pictures mode = Pictures::Shown;
    qint64 heldWork = 0;
    QString whose = QStringLiteral("do documento");
};

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument* document, QStringList* notices, const PictureReading& pictures)
        : m_data(data), m_scan(data, 0, -1, &m_budget), m_cursor(document), m_notices(notices),
          m_pictureMode(pictures.mode), m_whose(pictures.whose), m_pictureWork(pictures.heldWork)
    {
    }

    // A file may hold several documents one after the other (groups at the top level): each is read
    // in turn, from a new paragraph. Anything else after them is a part the reader cannot read.
    void run()
    {
        Token t = m_scan.next();
        if (t.kind != Token::Open)
            throw RtfError("o documento não começa com um grupo");
        for (bool first = true;; first = false) {
            if (!first)
                newParagraph(); // the last paragraph took its format when its group closed
            readTopGroup();
            skipBlanks();
            if (m_scan.atEnd())
                return tellPicturesLeftOut();
            if (m_scan.next().kind != Token::Open)
                throw RtfError("há dados depois do fim do documento");
        }
    }

private:
    void skipBlanks()
    {
        while (!m_scan.atEnd()) {
            Scanner peek(m_data, m_scan.pos());
            const Token t = peek.next();
            if (t.kind != Token::Byte || !(t.byte == ' ' || t.byte == '\r' || t.byte == '\n' || t.byte == '\t' || t.byte == '\0'))
                return;
            m_scan.next();
        }
    }

    void readTopGroup()
    {
        Token t;
        m_states.append(State());
        m_states.last().chars.setFontPointSize(kDefaultPointSize);
        while (!m_states.isEmpty()) {
            t = m_scan.next();
            if (t.kind != Token::Hex && t.kind != Token::Byte)
                endLeadByte();
            switch (t.kind) {
            case Token::End:
                throw RtfError("grupo sem fechamento");
            case Token::Open:
                openGroup(m_scan.pos() - 1);
                break;
            case Token::Close:
                flush();
                closeGroup();
                break;
            case Token::Word:
                word(t);
                break;
            case Token::Symbol:
                symbol(t.byte);
                break;
            case Token::Hex:
                textByte(t.byte);
                break;
            case Token::Byte:
                if (t.byte != '\r' && t.byte != '\n' && t.byte != '\0')
                    textByte(t.byte);
                break;
            }
        }
    }

    // A group's end gives back the state before it. The end of a field's instruction hands the
    // instruction to its field; a field that showed nothing is kept whole in its place.
    void closeGroup()
    {
        if (m_states.size() == 1)
            applyBlockFormat();
        const State closed = m_states.takeLast();
        if (closed.instructionStart && !m_states.isEmpty()) {
            state().field = m_instruction;
            state().link = rtfFieldLink(m_instruction);
        } else if (closed.fieldStart >= 0 && m_cursor.position() == closed.fieldAt) {
            keep(Group{closed.fieldStart, m_scan.pos()});
            fieldOver(closed.fieldAt);
        }
    }

    struct State {
        QTextCharFormat chars;
        Qt::Alignment alignment = Qt::AlignLeft;
        int unicodeSkip = 1;
        bool hidden = false; // \v: kept, not shown
        qint64 font = -1;    // \fN in force; -1 for the document's default font
        QString field;       // the instruction of the field whose result this is, and a link's address
        QString link;
        bool instruction = false;      // a field's instruction: its text is the instruction, not the document's
        bool instructionStart = false; // this group began it
        qsizetype fieldStart = -1;     // this group is a field, from there (and the box's text from fieldAt)
        int fieldAt = 0;
    };

    State& state() { return m_states.last(); }
    const State& state() const { return m_states.last(); }

    // Groups that hold no text of the document are read here whole, by their first word. A field's
    // instruction is read as text of its own; what a field shows is read as the document's text.
    void openGroup(qsizetype start)
    {
        flush();
        Scanner peek(m_data, m_scan.pos());
        Token first = peek.next();
        bool starred = false;
        if (first.kind == Token::Symbol && first.byte == '*') {
            starred = true;
            first = peek.next();
        }
        const QByteArray name = first.kind == Token::Word ? first.word : QByteArray();
        if (name == "shppict" || name == "fldinst" || (!starred && !isSkipped(name) && !isSpecial(name))) {
            enterGroup();
            if (name == "field" && !state().instruction) {
                state().fieldStart = start;
                state().fieldAt = m_cursor.position();
            } else if (name == "fldinst" && !state().instruction) {
                state().instruction = state().instructionStart = true;
                m_instruction.clear();
            }
            return;
        }
        // A group read whole is read where it stands in the document; one skipped is not copied.
        const Group group{start, m_scan.groupEnd()};
        if (state().instruction)
            return; // nothing but text is part of an instruction
        const int before = m_cursor.position();
        if (name == "fonttbl")
            readFonts(group);
        else if (name == "colortbl")
            readColours(group);
        else if (name == "pict")
            readPicture(group);
        else if (name == "object")
            readObject(group);
        else if (name == "footnote")
            keep(group); // kept whole, out of the running text
        fieldOver(before);
    }

    void enterGroup()
    {
        m_budget.chargeDepth(m_states.size() + 1);
        m_states.append(m_states.last());
        state().instructionStart = false;
        state().fieldStart = -1;
    }

    // What a field shows carries its instruction: a picture or an object read in its result as well.
    void fieldOver(int from)
    {
        if (state().field.isEmpty() || m_cursor.position() == from)
            return;
        QTextCursor shown(m_cursor);
        shown.setPosition(from, QTextCursor::KeepAnchor);
        shown.mergeCharFormat(fieldFormat());
    }
    QTextCharFormat fieldFormat() const
    {
        QTextCharFormat format;
        format.setProperty(kRtfFieldInstruction, state().field);
        if (!state().link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(state().link);
        }
        return format;
    }

    static bool isSpecial(const QByteArray& name)
    {
        return name == "fonttbl" || name == "colortbl" || name == "pict" || name == "object" || name == "footnote";
    }
    static bool isSkipped(const QByteArray& name)
    {
        static const QList<QByteArray> skipped = {"info", "stylesheet", "header", "footer", "headerl", "headerr", "headerf",
                                                  "footerl", "footerr", "footerf", "nonshppict", "listtable", "listoverridetable", "rsidtbl",
                                                  "generator", "themedata", "colorschememapping", "latentstyles",
                                                  "datastore", "xmlnstbl", "pgdsctbl", "filetbl", "revtbl"};
        return skipped.contains(name);
    }

    // A group of the document read whole: from its "{" to just after its "}".
    struct Group {
        qsizetype start, end;
    };
    QByteArrayView raw(const Group& group) const { return QByteArrayView(m_data).sliced(group.start, group.end - group.start); }

    // Every token of a group and its subgroups, in order, with the depth below the group (a subgroup's
    // marks are handed on at the depth inside them) and the data of \bin; the text between them in
    // runs to `onText`.
    template <typename OnToken, typename OnText>
    void walk(const Group& group, OnToken onToken, OnText onText)
    {
        Scanner s(m_data, group.start + 1, group.end - 1);
        int depth = 0;
        while (!s.atEnd()) {
            if (const QByteArrayView text = s.text(); !text.isEmpty()) {
                onText(text, depth);
                continue;
            }
            const Token t = s.next();
            if (t.kind == Token::Open)
                ++depth;
            const QByteArray bin = t.kind == Token::Word && t.word == "bin" ? s.binary(t.param) : QByteArray();
            onToken(t, depth, bin);
            if (t.kind == Token::Close)
                --depth;
        }
    }
    // The same, each byte of text handed on as a token of its own.
    template <typename OnToken>
    void walk(const Group& group, OnToken onToken)
    {
        walk(group, onToken, [&onToken](QByteArrayView text, int depth) {
            for (const char c : text) {
                Token t;
                t.kind = Token::Byte;
                t.byte = c;
                onToken(t, depth, QByteArray());
            }
        });
    }

    // A font's name is the text at its entry's own level: the groups inside an entry ({\*\panose ...},
    // {\*\falt ...}) describe the font and are not part of its name. Its \fcharset (or \cpg) gives
    // the code page of its 8-bit text, its name's included.
    void readFonts(const Group& group)
    {
        qint64 index = -1, charset = 0, cpg = 0;
        int entryDepth = -1, skip = 0;
        QString name;
        RtfEightBitText bytes;
        walk(group, [&](const Token& t, int depth, const QByteArray&) {
            const bool text = t.kind == Token::Byte || t.kind == Token::Hex;
            if (t.kind == Token::Word && t.word == "f") {
                index = t.param;
                entryDepth = depth;
                charset = cpg = skip = 0;
                name.clear();
            } else if (depth != entryDepth) {
                return;
            } else if (t.kind == Token::Word && (t.word == "fcharset" || t.word == "cpg")) {
                (t.word == "cpg" ? cpg : charset) = t.param;
            } else if (t.kind == Token::Word && t.word == "u") {
                bytes.end(name);
                name += unicodeCharacter(t.param);
                skip = 1;
            } else if (text && skip > 0) {
                --skip;
            } else if (text && t.byte == ';' && !bytes.waiting()) {
                m_budget.chargeTableEntry();
                name = name.trimmed();
                m_fonts.insert(index, name);
                m_fontPages.insert(index, rtfFontCodePage(charset, cpg, name));
                name.clear();
            } else if (text && t.byte != '\r' && t.byte != '\n') {
                bytes.add(t.byte, rtfFontNameCodePage(charset, cpg), name);
            }
        });
    }

    void readColours(const Group& group)
    {
        int rgb[3] = {0, 0, 0};
        bool any = false;
        walk(group, [&](const Token& t, int, const QByteArray&) {
            if (t.kind == Token::Word && (t.word == "red" || t.word == "green" || t.word == "blue")) {
                rgb[t.word == "red" ? 0 : (t.word == "green" ? 1 : 2)] = int(std::clamp<qint64>(t.param, 0, 255));
                any = true;
            } else if (t.kind == Token::Byte && t.byte == ';') {
                m_budget.chargeTableEntry();
                m_colours.append(any ? QColor(rgb[0], rgb[1], rgb[2]) : QColor());
                rgb[0] = rgb[1] = rgb[2] = 0;
                any = false;
            }
        });
    }

    // PNG, JPEG and bitmaps within the pixel rule show (decoded where they are drawn); any other
    // picture, or one the rule leaves out, is kept as it was read. A check of the bounds decodes no
    // data and keeps none.
    void readPicture(const Group& group)
    {
        ++m_pictures;
        QByteArray kind, binary;
        const bool shown = m_pictureMode == Pictures::Shown;
        HexBytes hex(group.end - group.start, shown ? HexBytes::Bytes : HexBytes::CheckOnly);
        qint64 goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
        const auto onText = [&hex](QByteArrayView text, int depth) {
            if (depth == 0)
                hex.add(text);
        };
        walk(group, [&](const Token& t, int depth, const QByteArray& bin) {
            if (depth > 0)
                return; // {\*\picprop ...} and the like
            if (t.kind == Token::Word) {
                if (t.word == "pngblip" || t.word == "jpegblip" || t.word == "dibitmap" || t.word == "wmetafile"
                    || t.word == "emfblip" || t.word == "wbitmap" || t.word == "macpict" || t.word == "pmmetafile")
                    kind = t.word;
                else if (t.word == "picwgoal")
                    goalW = t.param;
                else if (t.word == "pichgoal")
                    goalH = t.param;
                else if (t.word == "picscalex")
                    scaleX = t.param;
                else if (t.word == "picscaley")
                    scaleY = t.param;
                else if (t.word == "bin")
                    binary += bin;
            }
        }, onText);
        const QByteArray data = binary.isEmpty() ? hex.take() : binary;
        const QByteArray format = kind == "pngblip" ? "png" : kind == "jpegblip" ? "jpeg" : kind == "dibitmap" ? "dib" : "";
        m_budget.chargeRun();
        if (!shown) {
            insertKeptGroup(m_cursor, QByteArray()); // in its place, for the bounds alone
            return;
        }
        if (format.isEmpty()) {
            insertKeptGroup(m_cursor, raw(group).toByteArray()); // metafiles and the like
            return;
        }
        const PictureCheck picture = checkDocumentPicture(format, data);
        if (!picture.refusal.isEmpty()) {
            leftOut(m_pictures, picture.refusal);
            insertKeptGroup(m_cursor, raw(group).toByteArray());
            return;
        }
        const QSizeF size((goalW > 0 ? goalW / 15.0 : picture.pixels.width()) * scaleX / 100.0,
                          (goalH > 0 ? goalH / 15.0 : picture.pixels.height()) * scaleY / 100.0);
        m_pictureWork.add(m_pictures, picture.declaredWork);
        m_picturesShown.insert(m_pictures, {m_cursor.position(), raw(group)});
        insertPicture(m_cursor, uprightShown(size, picture), picture, data, QString::fromLatin1(format), raw(group));
    }

    // A photo the camera held sideways is shown upright: a size the document gives it in the
    // proportions of its data as it lies (as a writer that did not turn it laid it out) is turned.
    static QSizeF uprightShown(const QSizeF& shown, const PictureCheck& picture)
    {
        if (!picture.sideways || shown.isEmpty() || picture.pixels.width() == picture.pixels.height())
            return shown;
        const double ratio = shown.width() / shown.height();
        const double upright = double(picture.pixels.width()) / picture.pixels.height();
        return std::abs(std::log(ratio / upright)) > std::abs(std::log(ratio * upright)) ? shown.transposed() : shown;
    }

    void readObject(const Group& group)
    {
        QByteArray className;
        HexBytes hex(group.end - group.start);
        int classDepth = -1, dataDepth = -1; // the subgroups of \objclass and \objdata while open
        walk(group, [&](const Token& t, int depth, const QByteArray&) {
            if (t.kind == Token::Word && t.word == "objclass")
                classDepth = depth;
            else if (t.kind == Token::Word && t.word == "objdata")
                dataDepth = depth;
            else if (t.kind == Token::Close && depth == classDepth)
                classDepth = -1;
            else if (t.kind == Token::Close && depth == dataDepth)
                dataDepth = -1;
        }, [&](QByteArrayView text, int depth) {
            if (depth == classDepth)
                className += text;
            else if (depth == dataDepth)
                hex.add(text);
        });
        const std::optional<PackagedFile> file =
            className.trimmed() == "Package" ? readPackagedFile(hex.take()) : std::nullopt;
        if (!file) {
            keep(group);
            return;
        }
        m_budget.chargeRun();
        insertEmbeddedFile(m_cursor, file->name, file->bytes, raw(group).toByteArray());
    }

    void leftOut(int number, const QString& why) { m_leftOut.insert(number, why); }
    // Once every picture is read, those past the document's bound are left out as read; then each
    // picture left out is told by its order, up to a few, the rest by their number.
    void tellPicturesLeftOut()
    {
        for (const int number : m_pictureWork.leftOut()) {
            const auto& [position, group] = m_picturesShown.value(number);
            leavePictureOut(m_cursor.document(), position, group.toByteArray());
            leftOut(number, DocumentPictureWork::refusal());
        }
        if (!m_notices)
            return;
        for (auto it = m_leftOut.cbegin(); it != m_leftOut.cend() && m_notices->size() < kPicturesTold; ++it)
            m_notices->append(QStringLiteral("A imagem %1 %2 %3.").arg(it.key()).arg(m_whose, it.value()));
        if (m_leftOut.size() > kPicturesTold)
            m_notices->append(QStringLiteral("Outras %1 imagens %2 também não são mostradas.").arg(m_leftOut.size() - kPicturesTold).arg(m_whose));
    }

    // A group the box cannot show, kept as it was read.
    void keep(const Group& group)
    {
        m_budget.chargeRun();
        insertKeptGroup(m_cursor, raw(group).toByteArray());
    }

    void word(const Token& t)
    {
        const TextWord kind = textWord(t.word);
        // A word that stands for a character joins the run being read, as the character itself would:
        // a hidden run with a tab in it stays one run.
        if (const QString c = characterOfWord(kind, t.word); !c.isEmpty()) {
            character(c);
            m_skip = 0;
            return;
        }
        if (kind == TextWord::Unicode) {
            character(QString(unicodeCharacter(t.param)));
            m_skip = state().unicodeSkip;
            return;
        }
        flush();
        format(kind, t);
        m_skip = 0;
    }

    void format(TextWord kind, const Token& t)
    {
        QTextCharFormat& chars = state().chars;
        const bool on = !t.hasParam || t.param != 0;
        switch (kind) {
        case TextWord::ParagraphEnd: // a page, a section or a column ends its paragraph as well
            paragraphBreak();
            break;
        case TextWord::Pard:
            state().alignment = Qt::AlignLeft;
            break;
        case TextWord::Align:
            state().alignment = alignmentOf(t.word);
            break;
        case TextWord::Plain:
            chars = QTextCharFormat();
            chars.setFontPointSize(kDefaultPointSize);
            setFont(chars, m_defaultFont);
            state().font = -1;
            state().hidden = false;
            break;
        case TextWord::Strike:
            chars.setFontStrikeOut(on);
            break;
        case TextWord::Super:
        case TextWord::Sub:
        case TextWord::Up:
        case TextWord::Down:
        case TextWord::NoSuperSub:
            chars.setVerticalAlignment(verticalAlignment(kind, on));
            break;
        case TextWord::Hidden:
            state().hidden = on;
            break;
        case TextWord::AnsiCodePage:
            if (t.param != 1252)
                throw RtfError(QStringLiteral("o documento usa a página de código %1, que não é lida aqui").arg(t.param).toStdString());
            break;
        case TextWord::OtherCharacterSet:
            throw RtfError("o documento usa um conjunto de caracteres que não é lido aqui");
        case TextWord::Bold:
            chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case TextWord::Italic:
            chars.setFontItalic(on);
            break;
        case TextWord::Underline:
            chars.setFontUnderline(on);
            break;
        case TextWord::UnderlineNone:
            chars.setFontUnderline(false);
            break;
        case TextWord::FontSize:
            if (t.param > 0)
                chars.setFontPointSize(t.param / 2.0);
            break;
        case TextWord::Font:
            setFont(chars, t.param);
            state().font = t.param;
            break;
        case TextWord::DefaultFont:
            m_defaultFont = t.param;
            break;
        case TextWord::Colour:
            if (const QColor colour = tableColour(t.param); colour.isValid())
                chars.setForeground(colour);
            else
                chars.clearForeground();
            break;
        case TextWord::Background:
            if (const QColor colour = tableColour(t.param); colour.isValid())
                chars.setBackground(colour);
            else
                chars.clearBackground();
            break;
        case TextWord::Capitals:
            if (on)
                chars.setFontCapitalization(QFont::AllUppercase);
            else
                chars.clearProperty(QTextFormat::FontCapitalization);
            break;
        case TextWord::UnicodeSkip:
            state().unicodeSkip = int(std::clamp<qint64>(t.param, 0, 8));
            break;
        case TextWord::Binary:
            m_scan.binary(t.param);
            break;
        case TextWord::Other:
        case TextWord::Tab:
        case TextWord::Line:
        case TextWord::Unicode:
            break;
        }
    }

    // \up and \dn with 0 end what they began, as \nosupersub does.
    static QTextCharFormat::VerticalAlignment verticalAlignment(TextWord kind, bool on)
    {
        if (kind == TextWord::Super || (kind == TextWord::Up && on))
            return QTextCharFormat::AlignSuperScript;
        if (kind == TextWord::Sub || (kind == TextWord::Down && on))
            return QTextCharFormat::AlignSubScript;
        return QTextCharFormat::AlignNormal;
    }

    // The character a control word stands for; empty for any other word.
    static QString characterOfWord(TextWord kind, const QByteArray& w)
    {
        if (kind == TextWord::Tab) // a table's cells side by side, a tab apart
            return QStringLiteral("\t");
        if (kind == TextWord::Line)
            return QString(QChar::LineSeparator);
        if (kind != TextWord::Other)
            return QString();
        const QChar symbol = rtfSymbolCharacter(w);
        return symbol.isNull() ? QString() : QString(symbol);
    }

    static QChar unicodeCharacter(qint64 param) { return QChar(char16_t(param < 0 ? param + 65536 : param)); }

    // An entry of the colour table; an invalid colour for 0 (the automatic one) or one it lacks.
    QColor tableColour(qint64 index) const { return index > 0 ? m_colours.value(int(index)) : QColor(); }

    void setFont(QTextCharFormat& chars, qint64 index)
    {
        if (m_fonts.contains(index))
            chars.setFontFamilies({m_fonts.value(index)});
    }

    void symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QString(QLatin1Char(c)));
            break;
        case '\r':
        case '\n':
            flush();
            paragraphBreak();
            break;
        default:
            // \~, \_ and \- are characters; "\*" outside a destination and the like are not
            if (const QChar symbol = rtfSymbolCharacter(QByteArrayView(&c, 1)); !symbol.isNull())
                character(QString(symbol));
            break;
        }
    }

    // Text in the current format; the characters that stand in for a \uN just read are dropped.
    void character(const QString& text)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        addText(text);
    }

    // A byte of 8-bit text, in the code page of the font in force: a lead byte of a double-byte code
    // page waits for the byte after it, until any other token ends it.
    void textByte(char byte)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        m_decoded.clear();
        m_eightBit.add(byte, codePage(), m_decoded);
        if (!m_decoded.isEmpty())
            addText(m_decoded);
    }
    void endLeadByte()
    {
        if (!m_eightBit.waiting())
            return;
        m_decoded.clear();
        m_eightBit.end(m_decoded);
        addText(m_decoded);
    }
    int codePage() const { return m_fontPages.value(state().font < 0 ? m_defaultFont : state().font, kRtfAnsiCodePage); }

    void addText(const QString& text)
    {
        m_budget.chargeCharacters(text.size());
        if (state().instruction) {
            m_instruction += text;
            return;
        }
        if (!m_pending.isEmpty() && m_pendingHidden != state().hidden)
            flush();
        if (m_pending.isEmpty()) {
            m_pendingFormat = state().chars;
            if (!state().field.isEmpty())
                m_pendingFormat.merge(fieldFormat());
            m_pendingHidden = state().hidden;
        }
        m_pending += text;
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_budget.chargeRun();
        if (m_pendingHidden)
            insertHiddenText(m_cursor, m_pending, m_pendingFormat);
        else
            m_cursor.insertText(m_pending, m_pendingFormat);
        m_pending.clear();
    }

    // The end of a paragraph (none inside a field's instruction).
    void paragraphBreak()
    {
        if (state().instruction)
            return;
        applyBlockFormat();
        newParagraph();
    }

    void newParagraph()
    {
        m_budget.chargeParagraph();
        m_cursor.insertBlock();
    }

    // A paragraph takes its format once, when it ends (\par, a row's end, the end of the document).
    void applyBlockFormat()
    {
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(state().alignment);
        m_cursor.setBlockFormat(block);
    }

    const QByteArray& m_data;
    RtfBudget m_budget;
    Scanner m_scan;
    QTextCursor m_cursor;
    QStringList* m_notices;
    Pictures m_pictureMode;
    QString m_whose;
    DocumentPictureWork m_pictureWork;
    static constexpr int kPicturesTold = 10;
    int m_pictures = 0; // pictures met so far, in the document's order
    QMap<int, QString> m_leftOut; // why each picture left out is, by its number
    QHash<int, QPair<int, QByteArrayView>> m_picturesShown; // where each picture shown stands, and its group
    QList<State> m_states;
    QHash<qint64, QString> m_fonts;
    QHash<qint64, int> m_fontPages; // each font's code page
    RtfEightBitText m_eightBit;
    QString m_decoded;     // what the last byte gave
    QString m_instruction; // the text of the field's instruction being read
    QList<QColor> m_colours;
    qint64 m_defaultFont = 0;
    QString m_pending;
    QTextCharFormat m_pendingFormat;
    bool m_pendingHidden = false;
    int m_skip = 0;
};

// The whole read is one edit of the document: a cursor that inserts outside an edit lays its paragraph
// out again after every insertion to know where it stands, which makes a long paragraph cost the square
// of its runs. A failed read takes out what it inserted before the edit ends, so that nothing of a
// refused document is laid out.
class EditBlock {
public:
    explicit EditBlock(QTextDocument* document) : m_cursor(document) { m_cursor.beginEditBlock(); }
    ~EditBlock() { m_cursor.endEditBlock(); }
    void discard()
    {
        m_cursor.select(QTextCursor::Document);
        m_cursor.removeSelectedText();
    }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    QTextCursor m_cursor;
};

bool readInto(const QByteArray& rtf, QTextDocument* document, QString* error, QStringList* notices, const PictureReading& pictures)
{
    document->clear();
    if (notices)
        notices->clear();
    try {
        RtfBudget::chargeBytes(rtf.size());
        EditBlock edit(document);
        try {
            Reader(rtf, document, notices, pictures).run();
        } catch (const RtfError&) {
            edit.discard();
            throw;
        }
        return true;
    } catch (const RtfError& e) {
        document->clear();
        if (notices)
            notices->clear();
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace

bool readRtf(const QByteArray& rtf, QTextDocument* document, QString* error, QStringList* notices)
{
    return readInto(rtf, document, error, notices, {});
}

bool readPastedRtf(const QByteArray& rtf, QTextDocument* document, qint64 heldPictureWork, QString* error, QStringList* notices)
{
    return readInto(rtf, document, error, notices, {Pictures::Shown, heldPictureWork, QStringLiteral("do que foi colado")});
}

bool rtfWithinBounds(const QByteArray& rtf, QString* error)
{
    QTextDocument again;
    return readInto(rtf, &again, error, nullptr, {Pictures::KeptAsRead});
}

} // namespace faunora
