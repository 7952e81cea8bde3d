#pragma once
// Reading one stream of a compound document (the container of .xls workbooks and other files of
// office programs): header, sector tables and directory checked against the file's size, every chain
// of sectors bounded (a chain that comes back to a sector it passed, or a sector outside the file, is
// damage), so a damaged file gives no stream rather than a wrong one. The sectors are read where they
// lie: only the stream and the table of sectors are kept, never a copy of the file.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace faunora {

// The stream so named among the root storage's own children (names compared without regard to case;
// a stream of a storage inside it, such as an embedded object's, is not it); nullopt when the bytes
// are no compound document, the stream is missing, or its sectors or the directory are damaged.
// `file` is open for reading and seekable.
std::optional<QByteArray> compoundFileStream(QIODevice& file, const QString& name);

} // namespace faunora
