#include "platform/RunFiles.h"

#include "platform/EndingWork.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace faunora {

namespace {

// The paths as the file system takes them, so that taking them away at a failure's end does no more
// than unlink them.
struct RunFiles {
    std::timed_mutex mutex;
    std::set<std::string> paths;
    // A run that ends at once may end from inside a call that holds the list (`wait` 0): it is then
    // left as it is. From another thread the holder lets it go in a moment.
    void removeAll(std::chrono::milliseconds wait = std::chrono::milliseconds(0))
    {
        std::unique_lock lock(mutex, std::defer_lock);
        if (!lock.try_lock_for(wait))
            return;
        for (const std::string& path : paths)
            unlink(path.c_str());
        paths.clear();
    }
};

// Never destroyed, since a file may be forgotten by a destructor that runs late in the run's end (a
// static application object's); the return from main takes the files away.
RunFiles& runFiles()
{
    static RunFiles* const files = [] {
        std::atexit([] { runFiles().removeAll(); });
        return new RunFiles;
    }();
    return *files;
}

} // namespace

void removeWhenRunEnds(const QByteArray& path)
{
    RunFiles& files = runFiles();
    const std::lock_guard lock(files.mutex);
    files.paths.insert(path.toStdString());
}

void forgetWhenRunEnds(const QByteArray& path)
{
    RunFiles& files = runFiles();
    const std::lock_guard lock(files.mutex);
    files.paths.erase(path.toStdString());
}

namespace {

// `work` (0, or errno) with the list held; once it succeeded `path` is the run's, or no longer.
int withTheListHeld(const QByteArray& path, const std::function<int()>& work, bool theRunsAfter)
{
    RunFiles& files = runFiles();
    const std::lock_guard lock(files.mutex);
    const int failed = work();
    if (failed == 0 && theRunsAfter)
        files.paths.insert(path.toStdString());
    else if (failed == 0)
        files.paths.erase(path.toStdString());
    return failed;
}

} // namespace

int makeRunFile(const QByteArray& path, const std::function<int()>& make) { return withTheListHeld(path, make, true); }

int settleRunFile(const QByteArray& path, const std::function<int()>& settle) { return withTheListHeld(path, settle, false); }

void removeWhenRunEnds(const QString& path) { removeWhenRunEnds(QFile::encodeName(path)); }
void forgetWhenRunEnds(const QString& path) { forgetWhenRunEnds(QFile::encodeName(path)); }

void removeRunFiles() { runFiles().removeAll(); }

namespace {

// A signal's handler may do next to nothing safely: it cannot read the list of files, which the code it
// interrupted may hold or be changing. So it only writes the signal's number into two pipes. The
// event loop, which reads the first, ends the open windows' work (platform/EndingWork.h) and takes the
// files away under the list's lock as every other end does, then lets the signal end the run as it
// would have (the status tells which one did). A run whose loop does not come to it soon (busy with a
// long write, waiting for a server) ends at that bound all the same: a thread of its own, waiting on
// the second pipe, takes the files away then and ends the run by the same signal. One that gets a second signal ends at once, as a kill ends it.
int g_toLoop[2] = {-1, -1};
int g_toBound[2] = {-1, -1};
constexpr unsigned kEndingBoundSeconds = 5;

void onEndingSignal(int number)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t toLoop = write(g_toLoop[1], &byte, 1);
    [[maybe_unused]] const ssize_t toBound = write(g_toBound[1], &byte, 1);
    alarm(kEndingBoundSeconds + 5); // should the bound's thread itself be held, its default action ends the run
    errno = saved;
}

[[noreturn]] void endBy(int number)
{
    std::signal(number, SIG_DFL);
    raise(number);
    _exit(128 + number); // a signal held back on this thread
}

void endBySignal()
{
    unsigned char number = 0;
    if (read(g_toLoop[0], &number, 1) != 1)
        return;
    endOpenWork();
    removeRunFiles();
    endBy(number);
}

void endAtTheBound()
{
    unsigned char number = 0;
    while (read(g_toBound[0], &number, 1) != 1)
        if (errno != EINTR)
            return;
    std::this_thread::sleep_for(std::chrono::seconds(kEndingBoundSeconds));
    runFiles().removeAll(std::chrono::seconds(1));
    endBy(number);
}

} // namespace

void removeRunFilesOnEndingSignals()
{
    if (g_toLoop[0] >= 0 || pipe2(g_toLoop, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(g_toBound, O_CLOEXEC) != 0)
        return;
    fcntl(g_toBound[1], F_SETFL, O_NONBLOCK); // the handler never waits; its thread does
    runFiles(); // made now, never inside a handler's end
    auto* notifier = new QSocketNotifier(g_toLoop[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, endBySignal);
    std::thread(endAtTheBound).detach();
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue; // started with it ignored (nohup)
        struct sigaction ending {};
        ending.sa_handler = onEndingSignal;
        sigemptyset(&ending.sa_mask);
        ending.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(number, &ending, nullptr);
    }
}

} // namespace faunora
