#pragma once
// Start-up: reads the command line, sets the store context and opens the one screen of the run.
namespace faunora {

// Returns true when a window was opened and the run goes on in the event loop; false when the run
// has nothing (more) to do.
bool Main();

} // namespace faunora
