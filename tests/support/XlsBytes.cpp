/*
 * Builds .xls files byte by byte, in two layers. The biff functions return single records, which
 * callers join into the contents of a sheet; biffWorkbookStream wraps these in begin and end
 * records and works out where each sheet starts. The compound document functions then cut that
 * stream into sectors, link them through a sector table, and put a directory and header around
 * them. Numbers are written little-endian throughout. The `version` given must be the same for a
 * whole stream, because text, cell formats and dimensions are laid out differently in version 8
 * and in the older form.
 */
#include "support/XlsBytes.h"

#include "platform/Text1252.h"

#include <QtEndian>

#include <cstring>

namespace faunora::test {

namespace {

// Marks used in the sector table in place of a next sector: an unused sector, the last of a chain,
// and a sector that holds the table itself.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kChainEnd = 0xFFFFFFFE;
constexpr quint32 kTableSector = 0xFFFFFFFD;
// The same bits as kFreeSector, but used in directory entries, for a link that leads nowhere.
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr int kMiniSector = 64;
// Readers look for a stream shorter than this in the mini stream and for a longer one in ordinary
// sectors, so the size in the directory decides where a stream must lie.
constexpr qsizetype kMiniCutoff = 4096;
constexpr int kEntrySize = 128;
constexpr quint16 kBiffContinueType = 0x003C;

// Opens a part of the stream: 0x0005 for the workbook's globals, 0x0010 for a worksheet. Version 8
// has eight more bytes of data, so the record takes 20 bytes there and 12 in the older form.
QByteArray biffBof(int version, quint16 part)
{
    QByteArray data = le16(version == 8 ? 0x0600 : 0x0500) + le16(part) + le16(0x0DBB) + le16(0x07CC);
    if (version == 8)
        data += le32(0) + le32(0x06);
    return biffRecord(0x0809, data);
}

// The count is of characters, not bytes, in one or two bytes as the record requires; with one byte
// the text can have at most 255. Version 8 adds a flag byte of 1 for 16-bit characters. "Preço"
// with a two-byte count takes 2 + 1 + 10 = 13 bytes in version 8 and 2 + 5 = 7 in the older form.
QByteArray biffText(int version, const QString& text, int countBytes)
{
    const QByteArray count = countBytes == 1 ? QByteArray(1, char(text.size())) : le16(quint16(text.size()));
    if (version != 8)
        return count + toWindows1252(text);
    QByteArray wide;
    for (const QChar c : text)
        wide += le16(c.unicode());
    return count + char(1) + wide;
}

// The offset is counted from the start of the workbook stream. It has a fixed width, so the
// record's size is the same whatever its value.
QByteArray boundSheet(int version, quint32 offset, const QString& name)
{
    return biffRecord(0x0085, le32(offset) + QByteArray(2, '\0') + biffText(version, name, 1));
}

// Builds one 128-byte entry with no siblings; chainAsSiblings adds those links later. The type is
// 5 for the root, 1 for a storage and 2 for a stream. The name must fit in 64 bytes with its
// closing zero, so it can have at most 31 characters.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(kEntrySize, '\0');
    for (int i = 0; i < name.size(); ++i)
        qToLittleEndian<quint16>(name.at(i).unicode(), entry.data() + 2 * i);
    // The length is in bytes and includes the closing zero: "Root Entry" gives 2 * 10 + 2 = 22.
    qToLittleEndian<quint16>(quint16(2 * name.size() + 2), entry.data() + 0x40);
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    qToLittleEndian<quint32>(kNoEntry, entry.data() + 0x44);
    qToLittleEndian<quint32>(kNoEntry, entry.data() + 0x48);
    qToLittleEndian<quint32>(child, entry.data() + 0x4C);
    qToLittleEndian<quint32>(start, entry.data() + 0x74);
    qToLittleEndian<quint32>(size, entry.data() + 0x78);
    return entry;
}

// The sectors after the header and the table of the sector that follows each.
class SectorLayout {
public:
    explicit SectorLayout(int sectorSize) : m_size(sectorSize) {}

