#include "platform/FileWrite.h"

#include "platform/FailureCauses.h"
#include "platform/RunFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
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

namespace {

bool writeWhole(FileBeingWritten& file, const QByteArray& bytes, QString* error)
{
    if (!file.create(error))
        return false;
    file.write(bytes); // a failed write fails the commit, with its cause
    return file.commit(error);
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileBeingWritten file(path);
    return writeWhole(file, bytes, error);
}

bool writeNewFile(const QString& path, const QByteArray& bytes, QString* error, bool* taken)
{
    FileBeingWritten file(path, ExistingFile::Refuse);
    const bool written = writeWhole(file, bytes, error);
    if (taken)
        *taken = file.nameTaken();
    return written;
}

namespace {

// Takes the file's lock (`kind`, LOCK_EX or LOCK_SH) within `waitMs`: 0, or why not (EWOULDBLOCK when
// another holds it past the wait).
int takeLock(int fd, int kind, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 20)) {
        if (::flock(fd, kind | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (deadline.hasExpired())
            return EWOULDBLOCK;
        QThread::msleep(ulong(std::min<qint64>(pauseMs, std::max<qint64>(deadline.remainingTime(), 1))));
    }
}

} // namespace

bool appendToFile(const QString& path, const QByteArray& bytes, QString* error, int waitMs)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return failedWith(path, errno, error);
    // Held while the end is read and the bytes go down, so that taking back a cut write never takes
    // another append's bytes.
    int failed = takeLock(fd, LOCK_EX, waitMs);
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

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

namespace {

bool writePicture(FileBeingWritten& file, const QImage& picture, const char* format, QString* error)
{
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

} // namespace

bool savePicture(const QImage& picture, const QString& path, const char* format, QString* error)
{
    FileBeingWritten file(path);
    return writePicture(file, picture, format, error);
}

bool saveNewPicture(const QImage& picture, const QString& path, const char* format, QString* error, bool* taken)
{
    FileBeingWritten file(path, ExistingFile::Refuse);
    const bool written = writePicture(file, picture, format, error);
    if (taken)
        *taken = file.nameTaken();
    return written;
}

namespace {

// Links a path may pass before it names a file: as many as the system follows.
constexpr int kMostLinks = 40;
// Names tried for a file aside, or for a file that never replaces another.
constexpr int kMostNames = 100;

// `path` with its folder as the system reaches it: every link on the way followed, and a ".." after a
// link to a folder going up from where that link leads (a path cleaned as text would go elsewhere).
int withRealFolder(QByteArray& path)
{
    char real[PATH_MAX];
    if (!::realpath(folderOf(path).constData(), real))
        return errno;
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    path = (std::strcmp(real, "/") == 0 ? QByteArray() : QByteArray(real)) + '/' + name;
    return 0;
}

// The file `path` names as the system reaches it, its links followed; the path itself (its folder
// resolved) when it is no link or names nothing yet. ELOOP where the system finds the links going
// round or too many of them.
int followLinks(QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 && errno == ELOOP)
        return ELOOP; // the system's own count, folders' links included
    for (int links = 0;; ++links) {
        if (const int failed = withRealFolder(path))
            return failed;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        if (links == kMostLinks)
            return ELOOP;
        QByteArray named(info.st_size > 0 ? info.st_size + 1 : PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.constData(), named.data(), size_t(named.size()));
        if (size < 0 || size >= named.size())
            return size < 0 ? errno : ENAMETOOLONG;
        named.truncate(size);
        path = named.startsWith('/') ? named : folderOf(path) + '/' + named;
    }
}

// The longest name the folder takes.
qsizetype longestName(const QByteArray& folder)
{
    const long most = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return most > 0 ? qsizetype(most) : NAME_MAX;
}

// A hidden name beside `target`, ".NAME.XXXXXX" with six letters or digits drawn anew each call,
// NAME cut (never inside a character) so that the whole fits any name the folder takes.
QByteArray hiddenNameFor(const QByteArray& target)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray folder = folderOf(target);
    QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    const qsizetype room = longestName(folder) - 8;
    if (name.size() > room) {
        qsizetype cut = std::max<qsizetype>(room, 0);
        while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    QByteArray hidden = folder + "/." + name + '.';
    for (int i = 0; i < 6; ++i)
        hidden += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return hidden;
}

// Makes a new name for the aside file by `make` (0, or errno), trying fresh hidden names while one
// is taken. A name is the run's before the file is made under it, so that a run ended at that very
// moment from another thread (platform/RunFiles.h) takes the file away too.
template <typename Make>
int underFreshName(const QByteArray& target, QByteArray& name, Make make)
{
    for (int tries = 0; tries < kMostNames; ++tries) {
        name = hiddenNameFor(target);
        removeWhenRunEnds(name);
        const int failed = make(name);
        if (failed == 0)
            return 0;
        forgetWhenRunEnds(name);
        if (failed != EEXIST) {
            name.clear();
            return failed;
        }
    }
    name.clear();
    return EEXIST;
}

QByteArray descriptorPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// A file with no name in `folder`, opened for writing, or -1 where the file system has none. It is
// given its name later through the path of its descriptor, which also serves a writer that opens
// the file by path: where that path is not there (no /proc), the file is made with a name instead.
int unnamedFile(const QByteArray& folder, mode_t mode, int* failed)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        *failed = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
        return -1;
    }
    if (::faccessat(AT_FDCWD, descriptorPath(fd).constData(), W_OK, AT_EACCESS) != 0) {
        ::close(fd);
        *failed = 0;
        return -1;
    }
    return fd;
}

