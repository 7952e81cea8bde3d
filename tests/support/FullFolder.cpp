/*
 * Mounts a size-limited tmpfs on a folder and uses up its room with one filler file, so that later
 * writes there meet ENOSPC until the filler is deleted. The constructor does not throw when the
 * mount fails: it leaves the reason in m_reason, and the destructor and the remount do nothing
 * unless that is empty. The TMPDIR setting is separate; nested objects must go in reverse order,
 * for each puts back the value it found.
 */
#include "support/FullFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <unistd.h>

namespace faunora::test {

namespace {

const char* const kFillerName = "/.enchimento";

// Writes until the file system has no page left: big pieces first, then single pages.
bool writeUntilFull(int fd)
{
    const QByteArray piece(64 * 1024, 'x');
    // A short or refused write ends one size and the next smaller takes over, so the last partly
    // used page is filled too.
    for (qsizetype size : {piece.size(), qsizetype(4096), qsizetype(512), qsizetype(1)})
        while (::write(fd, piece.constData(), size_t(size)) == size) {
        }
    // Only a refusal for want of room counts as full; another error gives false.
    return ::write(fd, "x", 1) < 0 && errno == ENOSPC;
}

} // namespace

FullFolder::FullFolder(const QString& at, qint64 bytes)
{
    // mkdtemp writes the name it chose over the X's in this buffer, so m_path is taken from it
    // only afterwards.
    QByteArray path = QFile::encodeName(at.isEmpty() ? QDir::tempPath() + QStringLiteral("/pasta-cheia-XXXXXX") : at);
    if (at.isEmpty())
        m_made = ::mkdtemp(path.data()) != nullptr;
    else
        m_made = ::mkdir(path.constData(), 0755) == 0;
    // A given folder that already exists is used as it is; m_made stays false, so it is not
    // removed later.
    if (!m_made && (at.isEmpty() || errno != EEXIST)) {
        m_reason = QStringLiteral("mkdir: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_path = QFile::decodeName(path);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_reason = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (m_made)
            ::rmdir(path.constData());
    }
}

FullFolder::~FullFolder()
{
    if (!mounted())
        return;
    const QByteArray path = QFile::encodeName(m_path);
    // A process the test started may still hold a file there: the mount goes as soon as it lets go.
    ::umount2(path.constData(), MNT_DETACH);
    if (m_made)
        ::rmdir(path.constData());
}

bool FullFolder::fill(qint64 leaveFree)
{
    const int fd = ::open(QFile::encodeName(m_path + QLatin1String(kFillerName)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool full = writeUntilFull(fd);
    if (full && leaveFree > 0) {
        struct stat filled {};
        // A filler of 2097152 bytes with leaveFree 4096 is cut to 2093056; one smaller than
        // leaveFree gives false.
        full = ::fstat(fd, &filled) == 0 && filled.st_size >= leaveFree && ::ftruncate(fd, filled.st_size - leaveFree) == 0;
    }
    ::close(fd);
    return full;
}

bool FullFolder::makeReadOnly(bool readOnly)
{
    // A remount replaces the mount's flags, so those of the first mount are repeated or they would
    // be lost.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return mounted() && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", flags, nullptr) == 0;
}

void FullFolder::makeRoom() { ::unlink(QFile::encodeName(m_path + QLatin1String(kFillerName)).constData()); }

TemporaryFolderSetting::TemporaryFolderSetting(const QString& folder)
    : m_before(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(folder));
}

TemporaryFolderSetting::~TemporaryFolderSetting()
{
    // Tells a TMPDIR that was set but empty, which is put back, from one that was absent, which is
    // removed again.
    if (m_wasSet)
        qputenv("TMPDIR", m_before);
    else
        qunsetenv("TMPDIR");
}

} // namespace faunora::test
