/*
 * Opens a zip archive from a path or from bytes in memory, indexes its central directory, and
 * unpacks members on request. Both ways of opening set m_size and m_file before readDirectory()
 * fills m_members, since bounds checks and reads depend on them. read() looks a name up there,
 * finds the data behind the local header and hands out a Reader, whose next() yields pieces until
 * an empty one. Readers share the archive's device, and each read seeks first, so their calls may
 * be interleaved. A Reader keeps a reference to its archive, which must therefore outlive it and
 * not be moved meanwhile.
 */
#include "platform/ZipArchive.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace faunora {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50, kDirectoryEntry = 0x02014b50, kLocalHeader = 0x04034b50;
constexpr qint64 kEndSize = 22, kEntrySize = 46, kLocalSize = 30;
// A directory larger than this is refused: 65,535 members of long names come to less.
constexpr qint64 kMaxDirectory = 16 * 1024 * 1024;
constexpr qint64 kPiece = 64 * 1024;

// Neither helper checks bounds: the caller first makes sure the field lies inside `bytes`.
quint16 u16(const QByteArray& bytes, qint64 offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); }
quint32 u32(const QByteArray& bytes, qint64 offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); }

// Whether `length` bytes from `offset` lie within `size` bytes.
bool within(qint64 size, qint64 offset, qint64 length)
{
    // Subtracting instead of adding offset and length avoids overflow, and the test before it
    // keeps size - offset from going negative. With size 100 and offset 90, a length of 20 fails
    // because only 10 bytes remain.
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

} // namespace

// These are defined here because destroying m_file needs the complete QIODevice type, which the
// header only declares.
ZipArchive::ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

ZipArchive::ZipArchive(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::ReadOnly)) {
        m_size = file->size();
        m_file = std::move(file);
        m_open = readDirectory();
    }
}

ZipArchive ZipArchive::fromBytes(QByteArray data)
{
    ZipArchive zip;
    auto buffer = std::make_unique<QBuffer>();
    // The data goes in before open(), as QBuffer ignores setData() while it is open.
    buffer->setData(std::move(data));
    buffer->open(QIODevice::ReadOnly);
    zip.m_size = buffer->size();
    zip.m_file = std::move(buffer);
    zip.m_open = zip.readDirectory();
    return zip;
}

bool ZipArchive::fits(qint64 offset, qint64 length) const { return within(m_size, offset, length); }

QByteArray ZipArchive::bytesAt(qint64 offset, qint64 length) const
{
    // A short or empty result is how failure shows, so callers compare the size with what they
    // asked for.
    if (!fits(offset, length) || !m_file->seek(offset))
        return {};
    return m_file->read(length);
}

