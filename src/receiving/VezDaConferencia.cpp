#include "receiving/VezDaConferencia.h"

#include "core/ProcessContext.h"
#include "platform/NamedLock.h"

namespace faunora {

VezDaConferencia::VezDaConferencia(bool grava)
{
    if (!grava)
        return;
    m_sessao.emplace(CnStringProdutos);
    m_vez = NamedLock::tryTake(*m_sessao, kVezDaConferencia, QStringLiteral("Conferência de NF-e"));
    m_tomada = m_vez != nullptr;
}

void VezDaConferencia::confirma() const
{
    if (m_vez)
        m_vez->confirm();
}

// The lock (declared after its session) goes back before the session closes.
VezDaConferencia::~VezDaConferencia() = default;

} // namespace faunora
