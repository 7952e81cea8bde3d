#pragma once
// Reading the members of a zip file (as .xlsx workbooks are): stored or deflated members, every
// offset and length checked against the file before use. Only the directory is read when the archive
// opens; a member's bytes are read from the file and inflated piece by piece as its reader asks for
// them, so no member is ever held whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <zlib.h>

class QIODevice;

namespace faunora {

class ZipArchive {
public:
    // Reads the file's directory, keeping the file open for the members; isOpen() tells whether it
    // is a readable zip file.
    explicit ZipArchive(const QString& path);
    // The same over the file's bytes.
    static ZipArchive fromBytes(QByteArray data);
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    bool isOpen() const { return m_open; }
    QStringList names() const;
    bool contains(const QString& name) const { return m_members.count(name) > 0; }
    // What the members take unpacked, as the directory says.
    qint64 inflatedSize() const;

    // One member's bytes as they are inflated. A member whose data passes its size, fails its
    // checksum, is of an unknown method, or is packed into more than twice its size is damaged.
    class Reader {
    public:
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        // The next piece of the member (at most 64 KiB); true with an empty piece at its end, false
        // when the member is damaged (from then on every call).
        bool next(QByteArray* piece);

    private:
        friend class ZipArchive;
        Reader(const ZipArchive& zip, qint64 data, quint32 packed, quint32 size, quint32 crc, int method);
        bool fail();
        bool readPacked(QByteArray* bytes);
        bool finish(QByteArray* piece);
        bool inflatePiece(QByteArray* piece);

        const ZipArchive& m_zip;
        qint64 m_in;            // where the next packed bytes lie in the file
        quint32 m_packedLeft, m_size, m_crc;
        int m_method;
        quint32 m_out = 0, m_sum = 0;
        z_stream m_z{};
        bool m_started = false, m_inflating = false, m_ended = false, m_failed = false;
        QByteArray m_input;
    };
    // A reader of the member; nullptr when it is missing or its header does not fit the file.
    std::unique_ptr<Reader> read(const QString& name) const;

private:
    ZipArchive();
    struct Member {
        quint32 localOffset = 0, packedSize = 0, size = 0, crc = 0;
        int method = 0;
    };
    bool readDirectory();
    bool fits(qint64 offset, qint64 length) const;
    // `length` bytes of the file from `offset`; fewer when the file ends or cannot be read.
    QByteArray bytesAt(qint64 offset, qint64 length) const;

    std::unique_ptr<QIODevice> m_file;
    qint64 m_size = 0;
    std::map<QString, Member> m_members;
    bool m_open = false;
};

} // namespace faunora
