#include "clinic/rtf/RtfWriter.h"

#include "clinic/rtf/RtfCharacters.h"
#include "clinic/rtf/RtfFields.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPackage.h"
#include "platform/Text1252.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace faunora {

QByteArray pngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

namespace {

// The hex digits of `data`, `lineDigits` to a line and `lineBreak` between lines, handed to `put` in
// pieces of a few hundred digits at most; `put` returns false to stop there (and so does this).
template <typename Put>
bool eachHexPiece(QByteArrayView data, qsizetype lineDigits, QByteArrayView lineBreak, bool upper, Put put)
{
    const char* digit = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    const qsizetype count = 2 * data.size();
    char piece[512];
    for (qsizetype i = 0; i < count;) {
        if (i > 0 && !put(lineBreak))
            return false;
        for (const qsizetype end = std::min(count, i + lineDigits); i < end;) {
            const qsizetype n = std::min<qsizetype>(end - i, qsizetype(sizeof piece));
            for (qsizetype k = 0; k < n; ++k, ++i) {
                const uchar byte = uchar(data[i / 2]);
                piece[k] = digit[i % 2 ? byte & 15 : byte >> 4];
            }
            if (!put(QByteArrayView(piece, n)))
                return false;
        }
    }
    return true;
}

} // namespace

void appendHex(QByteArray& out, QByteArrayView data, qsizetype lineDigits, QByteArrayView lineBreak, bool upper)
{
    const qsizetype count = 2 * data.size();
    const qsizetype breaks = count > 0 ? (count - 1) / lineDigits : 0;
    qsizetype at = out.size();
    out.resize(at + count + breaks * lineBreak.size());
    char* to = out.data();
    eachHexPiece(data, lineDigits, lineBreak, upper, [&](QByteArrayView piece) {
        if (!piece.isEmpty())
            std::memcpy(to + at, piece.data(), size_t(piece.size()));
        at += piece.size();
        return true;
    });
}

bool isHexOf(QByteArrayView text, QByteArrayView data, qsizetype lineDigits, QByteArrayView lineBreak, bool upper)
{
    qsizetype at = 0;
    const bool same = eachHexPiece(data, lineDigits, lineBreak, upper, [&](QByteArrayView piece) {
        if (text.size() - at < piece.size() || text.sliced(at, piece.size()) != piece)
            return false;
        at += piece.size();
        return true;
    });
    return same && at == text.size();
}

namespace {

const QString kDefaultFamily = QStringLiteral("Courier New");
constexpr qsizetype kHexLine = 128;

QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? kDefaultFamily : families.first();
}

QByteArray number(qint64 value) { return QByteArray::number(value); }

// The data in lines of hex digits, each line ended.
void appendHexLines(QByteArray& out, QByteArrayView data)
{
    appendHex(out, data, kHexLine, "\n");
    if (!data.isEmpty())
        out += '\n';
}

// What the writer makes: the document's text, or its digest (rtfDigest).
enum class Output { Text, Digest };

// A digest is taken of what is made so far once it passes this, so the text is never held whole.
constexpr qsizetype kDigestedAt = 1 << 20;

class Writer {
public:
    Writer(const QTextDocument* document, Output output) : m_document(document), m_output(output) {}

    // The font and colour tables first, from the looks of the runs in the order the text meets them;
    // then the text, written straight after them.
    QByteArray run()
    {
        m_fonts << kDefaultFamily;
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (const QTextCharFormat format = it.fragment().charFormat(); hasLooks(format))
                    characterWords(format);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + number(i) + "\\fnil\\fcharset0 " + text(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl ;";
        for (const QColor& c : std::as_const(m_colours))
            out += "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" + number(c.blue()) + ";";
        out += "}\n\\viewkind4\\uc1\n";
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
            if (block != m_document->begin())
                out += "\\par\n";
            out += "\\pard" + alignment(block.blockFormat().alignment());
            QString field; // the instruction of the field the runs written show
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                enterField(out, field, it.fragment().charFormat().property(kRtfFieldInstruction).toString());
                fragment(out, it.fragment());
            }
            enterField(out, field, QString());
            digestMade(out);
        }
        out += "}\n";
        if (m_output == Output::Text)
            return out;
        m_digest.addData(out);
        return m_digest.result();
    }

