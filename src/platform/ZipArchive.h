#pragma once
// Reading the members of a zip file (as .xlsx workbooks are): stored or deflated members, every
// offset and length checked against the file before use.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace faunora {

class ZipArchive {
public:
    // Reads the file's directory; isOpen() tells whether it is a readable zip file.
    explicit ZipArchive(const QString& path);
    // The same over the file's bytes.
    static ZipArchive fromBytes(QByteArray data);

    bool isOpen() const { return m_open; }
    QStringList names() const;
    bool contains(const QString& name) const { return m_members.count(name) > 0; }
    // The member's bytes, or an empty array with *ok false (missing, damaged, failing its checksum, of
    // an unknown method, or past the size the archive's members may have together).
    QByteArray member(const QString& name, bool* ok = nullptr) const;

private:
    ZipArchive() = default;
    struct Member {
        quint32 localOffset = 0, packedSize = 0, size = 0, crc = 0;
        int method = 0;
    };
    bool readDirectory();
    bool fits(qint64 offset, qint64 length) const;
    quint16 u16(qint64 offset) const;
    quint32 u32(qint64 offset) const;

    QByteArray m_data;
    std::map<QString, Member> m_members;
    bool m_open = false;
    mutable qint64 m_given = 0; // bytes of members given so far, against the archive's total
};

} // namespace faunora
