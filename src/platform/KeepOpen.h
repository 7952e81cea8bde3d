#pragma once
// A run that goes on over timer ticks or steps (a campaign's messages, an automatic mailing, a batch
// job that starts a moment after its window shows) is never ended unseen. While it goes on, Esc in its
// window and a request to close the window (its close box, Alt+F4, close()) do nothing: the run goes
// to its end and shows its outcome. The window's own code still ends it (accept, reject, done, hide),
// and once the run is over Esc and the close box do what they did before.
//     keepOpenWhile(this, [this] { return m_timer->isActive(); });
// Called after the window's own key previews, so Esc reaches this rule first.
#include <functional>

class QWidget;

namespace faunora {

// While `running` says so, Esc and a request to close leave `window` open.
void keepOpenWhile(QWidget* window, const std::function<bool()>& running);

// A window whose run has no cancel at all (an unattended job that ends the run by itself): Esc and
// the close box never close it.
void keepOpen(QWidget* window);

} // namespace faunora
