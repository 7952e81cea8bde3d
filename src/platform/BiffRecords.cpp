/*
 * Walks a BIFF stream record by record and reads numbers and texts out of the records. BiffRecords
 * keeps the position in the stream; a BiffReader keeps its own position in one record and, at its
 * end, pulls the next CONTINUE record from the BiffRecords it was given, so reading can move both.
 * Both hold views, so the stream's bytes must outlive them.
 */
#include "platform/BiffRecords.h"

#include "platform/Text1252.h"

#include <QtEndian>

#include <cstring>

namespace faunora {

namespace {

constexpr quint8 kWideCharacters = 0x01;
constexpr quint8 kReadingAids = 0x04;
constexpr quint8 kFormattingRuns = 0x08;
constexpr qint64 kRunBytes = 4;

} // namespace

BiffRecords::BiffRecords(QByteArrayView stream, qint64 at, qint64 maxData, std::function<void()> met)
    : m_stream(stream), m_at(at), m_maxData(maxData), m_met(std::move(met))
{
    if (at < 0 || at > stream.size())
        throw BiffDamage();
}

BiffRecord BiffRecords::next()
{
    if (m_stream.size() - m_at < 4)
        throw BiffDamage();
    const quint16 type = qFromLittleEndian<quint16>(m_stream.data() + m_at);
    const quint16 length = qFromLittleEndian<quint16>(m_stream.data() + m_at + 2);
    if (m_stream.size() - m_at - 4 < length || length > m_maxData)
        throw BiffDamage();
    // Called once the length has passed its checks and before the position moves: if it throws,
    // the same record is still the next one.
    if (m_met)
        m_met();
    const BiffRecord record{type, m_stream.sliced(m_at + 4, length)};
    m_at += 4 + length;
    return record;
}

std::optional<BiffRecord> BiffRecords::nextContinue()
{
    // Fewer than 4 bytes left count as no CONTINUE record here, not as damage; next() would throw
    // on them.
    if (m_stream.size() - m_at < 4 || qFromLittleEndian<quint16>(m_stream.data() + m_at) != kBiffContinue)
        return std::nullopt;
    return next();
}

BiffReader::BiffReader(const BiffRecord& record, BiffRecords* continues) : m_data(record.data), m_continues(continues) {}

// Also runs from atEnd(), which can therefore move the reader on into a CONTINUE record.
bool BiffReader::carryOn()
{
    // An empty CONTINUE record carries nothing on: the next one is looked at.
    while (m_at == m_data.size() && m_continues) {
        const std::optional<BiffRecord> more = m_continues->nextContinue();
        if (!more)
            return false;
        m_data = more->data;
        m_at = 0;
    }
    return m_at < m_data.size();
}

// `bytes` bytes, all within the current record (the caller splits what may cross records).
const char* BiffReader::take(qint64 bytes)
{
    if (left() < bytes)
        throw BiffDamage();
    const char* at = m_data.data() + m_at;
    m_at += bytes;
    return at;
}

quint8 BiffReader::u8()
{
    if (!carryOn())
        throw BiffDamage();
    return quint8(*take(1));
}

quint16 BiffReader::u16()
{
    // Read in its own statement because C++ does not fix which side of | is evaluated first. The
    // bytes 34 12 give 0x1234.
    const quint16 low = u8();
    return quint16(low | u8() << 8);
}

quint32 BiffReader::u32()
{
    const quint32 low = u16();
    return low | quint32(u16()) << 16;
}

double BiffReader::f64()
{
    const quint64 low = u32();
    const quint64 bits = low | quint64(u32()) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BiffReader::skip(qint64 bytes)
{
    if (bytes < 0)
        throw BiffDamage();
    while (bytes > 0) {
        if (!carryOn())
            throw BiffDamage();
        const qint64 step = qMin(bytes, left());
        take(step);
        bytes -= step;
    }
}

void BiffReader::appendCharacters(qint64 count, bool wide, QString* text)
{
    while (count > 0) {
        // With 10 characters of 8 bits to read and 6 bytes left, 6 are taken; a CONTINUE record
        // that starts with 1 then gives the other 4 from its next 8 bytes.
        if (left() == 0) {
            if (!carryOn())
                throw BiffDamage();
            wide = quint8(*take(1)) & kWideCharacters;
        }
        const int width = wide ? 2 : 1;
        const qint64 step = qMin(count, left() / width);
        if (step == 0)
            throw BiffDamage(); // half a character before the record ends
        const char* c = take(step * width);
        if (wide) {
            const qsizetype at = text->size();
            text->resize(at + step);
            for (qint64 i = 0; i < step; ++i)
                (*text)[at + i] = QChar(qFromLittleEndian<quint16>(c + 2 * i));
        } else {
            text->append(QLatin1StringView(c, step)); // 8-bit characters are the low bytes of UTF-16
        }
        count -= step;
    }
}

QString BiffReader::unicodeText(int countBytes)
{
    const qint64 count = countBytes == 1 ? u8() : u16();
    const quint8 flags = u8();
    // The sizes of the runs and aids stand before the characters and their data after them, so
    // both are read now and skipped at the end: 2 runs are 8 bytes.
    const qint64 runs = flags & kFormattingRuns ? u16() : 0;
    const qint64 aids = flags & kReadingAids ? u32() : 0;
    QString text;
    appendCharacters(count, flags & kWideCharacters, &text);
    skip(runs * kRunBytes);
    skip(aids);
    return text;
}

QString BiffReader::byteText(int countBytes, BiffBytes form)
{
    qint64 count = countBytes == 1 ? u8() : u16();
    QByteArray bytes;
    while (count > 0) {
        // Unlike in appendCharacters, no width byte opens a CONTINUE record here: its first byte
        // is already text.
        if (!carryOn())
            throw BiffDamage();
        const qint64 step = qMin(count, left());
        bytes.append(take(step), step);
        count -= step;
    }
    return form == BiffBytes::Windows1252 ? fromWindows1252(bytes) : QString::fromLatin1(bytes);
}

} // namespace faunora
