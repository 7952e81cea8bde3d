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

// QSaveFile writes beside the target, records the first failed write and, at commit, flushes,
// syncs and renames only when every write went through.
bool commitSaveFile(QSaveFile& file, bool written, QString* error)
{
    if (written && file.commit())
        return true;
    if (error)
        *error = file.error() == QFileDevice::NoError ? QStringLiteral("falha ao gravar o arquivo") : fileCause(file);
    file.cancelWriting();
    return false;
}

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

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    return commitSaveFile(file, written, error);
}

bool savePicture(const QImage& picture, const QString& path, const char* format, QString* error)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && picture.save(&file, format);
    return commitSaveFile(file, written, error);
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

bool FileAside::putInPlace(QString* error)
{
    if (const int failed = syncAsideFile(m_path))
        return asideFailure(m_target, failed, error);
    // mkostemp makes a file private to its owner; the target gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QByteArray aside = QFile::encodeName(m_path);
    if (::chmod(aside.constData(), 0666 & ~mask) != 0 || std::rename(aside.constData(), QFile::encodeName(m_target).constData()) != 0)
        return asideFailure(m_target, errno, error);
    m_path.clear(); // the name now belongs to the target
    return true;
}

} // namespace faunora
