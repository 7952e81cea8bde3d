#pragma once
// A step of an unattended run, named in the run's own words: a failure that rises from it carries what
// the run was doing before the server's or the driver's text, so the run log says it ("Lote, tarefa 1
// (rotina diária central): Table ... doesn't exist"). A database failure stays one, so a central server
// out of reach is still told apart (platform/Outage.h).
#include "platform/RunTimeLimit.h"

#include <QString>
#include <exception>

namespace faunora {

// Raises the failure again with "<etapa>: " before its text.
[[noreturn]] void relancaNaEtapa(const QString& etapa, const std::exception_ptr& falha);

// Runs `trabalho` and gives back what it returns; its failure rises named by the step, and while it
// runs the step is the one a time limit names (platform/RunTimeLimit.h).
template <typename Trabalho>
auto emEtapa(const QString& etapa, Trabalho&& trabalho) -> decltype(trabalho())
{
    const StepName nome(etapa);
    try {
        return trabalho();
    } catch (...) {
        relancaNaEtapa(etapa, std::current_exception());
    }
}

} // namespace faunora
