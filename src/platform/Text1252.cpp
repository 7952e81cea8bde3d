/*
 * Converts between QString and Windows-1252 bytes, and writes and reads line-based text files in
 * that encoding. Writers turn the list into one block of bytes and leave the disk work to the
 * FileWrite functions. Readers pass the bytes, whole or in pieces, to a LineSplitter, which cuts
 * and decodes lines until the input ends or a bound is passed. One byte is one character, so sizes
 * can be checked before anything is decoded.
 */
#include "platform/Text1252.h"

#include "platform/FailureCauses.h"
#include "platform/FileWrite.h"
#include "platform/VbFormat.h"

#include <QFile>

#include <limits>

namespace faunora {

namespace {

// Bytes 0x80..0x9F of the code page; the rest of it is Latin-1. Unassigned bytes keep their C1 code.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // U+20AC is found at 0 and becomes byte 0x80; U+0081 is found at 1, so an unassigned byte
    // survives a round trip.
    for (int i = 0; i < 32; ++i)
        if (high[i] == c)
            return char(0x80 + i);
    return '?';
}

// The file is read this many bytes at a time.
constexpr qint64 kReadPiece = 64 * 1024;

// Splits the bytes given piece by piece into lines, each counted with its characters before it is
// decoded; past either bound it keeps nothing more and says so.
class LineSplitter {
public:
    LineSplitter(qsizetype maxLines, qint64 maxCharacters) : m_maxLines(maxLines), m_maxCharacters(maxCharacters) {}

    void feed(QByteArrayView bytes)
    {
        for (qsizetype start = 0; !m_over && start < bytes.size();) {
            const qsizetype end = bytes.indexOf('\n', start);
            if (end < 0) {
                // The start of a line waits here for the next piece. A CR at its end is not
                // counted yet, as the LF that makes it a line end may open that piece.
                m_pending += bytes.sliced(start);
                // A line without its end yet already past the characters left is refused unfinished.
                m_over = m_characters + m_pending.size() - (m_pending.endsWith('\r') ? 1 : 0) > m_maxCharacters;
                return;
            }
            m_pending += bytes.sliced(start, end - start);
            line();
            start = end + 1;
        }
    }
    // The last line, when it has no end; false when a bound was passed.
    bool finish()
    {
        if (!m_over && !m_pending.isEmpty())
            line();
        return !m_over;
    }
    bool over() const { return m_over; }
    // Moves the lines out, so it is to be called once, after finish().
    QStringList take() { return std::move(m_lines); }

private:
    void line()
    {
        if (m_pending.endsWith('\r'))
            m_pending.chop(1);
        m_characters += m_pending.size();
        // The line is counted before it is stored: with room for 2 lines the third one sets
        // m_over, while exactly m_maxCharacters characters still pass.
        m_over = m_lines.size() >= m_maxLines || m_characters > m_maxCharacters;
        if (!m_over)
            m_lines += fromWindows1252(m_pending);
        m_pending.clear();
    }

    const qsizetype m_maxLines;
    const qint64 m_maxCharacters;
    QStringList m_lines;
    QByteArray m_pending;
    qint64 m_characters = 0;
    bool m_over = false;
};

QString textListTooLarge(const QString& path, const TextListBounds& bounds)
{
    return QStringLiteral("O arquivo %1 é grande demais: passa de %2 linhas ou de %3 caracteres.")
        .arg(path, FormatNumberBR(double(bounds.lines), 0), FormatNumberBR(double(bounds.characters), 0));
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    // A line that itself holds a line feed would be read back as two.
    for (const QString& line : lines)
        bytes += toWindows1252(line) + "\r\n";
    return bytes;
}

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes += encodeOne(text[i].unicode());
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one "?" for a character outside the basic plane
    }
    return bytes;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss both the range test
        // and the table.
        const auto u = static_cast<unsigned char>(b);
        text += QChar(u >= 0x80 && u < 0xA0 ? high[u - 0x80] : char16_t(u));
    }
    return text;
}

bool writeTextFile(const QString& path, const QStringList& lines, QString* error)
{
    return writeWholeFile(path, encodeLines(lines), error);
}

bool writeNewTextFile(const QString& path, const QStringList& lines, QString* error, bool* taken)
{
    return writeNewFile(path, encodeLines(lines), error, taken);
}

bool appendTextLine(const QString& path, const QString& line, QString* error)
{
    return appendToFile(path, encodeLines({line}), error);
}

bool withinTextListBounds(const QStringList& lines, const TextListBounds& bounds)
{
    // Counts UTF-16 units: a surrogate pair is 2 here and one "?" in the file, so the sum is never
    // less than the characters the reader counts.
    qint64 characters = 0;
    for (const QString& line : lines)
        characters += line.size();
    return lines.size() <= bounds.lines && characters <= bounds.characters;
}

QStringList readTextFileLines(const QString& path, bool* ok, QString* tooLarge, const TextListBounds& bounds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) { // read in pieces of its own
        if (ok)
            *ok = false;
        return {};
    }
    return readTextLines(file, path, ok, tooLarge, bounds);
}

QStringList readTextLines(QIODevice& device, const QString& path, bool* ok, QString* tooLarge,
                          const TextListBounds& bounds)
{
    LineSplitter lines(bounds.lines, bounds.characters);
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    qint64 read = 0;
    while (!lines.over() && (read = device.read(piece.data(), piece.size())) > 0)
        lines.feed(QByteArrayView(piece.constData(), read));
    // A read error is negative and leaves finish() uncalled. Otherwise finish() must run before
    // over() is asked below: with a bound of 2 lines, a third line without an end is found only
    // there.
    const bool whole = read >= 0 && lines.finish();
    if (ok)
        *ok = whole;
    if (tooLarge)
        *tooLarge = lines.over() ? textListTooLarge(path, bounds) : QString();
    return whole ? lines.take() : QStringList();
}

QStringList textLines1252(const QByteArray& bytes)
{
    // No line or character count can exceed these limits, so finish() cannot fail.
    LineSplitter lines(std::numeric_limits<qsizetype>::max(), std::numeric_limits<qint64>::max());
    lines.feed(bytes);
    lines.finish();
    return lines.take();
}

} // namespace faunora
