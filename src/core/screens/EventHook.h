#pragma once
// Runs an action when a control receives one kind of event (a double-click, leaving a box): the
// controls of the old forms had such handlers where Qt offers no signal.
#include <QEvent>
#include <functional>

class QWidget;

namespace faunora {

// The hook belongs to the control; the event still reaches the control unless `consome` is set.
void aoEvento(QWidget* controle, QEvent::Type tipo, std::function<void()> acao, bool consome = false);

} // namespace faunora
