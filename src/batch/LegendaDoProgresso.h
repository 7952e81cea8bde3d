#pragma once
// The batch window's caption is the progress line of the sub-task that runs in it: each step writes
// what it is working on there. Without a window (a routine called on its own) nothing is shown.
#include <QString>
#include <functional>

class QWidget;

namespace faunora {

// Writes `texto` as the caption of the batch window (nothing without one); it is also the progress
// line of the step the run is in (platform/RunTimeLimit.h).
void mostraNaLegenda(QWidget* janelaDoLote, const QString& texto);

// A step's progress line: each text it is told, after `prefixo`, becomes the window's caption.
std::function<void(const QString&)> progressoNaLegenda(QWidget* janelaDoLote, const QString& prefixo = QString());

} // namespace faunora