    // The bytes in whole sectors chained in order; the first sector (or the chain's end when empty).
    quint32 place(QByteArray bytes)
    {
        if (bytes.isEmpty())
            return kChainEnd;
        // A sector's number is its index in m_next, and m_body grows by the same number of
        // sectors. With 512-byte sectors, 1000 bytes placed first take sectors 0 and 1: the table
        // gets 1 and the chain's end, and 24 zeros fill the last sector.
        const quint32 first = quint32(m_next.size());
        const qsizetype count = (bytes.size() + m_size - 1) / m_size;
        for (qsizetype i = 0; i < count; ++i)
            m_next << (i + 1 < count ? quint32(first + i + 1) : kChainEnd);
        bytes.append(count * m_size - bytes.size(), '\0');
        m_body += bytes;
        return first;
    }
    // The sector table placed last; its sectors, for the header.
    QList<quint32> placeTable()
    {
        const qsizetype perSector = m_size / 4;
        qsizetype sectors = 1;
        // The table also lists its own sectors, so its size depends on itself. With 128 entries to
        // a 512-byte sector, 127 sectors of data need one table sector, but 128 need two.
        while (m_next.size() + sectors > sectors * perSector)
            ++sectors;
        QList<quint32> tableSectors;
        for (qsizetype i = 0; i < sectors; ++i) {
            tableSectors << quint32(m_next.size());
            m_next << kTableSector;
        }
        // The entries are filled up to a whole sector, so m_next now runs past the sectors in the
        // body and nothing may be placed after this.
        while (m_next.size() % perSector)
            m_next << kFreeSector;
        for (const quint32 next : std::as_const(m_next))
            m_body += le32(next);
        return tableSectors;
    }
    const QByteArray& body() const { return m_body; }

private:
    int m_size;
    QList<quint32> m_next;
    QByteArray m_body;
};

} // namespace

QByteArray le16(quint16 value)
{
    QByteArray b(2, '\0');
    qToLittleEndian(value, b.data());
    return b;
}

QByteArray le32(quint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian(value, b.data());
    return b;
}

QByteArray leDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

// The length field has 16 bits and does not count the four bytes before the data. Nothing is split
// here: a caller that wants a CONTINUE record adds it itself.
QByteArray biffRecord(quint16 type, const QByteArray& data) { return le16(type) + le16(quint16(data.size())) + data; }

QByteArray biffWorkbookStream(int version, const QByteArray& globals, const QList<BiffSheet>& sheets)
{
    qsizetype firstPart = biffBof(version, 0x0005).size() + globals.size() + 4;
    for (const BiffSheet& sheet : sheets)
        firstPart += boundSheet(version, 0, sheet.name).size();
    QByteArray listed, parts;
    for (const BiffSheet& sheet : sheets) {
        listed += boundSheet(version, quint32(firstPart + parts.size()), sheet.name);
        parts += biffBof(version, 0x0010) + sheet.records + biffRecord(0x000A, {});
    }
    return biffBof(version, 0x0005) + globals + listed + biffRecord(0x000A, {}) + parts;
}

QByteArray biffCellFormats(int version, const QList<quint16>& numberFormats)
{
    const qsizetype size = version == 8 ? 20 : 16;
    const auto format = [&](quint16 id, bool style) {
        QByteArray data = le16(0) + le16(id) + le16(style ? 0xFFF5 : 0x0001);
        return biffRecord(0x00E0, data + QByteArray(size - data.size(), '\0'));
    };
    // Fifteen style formats and one plain cell format come first, so cells that use format 15 are
    // plain and the first number format given has index 16. {164, 165, 14, 46} thus become formats
    // 16 to 19.
    QByteArray records;
    for (int i = 0; i < 16; ++i)
        records += format(0, i < 15);
    for (const quint16 id : numberFormats)
        records += format(id, false);
    return records;
}

QByteArray biffNumberFormat(int version, quint16 id, const QString& code)
{
    // The length of the code takes two bytes in version 8 and one in the older form.
    return biffRecord(0x041E, le16(id) + biffText(version, code, version == 8 ? 2 : 1));
}

QByteArray biffDimensions(int version, quint16 rows, quint16 columns)
{
    // Rows take four bytes each in version 8 and two before it. The ends are one past the last: 7
    // rows and 4 columns cover rows 0 to 6 and columns 0 to 3.
    const QByteArray rowSpan = version == 8 ? le32(0) + le32(rows) : le16(0) + le16(rows);
    return biffRecord(0x0200, rowSpan + le16(0) + le16(columns) + le16(0));
}

QByteArray biffNumber(quint16 row, quint16 column, quint16 format, double value)
{
    return biffRecord(0x0203, le16(row) + le16(column) + le16(format) + leDouble(value));
}

// Takes the number already packed. The lowest bit means divided by 100 and the next one an integer
// in the upper 30 bits; without the latter those bits are the top of a double. So 5003 is 1250 /
// 100 = 12.5, 14 is 3, 0xFFFFFFE6 is -7 and 0x3FF80000 is 1.5.
QByteArray biffRk(quint16 row, quint16 column, quint16 format, quint32 rk)
{
    return biffRecord(0x027E, le16(row) + le16(column) + le16(format) + le32(rk));
}

