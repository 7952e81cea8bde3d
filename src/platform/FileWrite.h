#pragma once
// Writing a file so that a failure is seen and never costs the earlier file. The new content goes to
// a file aside in the target's own folder (so a full or unwritable folder fails there, whatever the
// temporary folder holds), every write, flush and close is checked, the content is made durable, and
// only then does it take the target's name. On any failure the earlier file stays as it was, nothing
// is left aside, and `error` (when given) says why for staff, the technical text going to the run log
// (platform/FailureCauses.h). Nothing written this way is to be counted, mailed or reported as done
// unless the call returned true.
#include <QString>

class QByteArray;
class QImage;
class QSaveFile;

namespace faunora {

// `bytes` as the whole content of `path`.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// `picture` in `format` ("BMP", "PNG") as the whole content of `path`.
bool savePicture(const QImage& picture, const QString& path, const char* format, QString* error = nullptr);

// For a writer that streams into a QSaveFile (opened by the caller): the file takes its name only
// when no write failed and the commit went through; otherwise it is discarded, with the cause.
bool commitSaveFile(QSaveFile& file, QString* error = nullptr);

// For a writer that takes a path and writes the file itself (a library): it writes to path(), a new
// empty file under a hidden name beside the target, and putInPlace() makes that file the target once
// the caller has checked it. An aside file not put in place is removed.
class FileAside {
public:
    explicit FileAside(QString target);
    ~FileAside();
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;

    // Makes the aside file; false with the cause when the target's folder refuses it.
    bool create(QString* error);
    const QString& path() const { return m_path; }
    // What putInPlace does where the target already is: replaces it, or keeps it (another program
    // made it meanwhile, and it is the one every program goes on with; the file aside is dropped).
    enum class Existing { Replace, Keep };
    // Makes what was written durable and gives it the target's name, with the permissions any new
    // file gets; false with the cause otherwise.
    bool putInPlace(QString* error, Existing existing = Existing::Replace);

private:
    QString m_target;
    QString m_path;
};

} // namespace faunora
