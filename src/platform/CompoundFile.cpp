#include "platform/CompoundFile.h"

#include <QtEndian>

#include <set>
#include <vector>

namespace faunora {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegular = 0xFFFFFFFA; // ids above it are markers, never sectors
constexpr int kHeaderSize = 512;
constexpr int kHeaderTableEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr quint32 kMiniCutoff = 4096;

quint32 field(const char* bytes, int offset) { return qFromLittleEndian<quint32>(bytes + offset); }

// Reads the file's sectors where they lie, keeping only the tables that chain them and the stream
// asked for: what stays in memory is the stream and a few bytes for each sector of the file.
class CompoundReader {
public:
    explicit CompoundReader(QIODevice& file) : m_file(file), m_fileSize(file.size()) {}

    // The header, the sector table and the directory read once for every name tried.
    std::optional<QByteArray> stream(const QStringList& names)
    {
        if (!readHeader() || !readSectorTable())
            return std::nullopt;
        const std::optional<std::vector<quint32>> directory = chain(m_firstDirectorySector, -1);
        if (!directory)
            return std::nullopt;
        for (const QString& name : names) {
            m_wanted.reset();
            if (!findInRoot(*directory, name)) // damage in the directory, whatever the name
                return std::nullopt;
            if (!m_wanted)
                continue;
            std::optional<QByteArray> bytes = m_wanted->size >= kMiniCutoff ? regularStream(*m_wanted) : miniStream();
            if (bytes)
                return bytes;
        }
        return std::nullopt;
    }

private:
    struct Entry {
        quint32 start = 0, size = 0;
    };

    // `length` bytes at `offset` of the file; false when they are not all there.
    bool readAt(qint64 offset, char* out, qint64 length) const
    {
        return offset >= 0 && length <= m_fileSize - offset && m_file.seek(offset) && m_file.read(out, length) == length;
    }
    qint64 sectorOffset(quint32 sector) const { return (qint64(sector) + 1) * m_sectorSize; }
    bool sectorFits(quint32 sector) const { return sector <= kLastRegular && sectorOffset(sector) + m_sectorSize <= m_fileSize; }
    qint64 sectorsInFile() const { return m_fileSize / m_sectorSize; }

    bool readHeader()
    {
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        m_header.resize(kHeaderSize);
        if (!readAt(0, m_header.data(), kHeaderSize) || !m_header.startsWith(QByteArray(kSignature, 8)))
            return false;
        const int shift = qFromLittleEndian<quint16>(m_header.constData() + 0x1E);
        const int miniShift = qFromLittleEndian<quint16>(m_header.constData() + 0x20);
        // The size below which a stream lives in the mini stream is 4096 in every compound document.
        if ((shift != 9 && shift != 12) || miniShift != 6 || field(m_header.constData(), 0x38) != kMiniCutoff)
            return false;
        m_sectorSize = 1 << shift;
        m_miniSectorSize = 1 << miniShift;
        m_firstDirectorySector = field(m_header.constData(), 0x30);
        m_firstMiniTableSector = field(m_header.constData(), 0x3C);
        return true;
    }

    // The table of next sectors, from the sectors the header lists and the chain of further lists.
    // Each sector of these lists is a sector of the file, named once: a list that loops or names a
    // sector twice is damaged. Table sectors past those that cover the file's sectors, and entries
    // past its last sector, name no sector of it: they are checked, not kept.
    bool readSectorTable()
    {
        std::vector<bool> used(size_t(sectorsInFile()), false);
        const auto claim = [&](quint32 sector) {
            if (!sectorFits(sector) || used[sector])
                return false;
            used[sector] = true;
            return true;
        };
        const int perSector = m_sectorSize / 4;
        const qint64 covering = (sectorsInFile() + perSector - 1) / perSector;
        std::vector<quint32> tableSectors;
        const auto list = [&](quint32 sector) {
            if (sector > kLastRegular)
                return true;
            if (qint64(tableSectors.size()) < covering) {
                tableSectors.push_back(sector);
                return true;
            }
            return claim(sector);
        };
        for (int i = 0; i < kHeaderTableEntries; ++i)
            if (!list(field(m_header.constData(), 0x4C + 4 * i)))
                return false;
        QByteArray data(m_sectorSize, Qt::Uninitialized);
        for (quint32 more = field(m_header.constData(), 0x44); more <= kLastRegular;) {
            if (!claim(more) || !readAt(sectorOffset(more), data.data(), m_sectorSize))
                return false;
            for (int i = 0; i < perSector - 1; ++i)
                if (!list(field(data.constData(), 4 * i)))
                    return false;
            more = field(data.constData(), 4 * (perSector - 1));
        }
        for (const quint32 sector : tableSectors) {
            if (!claim(sector) || !readAt(sectorOffset(sector), data.data(), m_sectorSize))
                return false;
            for (int i = 0; i < perSector && qint64(m_sectorTable.size()) < sectorsInFile(); ++i)
                m_sectorTable.push_back(field(data.constData(), 4 * i));
        }
        return !m_sectorTable.empty();
    }

