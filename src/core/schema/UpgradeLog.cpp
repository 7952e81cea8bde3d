#include "core/schema/UpgradeLog.h"

#include "platform/DbError.h"

namespace faunora {

void UpgradeLog::attempt(const QString& what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbError& e) {
        if (e.serverUnreachable())
            throw;
        tell(UpgradeStep::Kind::Failed, QStringLiteral("não foi possível %1: %2").arg(what, e.text().trimmed()));
    }
}

void UpgradeLog::tell(UpgradeStep::Kind kind, const QString& text)
{
    switch (kind) {
    case UpgradeStep::Kind::Added: ++m_summary.added; break;
    case UpgradeStep::Kind::Kept: ++m_summary.kept; break;
    case UpgradeStep::Kind::HeldBack: ++m_summary.heldBack; break;
    case UpgradeStep::Kind::Failed: ++m_summary.failed; break;
    }
    if (m_tell)
        m_tell({kind, m_schema.isEmpty() ? text : m_schema + QStringLiteral(": ") + text});
}

} // namespace faunora
