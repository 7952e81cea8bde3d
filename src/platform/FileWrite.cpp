#include "platform/FileWrite.h"

#include "platform/FailureCauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora {

namespace {

bool asideFailure(const QString& path, int errnoValue, QString* error)
{
    if (error)
        *error = fileCause(path, errnoValue);
    return false;
}

// Flushes the file's content to the disk: a delayed write that fails fails here, not after the file
// took the target's name.
int syncAsideFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return synced ? synced : closed;
}

// QSaveFile writes beside the target, but its commit renames a file whose last buffered bytes failed
// to reach the disk as it closes it (a full folder takes a small file whole): the buffer is flushed
// and checked first, and the error read before the commit, which clears it.
bool commitOrDiscard(QSaveFile& file, bool written, QString* error)
{
    if (written && file.isOpen() && file.flush() && file.error() == QFileDevice::NoError && file.commit())
        return true;
    if (error)
        *error = file.error() != QFileDevice::NoError || !file.isOpen() ? fileCause(file)
                                                                           : QStringLiteral("falha ao gravar o arquivo");
    if (file.isOpen())
        file.cancelWriting();
    return false;
}

} // namespace

bool commitSaveFile(QSaveFile& file, QString* error) { return commitOrDiscard(file, true, error); }

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    return commitOrDiscard(file, written, error);
}

bool savePicture(const QImage& picture, const QString& path, const char* format, QString* error)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && picture.save(&file, format);
    return commitOrDiscard(file, written, error);
}

FileAside::FileAside(QString target) : m_target(std::move(target)) {}

FileAside::~FileAside()
{
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool FileAside::create(QString* error)
{
    const QFileInfo target(m_target);
    QByteArray pattern = QFile::encodeName(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return asideFailure(m_target, errno, error);
    m_path = QFile::decodeName(pattern);
    ::close(fd);
    return true;
}

bool FileAside::putInPlace(QString* error, Existing existing)
{
    if (const int failed = syncAsideFile(m_path))
        return asideFailure(m_target, failed, error);
    // mkostemp makes a file private to its owner; the target gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QByteArray aside = QFile::encodeName(m_path);
    const QByteArray target = QFile::encodeName(m_target);
    if (::chmod(aside.constData(), 0666 & ~mask) != 0)
        return asideFailure(m_target, errno, error);
    if (existing == Existing::Keep) {
        if (::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
            return errno == EEXIST || asideFailure(m_target, errno, error);
    } else if (std::rename(aside.constData(), target.constData()) != 0) {
        return asideFailure(m_target, errno, error);
    }
    m_path.clear(); // the name now belongs to the target
    return true;
}

} // namespace faunora
