#pragma once
// A file system of a few megabytes of the test's own (a tmpfs it mounts, which only root may), for a
// folder that fills up as a small disk does: the temporary folder given as TMPDIR, for one. It is
// unmounted when the object goes, whatever was left in it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace faunora::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(int megabytes)
    {
        if (!m_mountPoint.isValid()) {
            m_error = QStringLiteral("no folder to mount it on");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0755";
        if (mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) != 0)
            m_error = QStringLiteral("a tmpfs could not be mounted (root only): ") + QString::fromLocal8Bit(strerror(errno));
        else
            m_mounted = true;
    }
    ~SmallFileSystem()
    {
        // Detached at once even if a file is still open in it: no mount outlives the test.
        if (m_mounted)
            umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Empty once mounted; else why there is none (a test skips with it).
    const QString& error() const { return m_error; }
    QString path() const { return m_mountPoint.path(); }

    // Fills it to the last byte with a file of its own; true once nothing more fits.
    bool fill() const
    {
        const int fd = open(QFile::encodeName(path() + QStringLiteral("/.cheio")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray bytes(1 << 20, 'x');
        for (qsizetype piece = bytes.size(); piece > 0; piece /= 2)
            while (write(fd, bytes.constData(), size_t(piece)) == piece) {
            }
        const bool full = write(fd, "x", 1) < 0 && errno == ENOSPC;
        close(fd);
        return full;
    }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_error;
};

} // namespace faunora::test