    // The sectors of the chain from `first`, as many as `size` bytes take when it is not negative;
    // nullopt when a sector lies outside the file, the chain comes back to a sector it passed (a loop)
    // or ends too soon.
    std::optional<std::vector<quint32>> chain(quint32 first, qint64 size) const
    {
        std::vector<bool> passed(m_sectorTable.size(), false);
        std::vector<quint32> sectors;
        const auto wanted = [&] { return size < 0 || qint64(sectors.size()) * m_sectorSize < size; };
        for (quint32 sector = first; sector != kEndOfChain && wanted(); sector = m_sectorTable[sector]) {
            if (sector >= m_sectorTable.size() || passed[sector] || !sectorFits(sector))
                return std::nullopt;
            passed[sector] = true;
            sectors.push_back(sector);
        }
        if (wanted() && size >= 0)
            return std::nullopt;
        return sectors;
    }

    // `length` bytes at `offset` of the bytes that the chain's sectors hold in order.
    bool readInChain(const std::vector<quint32>& sectors, qint64 offset, char* out, qint64 length) const
    {
        while (length > 0) {
            const qint64 index = offset / m_sectorSize, within = offset % m_sectorSize;
            if (offset < 0 || index >= qint64(sectors.size()))
                return false;
            const qint64 step = qMin(length, m_sectorSize - within);
            if (!readAt(sectorOffset(sectors[size_t(index)]) + within, out, step))
                return false;
            offset += step;
            out += step;
            length -= step;
        }
        return true;
    }

    // The root entry (the directory's first) and the stream so named among the root storage's own
    // children: the tree under the root's child, walked by its left and right siblings. A stream of a
    // storage inside the file (an embedded object's own workbook) is another stream. False when the
    // directory is damaged: no root first, an entry outside it, or one reached twice.
    bool findInRoot(const std::vector<quint32>& directory, const QString& name)
    {
        const qint64 count = qint64(directory.size()) * (m_sectorSize / kDirectoryEntrySize);
        char e[kDirectoryEntrySize];
        const auto entry = [&](quint32 id) {
            return readInChain(directory, qint64(id) * kDirectoryEntrySize, e, kDirectoryEntrySize);
        };
        if (count == 0 || !entry(0) || quint8(e[0x42]) != kRootEntry)
            return false;
        m_root = Entry{field(e, 0x74), field(e, 0x78)};
        std::vector<bool> reached(size_t(count), false);
        std::vector<quint32> pending{field(e, 0x4C)};
        while (!pending.empty()) {
            const quint32 id = pending.back();
            pending.pop_back();
            if (id == kNoEntry)
                continue;
            if (id == 0 || id >= quint64(count) || reached[id] || !entry(id))
                return false;
            reached[id] = true;
            if (quint8(e[0x42]) == kStreamEntry && !m_wanted && entryName(e).compare(name, Qt::CaseInsensitive) == 0)
                m_wanted = Entry{field(e, 0x74), field(e, 0x78)};
            pending.push_back(field(e, 0x44));
            pending.push_back(field(e, 0x48));
        }
        return true;
    }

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

    // A stream in regular sectors, read sector by sector (runs of neighbouring sectors at once).
    std::optional<QByteArray> regularStream(const Entry& wanted) const
    {
        const std::optional<std::vector<quint32>> sectors = chain(wanted.start, wanted.size);
        if (!sectors)
            return std::nullopt;
        QByteArray bytes(qint64(wanted.size), Qt::Uninitialized);
        qint64 at = 0;
        for (size_t i = 0; i < sectors->size();) {
            size_t run = 1;
            while (i + run < sectors->size() && (*sectors)[i + run] == (*sectors)[i] + run)
                ++run;
            const qint64 length = qMin<qint64>(qint64(run) * m_sectorSize, bytes.size() - at);
            if (!readAt(sectorOffset((*sectors)[i]), bytes.data() + at, length))
                return std::nullopt;
            at += length;
            i += run;
        }
        return bytes;
    }

    // A small stream lives in the root entry's stream, in sectors of 64 bytes listed by the mini table.
    std::optional<QByteArray> miniStream() const
    {
        if (!m_root)
            return std::nullopt;
        const std::optional<std::vector<quint32>> container = chain(m_root->start, m_root->size);
        const std::optional<std::vector<quint32>> table = chain(m_firstMiniTableSector, -1);
        if (!container || !table)
            return std::nullopt;
        const qint64 tableEntries = qint64(table->size()) * m_sectorSize / 4;
        std::set<quint32> passed;
        QByteArray bytes;
        for (quint32 sector = m_wanted->start; bytes.size() < qint64(m_wanted->size);) {
            const qint64 offset = qint64(sector) * m_miniSectorSize;
            if (sector >= tableEntries || !passed.insert(sector).second || offset + m_miniSectorSize > m_root->size)
                return std::nullopt;
            QByteArray piece(m_miniSectorSize, Qt::Uninitialized);
            char next[4];
            if (!readInChain(*container, offset, piece.data(), m_miniSectorSize)
                || !readInChain(*table, qint64(sector) * 4, next, 4))
                return std::nullopt;
            bytes += piece;
            sector = field(next, 0);
        }
        return bytes.left(m_wanted->size);
    }

    QIODevice& m_file;
    qint64 m_fileSize;
    QByteArray m_header;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_firstDirectorySector = 0;
    quint32 m_firstMiniTableSector = kEndOfChain;
    std::vector<quint32> m_sectorTable;
    std::optional<Entry> m_root, m_wanted;
};

} // namespace

std::optional<QByteArray> compoundFileStream(QIODevice& file, const QStringList& names)
{
    return CompoundReader(file).stream(names);
}

} // namespace faunora
