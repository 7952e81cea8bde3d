#pragma once
// One invoice check at a time while it records: a run over the incoming folder (the unattended run,
// or a person's with recording on) holds a lock of the central server for its whole length, on a
// session of its own. A second run at the same time (another computer, another window) is told and
// reads nothing, which spares it reading, checking and refusing what the first records. The lock goes
// with its session's connection (a restart, the server's idle time-out, a kill), and another run may
// take it then: a run confirms its turn before each file it reads and at its end, and stops when it is
// gone. An invoice is recorded once whatever the turns (receiving/GravaNota.h).
#include "platform/CentralDb.h"

#include <QString>
#include <memory>
#include <optional>

namespace faunora {

class NamedLock;

// The lock's name at the server.
inline const QString kVezDaConferencia = QStringLiteral("faunora.conferenciaNfe");

// What the second run is told (and, unattended, what the run log says).
inline const QString kOutraConferencia =
    QStringLiteral("A conferência de notas fiscais já está em andamento em outro computador (ou em outra janela): "
                   "esta execução não leu nenhum arquivo. Tente de novo quando ela terminar.");

class VezDaConferencia {
public:
    // Takes the turn when `grava` (recording on); a run that records nothing needs none.
    explicit VezDaConferencia(bool grava);
    ~VezDaConferencia();
    VezDaConferencia(const VezDaConferencia&) = delete;
    VezDaConferencia& operator=(const VezDaConferencia&) = delete;

    // False when another run holds the turn.
    bool tomada() const { return m_tomada; }
    // Throws LockLost (platform/NamedLock.h) when the turn taken is no longer this run's. Nothing to
    // confirm for a run that records nothing.
    void confirma() const;

private:
    std::optional<CentralDb> m_sessao; // lives as long as the lock taken on it
    std::unique_ptr<NamedLock> m_vez;
    bool m_tomada = true;
};

} // namespace faunora
