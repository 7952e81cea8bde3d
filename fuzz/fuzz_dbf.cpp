// The dBASE reader on arbitrary data: the first two bytes give the length of the table (its top bit
// picks the FoxPro memo form), the rest is the memo file. A table read never claims more records
// than its bytes hold, nor has records after them that it leaves out; every field has a length;
// every record has one value per field, each of its field's kind (a number finite, a date valid, a
// memo a text) or no value; the values and their text stay within the table's budget; a note names a
// field of the table. Read again for some of its fields (chosen by the input's hash), it gives the
// same records with those fields' values alone, and notes only of those; a damaged table is damaged
// whatever fields are read, and one read whole is read for any of its fields.
// fuzz-qt: Core
// fuzz-sources: platform/DbfTable.cpp platform/DbfMemo.cpp platform/Text1252.cpp platform/VbFormat.cpp
#include "platform/DbfMemo.h"
#include "platform/DbfTable.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

using faunora::DbfField;

bool finiteNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::Double && std::isfinite(v.toDouble());
}

// The value as a caller sees it is one its field's kind gives, or no value.
bool ofItsKind(const DbfField& f, const QVariant& v)
{
    if (!v.isValid())
        return true;
    switch (f.type) {
    case 'N':
    case 'F': // a number in another form keeps its text
        return finiteNumber(v) || v.typeId() == QMetaType::QString;
    case 'D':
        return v.typeId() == QMetaType::QDate && v.toDate().isValid();
    case 'T':
        return v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid();
    case 'L':
        return v.typeId() == QMetaType::Bool;
    case 'I':
        return v.typeId() == QMetaType::Int;
    case 'Y':
    case 'B':
        return finiteNumber(v);
    default: // texts and memos
        return v.typeId() == QMetaType::QString;
    }
}

// The header's records lie whole inside the table's bytes, what follows them is no run of whole
// records each with a deletion mark, and no more are read than it counts.
bool fitsItsBytes(const QByteArray& table, const faunora::DbfTable& t)
{
    if (table.size() < 12)
        return false;
    const qint64 count = qFromLittleEndian<quint32>(table.constData() + 4);
    const qint64 header = qFromLittleEndian<quint16>(table.constData() + 8);
    const qint64 record = qFromLittleEndian<quint16>(table.constData() + 10);
    const qint64 end = header + count * record;
    if (record < 1 || end > table.size() || t.records().size() > count)
        return false;
    bool marked = end + record <= table.size();
    for (qint64 at = end; marked && at + record <= table.size(); at += record)
        marked = table[at] == ' ' || table[at] == '*';
    return !marked;
}

// The values (a record counting one more for itself, a text that is not empty one more for its
// storage) and the characters of text the records hold stay within the table's budget.
bool withinBudget(const faunora::DbfTable& t)
{
    qint64 values = qint64(t.records().size()) * (t.fields().size() + 1), characters = 0;
    for (const QVariantList& record : t.records())
        for (qsizetype i = 0; i < record.size(); ++i)
            if (t.fields()[i].type != 'M' && record[i].typeId() == QMetaType::QString) {
                const qsizetype size = record[i].toString().size();
                characters += size;
                values += size > 0 ? 1 : 0;
            }
    return values <= faunora::kDbfValueLimit && characters <= faunora::kDbfTextLimit;
}

// Each memo text is read once, however many records name it, and the memos together hold no more
// characters than the memo file's bytes (one a character in Windows-1252).
bool memosWithinTheirFile(const faunora::DbfTable& t, qsizetype memoBytes)
{
    QSet<const QChar*> seen;
    qsizetype total = 0;
    for (const QVariantList& record : t.records())
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (t.fields()[i].type != 'M' || !record[i].isValid())
                continue;
            const QString text = record[i].toString();
            if (!seen.contains(text.constData())) {
                seen.insert(text.constData());
                total += text.size();
            }
        }
    return total <= memoBytes;
}

