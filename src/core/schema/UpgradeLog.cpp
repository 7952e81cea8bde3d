/*
 * Counts each outcome and passes its line to the listener.
 */
#include "core/schema/UpgradeLog.h"

#include "platform/DbError.h"

namespace faunora {

void UpgradeLog::attempt(const QString& what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbError& e) {
        // Later steps would fail as well without a server, so this error leaves attempt()
        // uncounted. Exceptions other than DbError also pass through.
        if (e.serverUnreachable())
            throw;
        ++m_summary.failed;
        tell(QStringLiteral("não foi possível %1: %2").arg(what, e.text().trimmed()));
    }
}

void UpgradeLog::added(const QString& text)
{
    ++m_summary.added;
    tell(text);
}

void UpgradeLog::heldBack(const QString& text)
{
    ++m_summary.heldBack;
    tell(text);
}

void UpgradeLog::tell(const QString& text)
{
    if (m_tell)
        m_tell(m_schema.isEmpty() ? text : m_schema + QStringLiteral(": ") + text);
}

} // namespace faunora