// Where the file system has no links (a FAT or exFAT stick, a mounted share): a link is refused so
// (EPERM), not for want of a permission, since the file linked is this run's own.
bool noLinksHere(int errnoValue) { return errnoValue == EPERM || errnoValue == EOPNOTSUPP || errnoValue == ENOSYS; }

// A run's claim on a new name where the file system has no links: an empty file under the name that
// the run holds a lock on (flock) while it stands. The system lets the lock go however the run ends,
// so an empty file no run holds is the leftover of a run ended at its claim (a kill, a power cut),
// which the next claim takes over: no name stays taken by an empty file.
class NameClaim {
public:
    NameClaim() = default;
    ~NameClaim() { release(); }
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;

    // Claims `path` for the run: 0, EEXIST when another file or a claim that stands has it, or errno.
    // A claim the run makes is the run's (platform/RunFiles.h) from the moment it is made, so a run
    // ended by a signal takes it away; a leftover from the moment it is taken over.
    int take(const QByteArray& path)
    {
        for (int tries = 0; tries < kMostNames; ++tries) {
            int failed = makeRunFile(path, [&] { return make(path); });
            if (failed == EEXIST)
                failed = takeOver(path);
            if (failed != ENOENT) // a leftover gone meanwhile: the name is claimed anew
                return failed;
        }
        return EEXIST;
    }
    // 0 while the claim is the empty file under the name; ENOENT when nothing is, EEXIST when another.
    int stands(const QByteArray& path) const
    {
        struct stat now {};
        if (::lstat(path.constData(), &now) != 0)
            return errno;
        return now.st_dev == m_made.st_dev && now.st_ino == m_made.st_ino && now.st_size == 0 ? 0 : EEXIST;
    }
    // Lets the claim's lock go: once its file took the name, or the claim went.
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    // A new empty file, locked at once. Readable by every account, whatever the umask (it holds
    // nothing), so that each can tell whether it stands. Where the file system has no such locks it is
    // claimed without one, as it always was.
    int make(const QByteArray& path)
    {
        m_fd = ::open(path.constData(), O_CREAT | O_EXCL | O_RDONLY | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return errno;
        [[maybe_unused]] const int readable = ::fchmod(m_fd, 0644);
        [[maybe_unused]] const int looked = ::fstat(m_fd, &m_made);
        // Taken for a leftover before it was locked (its taker's file may have replaced it already),
        // or looked at that moment: judged as another's.
        if ((::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || stands(path) != 0) {
            release();
            return EEXIST;
        }
        return 0;
    }
    // The empty file under the name, taken over once no run holds it (waiting a moment for one that
    // does): ENOENT when it went meanwhile, EEXIST when the name is a file's or a standing claim's.
    int takeOver(const QByteArray& path)
    {
        m_fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return errno == ENOENT ? ENOENT : EEXIST;
        int failed = ::fstat(m_fd, &m_made) == 0 && S_ISREG(m_made.st_mode) && m_made.st_size == 0 ? 0 : EEXIST;
        // No lock within the wait, or none to be had on this file system: a claim that may stand.
        if (!failed && takeLock(m_fd, LOCK_EX, kClaimWaitMs) != 0)
            failed = EEXIST;
        if (!failed)
            failed = makeRunFile(path, [&] { return stands(path); });
        if (failed)
            release();
        return failed;
    }

    int m_fd = -1;
    struct stat m_made {};
};

// The name claimed, then the file put over that claim: EEXIST when the name is taken. A claim whose
// file failed is taken away only while it is still the claim (another program may have replaced it).
int renameOverClaim(const QByteArray& from, const QByteArray& to)
{
    NameClaim claim;
    int failed = claim.take(to);
    if (failed)
        return failed;
    failed = settleRunFile(to, [&] { return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno; });
    if (failed) {
        if (claim.stands(to) == 0)
            ::unlink(to.constData());
        forgetWhenRunEnds(to);
    }
    return failed;
}

// The claim an empty file under `path` is, at this look: a lock no run holds is none's. One this
// account cannot open is no claim of a run of this version (every account reads those): left.
ClaimOnName lookAtClaim(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        return ClaimOnName::None;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ClaimOnName::Left;
    const int locked = takeLock(fd, LOCK_SH, 0);
    ::close(fd);
    return locked == EWOULDBLOCK ? ClaimOnName::Held : ClaimOnName::Left;
}

// A rename that never replaces a file: EEXIST when the name is taken. Where the file system has no
// such rename, a new link to the file does the same, and where it has no links either, a claim.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    return noLinksHere(errno) ? renameOverClaim(from, to) : errno;
}

} // namespace

