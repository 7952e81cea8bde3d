#include "platform/DbfTable.h"

#include "platform/DbfMemo.h"
#include "platform/Text1252.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace faunora {

namespace {

constexpr qsizetype kHeader = 32, kDescriptor = 32;
// FoxPro's field flags: a hidden system field (the null flags), a field that may hold NULL.
constexpr quint8 kSystemField = 0x01, kNullableField = 0x02;
constexpr qint32 kMsecsPerDay = 86400000;

// A field as it lies in the record.
struct FieldPlace {
    DbfField field;
    qsizetype offset = 0; // from the record's start, its deletion mark included
    int nullBit = -1;     // its bit in the null flags; -1 when it cannot be NULL
    bool system = false;
};

bool refuseTable(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The bytes a binary kind takes (0 for the kinds written as text).
int binaryLength(char type)
{
    switch (type) {
    case 'I':
        return 4;
    case 'Y':
    case 'B':
    case 'T':
        return 8;
    default:
        return 0;
    }
}

QVariant dateTimeValue(const char* p)
{
    if (std::all_of(p, p + 8, [](char c) { return c == ' '; }))
        return {};
    const qint32 day = qFromLittleEndian<qint32>(p), msecs = qFromLittleEndian<qint32>(p + 4);
    const QDate date = QDate::fromJulianDay(day);
    if (day <= 0 || msecs < 0 || msecs >= kMsecsPerDay || !date.isValid())
        return {}; // FoxPro writes an empty date and time as zeros
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

QVariant binaryValue(char type, const char* p)
{
    switch (type) {
    case 'I':
        return int(qFromLittleEndian<qint32>(p));
    case 'Y': // currency: a whole number of ten-thousandths
        return double(qFromLittleEndian<qint64>(p)) / 10000.0;
    case 'B': {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? QVariant(value) : QVariant();
    }
    default:
        return dateTimeValue(p);
    }
}

QVariant textValue(QByteArray text)
{
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\0'))
        text.chop(1);
    const QString value = fromWindows1252(text);
    return value.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(value); // a blank text is a text, not a NULL
}

QVariant valueOf(const DbfField& f, const QByteArray& raw)
{
    if (binaryLength(f.type) > 0)
        return binaryValue(f.type, raw.constData());
    const QByteArray t = raw.trimmed();
    switch (f.type) {
    case 'N':
    case 'F': {
        if (t.isEmpty())
            return {};
        bool ok = false;
        const double v = t.toDouble(&ok);
        // A number in another form ("159,5") keeps its text, for the reader to read or name.
        return ok ? QVariant(v) : QVariant(fromWindows1252(t));
    }
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        if (t.isEmpty())
            return {};
        if (QByteArray("YyTt").contains(t[0]))
            return true;
        if (QByteArray("NnFf").contains(t[0]))
            return false;
        return {};
    default:
        return textValue(raw);
    }
}

// The field descriptors up to the header's end mark, each placed in the record. False when a field
// of a binary kind has not its kind's length.
bool readFieldPlaces(const QByteArray& data, qsizetype headerLength, QList<FieldPlace>* places, qsizetype* width)
{
    *width = 1; // the deletion mark
    int nullBits = 0;
    for (qsizetype p = kHeader; p + kDescriptor <= headerLength && data[p] != '\x0D'; p += kDescriptor) {
        FieldPlace place;
        DbfField& f = place.field;
        f.name = QString::fromLatin1(data.mid(p, 11)).section(QLatin1Char('\0'), 0, 0).trimmed();
        f.type = char(QChar::fromLatin1(data[p + 11]).toUpper().toLatin1());
        f.length = quint8(data[p + 16]);
        f.decimals = quint8(data[p + 17]);
        if (f.type == 'C') // text fields keep their length's high byte in the decimals byte
            f.length += f.decimals * 256;
        const quint8 flags = quint8(data[p + 18]);
        place.system = (flags & kSystemField) || f.type == '0';
        if (!place.system && (flags & kNullableField))
            place.nullBit = nullBits++;
        if (binaryLength(f.type) > 0 && f.length != binaryLength(f.type))
            return false;
        place.offset = *width;
        *width += f.length;
        *places << place;
    }
    return true;
}

bool bitSet(const QByteArray& bits, int bit)
{
    return bit >= 0 && bit / 8 < bits.size() && (quint8(bits[bit / 8]) >> (bit % 8)) & 1;
}

} // namespace

int DbfTable::field(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool DbfTable::read(const QString& path, QString* error)
{
    m_fields.clear();
    m_records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuseTable(error, QStringLiteral("Não foi possível abrir a tabela %1").arg(path));
    return readData(file.readAll(), path, [&path](DbfMemoFile* memos, QString* why) { return memos->open(path, why); },
                    error);
}

bool DbfTable::readData(const QByteArray& data, const QString& path, const MemoOpener& openMemos, QString* error)
{
    m_fields.clear();
    m_records.clear();
    const QString damaged = QStringLiteral("Tabela %1 danificada").arg(path);
    if (data.size() < kHeader + 1)
        return refuseTable(error, damaged);
    const auto u16 = [&](qsizetype p) { return qFromLittleEndian<quint16>(data.constData() + p); };
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + 4);
    const qsizetype headerLength = u16(8), recordLength = u16(10);
    if (headerLength > data.size() || headerLength < kHeader + 1 || recordLength < 1)
        return refuseTable(error, damaged);

    QList<FieldPlace> places;
    qsizetype width = 0;
    if (!readFieldPlaces(data, headerLength, &places, &width))
        return refuseTable(error, damaged);
    QList<FieldPlace> shown;
    const FieldPlace* nullFlags = nullptr;
    for (const FieldPlace& place : std::as_const(places)) {
        if (!place.system)
            shown << place;
        else if (place.field.type == '0')
            nullFlags = &place;
    }
    if (shown.isEmpty() || width > recordLength)
        return refuseTable(error, damaged);
    for (const FieldPlace& place : std::as_const(shown))
        m_fields << place.field;

    DbfMemoFile memos;
    const bool hasMemo = std::any_of(m_fields.cbegin(), m_fields.cend(), [](const DbfField& f) { return f.type == 'M'; });
    QString memoError;
    if (hasMemo && !openMemos(&memos, &memoError)) {
        m_fields.clear();
        return refuseTable(error, memoError);
    }

    // A table cut short keeps the whole records it has.
    const qsizetype whole = (data.size() - headerLength) / recordLength;
    const qsizetype n = qMin<qsizetype>(count, whole);
    for (qsizetype r = 0; r < n; ++r) {
        const qsizetype start = headerLength + r * recordLength;
        if (data[start] == '*')
            continue;
        const QByteArray nulls =
            nullFlags ? data.mid(start + nullFlags->offset, nullFlags->field.length) : QByteArray();
        QVariantList values;
        values.reserve(shown.size());
        for (const FieldPlace& place : std::as_const(shown)) {
            const DbfField& f = place.field;
            const QByteArray raw = data.mid(start + place.offset, f.length);
            if (bitSet(nulls, place.nullBit)) {
                values << QVariant();
            } else if (f.type != 'M') {
                values << valueOf(f, raw);
            } else if (const quint32 block = dbfMemoBlock(raw); block == 0) {
                values << QVariant();
            } else if (const std::optional<QByteArray> text = memos.memo(block)) {
                values << (text->isEmpty() ? QVariant() : QVariant(fromWindows1252(*text)));
            } else {
                m_fields.clear();
                m_records.clear();
                return refuseTable(error, QStringLiteral("Memorando do registro %1 da tabela %2 danificado").arg(r + 1).arg(path));
            }
        }
        m_records << values;
    }
    return true;
}

} // namespace faunora
