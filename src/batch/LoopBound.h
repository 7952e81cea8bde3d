#pragma once
// The bound of an unattended loop that repeats while work is left (the connector started again while
// central rows wait for it, ...): a loop that nobody watches must end even when the work never
// does. At most a number of passes and a number of minutes, both settings of the installation.
#include <QElapsedTimer>
#include <QString>

namespace faunora {

class LoopBound {
public:
    // Settings FAUNORA_<prefix>_MAX_PASSES (1 to 100000) and FAUNORA_<prefix>_MAX_MINUTES (0 to
    // 1440); a setting that is unset or not a whole number in its range takes the default. The
    // minutes count from here.
    LoopBound(const QString& prefix, int defaultPasses, int defaultMinutes);

    // Asked before each pass: whether it may start (the first always may), counting it.
    bool another();
    // Why another() said no, for the run log ("50 passagens", "60 minutos"); empty before.
    const QString& reached() const { return m_reached; }

private:
    int m_maxPasses;
    int m_maxMinutes;
    int m_passes = 0;
    QElapsedTimer m_started;
    QString m_reached;
};

} // namespace faunora