private:
    static QByteArray alignment(Qt::Alignment a)
    {
        if (a & Qt::AlignHCenter)
            return "\\qc";
        if (a & Qt::AlignRight)
            return "\\qr";
        if (a & Qt::AlignJustify)
            return "\\qj";
        return QByteArray();
    }

    int fontIndex(const QString& family)
    {
        if (!m_fonts.contains(family))
            m_fonts << family;
        return int(m_fonts.indexOf(family));
    }

    int colourIndex(const QColor& colour)
    {
        if (!m_colours.contains(colour))
            m_colours << colour;
        return int(m_colours.indexOf(colour)) + 1;
    }

    // Runs that show one field are written inside it, after its instruction.
    static void enterField(QByteArray& out, QString& field, const QString& instruction)
    {
        if (instruction == field)
            return;
        if (!field.isEmpty())
            out += "}}";
        if (!instruction.isEmpty())
            out += "{\\field{\\*\\fldinst " + text(instruction) + "}{\\fldrslt ";
        field = instruction;
    }

    // Runs of text and hidden text have looks of their own; pictures and objects do not.
    static bool hasLooks(const QTextCharFormat& format)
    {
        return !format.isImageFormat() && format.objectType() != kRtfEmbeddedFile && format.objectType() != kRtfKeptGroup;
    }

    void fragment(QByteArray& out, const QTextFragment& fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            for (int i = 0; i < fragment.length(); ++i)
                picture(out, format.toImageFormat());
        } else if (format.objectType() == kRtfEmbeddedFile || format.objectType() == kRtfKeptGroup) {
            out += object(format).repeated(fragment.length());
        } else if (format.objectType() == kRtfHiddenText) {
            out += ("{" + characterWords(format) + "\\v " + text(format.property(kRtfHiddenCharacters).toString()) + "}")
                       .repeated(fragment.length());
        } else {
            out += "{" + characterWords(format) + " " + text(fragment.text()) + "}";
        }
    }

    // The control words of a run's look: font, size, bold, italic, underline, strike, raised or
    // lowered, capitals, colour and highlight.
    QByteArray characterWords(const QTextCharFormat& format)
    {
        QByteArray out = "\\f" + number(fontIndex(familyOf(format))) + "\\fs"
            + number(qRound64((format.fontPointSize() > 0 ? format.fontPointSize() : 12) * 2));
        if (format.fontWeight() > QFont::Normal)
            out += "\\b";
        if (format.fontItalic())
            out += "\\i";
        if (format.fontUnderline())
            out += "\\ul";
        if (format.fontStrikeOut())
            out += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (format.fontCapitalization() == QFont::AllUppercase)
            out += "\\caps";
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            out += "\\cf" + number(colourIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            out += "\\highlight" + number(colourIndex(format.background().color()));
        return out;
    }

    static QByteArray text(const QString& text)
    {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}')
                out += '\\' + QByteArray(1, char(u));
            else if (u == '\t')
                out += "\\tab ";
            else if (u == QChar::LineSeparator)
                out += "\\line ";
            else if (u == 0x00A0)
                out += "\\~";
            else if (u >= 0x20 && u < 0x80)
                out += char(u);
            else if (const QByteArray ansi = toWindows1252(QString(c)); ansi.size() == 1 && fromWindows1252(ansi) == QString(c))
                out += "\\'" + ansi.toHex();
            else if (const QByteArray word = rtfSymbolWord(c); !word.isEmpty())
                out += word;
            else
                out += "\\u" + number(qint16(u)) + fallback(c);
        }
        return out;
    }

    // What a reader that takes no \uN shows for a character: its letter without accents (C for Č),
    // or a question mark.
    static char fallback(QChar c)
    {
        const QString letters = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = letters.isEmpty() ? QChar() : letters.front();
        return base.unicode() < 0x80 && base.isLetter() ? char(base.unicode()) : '?';
    }

    // For a digest, what is made so far goes into it.
    void digestMade(QByteArray& out)
    {
        if (m_output == Output::Digest && out.size() >= kDigestedAt) {
            m_digest.addData(out);
            out.resize(0);
        }
    }

    // Data the text carries as lines of hex digits; for a digest, the data's digest (`digest`, or one
    // taken now) in their place.
    void appendData(QByteArray& out, QByteArrayView data, const QByteArray& digest = {}) const
    {
        if (m_output == Output::Text)
            return appendHexLines(out, data);
        appendHexLines(out, digest.isEmpty() ? QCryptographicHash::hash(data, QCryptographicHash::Sha1) : digest);
    }

    void appendPictGroup(QByteArray& out, const QByteArray& kind, QByteArrayView data, const QSize& pixels,
                         const QSizeF& shown, const QByteArray& digest = {}) const
    {
        const QByteArray word = kind == "dib" ? QByteArray("dibitmap0") : kind + "blip";
        out += "{\\pict\\" + word + "\\picw" + number(pixels.width()) + "\\pich" + number(pixels.height()) + "\\picwgoal"
            + number(qRound64(shown.width() * 15)) + "\\pichgoal" + number(qRound64(shown.height() * 15)) + "\n";
        appendData(out, data, digest);
        out += '}';
    }

    // An untouched picture goes back as it was read; a new or resized one is written as PNG (or the
    // PNG, JPEG or bitmap data it was read with).
    void picture(QByteArray& out, const QTextImageFormat& format)
    {
        const QSizeF shown(format.width(), format.height());
        const PictureData data = m_output == Output::Text ? PictureData::Hex : PictureData::Digest;
        if (format.property(kRtfRawSize).toSizeF() == shown && appendPictureAsRead(out, format, data))
            return;
        const QByteArray blip = format.property(kRtfBlipBytes).toByteArray();
        if (!blip.isEmpty())
            return appendPictGroup(out, format.property(kRtfBlipKind).toString().toLatin1(), blip,
                                   picturePixels(m_document, format), shown, pictureDigest(format));
        if (const QImage image = pictureOf(m_document, format); !image.isNull())
            appendPictGroup(out, "png", pngOf(image), image.size(), shown);
    }

    QByteArray object(const QTextCharFormat& format) const
    {
        const QByteArray raw = format.property(kRtfRawGroup).toByteArray();
        if (!raw.isEmpty() || format.objectType() == kRtfKeptGroup)
            return raw;
        const QByteArray data = writePackagedFile({format.property(kRtfFileName).toString(),
                                                   format.property(kRtfFileBytes).toByteArray()});
        const QSizeF icon = embeddedFileIconSize();
        const QImage picture = QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32).toImage();
        QByteArray out = "{\\object\\objemb{\\*\\objclass Package}\\objw" + number(qRound64(icon.width() * 15)) + "\\objh"
            + number(qRound64(icon.height() * 15)) + "{\\*\\objdata\n";
        appendData(out, data);
        out += "}{\\result";
        appendPictGroup(out, "png", pngOf(picture), picture.size(), icon);
        out += "}}";
        return out;
    }

    const QTextDocument* m_document;
    Output m_output;
    QCryptographicHash m_digest{QCryptographicHash::Sha1};
    QStringList m_fonts;
    QList<QColor> m_colours;
};

} // namespace

QByteArray writeRtf(const QTextDocument* document) { return Writer(document, Output::Text).run(); }

QByteArray rtfDigest(const QTextDocument* document) { return Writer(document, Output::Digest).run(); }

} // namespace faunora