bool ZipArchive::readDirectory()
{
    if (m_size < kEndSize)
        return false;
    // The end record sits in the last 22 bytes plus a comment of at most 65535 bytes.
    const qint64 tailSize = qMin(m_size, kEndSize + 0xFFFF);
    const QByteArray tail = bytesAt(m_size - tailSize, tailSize);
    if (tail.size() != tailSize)
        return false;
    // Starting 22 bytes before the end keeps every field of a matching record inside the tail.
    // Searching backwards takes the signature nearest the end of the file.
    qint64 end = tail.size() - kEndSize;
    while (end >= 0 && u32(tail, end) != kEndOfDirectory)
        --end;
    if (end < 0)
        return false;
    const int count = u16(tail, end + 10);
    const qint64 size = u32(tail, end + 12), offset = u32(tail, end + 16);
    if (size > kMaxDirectory || !fits(offset, size))
        return false;
    const QByteArray directory = bytesAt(offset, size);
    if (directory.size() != size)
        return false;
    qint64 p = 0;
    // A count of zero runs no turn, and the archive opens with no members.
    for (int i = 0; i < count; ++i) {
        if (!within(directory.size(), p, kEntrySize) || u32(directory, p) != kDirectoryEntry)
            return false;
        // Only the name is checked here, because extra field and comment are skipped unread. If
        // they run past the directory, the check at the top of the next turn refuses the entry
        // there.
        const qint64 nameLength = u16(directory, p + 28), extra = u16(directory, p + 30), comment = u16(directory, p + 32);
        if (!within(directory.size(), p + kEntrySize, nameLength))
            return false;
        Member m;
        m.method = u16(directory, p + 10);
        m.crc = u32(directory, p + 16);
        m.packedSize = u32(directory, p + 20);
        m.size = u32(directory, p + 24);
        m.localOffset = u32(directory, p + 42);
        // A repeated name replaces the earlier entry, so the last one in the directory counts.
        m_members[QString::fromUtf8(directory.mid(p + kEntrySize, nameLength))] = m;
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

qint64 ZipArchive::inflatedSize() const
{
    // Summed in 64 bits, since a few 32-bit sizes together can pass 4 GiB.
    qint64 total = 0;
    for (const auto& [name, member] : m_members)
        total += member.size;
    return total;
}

std::unique_ptr<ZipArchive::Reader> ZipArchive::read(const QString& name) const
{
    const auto it = m_members.find(name);
    if (it == m_members.end())
        return nullptr;
    const Member& m = it->second;
    const QByteArray local = bytesAt(m.localOffset, kLocalSize);
    if (local.size() != kLocalSize || u32(local, 0) != kLocalHeader)
        return nullptr;
    // The local header has its own name and extra lengths, which may differ from the directory's.
    // A header at 100 with a name of 8 and an extra field of 4 puts the data at 100 + 30 + 8 + 4 =
    // 142.
    const qint64 data = qint64(m.localOffset) + kLocalSize + u16(local, 26) + u16(local, 28);
    // Deflate packs any data into little more than its size: a member packed into far more is no
    // member any writer made, and would cost reading its bytes for nothing.
    const bool method = (m.method == 0 && m.packedSize == m.size)
                        || (m.method == Z_DEFLATED && m.packedSize <= 2 * qint64(m.size) + 1024);
    if (!fits(data, m.packedSize) || !method)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Reader>(new Reader(*this, data, m.packedSize, m.size, m.crc, m.method));
}

ZipArchive::Reader::Reader(const ZipArchive& zip, qint64 data, quint32 packed, quint32 size, quint32 crc, int method)
    : m_zip(zip), m_in(data), m_packedLeft(packed), m_size(size), m_crc(crc), m_method(method)
{
    m_sum = quint32(crc32(0L, nullptr, 0));
}

ZipArchive::Reader::~Reader()
{
    // Frees zlib's state when a reader is dropped or fails midway; after a normal end
    // inflatePiece() has already done so and cleared the flag.
    if (m_inflating)
        inflateEnd(&m_z);
}

bool ZipArchive::Reader::fail()
{
    m_failed = true;
    return false;
}

// The next packed bytes of the member, at most kPiece of them.
bool ZipArchive::Reader::readPacked(QByteArray* bytes)
{
    const qint64 n = qMin<qint64>(kPiece, m_packedLeft);
    *bytes = m_zip.bytesAt(m_in, n);
    if (bytes->size() != n)
        return fail();
    // The position moves only after a full read. A packed size of 150000 comes as 65536, 65536 and
    // 18928 bytes.
    m_in += n;
    m_packedLeft -= quint32(n);
    return true;
}

// The end of the member: every byte its directory entry names, with the checksum it names.
bool ZipArchive::Reader::finish(QByteArray* piece)
{
    // Size and checksum can be judged only here, after the pieces have been handed out, so a
    // caller should not rely on them until next() has returned the empty piece.
    if (m_out != m_size || m_sum != m_crc)
        return fail();
    m_ended = true;
    piece->clear();
    return true;
}

bool ZipArchive::Reader::next(QByteArray* piece)
{
    if (m_failed)
        return false;
    if (m_ended) {
        piece->clear();
        return true;
    }
    // A stored member ends when its packed bytes run out, a deflated one when inflatePiece() gives
    // an empty piece.
    if (m_method == 0) {
        if (m_packedLeft == 0)
            return finish(piece);
        if (!readPacked(piece))
            return false;
        m_out += quint32(piece->size());
    } else if (!inflatePiece(piece)) {
        return false;
    } else if (piece->isEmpty()) {
        return finish(piece);
    }
    m_sum = quint32(crc32(m_sum, reinterpret_cast<const Bytef*>(piece->constData()), uInt(piece->size())));
    return true;
}

// Inflates until some bytes come out or the deflate stream ends (then an empty piece).
bool ZipArchive::Reader::inflatePiece(QByteArray* piece)
{
    if (!m_started) {
        // Negative window bits select raw deflate, as zip members carry no zlib header or trailer.
        if (inflateInit2(&m_z, -MAX_WBITS) != Z_OK)
            return fail();
        m_started = m_inflating = true;
    }
    if (!m_inflating) { // the stream ended with the piece before
        piece->clear();
        return true;
    }
    piece->resize(kPiece);
    // The output pointer is set anew on each call because it points into the caller's array.
    m_z.next_out = reinterpret_cast<Bytef*>(piece->data());
    m_z.avail_out = uInt(kPiece);
    bool ended = false;
    while (m_z.avail_out == uInt(kPiece) && !ended) {
        // Refilled only once used up: next_in points into m_input between calls, which is why that
        // buffer is a member.
        if (m_z.avail_in == 0 && m_packedLeft > 0) {
            if (!readPacked(&m_input))
                return false;
            m_z.next_in = reinterpret_cast<Bytef*>(m_input.data());
            m_z.avail_in = uInt(m_input.size());
        }
        const int r = inflate(&m_z, Z_NO_FLUSH);
        ended = r == Z_STREAM_END;
        if (r != Z_OK && !ended)
            return fail(); // damaged, or no input left before the stream's end
    }
    const qint64 produced = kPiece - m_z.avail_out;
    // Checked before adding, so m_out never passes m_size and a stream cannot unpack beyond its
    // declared size.
    if (qint64(m_out) + produced > m_size)
        return fail();
    m_out += quint32(produced);
    piece->resize(produced);
    if (ended) {
        inflateEnd(&m_z);
        m_inflating = false;
    }
    return true;
}

} // namespace faunora
