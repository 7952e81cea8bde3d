#pragma once
// Runs an action when a control receives one kind of event (a double-click, leaving a box): the
// controls of the old forms had such handlers where Qt offers no signal.
#include <QEvent>
#include <functional>

class QWidget;

namespace faunora {

// The hook belongs to the control; the event still reaches the control unless `consome` is set.
void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<void()> acao, bool consome = false);
// The same with the event at hand; the action's answer says whether it took the event (a key it
// handled goes no further).
void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<bool(QEvent*)> acao);

// Runs the action on a click of the control, as a button clicks: the left button pressed on it and
// released on it. A press dragged away and released elsewhere, another button, or the release that ends
// a double-click does nothing.
void aoClique(QWidget* controle, std::function<void()> acao);

// Runs the action whenever the window becomes the active one. Without a window manager a window may
// never be activated, so each showing also runs it `espera` ms later if it has not run by then.
void aoAtivar(QWidget* janela, int espera, std::function<void()> acao);

} // namespace faunora
