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
#include <fcntl.h>
#include <sys/syscall.h>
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

} // namespace faunora::test
