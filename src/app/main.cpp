// The executable: the application object, every subsystem's screens registered by name, then Main.
#include "core/startup/Main.h"
#include "imaging/ImageHelpers.h"
#include "platform/Failure.h"
#include "platform/RunFiles.h"
#include "platform/StartupProbe.h"
#include "platform/StartupWarmUp.h"

namespace faunora {
void registerAllScreens();
}

int main(int argc, char** argv)
{
    // Starts before the application object is constructed and is finished right after it, so the
    // two calls bracket that construction.
    faunora::StartupWarmUp warmUp;
    faunora::FaunoraApplication app(argc, argv);
    warmUp.finish();
    faunora::removeRunFilesOnEndingSignals();
    faunora::ImageHelpers::allowQtReadsUpToPixelCap();
    faunora::installStartupProbe(app);
    faunora::registerAllScreens();
    bool keepRunning = false;
    faunora::runGuarded([&] { keepRunning = faunora::Main(); });
    // Unless Main returns true the flag stays false, the event loop is never entered and the
    // process ends with status 0.
    return keepRunning ? app.exec() : 0;
}