QByteArray biffBoolErr(quint16 row, quint16 column, quint8 value, bool error)
{
    // One record serves both kinds: the last byte tells whether the value is an error code or a
    // truth value.
    return biffRecord(0x0205, le16(row) + le16(column) + le16(15) + char(value) + char(error ? 1 : 0));
}

QByteArray biffLabelShared(quint16 row, quint16 column, quint32 index)
{
    return biffRecord(0x00FD, le16(row) + le16(column) + le16(15) + le32(index));
}

QByteArray biffLabel(int version, quint16 row, quint16 column, const QString& text)
{
    return biffRecord(0x0204, le16(row) + le16(column) + le16(15) + biffText(version, text, 2));
}

QByteArray biffMultipleRk(quint16 row, quint16 firstColumn, const QList<quint32>& rks)
{
    QByteArray data = le16(row) + le16(firstColumn);
    for (const quint32 rk : rks)
        data += le16(15) + le32(rk);
    // The record closes with its last column: two values from column 1 end at 2. The list must
    // hold at least one value.
    return biffRecord(0x00BD, data + le16(quint16(firstColumn + rks.size() - 1)));
}

// Holds the text of a formula stored with kTextResult and must follow that formula's record.
QByteArray biffString(int version, const QString& text) { return biffRecord(0x0207, biffText(version, text, 2)); }

QByteArray biffFormula(quint16 row, quint16 column, quint16 format, quint64 result)
{
    QByteArray stored(8, '\0');
    qToLittleEndian(result, stored.data());
    // The formula is the same whatever the result, so a reader shows the intended value only if it
    // takes the stored result and does not calculate.
    const QByteArray tokens = QByteArray(1, char(0x1E)) + le16(1); // the number 1
    return biffRecord(0x0006, le16(row) + le16(column) + le16(format) + stored + le16(0) + le32(0)
                                  + le16(quint16(tokens.size())) + tokens);
}

