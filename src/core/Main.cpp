#include "core/Main.h"

namespace faunora {

// Placeholder until start-up is built: opens nothing.
bool Main() { return false; }

} // namespace faunora
