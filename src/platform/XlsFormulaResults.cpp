#include "platform/XlsFormulaResults.h"

#include "platform/CompoundFile.h"

#include <QList>
#include <QtEndian>

#include <optional>

namespace faunora {

namespace {

constexpr quint16 kFormula = 0x0006;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kString = 0x0207;
constexpr quint16 kBof = 0x0809;
constexpr quint16 kBiff8 = 0x0600;

struct Record {
    quint16 type = 0;
    QByteArray data;
};

// The workbook stream as records, each length checked against what is left.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& stream, qint64 at = 0) : m_stream(stream), m_at(at) {}

    std::optional<Record> next()
    {
        if (m_at < 0 || m_at + 4 > m_stream.size())
            return std::nullopt;
        const quint16 type = qFromLittleEndian<quint16>(m_stream.constData() + m_at);
        const quint16 length = qFromLittleEndian<quint16>(m_stream.constData() + m_at + 2);
        if (m_at + 4 + length > m_stream.size())
            return std::nullopt;
        Record r{type, m_stream.mid(m_at + 4, length)};
        m_at += 4 + length;
        return r;
    }
    // The type of the record that follows, without reading it; 0 at the end.
    quint16 peekType() const
    {
        return m_at >= 0 && m_at + 4 <= m_stream.size() ? qFromLittleEndian<quint16>(m_stream.constData() + m_at) : 0;
    }

private:
    const QByteArray& m_stream;
    qint64 m_at;
};

// `count` characters from `data` at `*at`, 8-bit (the low bytes of UTF-16) or 16-bit as `wide` says;
// false when the data ends first (what was read stays in `text`).
bool appendCharacters(const QByteArray& data, qsizetype* at, int* count, bool wide, QString* text)
{
    const int width = wide ? 2 : 1;
    while (*count > 0 && *at + width <= data.size()) {
        const char* c = data.constData() + *at;
        *text += wide ? QChar(qFromLittleEndian<quint16>(c)) : QChar(uchar(*c));
        *at += width;
        --*count;
    }
    return *count == 0;
}

// The text of a STRING record, carried on through CONTINUE records (each starts with its own width).
QString stringRecordText(const Record& record, RecordReader& records)
{
    if (record.data.size() < 3)
        return QString();
    int count = qFromLittleEndian<quint16>(record.data.constData());
    qsizetype at = 3;
    QString text;
    bool wide = record.data.at(2) & 1;
    if (appendCharacters(record.data, &at, &count, wide, &text))
        return text;
    while (records.peekType() == kContinue) {
        const std::optional<Record> more = records.next();
        if (!more || more->data.isEmpty())
            break;
        at = 1;
        wide = more->data.at(0) & 1;
        if (appendCharacters(more->data, &at, &count, wide, &text))
            break;
    }
    return text;
}

struct Sheet {
    QString name;
    qint64 offset = 0;
};

QString boundSheetName(const QByteArray& data)
{
    if (data.size() < 8)
        return QString();
    int count = uchar(data.at(6));
    qsizetype at = 8;
    QString name;
    appendCharacters(data, &at, &count, data.at(7) & 1, &name);
    return name;
}

// The sheets the workbook's first part lists; empty when the stream is no BIFF8 workbook.
QList<Sheet> sheetsOf(const QByteArray& stream)
{
    RecordReader records(stream);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != kBof || bof->data.size() < 2 || qFromLittleEndian<quint16>(bof->data.constData()) != kBiff8)
        return {};
    QList<Sheet> sheets;
    for (std::optional<Record> r = records.next(); r && r->type != kEof; r = records.next())
        if (r->type == kBoundSheet && r->data.size() >= 8)
            sheets << Sheet{boundSheetName(r->data), qFromLittleEndian<quint32>(r->data.constData())};
    return sheets;
}

// A FORMULA record's stored result; a text result is read from the STRING record that follows.
std::optional<QVariant> formulaResult(const QByteArray& data, bool* textFollows)
{
    *textFollows = false;
    if (data.size() < 14)
        return std::nullopt;
    const char* result = data.constData() + 6;
    if (qFromLittleEndian<quint16>(result + 6) != 0xFFFF)
        return qFromLittleEndian<double>(result);
    switch (uchar(result[0])) {
    case 0:
        *textFollows = true;
        return std::nullopt;
    case 1:
        return QVariant(result[2] != 0);
    case 3:
        return QVariant(QString());
    default:
        return QVariant(); // an error value: the cell reads as empty
    }
}

QHash<XlsCell, QVariant> sheetResults(const QByteArray& stream, qint64 offset)
{
    QHash<XlsCell, QVariant> cells;
    RecordReader records(stream, offset);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != kBof)
        return cells;
    std::optional<XlsCell> awaitingText;
    for (std::optional<Record> r = records.next(); r && r->type != kEof && r->type != kBof; r = records.next()) {
        if (r->type == kFormula && r->data.size() >= 14) {
            const XlsCell cell{qFromLittleEndian<quint16>(r->data.constData()),
                               qFromLittleEndian<quint16>(r->data.constData() + 2)};
            bool textFollows = false;
            const std::optional<QVariant> value = formulaResult(r->data, &textFollows);
            awaitingText.reset();
            if (value)
                cells.insert(cell, *value);
            else if (textFollows)
                awaitingText = cell;
        } else if (r->type == kString && awaitingText) {
            cells.insert(*awaitingText, stringRecordText(*r, records));
            awaitingText.reset();
        }
    }
    return cells;
}

} // namespace

XlsFormulaResults readXlsFormulaResults(const QByteArray& file)
{
    std::optional<QByteArray> stream = compoundFileStream(file, QStringLiteral("Workbook"));
    if (!stream)
        stream = compoundFileStream(file, QStringLiteral("Book"));
    XlsFormulaResults results;
    if (!stream)
        return results;
    for (const Sheet& sheet : sheetsOf(*stream)) {
        QHash<XlsCell, QVariant> cells = sheetResults(*stream, sheet.offset);
        if (!cells.isEmpty())
            results.insert(sheet.name, std::move(cells));
    }
    return results;
}

} // namespace faunora