namespace {

QByteArray latin1Chars(const char* text) { return QByteArray(text); }

QByteArray wideChars(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += le16(c.unicode());
    return bytes;
}

// The top 16 bits, all set, tell these from an ordinary double. The lowest byte gives the kind,
// and a truth value or error code goes in the third byte, hence the shift by 16: 0x2A there is
// #N/A.
constexpr quint64 kTextResult = 0xFFFF000000000000;
constexpr quint64 kBoolResult = 0xFFFF000000000001;
constexpr quint64 kErrorResult = 0xFFFF000000000002;

quint64 numberResult(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The shared strings: "Código"; "Ração para gatos " in 8-bit characters carried on as "猫 e cães" in
// 16-bit ones; "Preço" with two formatting runs (split over two records) and a reading aid; "Quantidade"
// starting a record; "Ração" in 16-bit characters carried on as " seca" in 8-bit ones.
QByteArray sampleSharedStrings()
{
    // The literal is cut after \xF3 because the "d" that follows would be read as another
    // hexadecimal digit. The count 25 covers both halves of the split string, 17 characters here
    // and 8 in the next record.
    const QByteArray first = le32(5) + le32(5) + le16(6) + char(0) + latin1Chars("C\xF3" "digo") + le16(25) + char(0)
                             + latin1Chars("Ra\xE7\xE3o para gatos ");
    // A string cut among its characters goes on with a new flag byte, here 1 for 16-bit. In
    // "Preço" the flag 0x0C announces both formatting runs and a reading aid, whose count of 2 and
    // size of 10 stand before the characters.
    const QByteArray second = char(1) + wideChars(QString::fromUtf8("猫 e cães")) + le16(5) + char(0x0C) + le16(2)
                              + le32(10) + latin1Chars("Pre\xE7o") + le16(0) + le16(1);
    // No flag byte opens this record, since the cut falls between formatting runs and not among
    // characters.
    const QByteArray third = le16(3) + le16(0) + QByteArray(10, 'x');
    const QByteArray fourth = le16(10) + char(0) + latin1Chars("Quantidade") + le16(10) + char(1)
                              + wideChars(QString::fromUtf8("Ração"));
    const QByteArray fifth = char(0) + latin1Chars(" seca");
    return biffRecord(0x00FC, first) + biffRecord(kBiffContinueType, second) + biffRecord(kBiffContinueType, third)
           + biffRecord(kBiffContinueType, fourth) + biffRecord(kBiffContinueType, fifth);
}

} // namespace

QByteArray biff8SampleStream()
{
    const QByteArray globals = biffRecord(0x0042, le16(1200)) + biffNumberFormat(8, 164, "dd/mm/yyyy")
                               + biffNumberFormat(8, 165, "[h]:mm") + biffCellFormats(8, {164, 165, 14, 46})
                               + sampleSharedStrings();
    // A chart inside the sheet, with its own begin and end records. Its 123 is not a cell of the
    // sheet, and its end record does not end the sheet: the 99 in row 6 comes after it.
    const QByteArray chart = biffRecord(0x0809, le16(0x0600) + le16(0x0020) + QByteArray(12, '\0'))
                             + biffNumber(0, 0, 15, 123) + biffRecord(0x000A, {});
    // The text result "total geral": "total " in the STRING record, "geral" in the CONTINUE after it.
    const QByteArray text = biffRecord(0x0207, le16(11) + char(0) + latin1Chars("total "))
                            + biffRecord(kBiffContinueType, char(0) + latin1Chars("geral"));
    // The formats decide how the numbers read: 1.25 in format 17, [h]:mm, is 30:00, and 45366 in
    // format 18 is 15 March 2024. The text record must stay right behind the formula in row 3,
    // column 1.
    const QByteArray cells = biffDimensions(8, 7, 4) + biffLabelShared(0, 0, 0) + biffLabelShared(0, 1, 2) + biffLabelShared(0, 2, 3)
                             + biffLabelShared(1, 0, 1) + biffMultipleRk(1, 1, {5003, 14})
                             + biffLabelShared(2, 0, 4) + biffNumber(2, 1, 15, 0.1) + biffRk(2, 2, 15, 0xFFFFFFE6)
                             + biffFormula(3, 0, 16, numberResult(39058)) + biffFormula(3, 1, 15, kTextResult) + text
                             + biffFormula(3, 2, 15, kBoolResult | 1 << 16)
                             + biffFormula(4, 0, 15, kErrorResult | 0x2A << 16) + biffBoolErr(4, 1, 0x07, true)
                             + biffBoolErr(4, 2, 0, false) + biffNumber(5, 0, 17, 1.25) + biffNumber(5, 1, 19, 0.5)
                             + biffNumber(5, 2, 18, 45366) + biffRk(5, 3, 15, 0x3FF80000) + chart
                             + biffNumber(6, 0, 15, 99);
    return biffWorkbookStream(8, globals, {{QStringLiteral("Dados"), cells}});
}

QByteArray biff5SampleStream()
{
    // Record 0x0022 with 1 selects the 1904 date system, so 43904 in the cells below is 43904 +
    // 1462 = 45366 in the usual count, again 15 March 2024; 43904.5 is noon of that day.
    const QByteArray globals = biffRecord(0x0042, le16(1252)) + biffRecord(0x0022, le16(1))
                               + biffNumberFormat(5, 164, "dd/mm/yyyy") + biffCellFormats(5, {164, 22});
    const QByteArray cells = biffDimensions(5, 3, 4) + biffLabel(5, 0, 0, QString::fromUtf8("Descrição")) + biffLabel(5, 0, 1, QString::fromUtf8("Preço"))
                             + biffLabel(5, 0, 2, "Validade") + biffLabel(5, 0, 3, "Ativo")
                             + biffLabel(5, 1, 0, QString::fromUtf8("Ração €5")) + biffRk(1, 1, 15, 0x3FF80000)
                             + biffNumber(1, 2, 16, 43904) + biffBoolErr(1, 3, 1, false)
                             + biffLabel(5, 2, 0, "Petisco") + biffFormula(2, 1, 15, numberResult(7.25))
                             + biffFormula(2, 2, 17, numberResult(43904.5)) + biffFormula(2, 3, 15, kTextResult)
                             + biffString(5, "sim");
    return biffWorkbookStream(5, globals, {{QString::fromUtf8("Preços"), cells}});
}

namespace {

// Directory entries of siblings in one storage, each sibling the right one of the one before.
QByteArray& chainAsSiblings(QByteArray& directory, quint32 firstId, quint32 count)
{
    // An entry's position is its id times 128. The entries must follow one another; the last keeps
    // its link to nowhere.
    for (quint32 i = 0; i + 1 < count; ++i)
        qToLittleEndian<quint32>(firstId + i + 1, directory.data() + qsizetype(firstId + i) * kEntrySize + 0x48);
    return directory;
}

// The header and sectors of a compound document whose directory and mini table are given.
QByteArray compoundFile(SectorLayout& layout, QByteArray directory, int sectorShift, quint32 miniTableStart,
                        qsizetype miniTableSize)
{
    const int sectorSize = 1 << sectorShift;
    // Zeros after the entries read as unused ones. Two entries, 256 bytes, are filled up to 512;
    // four already fill a 512-byte sector and get another sector of zeros.
    directory.append(sectorSize - directory.size() % sectorSize, '\0');
    const quint32 directoryStart = layout.place(directory);
    // This comes after everything else is placed, so that the table covers the directory too.
    const QList<quint32> tableSectors = layout.placeTable();

    QByteArray header(512, '\0');
    std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, header.data() + at); };
    const auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
    put16(0x18, 0x003E);
    // Sectors of 4096 bytes belong to major version 4 and those of 512 to version 3, which also
    // requires the count of directory sectors below to be 0.
    put16(0x1A, sectorShift == 12 ? 4 : 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, quint16(sectorShift));
    put16(0x20, 6);
    put32(0x28, sectorShift == 12 ? quint32(directory.size() / sectorSize) : 0);
    put32(0x2C, quint32(tableSectors.size()));
    put32(0x30, directoryStart);
    put32(0x38, quint32(kMiniCutoff));
    put32(0x3C, miniTableStart);
    put32(0x40, quint32((miniTableSize + sectorSize - 1) / sectorSize));
    put32(0x44, kChainEnd);
    // The header has room for 109 table sectors and no further list is made, which limits the
    // document to 109 * 128 sectors when they have 512 bytes.
    for (int i = 0; i < 109; ++i)
        put32(0x4C + 4 * i, i < tableSectors.size() ? tableSectors.at(i) : kFreeSector);
    // The header takes up a whole sector, so sector n starts at (n + 1) * sectorSize in the file.
    header.append(sectorSize - header.size(), '\0');
    return header + layout.body();
}

