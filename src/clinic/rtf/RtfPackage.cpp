/*
 * Converts between an embedded file and the little-endian object stream that carries it, in both
 * directions. Reading works in two layers: the outer stream is walked field by field up to its
 * native data, which a second reader then walks for the name and the file's bytes. Fields have no
 * markers, so each must be read in the order it is written, even those whose value is dropped.
 * Writing builds the inner record first, because the outer stream states its length.
 */
#include "clinic/rtf/RtfPackage.h"

#include "platform/Text1252.h"

#include <QFileInfo>
#include <QtEndian>

namespace faunora {

namespace {

constexpr quint32 kOleVersion = 0x00000501;
constexpr quint32 kEmbedded = 2;
constexpr quint32 kEmbeddedFileType = 0x00030000;

// A bounds-checked reader over the stream; any read past the end fails the whole read.
class StreamReader {
public:
    explicit StreamReader(const QByteArray& data) : m_data(data) {}
    bool failed() const { return m_failed; }

    quint32 u32() { return number<quint32>(); }
    quint16 u16() { return number<quint16>(); }
    QByteArray bytes(quint32 count)
    {
        // The position never passes the end, so the subtraction cannot go negative; comparing with
        // what is left also avoids the overflow that adding count to the position could give.
        if (m_failed || count > quint32(m_data.size() - m_pos)) {
            m_failed = true;
            return {};
        }
        const QByteArray out = m_data.mid(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return out;
    }
    // A text ending in a NUL byte (the NUL is read, not returned).
    QByteArray zeroTerminated()
    {
        const qsizetype end = m_failed ? -1 : m_data.indexOf('\0', m_pos);
        if (end < 0) {
            m_failed = true;
            return {};
        }
        const QByteArray out = m_data.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return out;
    }

private:
    template <typename T>
    T number()
    {
        const QByteArray raw = bytes(sizeof(T));
        // Gives 0 after a failure, so a length that could not be read asks for no bytes and
        // callers can check failed() once after several reads.
        return m_failed ? T(0) : qFromLittleEndian<T>(raw.constData());
    }
    // Held by reference: the array must outlive the reader.
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

void putU32(QByteArray& out, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    out.append(raw, 4);
}

void putLengthPrefixed(QByteArray& out, const QByteArray& text)
{
    // The length counts the closing NUL: "Package" is written as 8, the size readPackagedFile
    // compares with.
    putU32(out, quint32(text.size() + 1));
    out.append(text).append('\0');
}

} // namespace

std::optional<PackagedFile> readPackagedFile(const QByteArray& objectData)
{
    StreamReader ole(objectData);
    ole.u32(); // version
    if (ole.u32() != kEmbedded || ole.failed())
        return std::nullopt;
    const QByteArray className = ole.bytes(ole.u32());
    if (ole.failed() || className != QByteArray("Package", 8))
        return std::nullopt;
    // A length of 0, as writePackagedFile puts here, consumes nothing more.
    ole.bytes(ole.u32()); // topic
    ole.bytes(ole.u32()); // item
    const QByteArray native = ole.bytes(ole.u32());
    if (ole.failed())
        return std::nullopt;

    StreamReader package(native);
    package.u16();
    const QByteArray label = package.zeroTerminated();
    const QByteArray originalPath = package.zeroTerminated();
    package.u32(); // type
    package.bytes(package.u32()); // the path it was taken from
    const QByteArray bytes = package.bytes(package.u32());
    if (package.failed())
        return std::nullopt;
    const QString name = fromWindows1252(label.isEmpty() ? originalPath : label);
    return PackagedFile{name, bytes};
}

QByteArray writePackagedFile(const PackagedFile& file)
{
    // Only the last part of the name is stored, so no folder of this machine goes into the
    // document.
    const QByteArray name = toWindows1252(QFileInfo(file.name).fileName());
    QByteArray native;
    native.append('\x02').append('\x00');
    native.append(name).append('\0');
    native.append(name).append('\0');
    putU32(native, kEmbeddedFileType);
    putLengthPrefixed(native, name);
    putU32(native, quint32(file.bytes.size()));
    native.append(file.bytes);

    QByteArray out;
    putU32(out, kOleVersion);
    putU32(out, kEmbedded);
    putLengthPrefixed(out, QByteArrayLiteral("Package"));
    putU32(out, 0); // topic
    putU32(out, 0); // item
    putU32(out, quint32(native.size()));
    out.append(native);
    return out;
}

} // namespace faunora
