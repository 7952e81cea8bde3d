/*
 * Writes dBASE and FoxPro tables, with or without a memo file, byte by byte from columns and rows
 * of variants. A table is a header, one fixed-width record per row and an end mark; the header
 * states the record length and each field's offset, so the code that sizes the fields and the code
 * that fills them must agree. With memos, the texts are laid out in blocks first, and the table
 * then holds their block numbers. A file that can't be opened raises std::runtime_error.
 */
#include "support/DbfFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace faunora::test {

namespace {

constexpr quint8 kFoxPro = 0x30;
constexpr int kBacklink = 263; // FoxPro's area for the database container's path, after the fields

bool binaryKind(char type) { return type == 'I' || type == 'Y' || type == 'B' || type == 'T'; }

int fieldLength(const DbfColumn& c)
{
    // The declared length counts for the other kinds alone: an integer takes 4 bytes and the
    // remaining binary kinds 8, whatever the column says.
    return c.type == 'I' ? 4 : binaryKind(c.type) ? 8 : c.length;
}

// A binary field's bytes; a blank value is zeros (FoxPro's empty date and time).
QByteArray binaryCell(const DbfColumn& c, const QVariant& v)
{
    QByteArray bytes(fieldLength(c), '\0');
    if (!v.isValid())
        return bytes;
    if (c.type == 'I') {
        qToLittleEndian<qint32>(v.toInt(), bytes.data());
    } else if (c.type == 'Y') {
        // Currency is a whole number of ten-thousandths: 1.5 is stored as 15000. It is rounded
        // because a product of doubles can land just under the integer meant.
        qToLittleEndian<qint64>(qRound64(v.toDouble() * 10000), bytes.data());
    } else if (c.type == 'B') {
        const double value = v.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian<quint64>(bits, bytes.data());
    } else {
        const QDateTime moment = v.toDateTime();
        // The day number fills the first 4 bytes and the milliseconds since midnight the last 4;
        // noon is 43200000.
        qToLittleEndian<qint32>(qint32(moment.date().toJulianDay()), bytes.data());
        qToLittleEndian<qint32>(moment.time().msecsSinceStartOfDay(), bytes.data() + 4);
    }
    return bytes;
}

QByteArray cell(const DbfColumn& c, const QVariant& v)
{
    if (binaryKind(c.type))
        return binaryCell(c, v);
    QByteArray text;
    if (v.isValid()) {
        if (c.type == 'D' && v.typeId() == QMetaType::QString) // as another program wrote it ("20231301")
            text = v.toString().toLatin1();
        else if (c.type == 'D')
            text = v.toDate().toString("yyyyMMdd").toLatin1();
        else if (c.type == 'N' && v.typeId() == QMetaType::QString) // as another program wrote it ("159,5")
            text = v.toString().toLatin1().rightJustified(c.length, ' ');
        else if (c.type == 'N')
            text = QByteArray::number(v.toDouble(), 'f', c.decimals).rightJustified(c.length, ' ');
        else if (c.type == 'L')
            text = v.toBool() ? "T" : "F";
        else
            text = v.toString().toLatin1();
    }
    // A text cell leaves here exactly c.length bytes wide, all blanks for a missing value and cut
    // on the right when too long; one byte more or less would shift the fields and records after
    // it. With length 8 and two decimals, 12.5 becomes three blanks and "12.50".
    return text.leftJustified(c.length, ' ', true);
}

} // namespace

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// FoxPro's hidden last field: one bit per nullable field, set when its value is NULL.
DbfColumn nullFlagsColumn(const QList<DbfColumn>& columns)
{
    const qsizetype nullable = std::count_if(columns.cbegin(), columns.cend(), [](const DbfColumn& c) { return c.nullable; });
    return DbfColumn{"_NullFlags", '0', int(qMax<qsizetype>(1, (nullable + 7) / 8)), 0};
}

QByteArray nullFlags(const QList<DbfColumn>& columns, const QVariantList& row, int length)
{
    QByteArray bits(length, '\0');
    int bit = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].nullable)
            continue;
        // A value missing from a short row counts as NULL too. Bits fill from the lowest: when
        // only the second nullable field is NULL, the first byte is 0x02.
        if (!row.value(i).isValid())
            bits[bit / 8] = char(quint8(bits[bit / 8]) | (1 << (bit % 8)));
        // Bits number the nullable fields only, so the count moves on for a value that is present
        // but not for a column skipped above.
        ++bit;
    }
    return bits;
}

