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

// In a run held at its claim (RunAtClaim): where it tells the test, and how long it then waits.
int g_tellAtClaim = -1;
int g_holdAtClaimMs = -1;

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
    if (g_holdAtClaimMs < 0)
        for (;;)
            ::pause();
    ::usleep(useconds_t(g_holdAtClaimMs) * 1000);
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
    if (g_tellAtClaim >= 0 && underNoLinkFolder(to) && emptyFile(to))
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

RunAtClaim::RunAtClaim(const std::function<bool()>& write, int holdMs)
{
    int told[2];
    if (::pipe(told) != 0)
        return;
    m_run = ::fork();
    if (m_run == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
        ::close(told[0]);
        g_tellAtClaim = told[1];
        g_holdAtClaimMs = holdMs;
        bool written = false;
        try {
            written = write();
        } catch (...) {
        }
        ::_exit(written ? 0 : 1);
    }
    ::close(told[1]);
    char at = 0;
    m_atClaim = m_run > 0 && ::read(told[0], &at, 1) == 1;
    ::close(told[0]);
}

RunAtClaim::~RunAtClaim() { kill(); }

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
