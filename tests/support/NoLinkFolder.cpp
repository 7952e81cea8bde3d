#include "support/NoLinkFolder.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The folder as the system resolves it, read by the calls below from any thread, also before main
// (the sanitizers' own start opens files): a fixed buffer, its length published last.
char g_noLinkFolder[PATH_MAX];
std::atomic<size_t> g_noLinkFolderLength{0};

bool underNoLinkFolder(const char* path)
{
    const size_t length = g_noLinkFolderLength.load(std::memory_order_acquire);
    return length > 0 && path && std::strncmp(path, g_noLinkFolder, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

long noLinkRefusal(int errnoValue)
{
    errno = errnoValue;
    return -1;
}

// In a run held at its claim (RunAtClaim): where it tells the test, how long it then waits (or, held
// until told, where it reads that it goes on), and whether it is held before it claims.
int g_tellAtClaim = -1;
int g_holdAtClaimMs = -1;
int g_goOnAtClaim = -1;
bool g_holdBeforeClaiming = false;

bool emptyFile(const char* path)
{
    struct stat info {};
    return ::lstat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

// The first claim of a held run: the test is told, and the run waits there.
void holdAtClaim()
{
    const int tell = g_tellAtClaim;
    g_tellAtClaim = -1;
    [[maybe_unused]] const ssize_t told = ::write(tell, "C", 1);
    ::close(tell);
    if (g_holdAtClaimMs == faunora::test::RunAtClaim::kUntilGoOn) {
        char go = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_goOnAtClaim, &go, 1);
        return;
    }
    if (g_holdAtClaimMs < 0)
        for (;;)
            ::pause();
    ::usleep(useconds_t(g_holdAtClaimMs) * 1000);
}

// The exclusive create that claims a name (an empty file, opened only to hold its lock); the run marks'
// lock file, made the same way, is no claim.
bool claimsAName(const char* path, int flags)
{
    if (!(flags & O_CREAT) || !(flags & O_EXCL) || (flags & O_ACCMODE) != O_RDONLY || !underNoLinkFolder(path))
        return false;
    const size_t length = std::strlen(path);
    return length < 4 || std::strcmp(path + length - 4, ".lck") != 0;
}

} // namespace

// The calls the C library would make, straight to the system, unless the path lies in the folder.
extern "C" {

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    if ((flags & RENAME_NOREPLACE) && toFolder == AT_FDCWD && underNoLinkFolder(to))
        return int(noLinkRefusal(EINVAL));
    return int(syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int link(const char* from, const char* to) noexcept
{
    if (underNoLinkFolder(to))
        return int(noLinkRefusal(EPERM));
    return int(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    if (toFolder == AT_FDCWD && underNoLinkFolder(to))
        return int(noLinkRefusal(EPERM));
    return int(syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

int rename(const char* from, const char* to) noexcept
{
    if (g_tellAtClaim >= 0 && !g_holdBeforeClaiming && underNoLinkFolder(to) && emptyFile(to))
        holdAtClaim();
    return int(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && underNoLinkFolder(path))
        return int(noLinkRefusal(EOPNOTSUPP));
    if (g_tellAtClaim >= 0 && g_holdBeforeClaiming && claimsAName(path, flags))
        holdAtClaim();
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

} // extern "C"

namespace faunora::test {

NoLinkFolder::NoLinkFolder(const QString& folder) : m_path(folder)
{
    QDir().mkpath(folder);
    char real[PATH_MAX];
    if (!::realpath(QFile::encodeName(folder).constData(), real) || g_noLinkFolderLength.load() != 0)
        std::abort(); // a test's own mistake: no folder, or two at once
    std::memcpy(g_noLinkFolder, real, std::strlen(real) + 1);
    g_noLinkFolderLength.store(std::strlen(real), std::memory_order_release);
}

NoLinkFolder::~NoLinkFolder() { g_noLinkFolderLength.store(0, std::memory_order_release); }

RunAtClaim::RunAtClaim(const std::function<bool()>& write, int holdMs, HeldAt at)
{
    int told[2];
    int goOn[2];
    if (::pipe(told) != 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, goOn) != 0) {
        ::close(told[0]);
        ::close(told[1]);
        return;
    }
    m_run = ::fork();
    if (m_run == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
        ::close(told[0]);
        ::close(goOn[1]);
        g_tellAtClaim = told[1];
        g_holdAtClaimMs = holdMs;
        g_goOnAtClaim = goOn[0];
        g_holdBeforeClaiming = at == HeldAt::Claiming;
        bool written = false;
        try {
            written = write();
        } catch (...) {
        }
        ::_exit(written ? 0 : 1);
    }
    ::close(told[1]);
    ::close(goOn[0]);
    m_goOn = goOn[1];
    char there = 0;
    m_atClaim = m_run > 0 && ::read(told[0], &there, 1) == 1;
    ::close(told[0]);
}

RunAtClaim::~RunAtClaim()
{
    kill();
    if (m_goOn >= 0)
        ::close(m_goOn);
}

// A byte the run reads (runs forked later share the channel's ends, so its close alone would not
// do); a run that has ended meanwhile is no matter.
void RunAtClaim::goOn()
{
    if (m_goOn < 0)
        return;
    [[maybe_unused]] const ssize_t sent = ::send(m_goOn, "G", 1, MSG_NOSIGNAL);
    ::close(m_goOn);
    m_goOn = -1;
}

void RunAtClaim::kill()
{
    if (m_run <= 0)
        return;
    ::kill(m_run, SIGKILL);
    ::waitpid(m_run, nullptr, 0);
    m_run = -1;
}

bool RunAtClaim::wrote()
{
    int status = -1;
    if (m_run <= 0 || ::waitpid(m_run, &status, 0) != m_run)
        return false;
    m_run = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace faunora::test
