#include "batch/LegendaDoProgresso.h"

#include "platform/RunTimeLimit.h"

#include <QWidget>

namespace faunora {

void mostraNaLegenda(QWidget* janelaDoLote, const QString& texto)
{
    // The step's progress line, for a time limit that runs out in it.
    noteStepProgress(texto);
    if (janelaDoLote)
        janelaDoLote->setWindowTitle(texto);
}

std::function<void(const QString&)> progressoNaLegenda(QWidget* janelaDoLote, const QString& prefixo)
{
    return [janelaDoLote, prefixo](const QString& texto) { mostraNaLegenda(janelaDoLote, prefixo + texto); };
}

} // namespace faunora
