#pragma once
// Start-up: reads the command line, sets the store context and opens the one screen of the run.
#include <QStringList>

namespace faunora {

// Returns true when a window was opened and the run goes on in the event loop; false when the run
// has nothing (more) to do.
bool Main();

// The working folders of the program folder, created at start-up when missing, in this order.
const QStringList& workingFolders();
void createWorkingFolders();

// The active message template and geocoding key, the store of the command line's letter, and its
// letter read back by idloja.
void readStartupContext(const QString& command);

} // namespace faunora
