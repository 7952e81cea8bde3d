#include "platform/DbfTable.h"

#include "platform/DbfMemo.h"
#include "platform/MsgBox.h"
#include "platform/Text1252.h"
#include "platform/VbFormat.h"

#include <QBuffer>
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
// dBASE and FoxPro keep a table within 2 GB: a header that claims more is no table of theirs.
constexpr qint64 kLargestTable = 0x7FFFFFFF;
// Records are read from the file in blocks of about this many bytes.
constexpr qint64 kReadBlock = 64 * 1024;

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

bool allOf(QByteArrayView raw, char c)
{
    return std::all_of(raw.cbegin(), raw.cend(), [c](char b) { return b == c; });
}

// A date and time: the day as a Julian day number, then the milliseconds of the day. Blanks, or zeros
// as FoxPro writes an empty one, are no value; anything else that is no moment is unread.
QVariant dateTimeValue(QByteArrayView raw, bool* unread)
{
    if (allOf(raw, ' ') || allOf(raw, '\0'))
        return {};
    const qint32 day = qFromLittleEndian<qint32>(raw.data()), msecs = qFromLittleEndian<qint32>(raw.data() + 4);
    const QDate date = QDate::fromJulianDay(day);
    if (day <= 0 || msecs < 0 || msecs >= kMsecsPerDay || !date.isValid()) {
        *unread = true;
        return {};
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

QVariant binaryValue(char type, QByteArrayView raw, bool* unread)
{
    const char* p = raw.data();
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

// The budget of one table, charged as it is read (see kDbfValueLimit).
class TableBudget {
public:
    bool record(qsizetype fields) { return (m_values += fields + 1) <= kDbfValueLimit; }
    // Characters of a text read; a text not empty is kept in storage of its own, one value more.
    bool text(qint64 characters) { return (m_characters += characters) <= kDbfTextLimit; }
    bool storage() { return ++m_values <= kDbfValueLimit; }
    bool keptText(qint64 characters) { return text(characters) && (characters == 0 || storage()); }

private:
    qint64 m_values = 0, m_characters = 0;
};

std::optional<QVariant> textValue(QByteArrayView text, TableBudget& budget)
{
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\0'))
        text.chop(1);
    if (!budget.keptText(text.size()))
        return std::nullopt;
    const QString value = fromWindows1252(text);
    return value.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(value); // a blank text is a text, not a NULL
}

// A date written yyyyMMdd; blanks, or zeros as some writers leave an empty one, are no value.
QVariant dateValue(QByteArrayView t, bool* unread)
{
    if (t.isEmpty() || allOf(t, '0'))
        return {};
    const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        *unread = true;
    return d.isValid() ? QVariant(d) : QVariant();
}

// The field's value; *unread is set when its bytes are not blank yet no value of its kind (a date
// that is no date), which reads as no value. A text is charged to `budget` before it is built; nothing
// when it is spent.
std::optional<QVariant> valueOf(const DbfField& f, QByteArrayView raw, bool* unread, TableBudget& budget)
{
    if (binaryLength(f.type) > 0)
        return binaryValue(f.type, raw, unread);
    const QByteArrayView t = raw.trimmed();
    switch (f.type) {
    case 'N':
    case 'F': {
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok && std::isfinite(v))
            return QVariant(v);
        // A number in another form ("159,5", "nan") keeps its text, for the reader to read or name.
        return budget.keptText(t.size()) ? std::optional<QVariant>(fromWindows1252(t)) : std::nullopt;
    }
    case 'D':
        return dateValue(t, unread);
    case 'L':
        if (t.isEmpty())
            return QVariant();
        if (QByteArray("YyTt").contains(t[0]))
            return true;
        if (QByteArray("NnFf").contains(t[0]))
            return false;
        return QVariant();
    default:
        return textValue(raw, budget);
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
QString shownBytes(const DbfField& f, QByteArrayView raw)
{
    if (binaryLength(f.type) > 0)
        return QString::fromLatin1(raw.toByteArray().toHex(' '));
    QString text = QString::fromLatin1(raw.trimmed());
    for (QChar& c : text)
        if (!c.isPrint())
            c = u'?';
    return text;
}

void noteUnread(UnreadValues& values, qsizetype record, const DbfField& f, QByteArrayView raw)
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
// has no length (a record of such fields holds nothing, however many values it claims) or a field of
// a binary kind has not its kind's length.
bool readFieldPlaces(const QByteArray& header, QList<FieldPlace>* places, qsizetype* width)
{
    *width = 1; // the deletion mark
    int nullBits = 0;
    for (qsizetype p = kHeader; p + kDescriptor <= header.size() && header[p] != '\x0D'; p += kDescriptor) {
        FieldPlace place;
        DbfField& f = place.field;
        f.name = QString::fromLatin1(header.mid(p, 11)).section(QLatin1Char('\0'), 0, 0).trimmed();
        f.type = char(QChar::fromLatin1(header[p + 11]).toUpper().toLatin1());
        f.length = quint8(header[p + 16]);
        f.decimals = quint8(header[p + 17]);
        if (f.type == 'C') // text fields keep their length's high byte in the decimals byte
            f.length += f.decimals * 256;
        const quint8 flags = quint8(header[p + 18]);
        place.system = (flags & kSystemField) || f.type == '0';
        if (!place.system && (flags & kNullableField))
            place.nullBit = nullBits++;
        if (f.length == 0 || (binaryLength(f.type) > 0 && f.length != binaryLength(f.type)))
            return false;
        place.offset = *width;
        *width += f.length;
        *places << place;
    }
    return true;
}

// Of a table's fields, placed and checked against its record, those read: the fields shown that `keep`
// names (all when it names none), and the hidden null flags when there are any.
struct FieldsRead {
    QList<FieldPlace> kept;
    const FieldPlace* nullFlags = nullptr; // in the list of places
    bool anyShown = false;
};

FieldsRead fieldsRead(const QList<FieldPlace>& places, const QStringList& keep)
{
    FieldsRead read;
    for (const FieldPlace& place : places) {
        if (place.system) {
            if (place.field.type == '0')
                read.nullFlags = &place;
            continue;
        }
        read.anyShown = true;
        if (keep.isEmpty() || keep.contains(place.field.name, Qt::CaseInsensitive))
            read.kept << place;
    }
    return read;
}

bool bitSet(QByteArrayView bits, int bit)
{
    return bit >= 0 && bit / 8 < bits.size() && (quint8(bits[bit / 8]) >> (bit % 8)) & 1;
}

// The table's records read from the file a block at a time, one after another.
class RecordStream {
public:
    RecordStream(QIODevice& device, qint64 recordLength, qint64 count)
        : m_device(device), m_length(recordLength), m_left(count)
    {
    }

    // The next record's bytes; nothing when none is left or the file gives fewer bytes than its
    // header promised (then failed() says so).
    std::optional<QByteArrayView> next()
    {
        if (m_at == m_block.size()) {
            if (m_left == 0)
                return std::nullopt;
            const qint64 records = qMin(m_left, qMax<qint64>(1, kReadBlock / m_length));
            m_block.resize(records * m_length); // one buffer for every block, never one per block
            m_at = 0;
            if (m_device.read(m_block.data(), m_block.size()) != m_block.size()) {
                m_failed = true;
                return std::nullopt;
            }
            m_left -= records;
        }
        const QByteArrayView record(m_block.constData() + m_at, m_length);
        m_at += m_length;
        return record;
    }
    bool failed() const { return m_failed; }

private:
    QIODevice& m_device;
    const qint64 m_length;
    qint64 m_left;
    QByteArray m_block;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// The header's own lengths fit the file and its records are the file's: a file cut short, or a count
// or record length that claims more than the file holds, is a damaged table, never a shorter one.
bool headerFitsFile(qint64 size, quint32 count, qsizetype headerLength, qsizetype recordLength)
{
    if (headerLength < kHeader + 1 || headerLength > size || recordLength < 1)
        return false;
    const qint64 records = qint64(count) * recordLength;
    return records <= size - headerLength && headerLength + records <= kLargestTable;
}

// What follows the counted records reads as records of a header that was not updated (a writer that
// stopped before it counted them): one whole record or more, each beginning with a deletion mark
// (' ' or '*'). The end mark 0x1A, zeros or other padding do not.
bool recordsAfterTheCounted(QIODevice& device, qint64 end, qint64 recordLength)
{
    const qint64 whole = (device.size() - end) / recordLength;
    if (whole == 0)
        return false;
    if (!device.seek(end))
        return true; // what cannot be read is not taken for padding
    RecordStream after(device, recordLength, whole);
    while (const std::optional<QByteArrayView> record = after.next())
        if (record->front() != ' ' && record->front() != '*')
            return false;
    return true;
}

QString tooLargeMessage(const QString& path)
{
    return QStringLiteral("Tabela %1 grande demais: passa de %2 valores (registros × campos lidos) ou de %3 caracteres de texto")
        .arg(path, FormatNumberBR(double(kDbfValueLimit), 0), FormatNumberBR(double(kDbfTextLimit), 0));
}

// Reads the records of a table whose header was checked: each record's values of the fields kept,
// charged to the table's budget before they are built, the values that are not of their kind noted by
// field. The bytes of the other fields are passed over.
class RecordReader {
public:
    // Why a record gave no values.
    enum class Refusal { None, MemoDamaged, TooLarge };

    RecordReader(const QList<FieldPlace>& kept, const FieldPlace* nullFlags, DbfMemoFile& memos)
        : m_kept(kept), m_nullFlags(nullFlags), m_memos(memos)
    {
    }

    // The values of record `r` (from 0); nothing when the budget is spent or its memo is damaged
    // (refusal() says which).
    std::optional<QVariantList> read(qsizetype r, QByteArrayView record)
    {
        if (!m_budget.record(m_kept.size()))
            return refuse(Refusal::TooLarge);
        const QByteArrayView nulls =
            m_nullFlags ? record.sliced(m_nullFlags->offset, m_nullFlags->field.length) : QByteArrayView();
        QVariantList values;
        values.reserve(m_kept.size());
        for (int i = 0; i < m_kept.size(); ++i) {
            const FieldPlace& place = m_kept[i];
            if (bitSet(nulls, place.nullBit)) {
                values << QVariant();
                continue;
            }
            const std::optional<QVariant> value = valueAt(i, r, record.sliced(place.offset, place.field.length));
            if (!value)
                return std::nullopt;
            values << *value;
        }
        return values;
    }
    Refusal refusal() const { return m_refusal; }

    // One line per field whose values were not all of its kind.
    QStringList notes(const QString& path) const
    {
        QStringList lines;
        for (auto it = m_unread.cbegin(); it != m_unread.cend(); ++it)
            lines << unreadNote(path, m_kept[it.key()].field, it.value());
        return lines;
    }

private:
    std::nullopt_t refuse(Refusal why)
    {
        m_refusal = why;
        return std::nullopt;
    }

    std::optional<QVariant> valueAt(int i, qsizetype r, QByteArrayView raw)
    {
        const DbfField& f = m_kept[i].field;
        if (f.type == 'M')
            return memoAt(raw);
        bool noValue = false;
        const std::optional<QVariant> value = valueOf(f, raw, &noValue, m_budget);
        if (!value)
            return refuse(Refusal::TooLarge);
        if (noValue)
            noteUnread(m_unread[i], r, f, raw);
        return value;
    }

    // Each memo is read once, however many records name it; memos of a sound file lie apart, so
    // together they never hold more bytes than the file: more means blocks that overlap.
    std::optional<QVariant> memoAt(QByteArrayView raw)
    {
        const quint32 block = dbfMemoBlock(raw);
        if (block == 0)
            return QVariant();
        if (const auto read = m_memoTexts.constFind(block); read != m_memoTexts.cend())
            return *read;
        const std::optional<QByteArray> text = m_memos.memo(block, [this](qint64 bytes) {
            if ((m_memoBytes += bytes) > m_memos.size())
                return false;
            if (m_budget.text(bytes))
                return true;
            m_refusal = Refusal::TooLarge;
            return false;
        });
        if (!text)
            return refuse(m_refusal == Refusal::TooLarge ? Refusal::TooLarge : Refusal::MemoDamaged);
        if (!text->isEmpty() && !m_budget.storage())
            return refuse(Refusal::TooLarge);
        return *m_memoTexts.insert(block, text->isEmpty() ? QVariant() : QVariant(fromWindows1252(*text)));
    }

    const QList<FieldPlace>& m_kept;
    const FieldPlace* m_nullFlags;
    DbfMemoFile& m_memos;
    TableBudget m_budget;
    Refusal m_refusal = Refusal::None;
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

bool DbfTable::read(const QString& path, QString* error, const QStringList& keep)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) // read in blocks of its own
        return refuseTable(error, QStringLiteral("Não foi possível abrir a tabela %1").arg(path));
    const bool read = readFrom(
        file, path, [&path](DbfMemoFile* memos, QString* why) { return memos->open(path, why); }, error, keep);
    for (const QString& note : std::as_const(m_notes))
        writeRunLog(note);
    return read;
}

bool DbfTable::readData(const QByteArray& data, const QString& path, const MemoOpener& openMemos, QString* error,
                        const QStringList& keep)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(buffer, path, openMemos, error, keep);
}

bool DbfTable::readFrom(QIODevice& device, const QString& path, const MemoOpener& openMemos, QString* error,
                        const QStringList& keep)
{
    clear();
    const QString damaged = QStringLiteral("Tabela %1 danificada").arg(path);
    const QByteArray head = device.read(kHeader);
    if (head.size() < kHeader || device.size() < kHeader + 1)
        return refuseTable(error, damaged);
    const quint32 count = qFromLittleEndian<quint32>(head.constData() + 4);
    const qsizetype headerLength = qFromLittleEndian<quint16>(head.constData() + 8),
                    recordLength = qFromLittleEndian<quint16>(head.constData() + 10);
    if (!headerFitsFile(device.size(), count, headerLength, recordLength))
        return refuseTable(error, damaged);
    const QByteArray header = head + device.read(headerLength - kHeader);
    QList<FieldPlace> places;
    qsizetype width = 0;
    if (header.size() != headerLength || !readFieldPlaces(header, &places, &width)
        || recordsAfterTheCounted(device, headerLength + qint64(count) * recordLength, recordLength))
        return refuseTable(error, damaged);
    const FieldsRead layout = fieldsRead(places, keep);
    if (!layout.anyShown || width > recordLength)
        return refuseTable(error, damaged);
    for (const FieldPlace& place : layout.kept)
        m_fields << place.field;

    DbfMemoFile memos;
    const bool hasMemo = std::any_of(m_fields.cbegin(), m_fields.cend(), [](const DbfField& f) { return f.type == 'M'; });
    QString memoError;
    if (hasMemo && !openMemos(&memos, &memoError)) {
        clear();
        return refuseTable(error, memoError);
    }

    RecordReader records(layout.kept, layout.nullFlags, memos);
    m_records.reserve(qMin<qint64>(count, kDbfValueLimit / (layout.kept.size() + 1))); // no more fit the budget
    RecordStream stream(device, recordLength, count);
    if (!device.seek(headerLength)) {
        clear();
        return refuseTable(error, damaged);
    }
    for (qsizetype r = 0;; ++r) {
        const std::optional<QByteArrayView> record = stream.next();
        if (!record)
            break;
        if (record->front() == '*')
            continue;
        std::optional<QVariantList> values = records.read(r, *record);
        if (!values) {
            clear();
            return refuseTable(error, records.refusal() == RecordReader::Refusal::TooLarge
                                          ? tooLargeMessage(path)
                                          : QStringLiteral("Memorando do registro %1 da tabela %2 danificado").arg(r + 1).arg(path));
        }
        m_records << std::move(*values);
    }
    if (stream.failed()) {
        clear();
        return refuseTable(error, damaged);
    }
    m_notes = records.notes(path);
    return true;
}

} // namespace faunora