ClaimOnName claimOnName(const QString& path, int waitMs)
{
    const QByteArray name = QFile::encodeName(path);
    QDeadlineTimer deadline(waitMs);
    for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 20)) {
        const ClaimOnName claim = lookAtClaim(name);
        if (claim != ClaimOnName::Held || deadline.hasExpired())
            return claim;
        QThread::msleep(ulong(std::min<qint64>(pauseMs, std::max<qint64>(deadline.remainingTime(), 1))));
    }
}

FileAside::FileAside(QString target, ExistingFile existing) : m_target(std::move(target)), m_existing(existing) {}

FileAside::~FileAside() { drop(); }

void FileAside::drop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_name.isEmpty()) {
        ::unlink(m_name.constData());
        forgetWhenRunEnds(m_name);
    }
    m_name.clear();
    m_path.clear();
}

QString FileAside::folder() const { return QFile::decodeName(folderOf(m_final)); }

// Reads what the file the target names has, when there is one: 0, or why it may not be written
// (EACCES for another account's or a read-only file, EISDIR for a folder). An empty file may be a
// claim on the name (a stick: standing, or left by a run ended at it), which has nothing to keep or
// refuse: `emptyIsNew`, the name is then taken as a new one, and what is found under it that way (the
// file a claim became, a disk's empty file) is looked at again as a file.
int FileAside::lookAtTarget(bool emptyIsNew)
{
    m_kept = {};
    struct stat info {};
    if (::lstat(m_final.constData(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (emptyIsNew && S_ISREG(info.st_mode) && info.st_size == 0)
        return 0;
    if (::faccessat(AT_FDCWD, m_final.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    m_kept = {true, info.st_mode & 0777, info.st_uid, info.st_gid};
    return 0;
}

bool FileAside::create(QString* error, Naming naming)
{
    m_taken = false;
    m_final = QFile::encodeName(m_target);
    int failed = followLinks(m_final);
    // A file that never replaces another is judged as it takes its name, whoever made one meanwhile.
    if (!failed && m_existing != ExistingFile::Refuse)
        failed = lookAtTarget(true);
    if (failed)
        return failedWith(m_target, failed, error);
    // Until it replaces a file it is private: the mode it keeps comes just before it takes the name.
    const mode_t mode = m_kept.there ? 0600 : 0666;
    const QByteArray folder = folderOf(m_final);
    if (naming == Naming::Unnamed) {
        m_fd = unnamedFile(folder, mode, &failed);
        if (failed)
            return failedWith(m_target, failed, error);
        if (m_fd >= 0) {
            m_path = QFile::decodeName(descriptorPath(m_fd));
            return true;
        }
    }
    failed = underFreshName(m_final, m_name, [&](const QByteArray& name) {
        m_fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        return m_fd >= 0 ? 0 : errno;
    });
    if (failed)
        return failedWith(m_target, failed, error);
    m_path = QFile::decodeName(m_name);
    return true;
}

// Gives the file aside that has none a hidden name beside the target.
int FileAside::giveName()
{
    const QByteArray from = descriptorPath(m_fd);
    return underFreshName(m_final, m_name, [&](const QByteArray& name) {
        return ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    });
}

// Makes what was written durable and gives the file a name while it has none: a delayed write that
// fails fails here, before the file takes the target's name. 0, or errno.
int FileAside::makeReady()
{
    if (m_fd < 0)
        return EBADF;
    const int failed = ::fdatasync(m_fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    return failed || !m_name.isEmpty() ? failed : giveName();
}

// Gives the file aside what the file it replaces has. What this account may not give (another owner,
// a group it is not in; a file system without modes) stays as the system made it: no failure.
void FileAside::keepWhatItReplaces()
{
    if (!m_kept.there)
        return;
    [[maybe_unused]] const bool owned = ::fchown(m_fd, m_kept.owner, m_kept.group) == 0 ||
                                        ::fchown(m_fd, uid_t(-1), m_kept.group) == 0;
    [[maybe_unused]] const bool moded = ::fchmod(m_fd, m_kept.mode) == 0;
}

// Gives the file aside the target's name: 0, or errno. A file to be replaced is looked at once more
// just before (another account may have made it, or changed its mode, meanwhile); where the name was
// free at that look it is taken with a rename that never replaces, and a file made under it since is
// judged as one there from the start: replaced where it may be, kept, or refused.
int FileAside::takeName()
{
    for (int tries = 0; tries < kMostNames; ++tries) {
        if (m_existing == ExistingFile::Replace) {
            const Kept earlier = m_kept;
            if (const int refused = lookAtTarget(tries == 0))
                return refused;
            if (m_kept.there) {
                keepWhatItReplaces();
                return std::rename(m_name.constData(), m_final.constData()) == 0 ? 0 : errno;
            }
            m_kept = earlier; // gone since the first look: the new file keeps what that one had
        }
        keepWhatItReplaces();
        const int failed = renameNoReplace(m_name, m_final);
        if (failed != EEXIST)
            return failed;
        switch (m_existing) {
        case ExistingFile::Keep:
            m_taken = true;
            drop();
            return 0;
        case ExistingFile::Refuse: {
            struct stat info {};
            if (::lstat(m_final.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                return EISDIR;
            m_taken = true;
            return EEXIST;
        }
        case ExistingFile::Replace:
            break; // made meanwhile: looked at again
        }
    }
    return EEXIST;
}

// The end of putting in place: the aside's name, when the rename went through, belongs to the target.
bool FileAside::named(int failed, QString* error)
{
    // Closed only now, its data already down: a close after that has nothing left to fail.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (failed)
        return failedWith(m_target, failed, error);
    forgetWhenRunEnds(m_name);
    m_name.clear();
    m_path.clear();
    return true;
}

bool FileAside::putInPlace(QString* error)
{
    m_taken = false;
    int failed = makeReady();
    if (!failed)
        failed = takeName();
    return named(failed, error);
}

bool FileAside::putInPlaceUnderFreeName(QString* error, const std::function<QString()>& nextName)
{
    int failed = makeReady();
    if (!failed) {
        keepWhatItReplaces();
        failed = renameNoReplace(m_name, m_final);
    }
    // Names are tried so many times at most: a source of names that gives taken ones never holds the
    // write up for good.
    for (int tries = 1; failed == EEXIST && tries < kMostNames; ++tries) {
        m_target = nextName();
        m_final = folderOf(m_final) + '/' + QFile::encodeName(QFileInfo(m_target).fileName());
        failed = renameNoReplace(m_name, m_final);
    }
    return named(failed, error);
}

FileBeingWritten::FileBeingWritten(const QString& target, ExistingFile existing) : m_aside(target, existing) {}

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

bool FileBeingWritten::commit(QString* error)
{
    return ended(flush(error) && m_aside.putInPlace(error));
}

bool FileBeingWritten::commitUnderFreeName(QString* error, const std::function<QString()>& nextName)
{
    return ended(flush(error) && m_aside.putInPlaceUnderFreeName(error, nextName));
}

// A commit's end: the device closed, and what was written dropped unless it took its name.
bool FileBeingWritten::ended(bool written)
{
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
