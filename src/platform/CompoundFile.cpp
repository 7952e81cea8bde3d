#include "platform/CompoundFile.h"

#include <QtEndian>

#include <vector>

namespace faunora {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegular = 0xFFFFFFFA; // ids above it are markers, never sectors
constexpr int kHeaderTableEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;
constexpr quint32 kNoEntry = 0xFFFFFFFF;

class CompoundReader {
public:
    explicit CompoundReader(const QByteArray& file) : m_file(file) {}

    std::optional<QByteArray> stream(const QString& name)
    {
        if (!readHeader() || !readSectorTable())
            return std::nullopt;
        const std::optional<QByteArray> directory = chain(m_firstDirectorySector, m_sectorTable, -1);
        if (!directory || !findInRoot(*directory, name) || !m_wanted)
            return std::nullopt;
        if (m_wanted->size >= m_miniCutoff)
            return chain(m_wanted->start, m_sectorTable, m_wanted->size);
        return miniStream();
    }

private:
    struct Entry {
        quint32 start = 0, size = 0;
    };

    static quint32 field(const char* entry, int offset) { return qFromLittleEndian<quint32>(entry + offset); }

    // The root entry (the directory's first) and the stream so named among the root storage's own
    // children: the tree under the root's child, walked by its left and right siblings. A stream of a
    // storage inside the file (an embedded object's own workbook) is another stream. False when the
    // directory is damaged: no root first, an entry outside it, or one reached twice.
    bool findInRoot(const QByteArray& directory, const QString& name)
    {
        const qsizetype count = directory.size() / kDirectoryEntrySize;
        const auto entry = [&directory](quint32 id) { return directory.constData() + qsizetype(id) * kDirectoryEntrySize; };
        if (count == 0 || quint8(entry(0)[0x42]) != kRootEntry)
            return false;
        m_root = Entry{field(entry(0), 0x74), field(entry(0), 0x78)};
        std::vector<bool> reached(size_t(count), false);
        std::vector<quint32> pending{field(entry(0), 0x4C)};
        while (!pending.empty()) {
            const quint32 id = pending.back();
            pending.pop_back();
            if (id == kNoEntry)
                continue;
            if (id == 0 || id >= quint32(count) || reached[id])
                return false;
            reached[id] = true;
            const char* e = entry(id);
            if (quint8(e[0x42]) == kStreamEntry && !m_wanted && entryName(e).compare(name, Qt::CaseInsensitive) == 0)
                m_wanted = Entry{field(e, 0x74), field(e, 0x78)};
            pending.push_back(field(e, 0x44));
            pending.push_back(field(e, 0x48));
        }
        return true;
    }

    quint32 u32(qint64 offset) const { return qFromLittleEndian<quint32>(m_file.constData() + offset); }
    quint16 u16(qint64 offset) const { return qFromLittleEndian<quint16>(m_file.constData() + offset); }

    static QString entryName(const char* entry)
    {
        const int bytes = std::min<int>(qFromLittleEndian<quint16>(entry + 0x40), 64);
        QString text;
        for (int i = 0; i + 1 < bytes; i += 2) {
            const char16_t c = qFromLittleEndian<quint16>(entry + i);
            if (c == 0)
                break;
            text += QChar(c);
        }
        return text;
    }