QByteArray descriptor(const DbfColumn& c, int offset, quint8 flags)
{
    QByteArray d(32, '\0');
    // Ten characters at most leave the eleventh byte of the name's slot at zero, which ends the
    // name.
    const QByteArray name = c.name.toLatin1().left(10);
    d.replace(0, name.size(), name);
    d[11] = c.type;
    qToLittleEndian<quint32>(quint32(offset), d.data() + 12);
    d[16] = char(fieldLength(c));
    d[17] = char(c.decimals);
    d[18] = char(flags);
    return d;
}

bool hasNullable(const QList<DbfColumn>& columns)
{
    return std::any_of(columns.cbegin(), columns.cend(), [](const DbfColumn& c) { return c.nullable; });
}

// The header of a table of `count` records: its field list, the list's end mark and FoxPro's backlink area.
QByteArray dbfHeader(quint8 version, const QList<DbfColumn>& columns, int count)
{
    const bool fox = version == kFoxPro;
    const bool withNulls = hasNullable(columns);
    const DbfColumn flagsColumn = nullFlagsColumn(columns);
    int recordLength = 1;
    for (const DbfColumn& c : columns)
        recordLength += fieldLength(c);
    const int fieldCount = int(columns.size()) + (withNulls ? 1 : 0);
    // Two plain fields give 32 + 64 + 1 = 97 bytes, or 360 with the backlink area. A reader jumps
    // this far to the first record, so the sum must match what is appended below.
    const int headerLength = 32 + 32 * fieldCount + 1 + (fox ? kBacklink : 0);
    QByteArray out(32, '\0');
    out[0] = char(version);
    out[1] = 124;
    out[2] = 3;
    out[3] = 13;
    qToLittleEndian<quint32>(quint32(count), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength + (withNulls ? flagsColumn.length : 0)), out.data() + 10);
    int offset = 1;
    for (const DbfColumn& c : columns) {
        out += descriptor(c, offset, c.nullable ? 0x02 : 0);
        offset += fieldLength(c);
    }
    // The flags field is described last because recordBytes() appends its bytes last; 0x05 marks
    // it as a system field with binary content.
    if (withNulls)
        out += descriptor(flagsColumn, offset, 0x05);
    out += '\x0D';
    if (fox)
        out += QByteArray(kBacklink, '\0');
    return out;
}

QByteArray recordBytes(const QList<DbfColumn>& columns, const QVariantList& row, bool deleted)
{
    QByteArray out(1, deleted ? '*' : ' ');
    for (int i = 0; i < columns.size(); ++i)
        out += cell(columns[i], row.value(i));
    if (hasNullable(columns))
        out += nullFlags(columns, row, nullFlagsColumn(columns).length);
    return out;
}

// The indexes in `deleted` count rows from 0; such rows are still written and counted in the
// header, only marked.
QByteArray dbfBytes(quint8 version, const QList<DbfColumn>& columns, const QList<QVariantList>& rows,
                    const QList<int>& deleted)
{
    QByteArray out = dbfHeader(version, columns, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        out += recordBytes(columns, rows[r], deleted.contains(r));
    out += '\x1A';
    return out;
}

quint8 versionOf(const QList<DbfColumn>& columns)
{
    const bool fox = std::any_of(columns.cbegin(), columns.cend(),
                                 [](const DbfColumn& c) { return c.nullable || binaryKind(c.type); });
    return fox ? kFoxPro : 0x03;
}

// One memo's block(s) at the end of the memo file; returns its first block.
quint32 appendMemo(QByteArray& memo, int blockSize, DbfMemoKind kind, const QByteArray& text)
{
    // This holds only while the memo file is a whole number of blocks, which the padding below
    // restores after each memo.
    const quint32 block = quint32(memo.size() / blockSize);
    QByteArray bytes;
    if (kind == DbfMemoKind::FoxPro2 || kind == DbfMemoKind::VisualFoxPro) {
        bytes = QByteArray(8, '\0');
        qToBigEndian<quint32>(1, bytes.data());
        // The FoxPro length counts the text alone, the dBASE IV one below its 8 leading bytes as
        // well: 100 characters give 100 and 108. The remaining kind stores no length and ends at
        // its mark bytes.
        qToBigEndian<quint32>(quint32(text.size()), bytes.data() + 4);
        bytes += text;
    } else if (kind == DbfMemoKind::DBaseIV) {
        bytes = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0') + text;
        qToLittleEndian<quint32>(quint32(text.size() + 8), bytes.data() + 4);
    } else {
        bytes = text + "\x1A\x1A";
    }
    memo += bytes;
    // The outer remainder is for a memo that ends on a block's edge, which would otherwise gain a
    // block of zeros. With blocks of 64, 108 bytes get 20 more.
    memo += QByteArray((blockSize - memo.size() % blockSize) % blockSize, '\0');
    return block;
}

} // namespace