// What holds of every table read, whatever fields were kept.
bool soundRead(const QByteArray& table, const QByteArray& memo, const faunora::DbfTable& t)
{
    if (!fitsItsBytes(table, t) || !memosWithinTheirFile(t, memo.size()) || !withinBudget(t)
        || t.notes().size() > t.fields().size())
        return false;
    for (const DbfField& f : t.fields())
        if (f.length < 1)
            return false;
    for (const QVariantList& record : t.records()) {
        if (record.size() != t.fields().size())
            return false;
        for (qsizetype i = 0; i < record.size(); ++i)
            if (!ofItsKind(t.fields()[i], record[i]))
                return false;
    }
    return std::all_of(t.notes().cbegin(), t.notes().cend(),
                       [](const QString& note) { return note.startsWith(QLatin1String("Tabela fuzz.dbf: o campo ")); });
}

// Some of the fields of a table read whole, chosen by the bits of `seed`, and a name it may lack.
QStringList someFields(const faunora::DbfTable& whole, size_t seed)
{
    QStringList keep{QStringLiteral("NAO_HA_ESTE")};
    for (qsizetype i = 0; i < whole.fields().size(); ++i)
        if ((seed >> (i % (8 * sizeof seed))) & 1)
            keep << whole.fields()[i].name;
    return keep;
}

// The table read for `keep` is the table read whole with only the fields `keep` names (any case).
bool sameRecordsKept(const faunora::DbfTable& whole, const faunora::DbfTable& part, const QStringList& keep)
{
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < whole.fields().size(); ++i)
        if (keep.contains(whole.fields()[i].name, Qt::CaseInsensitive))
            kept << i;
    if (part.fields().size() != kept.size() || part.records().size() != whole.records().size())
        return false;
    for (qsizetype j = 0; j < kept.size(); ++j)
        if (part.fields()[j].name != whole.fields()[kept[j]].name || part.fields()[j].type != whole.fields()[kept[j]].type)
            return false;
    for (qsizetype r = 0; r < whole.records().size(); ++r)
        for (qsizetype j = 0; j < kept.size(); ++j)
            if (part.records()[r][j] != whole.records()[r][kept[j]])
                return false;
    return std::all_of(part.notes().cbegin(), part.notes().cend(), [&](const QString& n) { return whole.notes().contains(n); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    if (size < 2)
        return 0;
    const quint16 head = quint16(data[0] | data[1] << 8);
    const qsizetype tableSize = qMin<qsizetype>(head & 0x7FFF, qsizetype(size) - 2);
    const QByteArray table(reinterpret_cast<const char*>(data) + 2, tableSize);
    const QByteArray memo(reinterpret_cast<const char*>(data) + 2 + tableSize, qsizetype(size) - 2 - tableSize);
    const auto readTable = [&](DbfTable& t, QString& error, const QStringList& keep) {
        return t.readData(table, QStringLiteral("fuzz.dbf"), [&](DbfMemoFile* memos, QString* why) {
            if (memos->load(memo, head & 0x8000))
                return true;
            *why = QStringLiteral("memo");
            return false;
        }, &error, keep);
    };
    DbfTable whole, part;
    QString error, partError;
    const bool read = readTable(whole, error, {});
    const QStringList keep = someFields(whole, qHash(QByteArrayView(data, qsizetype(size))));
    const bool partRead = readTable(part, partError, keep);
    for (const auto& [t, tableRead, why] : {std::tie(whole, read, error), std::tie(part, partRead, partError)})
        if (tableRead ? !soundRead(table, memo, t)
                      : why.isEmpty() || !t.records().isEmpty() || !t.fields().isEmpty() || !t.notes().isEmpty())
            abort();
    if (read && (whole.fields().isEmpty() || !partRead || !sameRecordsKept(whole, part, keep)))
        abort();
    const QString damaged = QStringLiteral("Tabela fuzz.dbf danificada");
    if ((error == damaged) != (partError == damaged))
        abort();
    return 0;
}