    bool readHeader()
    {
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (m_file.size() < 512 || !m_file.startsWith(QByteArray(kSignature, 8)))
            return false;
        const int shift = u16(0x1E), miniShift = u16(0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sectorSize = 1 << shift;
        m_miniSectorSize = 1 << miniShift;
        m_firstDirectorySector = u32(0x30);
        m_miniCutoff = u32(0x38);
        m_firstMiniTableSector = u32(0x3C);
        return true;
    }

    bool sectorFits(quint32 sector) const
    {
        return sector <= kLastRegular && (qint64(sector) + 1) * m_sectorSize + m_sectorSize <= m_file.size();
    }
    const char* sectorData(quint32 sector) const { return m_file.constData() + (qint64(sector) + 1) * m_sectorSize; }

    // The table of next sectors, from the sectors the header lists and the chain of further lists.
    // Each sector of these lists is a sector of the file, named once: a list that loops or names a
    // sector twice is damaged (and would make the table larger than the file).
    bool readSectorTable()
    {
        std::vector<bool> used(size_t(m_file.size() / m_sectorSize), false);
        const auto claim = [&](quint32 sector) {
            if (!sectorFits(sector) || used[sector])
                return false;
            used[sector] = true;
            return true;
        };
        std::vector<quint32> tableSectors;
        for (int i = 0; i < kHeaderTableEntries; ++i)
            tableSectors.push_back(u32(0x4C + 4 * i));
        const int perSector = m_sectorSize / 4;
        for (quint32 more = u32(0x44); more <= kLastRegular;) {
            if (!claim(more))
                return false;
            const char* data = sectorData(more);
            for (int i = 0; i < perSector - 1; ++i)
                tableSectors.push_back(qFromLittleEndian<quint32>(data + 4 * i));
            more = qFromLittleEndian<quint32>(data + 4 * (perSector - 1));
        }
        for (const quint32 sector : tableSectors) {
            if (sector > kLastRegular)
                continue;
            if (!claim(sector))
                return false;
            const char* data = sectorData(sector);
            for (int i = 0; i < perSector; ++i)
                m_sectorTable.push_back(qFromLittleEndian<quint32>(data + 4 * i));
        }
        return !m_sectorTable.empty();
    }

    // The bytes of the chain from `first` through `table` (regular sectors), cut to `size` when it is
    // not negative; nullopt when a sector lies outside the file, the chain comes back to a sector it
    // passed (a loop) or ends too soon.
    std::optional<QByteArray> chain(quint32 first, const std::vector<quint32>& table, qint64 size) const
    {
        std::vector<bool> passed(table.size(), false);
        QByteArray bytes;
        for (quint32 sector = first; sector != kEndOfChain; sector = table[sector]) {
            if (sector >= table.size() || passed[sector] || !sectorFits(sector))
                return std::nullopt;
            passed[sector] = true;
            bytes.append(sectorData(sector), m_sectorSize);
            if (size >= 0 && bytes.size() >= size)
                return bytes.left(size);
        }
        if (size > bytes.size())
            return std::nullopt;
        return bytes;
    }

    // A small stream lives in the root entry's stream, in sectors of 64 bytes listed by the mini table.
    std::optional<QByteArray> miniStream() const
    {
        if (!m_root)
            return std::nullopt;
        const std::optional<QByteArray> container = chain(m_root->start, m_sectorTable, m_root->size);
        const std::optional<QByteArray> tableBytes = chain(m_firstMiniTableSector, m_sectorTable, -1);
        if (!container || !tableBytes)
            return std::nullopt;
        std::vector<quint32> miniTable;
        for (qsizetype at = 0; at + 4 <= tableBytes->size(); at += 4)
            miniTable.push_back(qFromLittleEndian<quint32>(tableBytes->constData() + at));
        std::vector<bool> passed(miniTable.size(), false);
        QByteArray bytes;
        for (quint32 sector = m_wanted->start; bytes.size() < qint64(m_wanted->size); sector = miniTable[sector]) {
            const qint64 offset = qint64(sector) * m_miniSectorSize;
            if (sector >= miniTable.size() || passed[sector] || offset + m_miniSectorSize > container->size())
                return std::nullopt;
            passed[sector] = true;
            bytes.append(container->constData() + offset, m_miniSectorSize);
        }
        return bytes.left(m_wanted->size);
    }

    const QByteArray& m_file;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_firstDirectorySector = 0;
    quint32 m_miniCutoff = 4096;
    quint32 m_firstMiniTableSector = kEndOfChain;
    std::vector<quint32> m_sectorTable;
    std::optional<Entry> m_root, m_wanted;
};

} // namespace

std::optional<QByteArray> compoundFileStream(const QByteArray& file, const QString& name)
{
    return CompoundReader(file).stream(name);
}

} // namespace faunora
