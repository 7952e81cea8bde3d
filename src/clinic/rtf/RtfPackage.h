#pragma once
// Files embedded in the clinic's documents as the documents store them: the object data of an RTF
// "Package" object, an OLE 1 object stream whose native data is the packager's record of the file
// (its name, its original path and its bytes).
#include <QByteArray>
#include <QString>
#include <optional>

namespace faunora {

struct PackagedFile {
    QString name;
    QByteArray bytes;
};

// The file in an object stream of class "Package"; none when the data is not such a stream or is
// damaged (every length is checked against the data).
std::optional<PackagedFile> readPackagedFile(const QByteArray& objectData);
// The object stream that embeds the file.
QByteArray writePackagedFile(const PackagedFile& file);

} // namespace faunora
