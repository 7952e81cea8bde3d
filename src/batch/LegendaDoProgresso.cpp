#include "batch/LegendaDoProgresso.h"

#include <QWidget>

namespace faunora {

void mostraNaLegenda(QWidget* janelaDoLote, const QString& texto)
{
    if (janelaDoLote)
        janelaDoLote->setWindowTitle(texto);
}

std::function<void(const QString&)> progressoNaLegenda(QWidget* janelaDoLote, const QString& prefixo)
{
    return [janelaDoLote, prefixo](const QString& texto) { mostraNaLegenda(janelaDoLote, prefixo + texto); };
}

} // namespace faunora