// A stream outside the mini stream is at least as long as the size that parts the two: padded with
// zeros after its last record, as writers do.
QByteArray regularStream(const QByteArray& stream)
{
    return stream + QByteArray(qMax<qsizetype>(0, kMiniCutoff - stream.size()), '\0');
}

} // namespace

// With `mini` the stream goes into 64-byte sectors inside the root entry's own stream, with a
// table of their own; it must then be shorter than kMiniCutoff, or readers will look for it in
// ordinary sectors.
QByteArray compoundDocument(const QString& name, const QByteArray& stream, int sectorShift, bool mini)
{
    SectorLayout layout(1 << sectorShift);
    QByteArray container, miniTable;
    quint32 streamStart = 0;
    if (mini) {
        // A stream of 100 bytes takes two mini sectors: the table holds 1 and the chain's end, and
        // the container has 128 bytes. The stream starts at mini sector 0, the value streamStart
        // already has.
        const qsizetype count = (stream.size() + kMiniSector - 1) / kMiniSector;
        for (qsizetype i = 0; i < count; ++i)
            miniTable += le32(i + 1 < count ? quint32(i + 1) : kChainEnd);
        container = stream + QByteArray(count * kMiniSector - stream.size(), '\0');
    }
    const QByteArray regular = mini ? QByteArray() : regularStream(stream);
    // Without `mini` both of these are empty, take no sector and start at the chain's end.
    const quint32 containerStart = layout.place(container);
    const quint32 miniTableStart = layout.place(miniTable);
    if (!mini)
        streamStart = layout.place(regular);
    // A mini stream is listed with its true length, but a regular one with its padded length,
    // which keeps it from falling below the cutoff.
    const QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, containerStart, quint32(container.size()))
                                 + directoryEntry(name, 2, kNoEntry, streamStart, quint32(mini ? stream.size() : regular.size()));
    return compoundFile(layout, directory, sectorShift, miniTableStart, miniTable.size());
}

QByteArray compoundDocumentWithEmbedded(const QString& name, const QByteArray& stream, const QByteArray& embedded)
{
    // The sector size must match the shift of 9 given to compoundFile below.
    SectorLayout layout(512);
    const QByteArray own = regularStream(stream), inner = regularStream(embedded);
    const quint32 ownStart = layout.place(own);
    const quint32 innerStart = layout.place(inner);
    // Root (0) -> its stream (1) and the object's storage (2), siblings; the storage -> its stream (3).
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kChainEnd, 0)
                           + directoryEntry(name, 2, kNoEntry, ownStart, quint32(own.size()))
                           + directoryEntry(QStringLiteral("MBD0001"), 1, 3, 0, 0)
                           + directoryEntry(name, 2, kNoEntry, innerStart, quint32(inner.size()));
    // Links entry 1 to entry 2, so the root reaches both through its single child. The two streams
    // share one name, and only their place in the tree tells them apart.
    return compoundFile(layout, chainAsSiblings(directory, 1, 2), 9, kChainEnd, 0);
}

} // namespace faunora::test
