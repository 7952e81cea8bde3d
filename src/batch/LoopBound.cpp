/*
 * Limits a repeating loop by passes and elapsed minutes, both read from settings at construction.
 * Each call to another() either counts a pass or records which limit stopped it.
 */
#include "batch/LoopBound.h"

#include "platform/Settings.h"

namespace faunora {

namespace {

int boundSetting(const QString& name, int lowest, int highest, int defaultValue)
{
    bool ok = false;
    const int value = setting(name).trimmed().toInt(&ok);
    // An out-of-range value is not clamped: 0 passes gives the default, not 1.
    return ok && value >= lowest && value <= highest ? value : defaultValue;
}

} // namespace

LoopBound::LoopBound(const QString& prefix, int defaultPasses, int defaultMinutes)
    : m_maxPasses(boundSetting(prefix + QStringLiteral("_MAX_PASSES"), 1, 100000, defaultPasses)),
      m_maxMinutes(boundSetting(prefix + QStringLiteral("_MAX_MINUTES"), 0, 1440, defaultMinutes))
{
    m_started.start();
}

bool LoopBound::another()
{
    // Passes are checked first. With 0 minutes the first pass still starts and the second is
    // refused.
    if (m_passes >= m_maxPasses)
        m_reached = QStringLiteral("%1 passagens").arg(m_maxPasses);
    else if (m_passes > 0 && m_started.elapsed() >= qint64(m_maxMinutes) * 60000)
        m_reached = QStringLiteral("%1 minutos").arg(m_maxMinutes);
    else {
        ++m_passes;
        return true;
    }
    return false;
}

} // namespace faunora
