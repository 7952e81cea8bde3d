#pragma once
// Start-up: reads the command line, sets the store context and opens the one screen of the run.
#include "core/Version.h"

#include <QStringList>
#include <optional>

namespace faunora {

// Returns true when a window was opened and the run goes on in the event loop; false when the run
// has nothing (more) to do.
bool Main();

// The working folders of the program folder, created at start-up when missing, in this order.
const QStringList& workingFolders();
void createWorkingFolders();

// What start-up reads besides the context, for the steps after it.
struct StartupReads {
    std::optional<ProgramVersion> recordedVersion; // the first row of `versao`
    std::optional<short> storeOfTypedLetter;       // nomeLoja's number for the letter as typed
};

// The active message template and geocoding key, the store of the command line's letter, and its
// letter read back by idloja; with them, in the same round trip, the version row and the store of
// the letter as typed.
StartupReads readStartupContext(const QString& command);

} // namespace faunora
