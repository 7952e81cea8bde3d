#include "receiving/VezDaConferencia.h"

#include "core/ProcessContext.h"
#include "platform/NamedLock.h"

namespace faunora {

VezDaConferencia::VezDaConferencia(bool grava)
{
    if (!grava)
        return;
    m_sessao.emplace(CnStringProdutos);
    m_vez = NamedLock::tryTake(*m_sessao, kVezDaConferencia);
    m_tomada = m_vez != nullptr;
}

// The lock (declared after its session) goes back before the session closes.
VezDaConferencia::~VezDaConferencia() = default;

} // namespace faunora
