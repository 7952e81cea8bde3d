#pragma once
// Reading one stream of a compound document (the container of .xls workbooks and other files of
// office programs): header, sector tables and directory checked against the file's size, every chain
// of sectors bounded (a chain that comes back to a sector it passed, or a sector outside the file, is
// damage), so a damaged file gives no stream rather than a wrong one. The sectors are read where they
// lie: only the stream and the table of sectors are kept, never a copy of the file.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace faunora {

// The first of the streams so named, in the order given, that is among the root storage's own
// children and sound (names compared without regard to case; a stream of a storage inside it, such as
// an embedded object's, is not it); nullopt when the bytes are no compound document, the directory is
// damaged, or no stream of those names is there with its sectors sound. `file` is open for reading
// and seekable.
std::optional<QByteArray> compoundFileStream(QIODevice& file, const QStringList& names);

} // namespace faunora