void writeDbf(const QString& path, const QList<DbfColumn>& columns, const QList<QVariantList>& rows,
              const QList<int>& deleted)
{
    writeFile(path, dbfBytes(versionOf(columns), columns, rows, deleted));
}

// Asks for one row at a time, so the table is never held in memory whole. The count goes into the
// header before the first row is made, and the first failed write ends the loop.
void writeDbfRecords(const QString& path, const QList<DbfColumn>& columns, int count,
                     const std::function<QVariantList(int)>& row)
{
    QFile f(path);
    bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray header = dbfHeader(versionOf(columns), columns, count);
    written = written && f.write(header) == header.size();
    for (int r = 0; written && r < count; ++r) {
        const QByteArray record = recordBytes(columns, row(r), false);
        written = f.write(record) == record.size();
    }
    if (!written || !f.putChar('\x1A'))
        throw std::runtime_error("cannot write " + path.toStdString());
}

void writeDbfOfEmptyFields(const QString& path, const QStringList& names, int records)
{
    // The header length is a 16-bit number: 33 + 32 * 2046 = 65505 still fits, and one more field
    // would make 65537.
    constexpr int kMostFields = (0xFFFF - 33) / 32;
    QList<DbfColumn> columns;
    for (const QString& name : names)
        columns << DbfColumn{name, 'C', 0};
    for (int i = 1; columns.size() < kMostFields; ++i)
        columns << DbfColumn{QString("VAZIO%1").arg(i), 'C', 0};
    QByteArray bytes = dbfBytes(0x03, columns, {}, {});
    bytes.chop(1); // the end mark, written again after the records
    // The header was built for no rows, so the count is put in afterwards. With fields of no width
    // a record is its deletion mark alone, hence one blank for each.
    qToLittleEndian<quint32>(quint32(records), bytes.data() + 4);
    writeFile(path, bytes + QByteArray(records, ' ') + '\x1A');
}

void writeDbfWithMemos(const QString& path, QList<DbfColumn> columns, const QList<QVariantList>& rows,
                       DbfMemoKind kind, const QString& memoSuffix)
{
    const bool fox = kind == DbfMemoKind::FoxPro2 || kind == DbfMemoKind::VisualFoxPro;
    const int blockSize = fox ? 64 : 512;
    QByteArray memo(fox ? 512 : blockSize, '\0');
    if (fox)
        qToBigEndian<quint16>(quint16(blockSize), memo.data() + 6);
    else if (kind == DbfMemoKind::DBaseIV)
        qToLittleEndian<quint16>(quint16(blockSize), memo.data() + 20);
    QList<QVariantList> cells = rows;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].type != 'M')
            continue;
        columns[i].length = kind == DbfMemoKind::VisualFoxPro ? 4 : 10;
        for (QVariantList& row : cells) {
            const QByteArray text = row.value(i).toString().toLatin1(); // Windows-1252 agrees for these texts
            if (text.isEmpty()) {
                if (kind == DbfMemoKind::VisualFoxPro)
                    row[i] = QString::fromLatin1(QByteArray(4, '\0')); // no memo: block 0
                continue;
            }
            const quint32 block = appendMemo(memo, blockSize, kind, text);
            if (kind == DbfMemoKind::VisualFoxPro) {
                QByteArray binary(4, '\0');
                qToLittleEndian<quint32>(block, binary.data());
                // Latin-1 maps each byte to one character and back, so the four raw bytes pass
                // through cell() unchanged. Block 8, the first after a 512-byte header in blocks
                // of 64, is 08 00 00 00.
                row[i] = QString::fromLatin1(binary);
            } else {
                row[i] = QString::number(block).rightJustified(10, ' ');
            }
        }
    }
    if (fox) // the next free block
        qToBigEndian<quint32>(quint32(memo.size() / blockSize), memo.data());
    else
        qToLittleEndian<quint32>(quint32(memo.size() / blockSize), memo.data());
    const quint8 version = kind == DbfMemoKind::VisualFoxPro ? kFoxPro
                           : kind == DbfMemoKind::FoxPro2    ? 0xF5
                           : kind == DbfMemoKind::DBaseIV    ? 0x8B
                                                             : 0x83;
    writeFile(path, dbfBytes(version, columns, cells, {}));
    const QFileInfo table(path);
    writeFile(table.dir().filePath(table.completeBaseName() + "." + memoSuffix), memo);
}

} // namespace faunora::test
