#include "platform/RunFiles.h"

#include <QFile>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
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

void removeWhenRunEnds(const QString& path)
{
    RunFiles& files = runFiles();
    const std::lock_guard lock(files.mutex);
    files.paths.insert(QFile::encodeName(path).toStdString());
}

void forgetWhenRunEnds(const QString& path)
{
    RunFiles& files = runFiles();
    const std::lock_guard lock(files.mutex);
    files.paths.erase(QFile::encodeName(path).toStdString());
}

void removeRunFiles() { runFiles().removeAll(); }

} // namespace faunora
