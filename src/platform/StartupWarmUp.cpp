#include "platform/StartupWarmUp.h"

#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace faunora {

namespace {

// The plugins of the drivers the program connects with (QMARIADB, QSQLITE).
const char* const kDriverPlugins[] = {"libqsqlmysql.so", "libqsqlite.so"};

void warmUp(const QByteArray& driverFolder)
{
    FcInit();
    // Left loaded: Qt's own loading of the plugin then finds it in the process. A driver that is
    // missing here is reported, as before, when the program connects.
    for (const char* plugin : kDriverPlugins)
        dlopen((driverFolder + plugin).constData(), RTLD_LAZY | RTLD_LOCAL);
}

} // namespace

StartupWarmUp::StartupWarmUp()
{
    const QByteArray driverFolder =
        QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/sqldrivers/"));
    try {
        m_helper = std::thread(warmUp, driverFolder);
    } catch (const std::system_error&) {
        // No thread to spare: the first window loads these itself, as it would without the helper.
    }
}

StartupWarmUp::~StartupWarmUp() { finish(); }

void StartupWarmUp::finish()
{
    if (m_helper.joinable())
        m_helper.join();
}

} // namespace faunora
