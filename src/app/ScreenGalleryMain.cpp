// The screen gallery: every registered screen opened on the demo data, one PNG per window in the
// folder given (named after the window), and a line per screen on what was found.
// Usage: faunora-screens DIR [STORE_LETTER [SCREEN...]] (the screens named, or every one)
#include "core/gallery/ScreenGallery.h"
#include "platform/Failure.h"
#include "platform/FileWrite.h"

#include <QDir>
#include <cstdio>

namespace faunora {
void registerAllScreens();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    faunora::FaunoraApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: faunora-screens DIR [STORE_LETTER [SCREEN...]]\n");
        return 2;
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "faunora-screens: cannot create %s\n", qPrintable(dir.path()));
        return 2;
    }
    faunora::registerAllScreens();
    faunora::setGalleryContext(args.value(2, QStringLiteral("A")));
    const auto report = [&](const faunora::GalleryShot& shot) {
        QString line = shot.window + QStringLiteral(": ");
        if (!shot.failure.isEmpty()) {
            line += QStringLiteral("did not open: ") + shot.failure;
        } else if (shot.picture.isNull()) {
            line += shot.note;
        } else {
            const QString file = dir.filePath(shot.window + QStringLiteral(".png"));
            QString cause;
            if (faunora::savePicture(shot.picture, file, "PNG", &cause))
                line += QStringLiteral("%1x%2 %3").arg(shot.picture.width()).arg(shot.picture.height()).arg(file);
            else
                line += QStringLiteral("not saved to %1: %2").arg(file, cause);
        }
        for (const QString& fault : shot.faults)
            line += QStringLiteral("\n    ") + fault;
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    faunora::shootGallery(report, 60, args.mid(3));
    return 0;
}
