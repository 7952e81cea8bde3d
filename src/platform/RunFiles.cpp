#include "platform/RunFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace faunora {

namespace {

// The paths as the file system takes them, so that taking them away at a failure's end does no more
// than unlink them.
struct RunFiles {
    std::mutex mutex;
    std::set<std::string> paths;
    void removeAll()
    {
        // A run that ends at once may end from inside a call that holds the list: it is then left as it is.
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock())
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

void removeWhenRunEnds(const QString& path) { removeWhenRunEnds(QFile::encodeName(path)); }
void forgetWhenRunEnds(const QString& path) { forgetWhenRunEnds(QFile::encodeName(path)); }

void removeRunFiles() { runFiles().removeAll(); }

namespace {

// A signal's handler may do next to nothing safely: it cannot read the list of files, which the code it
// interrupted may hold or be changing (or be about to add a file it has just made). So it only writes
// the signal's number into a pipe, and the event loop, which reads the pipe, takes the files away on the
// thread that makes them, under the list's lock as every other end does, then lets the signal end the
// run as it would have (the status tells which one did). A run whose loop does not come to it soon
// (busy with a long read, waiting for a server) ends at that bound all the same, as a kill ends it; so
// does one that gets a second signal.
int g_signals[2] = {-1, -1};
constexpr unsigned kEndingBoundSeconds = 5;

void onEndingSignal(int number)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_signals[1], &byte, 1);
    alarm(kEndingBoundSeconds); // its default action ends the run
    errno = saved;
}

void endBySignal()
{
    unsigned char number = 0;
    if (read(g_signals[0], &number, 1) != 1)
        return;
    removeRunFiles();
    std::signal(number, SIG_DFL);
    raise(number);
}

} // namespace

void removeRunFilesOnEndingSignals()
{
    if (g_signals[0] >= 0 || pipe2(g_signals, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signals[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, endBySignal);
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
