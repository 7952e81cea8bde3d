#include "platform/LiveRun.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora {

namespace {

const char kMarksFile[] = "EXECUCOES.lck";
// A mark is the number of the byte it locks; the file itself holds nothing.
constexpr quint32 kMarks = 0x7fffffff;
constexpr int kMarkDraws = 16;

QByteArray marksFile(const QString& folder) { return QFile::encodeName(QDir(folder).filePath(QLatin1String(kMarksFile))); }

// The lock file, open for reading (a lock that only says "alive" needs no more), made when missing.
// Every account of the shop reads it, whatever the umask of the one that made it: it holds nothing.
int openMarks(const QByteArray& path)
{
    for (int tries = 0; tries < 2; ++tries) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        const int made = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0) {
            [[maybe_unused]] const int readable = ::fchmod(made, 0644);
            return made;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

struct flock markRange(qint64 mark, short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(mark);
    range.l_len = 1;
    return range;
}

// Whether a run holds `mark` in the open lock file; none where the system cannot tell.
std::optional<bool> markHeld(int fd, qint64 mark)
{
    struct flock probe = markRange(mark, F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
        return std::nullopt;
    return probe.l_type != F_UNLCK;
}

// A free mark locked on `fd` for as long as the descriptor stays open (the lock belongs to it, not to
// the process, so no other descriptor of the file that closes takes it away); empty when none could be.
QString takeMark(int fd)
{
    for (int draw = 0; draw < kMarkDraws; ++draw) {
        const qint64 mark = 1 + qint64(QRandomGenerator::system()->bounded(kMarks - 1));
        const std::optional<bool> held = markHeld(fd, mark);
        if (!held || *held)
            continue;
        struct flock lock = markRange(mark, F_RDLCK);
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return QString::number(mark);
    }
    return QString();
}

struct HeldMark {
    pid_t process = 0; // a forked run holds marks of its own
    QString mark;
};

} // namespace

QString liveRunMark(const QString& folder)
{
    static QMutex mutex;
    static QHash<QString, HeldMark> held;
    const QMutexLocker lock(&mutex);
    const QString key = QDir(folder).absolutePath();
    if (const auto it = held.constFind(key); it != held.constEnd() && it->process == ::getpid())
        return it->mark;
    const int fd = openMarks(marksFile(key));
    if (fd < 0)
        return QString();
    const QString mark = takeMark(fd);
    if (mark.isEmpty()) {
        ::close(fd);
        return QString();
    }
    held.insert(key, HeldMark{::getpid(), mark}); // its descriptor stays open until the run ends
    return mark;
}

bool runHasEnded(const QString& folder, const QString& mark)
{
    bool number = false;
    const qint64 value = mark.toLongLong(&number);
    if (!number || value <= 0 || value >= qint64(kMarks))
        return false;
    const int fd = ::open(marksFile(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // no lock file: no run holds a mark
    const std::optional<bool> held = markHeld(fd, value);
    ::close(fd);
    return held == false;
}

} // namespace faunora
