#include "platform/DbfTable.h"

#include "platform/DbfMemo.h"
#include "platform/MsgBox.h"
#include "platform/Text1252.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

bool allOf(const QByteArray& raw, char c)
{
    return std::all_of(raw.cbegin(), raw.cend(), [c](char b) { return b == c; });
}

// A date and time: the day as a Julian day number, then the milliseconds of the day. Blanks, or zeros
// as FoxPro writes an empty one, are no value; anything else that is no moment is unread.
QVariant dateTimeValue(const QByteArray& raw, bool* unread)
{
    if (allOf(raw, ' ') || allOf(raw, '\0'))
        return {};
    const qint32 day = qFromLittleEndian<qint32>(raw.constData()), msecs = qFromLittleEndian<qint32>(raw.constData() + 4);
    const QDate date = QDate::fromJulianDay(day);
    if (day <= 0 || msecs < 0 || msecs >= kMsecsPerDay || !date.isValid()) {
        *unread = true;
        return {};
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

QVariant binaryValue(char type, const QByteArray& raw, bool* unread)
{
    const char* p = raw.constData();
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
        return dateTimeValue(raw, unread);
    }
}

QVariant textValue(QByteArray text)
{
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\0'))
        text.chop(1);
    const QString value = fromWindows1252(text);
    return value.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(value); // a blank text is a text, not a NULL
}

// A date written yyyyMMdd; blanks, or zeros as some writers leave an empty one, are no value.
QVariant dateValue(const QByteArray& t, bool* unread)
{
    if (t.isEmpty() || allOf(t, '0'))
        return {};
    const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        *unread = true;
    return d.isValid() ? QVariant(d) : QVariant();
}

// The field's value; *unread is set when its bytes are not blank yet no value of its kind (a date
// that is no date), which reads as no value.
QVariant valueOf(const DbfField& f, const QByteArray& raw, bool* unread)
{
    if (binaryLength(f.type) > 0)
        return binaryValue(f.type, raw, unread);
    const QByteArray t = raw.trimmed();
    switch (f.type) {
    case 'N':
    case 'F': {
        if (t.isEmpty())
            return {};
        bool ok = false;
        const double v = t.toDouble(&ok);
        // A number in another form ("159,5", "nan") keeps its text, for the reader to read or name.
        return ok && std::isfinite(v) ? QVariant(v) : QVariant(fromWindows1252(t));
    }
    case 'D':
        return dateValue(t, unread);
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

// The values of one field read as no value, for the run log: how many, and the first few as
// "registro 2 ("20231301")".
struct UnreadValues {
    qsizetype count = 0;
    QStringList first;
};
constexpr int kNotedRecords = 5;

// The bytes of an unread value as the run log shows them: a text with anything unprintable as "?",
// a binary value in hexadecimal.
QString shownBytes(const DbfField& f, const QByteArray& raw)
{
    if (binaryLength(f.type) > 0)
        return QString::fromLatin1(raw.toHex(' '));
    QString text = QString::fromLatin1(raw.trimmed());
    for (QChar& c : text)
        if (!c.isPrint())
            c = u'?';
    return text;
}

void noteUnread(UnreadValues& values, qsizetype record, const DbfField& f, const QByteArray& raw)
{
    if (++values.count <= kNotedRecords)
        values.first << QStringLiteral("registro %1 (\"%2\")").arg(record + 1).arg(shownBytes(f, raw));
}

QString unreadNote(const QString& path, const DbfField& f, const UnreadValues& values)
{
    const QString kind = f.type == 'T' ? QStringLiteral("uma data e hora") : QStringLiteral("uma data");
    if (values.count == 1)
        return QStringLiteral("Tabela %1: o campo %2 do %3 não é %4; lido como vazio").arg(path, f.name, values.first[0], kind);
    QString line = QStringLiteral("Tabela %1: o campo %2 não é %3 em %4 registros, lidos como vazios: %5")
                       .arg(path, f.name, kind)
                       .arg(values.count)
                       .arg(values.first.join(QStringLiteral(", ")));
    if (values.count > values.first.size())
        line += QStringLiteral(" e mais %1").arg(values.count - values.first.size());
    return line;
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

// The header's own lengths fit the file and its records are the file's: a file cut short, or a count
// or record length that claims more than the file holds, is a damaged table, never a shorter one; so
// is a count that leaves a whole record or more after the records it counts (a writer that stopped
// before it updated the header), never a table of fewer records. The end mark 0x1A and padding
// shorter than a record do not count.
bool headerFitsFile(const QByteArray& data, quint32 count, qsizetype headerLength, qsizetype recordLength)
{
    if (headerLength < kHeader + 1 || headerLength > data.size() || recordLength < 1)
        return false;
    const qint64 records = qint64(count) * recordLength;
    if (records > qint64(data.size() - headerLength))
        return false;
    const qint64 end = headerLength + records;
    const qint64 after = data.size() - end - (end < data.size() && data[end] == '\x1A' ? 1 : 0);
    return after < recordLength;
}

// Reads the records of a table whose header was checked: each record's values by its fields, the
// values that are not of their kind noted by field.
class RecordReader {
public:
    RecordReader(const QByteArray& data, const QList<FieldPlace>& shown, const FieldPlace* nullFlags, const DbfMemoFile& memos)
        : m_data(data), m_shown(shown), m_nullFlags(nullFlags), m_memos(memos)
    {
    }

    // The values of record `r` (from 0) that starts at `start`; nothing when its memo is damaged.
    std::optional<QVariantList> read(qsizetype r, qsizetype start)
    {
        const QByteArray nulls =
            m_nullFlags ? m_data.mid(start + m_nullFlags->offset, m_nullFlags->field.length) : QByteArray();
        QVariantList values;
        values.reserve(m_shown.size());
        for (int i = 0; i < m_shown.size(); ++i) {
            const FieldPlace& place = m_shown[i];
            const QByteArray raw = m_data.mid(start + place.offset, place.field.length);
            if (bitSet(nulls, place.nullBit)) {
                values << QVariant();
                continue;
            }
            const std::optional<QVariant> value = valueAt(i, r, raw);
            if (!value)
                return std::nullopt;
            values << *value;
        }
        return values;
    }

    // One line per field whose values were not all of its kind.
    QStringList notes(const QString& path) const
    {
        QStringList lines;
        for (auto it = m_unread.cbegin(); it != m_unread.cend(); ++it)
            lines << unreadNote(path, m_shown[it.key()].field, it.value());
        return lines;
    }

private:
    std::optional<QVariant> valueAt(int i, qsizetype r, const QByteArray& raw)
    {
        const DbfField& f = m_shown[i].field;
        if (f.type != 'M') {
            bool noValue = false;
            const QVariant value = valueOf(f, raw, &noValue);
            if (noValue)
                noteUnread(m_unread[i], r, f, raw);
            return value;
        }
        const quint32 block = dbfMemoBlock(raw);
        if (block == 0)
            return QVariant();
        if (const auto read = m_memoTexts.constFind(block); read != m_memoTexts.cend())
            return *read;
        // Each memo is read once, however many records name it; memos of a sound file lie apart, so
        // together they never hold more bytes than the file: more means blocks that overlap.
        const std::optional<QByteArray> text = m_memos.memo(block);
        if (!text || (m_memoBytes += text->size()) > m_memos.size())
            return std::nullopt;
        return *m_memoTexts.insert(block, text->isEmpty() ? QVariant() : QVariant(fromWindows1252(*text)));
    }

    const QByteArray& m_data;
    const QList<FieldPlace>& m_shown;
    const FieldPlace* m_nullFlags;
    const DbfMemoFile& m_memos;
    QHash<quint32, QVariant> m_memoTexts; // by block
    qint64 m_memoBytes = 0;
    QMap<int, UnreadValues> m_unread; // by field, in field order
};

} // namespace

int DbfTable::field(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbfTable::clear()
{
    m_fields.clear();
    m_records.clear();
    m_notes.clear();
}

bool DbfTable::read(const QString& path, QString* error)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuseTable(error, QStringLiteral("Não foi possível abrir a tabela %1").arg(path));
    const bool read = readData(file.readAll(), path,
                               [&path](DbfMemoFile* memos, QString* why) { return memos->open(path, why); }, error);
    for (const QString& note : std::as_const(m_notes))
        writeRunLog(note);
    return read;
}

bool DbfTable::readData(const QByteArray& data, const QString& path, const MemoOpener& openMemos, QString* error)
{
    clear();
    const QString damaged = QStringLiteral("Tabela %1 danificada").arg(path);
    if (data.size() < kHeader + 1)
        return refuseTable(error, damaged);
    const auto u16 = [&](qsizetype p) { return qFromLittleEndian<quint16>(data.constData() + p); };
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + 4);
    const qsizetype headerLength = u16(8), recordLength = u16(10);
    if (!headerFitsFile(data, count, headerLength, recordLength))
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
        clear();
        return refuseTable(error, memoError);
    }

    RecordReader records(data, shown, nullFlags, memos);
    for (qsizetype r = 0; r < qsizetype(count); ++r) {
        const qsizetype start = headerLength + r * recordLength;
        if (data[start] == '*')
            continue;
        std::optional<QVariantList> values = records.read(r, start);
        if (!values) {
            clear();
            return refuseTable(error, QStringLiteral("Memorando do registro %1 da tabela %2 danificado").arg(r + 1).arg(path));
        }
        m_records << std::move(*values);
    }
    m_notes = records.notes(path);
    return true;
}

} // namespace faunora
