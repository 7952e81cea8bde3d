#include "platform/FileWrite.h"

#include "platform/FailureCauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora {

namespace {

// Pieces of this size go down as they are handed over; smaller writes are gathered up to it.
constexpr qint64 kPieceBytes = 64 * 1024;

bool failedWith(const QString& path, int errnoValue, QString* error)
{
    if (error)
        *error = fileCause(path, errnoValue);
    return false;
}

// Makes what was written through `fd` durable and closes it: a delayed write that fails fails here,
// not after the file took the target's name. 0, or the system's error.
int syncAndClose(int fd)
{
    const int synced = ::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    return synced ? synced : closed;
}

} // namespace

int writeAll(int fd, const char* data, qint64 size)
{
    // A disk that fills part way takes what fits and answers with the count it took: the next write
    // of the rest then says why it stops (no room), or goes on (a signal cut the first one short).
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            return EIO; // a file that takes nothing and gives no reason
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileBeingWritten file(path);
    if (!file.create(error))
        return false;
    file.write(bytes); // a failed write fails the commit, with its cause
    return file.commit(error);
}

bool appendToFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return failedWith(path, errno, error);
    // Held while the end is read and the bytes go down, so that taking back a cut write never takes
    // another append's bytes.
    int failed = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
    const off_t end = failed ? 0 : ::lseek(fd, 0, SEEK_END);
    if (!failed && end < 0)
        failed = errno;
    // A cut write is taken back, so that the file ends where it ended; taken back or not (a device has
    // no end to go back to), the write failed with its own cause.
    if (!failed && (failed = writeAll(fd, bytes.constData(), bytes.size())) != 0) {
        [[maybe_unused]] const int takenBack = ::ftruncate(fd, end);
    }
    ::close(fd); // lets the lock go
    return !failed || failedWith(path, failed, error);
}

bool savePicture(const QImage& picture, const QString& path, const char* format, QString* error)
{
    FileBeingWritten file(path);
    if (!file.create(error))
        return false;
    if (picture.save(&file, format))
        return file.commit(error);
    // A write that failed says why; an encoder that gave up with every write down (a picture the
    // format cannot hold) has no cause of the file's to tell.
    if (file.flush(error) && error)
        *error = QStringLiteral("falha ao gravar o arquivo");
    return false;
}

FileAside::FileAside(QString target) : m_target(std::move(target)) {}

FileAside::~FileAside() { drop(); }

void FileAside::drop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

bool FileAside::create(QString* error)
{
    const QFileInfo target(m_target);
    QByteArray pattern = QFile::encodeName(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return failedWith(m_target, errno, error);
    m_path = QFile::decodeName(pattern);
    return true;
}

bool FileAside::putInPlace(QString* error, Existing existing)
{
    const int failed = syncAndClose(m_fd);
    m_fd = -1;
    if (failed)
        return failedWith(m_target, failed, error);
    // mkostemp makes a file private to its owner; the target gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QByteArray aside = QFile::encodeName(m_path);
    const QByteArray target = QFile::encodeName(m_target);
    if (::chmod(aside.constData(), 0666 & ~mask) != 0)
        return failedWith(m_target, errno, error);
    if (existing == Existing::Keep) {
        if (::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
            return errno == EEXIST || failedWith(m_target, errno, error);
    } else if (std::rename(aside.constData(), target.constData()) != 0) {
        return failedWith(m_target, errno, error);
    }
    m_path.clear(); // the name now belongs to the target
    return true;
}

FileBeingWritten::FileBeingWritten(const QString& target) : m_aside(target) {}

FileBeingWritten::~FileBeingWritten() = default;

bool FileBeingWritten::create(QString* error)
{
    if (!m_aside.create(error))
        return false;
    m_pending.reserve(kPieceBytes);
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 FileBeingWritten::readData(char*, qint64) { return -1; }

qint64 FileBeingWritten::writeData(const char* data, qint64 size)
{
    if (m_failure || (m_pending.size() + size > kPieceBytes && !flush()))
        return -1;
    if (size < kPieceBytes)
        m_pending.append(data, size);
    else if (!sendDown(data, size))
        return -1;
    return size;
}

bool FileBeingWritten::sendDown(const char* data, qint64 size)
{
    m_failure = writeAll(m_aside.descriptor(), data, size);
    if (m_failure)
        setErrorString(QString::fromLocal8Bit(std::strerror(m_failure)));
    return !m_failure;
}

bool FileBeingWritten::flush(QString* error)
{
    if (!isOpen() || m_failure)
        return failed(error);
    const bool down = m_pending.isEmpty() || sendDown(m_pending.constData(), m_pending.size());
    m_pending.resize(0); // keeps its room for the next pieces
    return down || failed(error);
}

bool FileBeingWritten::failed(QString* error) const
{
    if (error)
        *error = m_failure ? fileCause(target(), m_failure) : QStringLiteral("falha ao gravar o arquivo");
    return false;
}

bool FileBeingWritten::commit(QString* error, FileAside::Existing existing)
{
    const bool written = flush(error) && m_aside.putInPlace(error, existing);
    if (written)
        QIODevice::close();
    else
        discard();
    return written;
}

void FileBeingWritten::discard()
{
    m_pending.clear();
    QIODevice::close();
    m_aside.drop();
}

} // namespace faunora
