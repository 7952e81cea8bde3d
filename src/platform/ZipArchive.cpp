#include "platform/ZipArchive.h"

#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace faunora {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50, kDirectoryEntry = 0x02014b50, kLocalHeader = 0x04034b50;
constexpr qint64 kEndSize = 22, kEntrySize = 46, kLocalSize = 30;
// Members larger than this are refused rather than inflated, and so is any member once the archive's
// members together would pass it: no workbook comes near it.
constexpr quint32 kMaxMember = 512u * 1024 * 1024;
constexpr qint64 kMaxTotal = kMaxMember;

QByteArray inflateRaw(const char* data, quint32 packed, quint32 size, bool* ok)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    const int r = inflate(&z, Z_FINISH);
    const bool whole = r == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    *ok = whole;
    return whole ? out : QByteArray();
}

} // namespace

ZipArchive::ZipArchive(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        m_data = f.readAll();
    m_open = readDirectory();
}

ZipArchive ZipArchive::fromBytes(QByteArray data)
{
    ZipArchive zip;
    zip.m_data = std::move(data);
    zip.m_open = zip.readDirectory();
    return zip;
}

bool ZipArchive::fits(qint64 offset, qint64 length) const
{
    return offset >= 0 && length >= 0 && offset <= m_data.size() && length <= m_data.size() - offset;
}

quint16 ZipArchive::u16(qint64 offset) const { return qFromLittleEndian<quint16>(m_data.constData() + offset); }
quint32 ZipArchive::u32(qint64 offset) const { return qFromLittleEndian<quint32>(m_data.constData() + offset); }

bool ZipArchive::readDirectory()
{
    if (m_data.size() < kEndSize)
        return false;
    // The end record sits in the last 22 bytes plus a comment of at most 65535 bytes.
    qint64 end = m_data.size() - kEndSize;
    const qint64 lowest = qMax<qint64>(0, end - 0xFFFF);
    while (end >= lowest && u32(end) != kEndOfDirectory)
        --end;
    if (end < lowest)
        return false;
    const int count = u16(end + 10);
    qint64 p = u32(end + 16);
    for (int i = 0; i < count; ++i) {
        if (!fits(p, kEntrySize) || u32(p) != kDirectoryEntry)
            return false;
        const qint64 nameLength = u16(p + 28), extra = u16(p + 30), comment = u16(p + 32);
        if (!fits(p + kEntrySize, nameLength))
            return false;
        Member m;
        m.method = u16(p + 10);
        m.crc = u32(p + 16);
        m.packedSize = u32(p + 20);
        m.size = u32(p + 24);
        m.localOffset = u32(p + 42);
        m_members[QString::fromUtf8(m_data.mid(p + kEntrySize, nameLength))] = m;
        p += kEntrySize + nameLength + extra + comment;
    }
    return true;
}

QStringList ZipArchive::names() const
{
    QStringList list;
    for (const auto& [name, member] : m_members)
        list << name;
    return list;
}

QByteArray ZipArchive::member(const QString& name, bool* ok) const
{
    bool good = false;
    QByteArray out;
    const auto it = m_members.find(name);
    if (it != m_members.end()) {
        const Member& m = it->second;
        const qint64 local = m.localOffset;
        if (fits(local, kLocalSize) && u32(local) == kLocalHeader && m.size <= kMaxMember
            && m_given + m.size <= kMaxTotal) {
            m_given += m.size;
            const qint64 data = local + kLocalSize + u16(local + 26) + u16(local + 28);
            if (fits(data, m.packedSize)) {
                if (m.method == 0 && m.packedSize == m.size) {
                    out = m_data.mid(data, m.size);
                    good = true;
                } else if (m.method == Z_DEFLATED) {
                    out = inflateRaw(m_data.constData() + data, m.packedSize, m.size, &good);
                }
            }
        }
    }
    if (good && crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != it->second.crc) {
        good = false;
        out.clear();
    }
    if (ok)
        *ok = good;
    return out;
}

} // namespace faunora
