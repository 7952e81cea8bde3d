#pragma once
// A kiosk screen that waits on an outside service (the postal-code service) does not freeze: the work
// runs on a helper thread while the screen goes on painting and its timers ticking, under the wait
// cursor. Touches and keys that come meanwhile are put aside (dropped), so a customer tapping while
// the screen waits neither types into a field nor starts a second look-up.
#include <functional>

namespace faunora {

// Runs `work` on a helper thread and returns once it has ended; a failure it raised rises here.
// `work` must not touch widgets.
void workWithoutFreezing(const std::function<void()>& work);

} // namespace faunora
